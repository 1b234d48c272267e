#pragma once

#include "engine/render/UiDrawList.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteLibrary.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace engine {

class Canvas;
struct RichSprite;
class EventSystem;
class GameObject;
class Graphic;
class Image;
class Input;
class RenderDevice;
class Resources;
class Text;
class Transform;
class World;

// The interface layer of one world (a World service the engine owns): it keeps the canvases and
// event systems, lays every canvas out after the tweens, sends pointer input to the current event
// system at the start of the frame, and builds the draw list the render device draws over the 3D
// cameras. Headless it lays out and hits exactly the same, but builds no draw list. The layout's
// and draw list's buffers keep their capacity, so a frame in which nothing grows allocates nothing.
class UiSystem {
public:
    // The inline sprites of rich text, by index and by name: a record {"sprites": ["Sprites/Coin", ...]}.
    static constexpr const char* kInlineSpritesPath = "UI/InlineSprites";
    static constexpr int kAtlasSize = 1024;

    UiSystem(World& world, Resources& resources, RenderDevice* device);
    ~UiSystem();
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    void Register(Canvas& canvas);
    void Unregister(Canvas& canvas);
    void Register(EventSystem& events);
    void Unregister(EventSystem& events);
    [[nodiscard]] EventSystem* CurrentEventSystem() const;

    // Frame steps: pointer input (start of frame), layout (after tweens), draw list (before drawing).
    void ProcessInput(const Input& input);
    void Layout();
    void BuildDrawList();

    // The topmost object hit at a screen pixel (bottom-left origin) by a graphic that takes hits, or
    // nullptr. Uses the last layout.
    [[nodiscard]] GameObject* Raycast(glm::vec2 screen) const;
    // The id of the text's link under a screen pixel, or empty.
    [[nodiscard]] std::string_view FindLink(const Text& text, glm::vec2 screen);

    [[nodiscard]] glm::vec2 ScreenSize() const;
    [[nodiscard]] SpriteLibrary& Sprites() { return mSprites; }
    [[nodiscard]] const UiDrawList& DrawList() const { return mDrawList; }
    [[nodiscard]] bool IsHeadless() const;
    // Layout nodes of the last pass, for tests and the benchmark.
    [[nodiscard]] size_t NodeCount() const { return mNodes.size(); }
    // The inline sprite of rich text by index or (any case) name; nullptr when there is none.
    [[nodiscard]] const Sprite* InlineSprite(int index, std::string_view name, float rasterScale);

private:
    struct Frame {
        glm::vec2 Origin{0.0f}; // canvas position of the local rectangle's bottom-left corner
        glm::vec2 Scale{1.0f};  // canvas units per local unit
        glm::vec2 Size{0.0f};   // local units
    };
    struct Node {
        GameObject* Object = nullptr;
        Canvas* Root = nullptr;
        Graphic* Drawn = nullptr;
        Text* Label = nullptr;
        Frame Place;
        UiRect Rect; // canvas units
        float Alpha = 1.0f;
        glm::vec4 Clip{0.0f, 0.0f, -1.0f, -1.0f}; // canvas units; width < 0 is none
        bool BlocksRaycasts = true;
    };
    // Glyph boxes of one text node in screen pixels, for drawing and link hits.
    struct GlyphBox {
        glm::vec2 Min{0.0f};
        glm::vec2 Max{0.0f};
        std::uint32_t Cluster = 0;
        std::uint32_t Glyph = 0;
        bool IsSprite = false;
    };

    void LayOutCanvas(Canvas& canvas);
    void Visit(Transform& transform, Canvas& root, const Frame& parent, float alpha, const glm::vec4& clip, bool blocks,
               bool isRoot);
    glm::vec2 ToScreen(const Canvas& canvas, glm::vec2 canvasPoint) const;
    float PixelsPerUnit(const Canvas& canvas) const;
    void DrawImage(const Node& node, const Image& image);
    void DrawText(const Node& node, const Text& text);
    void TextGlyphs(const Node& node, const Text& text, Font& font, float pixelSize);
    void EmitQuad(const Canvas& canvas, glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax,
                  const glm::vec4& color, TextureId texture, UiShade shade, const glm::ivec4& clip);
    void EmitScreenQuad(const glm::vec2 (&corners)[4], const glm::vec2 (&uvs)[4], const glm::vec4& color,
                        TextureId texture, UiShade shade, const glm::ivec4& clip);
    glm::ivec4 ScreenClip(const Node& node) const;
    void SortCanvases();
    void EnsureAtlasTexture();
    void LoadInlineSprites();
    // Once per text object and sprite: bad content is named, the rest of the text still shows.
    void LogMissingInlineSprite(const Text& text, const RichSprite& sprite);

    World& mWorld;
    Resources& mResources;
    RenderDevice* mDevice;
    SpriteLibrary mSprites;
    std::vector<Canvas*> mCanvases;
    bool mCanvasOrderDirty = false;
    uint64_t mNextOrder = 1;
    std::vector<EventSystem*> mEventSystems;
    std::vector<Node> mNodes;
    UiDrawList mDrawList;
    GlyphAtlas mAtlas;
    TextureId mAtlasTexture;
    int mAtlasUploadedGlyphs = -1;
    std::vector<std::uint8_t> mAtlasRgba;
    std::vector<ShapedGlyph> mShaped;
    std::vector<GlyphBox> mGlyphs;
    std::vector<std::string> mInlineSpritePaths;
    bool mInlineSpritesLoaded = false;
    std::unordered_set<std::string> mMissingSpritesLogged;
};

} // namespace engine
