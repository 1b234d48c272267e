/*
 * Lays out canvases, finds what lies under a screen point, and builds the draw list for images and
 * text. Layout turns the object trees into mNodes, a flat list in painting order that Raycast,
 * BuildDrawList and FindLink read, so it has to run before them. Drawing maps canvas units to
 * screen pixels through ToScreen and PixelsPerUnit and gathers quads in mDrawList, which the
 * device takes as its overlay. DrawText and FindLink share the glyph boxes in mGlyphs, and each
 * call refills them.
 */
#include "engine/ui/UiSystem.h"

#include "engine/assets/Resources.h"
#include "engine/components/Camera.h"
#include "engine/components/RenderSystem.h"
#include "engine/components/Text.h"
#include "engine/log/Log.h"
#include "engine/render/RenderDevice.h"
#include "engine/scene/World.h"
#include "engine/text/RichText.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectClip.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;
// Radial fills are drawn as a fan of this many segments per turn; a multiple of 8 puts the
// rectangle's corners on segment edges, so the fan is exact.
constexpr int kRadialSegments = 64;

// Clips are x, y, width, height, and a negative width means no clip, so the other one is returned
// unchanged. Rectangles that don't meet give a size of 0, since a negative one would read as
// unclipped. For example {0, 0, 100, 100} and {60, 50, 100, 20} give {60, 50, 40, 20}.
glm::vec4 Intersect(const glm::vec4& a, const glm::vec4& b) {
    if (a.z < 0.0f) return b;
    if (b.z < 0.0f) return a;
    const float x0 = std::max(a.x, b.x);
    const float y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.z, b.x + b.z);
    const float y1 = std::min(a.y + a.w, b.y + b.w);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

bool InsideClip(const glm::vec4& clip, glm::vec2 p) {
    return clip.z < 0.0f || (p.x >= clip.x && p.y >= clip.y && p.x <= clip.x + clip.z && p.y <= clip.y + clip.w);
}

// Lower ranks are laid out first and so drawn underneath: world canvases, then camera canvases,
// then the rest.
int ModeRank(CanvasRenderMode mode) {
    switch (mode) {
    case CanvasRenderMode::WorldSpace: return 0;
    case CanvasRenderMode::ScreenSpaceCamera: return 1;
    default: return 2;
    }
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    }
    return true;
}

glm::vec4 ToVec(const Color& c) { return {c.r, c.g, c.b, c.a}; }

} // namespace

UiSystem::UiSystem(World& world, Resources& resources, RenderDevice* device)
    : mWorld(world), mResources(resources), mDevice(device), mSprites(resources, device), mAtlas(kAtlasSize, kAtlasSize) {}

UiSystem::~UiSystem() {
    if (mDevice != nullptr) {
        // The device was given a pointer to the member mDrawList, so the overlay is taken away
        // before that list is destroyed.
        mDevice->SetOverlay(nullptr);
        if (mAtlasTexture.IsValid()) (void)mDevice->DestroyTexture(mAtlasTexture);
    }
}

bool UiSystem::IsHeadless() const { return mDevice == nullptr || mDevice->IsHeadless(); }

// Without a device a fixed size keeps layout working; with one, each side is at least 1, so no
// area is zero.
glm::vec2 UiSystem::ScreenSize() const {
    if (mDevice == nullptr) return {1080.0f, 1920.0f};
    return glm::vec2(glm::max(mDevice->ScreenSize(), glm::ivec2(1)));
}

void UiSystem::Register(Canvas& canvas) {
    // An order of 0 counts as unnumbered, so a canvas that registers again keeps its first number.
    if (canvas.Order() == 0) canvas.SetOrder(mNextOrder++);
    if (std::find(mCanvases.begin(), mCanvases.end(), &canvas) == mCanvases.end()) mCanvases.push_back(&canvas);
}

void UiSystem::Unregister(Canvas& canvas) {
    mCanvases.erase(std::remove(mCanvases.begin(), mCanvases.end(), &canvas), mCanvases.end());
    // The nodes may point into the canvas's tree; the next layout rebuilds them.
    mNodes.clear();
}

// Removing before adding moves a known system to the back, where CurrentEventSystem looks. The
// latest one registered is in charge, and when it leaves, the one before it takes over again.
void UiSystem::Register(EventSystem& events) {
    mEventSystems.erase(std::remove(mEventSystems.begin(), mEventSystems.end(), &events), mEventSystems.end());
    mEventSystems.push_back(&events);
}

void UiSystem::Unregister(EventSystem& events) {
    mEventSystems.erase(std::remove(mEventSystems.begin(), mEventSystems.end(), &events), mEventSystems.end());
}

EventSystem* UiSystem::CurrentEventSystem() const { return mEventSystems.empty() ? nullptr : mEventSystems.back(); }

void UiSystem::ProcessInput(const Input& input) {
    EventSystem* events = CurrentEventSystem();
    if (events != nullptr && events->IsActiveAndEnabled()) events->Process(input, *this);
}

// Sorts by mode rank, then sortingOrder, then registration number. The last key settles ties,
// which std::sort would otherwise leave in no fixed order.
void UiSystem::SortCanvases() {
    std::sort(mCanvases.begin(), mCanvases.end(), [](const Canvas* a, const Canvas* b) {
        const int ra = ModeRank(a->renderMode);
        const int rb = ModeRank(b->renderMode);
        if (ra != rb) return ra < rb;
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->Order() < b->Order();
    });
}

void UiSystem::Layout() {
    mNodes.clear();
    SortCanvases();
    for (Canvas* canvas : mCanvases) {
        // A canvas inside another canvas's tree is laid out as part of it.
        const Transform* parent = canvas->GetTransform().Parent();
        if (parent != nullptr && parent->GetGameObject().GetComponentInParent<Canvas>() != nullptr) continue;
        LayOutCanvas(*canvas);
    }
}

void UiSystem::LayOutCanvas(Canvas& canvas) {
    const glm::vec2 screen = ScreenSize();
    Frame frame;
    // A world canvas isn't fitted to the screen: its scale stays 1 and its size comes straight
    // from sizeDelta, or from referenceResolution when it has no RectTransform.
    if (canvas.renderMode == CanvasRenderMode::WorldSpace) {
        const RectTransform* rect = canvas.GetComponent<RectTransform>();
        const glm::vec2 size = rect != nullptr ? rect->sizeDelta : canvas.referenceResolution;
        canvas.SetFit(1.0f, size, {0.0f, 0.0f});
        frame.Size = size;
    } else {
        glm::vec2 origin{0.0f};
        glm::vec2 area = screen;
        if (canvas.renderMode == CanvasRenderMode::ScreenSpaceCamera) {
            if (const Camera* camera = canvas.ViewCamera()) {
                RenderCamera view;
                const_cast<Camera*>(camera)->Fill(view); // Fill only reads the camera; it is not const-qualified
                origin = {view.Viewport.X * screen.x, view.Viewport.Y * screen.y};
                area = {view.Viewport.Width * screen.x, view.Viewport.Height * screen.y};
            }
        }
        // The smaller ratio makes the whole reference area fit, and the other direction gains
        // extra units. A 1080 x 1920 reference on a 2160 x 1920 area gives min(2, 1) = 1 and a
        // canvas of 2160 x 1920 units. The lower limits keep both divisions away from zero.
        const glm::vec2 reference = glm::max(canvas.referenceResolution, glm::vec2(1.0f));
        const float scale = std::max(1e-4f, std::min(area.x / reference.x, area.y / reference.y));
        canvas.SetFit(scale, area / scale, origin);
        frame.Size = area / scale;
    }
    const size_t before = mNodes.size();
    // The walk starts opaque, unclipped (negative width) and open to raycasts. isRoot keeps the
    // canvas's own RectTransform from being placed again inside the frame built above.
    Visit(canvas.GetTransform(), canvas, frame, 1.0f, glm::vec4(0.0f, 0.0f, -1.0f, -1.0f), true, true);
    canvas.SetRendering(mNodes.size() > before);
}

// Places one object inside its parent's frame, adds a node if it shows something, then recurses.
// Changes to alpha, clip and blocks reach the object's descendants but not its siblings. A
// parent's node is added before its children's, which puts the children on top.
void UiSystem::Visit(Transform& transform, Canvas& root, const Frame& parent, float alpha, const glm::vec4& clip,
                     bool blocks, bool isRoot) {
    GameObject& object = transform.GetGameObject();
    if (!object.ActiveInHierarchy()) return;
    // An object without a RectTransform passes its parent's frame on unchanged.
    Frame frame = parent;
    RectTransform* rect = isRoot ? nullptr : object.GetComponent<RectTransform>();
    if (rect != nullptr) {
        // Anchors stretch the size with the parent and sizeDelta is added: anchors 0 to 1 in a
        // parent 1000 wide with sizeDelta -40 give 960. Origin is found by stepping back from the
        // pivot point: with that point at 500, pivot 0.5 and both scales 1, it lies 500 - 480 = 20
        // from the parent's origin.
        const glm::vec2 size = (rect->anchorMax - rect->anchorMin) * parent.Size + rect->sizeDelta;
        const glm::vec3 local = transform.LocalScale();
        const glm::vec2 scale{local.x, local.y};
        const glm::vec2 pivotAt = rect->PivotIn(parent.Size);
        frame.Size = size;
        frame.Scale = parent.Scale * scale;
        frame.Origin = parent.Origin + parent.Scale * (pivotAt - scale * rect->pivot * size);
    }
    // A negative scale gives a negative size, so the rectangle is turned the right way round for
    // hit tests and clips: Min 300 with size -200 becomes Min 100 with size 200. The frame keeps
    // its sign, so the drawing stays mirrored.
    UiRect canvasRect{frame.Origin, frame.Scale * frame.Size};
    if (canvasRect.Size.x < 0.0f) {
        canvasRect.Min.x += canvasRect.Size.x;
        canvasRect.Size.x = -canvasRect.Size.x;
    }
    if (canvasRect.Size.y < 0.0f) {
        canvasRect.Min.y += canvasRect.Size.y;
        canvasRect.Size.y = -canvasRect.Size.y;
    }
    if (rect != nullptr) rect->SetLayout(frame.Size, canvasRect, frame.Scale);

    glm::vec4 childClip = clip;
    Graphic* graphic = nullptr;
    Text* label = nullptr;
    // The components are all read before the node is made, so a CanvasGroup counts even when it
    // comes after the graphic. The first enabled Graphic is kept, but the last enabled Text.
    for (const auto& component : object.Components()) {
        Component* c = component.get();
        if (auto* group = dynamic_cast<CanvasGroup*>(c); group != nullptr && group->Enabled()) {
            alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
            if (!group->blocksRaycasts) blocks = false;
        } else if (auto* g = dynamic_cast<Graphic*>(c); g != nullptr && g->Enabled()) {
            if (graphic == nullptr) graphic = g;
        } else if (auto* t = dynamic_cast<Text*>(c); t != nullptr && t->Enabled()) {
            label = t;
        } else if (dynamic_cast<RectClip*>(c) != nullptr && c->Enabled()) {
            // Only the children get the narrowed clip; the object's own node keeps the inherited
            // one.
            childClip = Intersect(clip, {canvasRect.Min.x, canvasRect.Min.y, canvasRect.Size.x, canvasRect.Size.y});
        }
    }
    if (graphic != nullptr || label != nullptr) {
        if (label != nullptr) label->SetBoxSize(frame.Size);
        Node node;
        node.Object = &object;
        node.Root = &root;
        node.Drawn = graphic;
        node.Label = label;
        node.Place = frame;
        node.Rect = canvasRect;
        node.Alpha = alpha;
        node.Clip = clip;
        node.BlocksRaycasts = blocks;
        mNodes.push_back(node);
    }
    for (Transform* child : transform.Children()) {
        Visit(*child, root, frame, alpha, childClip, blocks, false);
    }
}

// Goes through the nodes in reverse painting order, so the topmost hit wins. The point is
// converted to canvas units because node.Rect and node.Clip are stored in them. A coverOutside
// image is hit anywhere inside its clip, and world canvases are passed over.
GameObject* UiSystem::Raycast(glm::vec2 screen) const {
    for (auto it = mNodes.rbegin(); it != mNodes.rend(); ++it) {
        const Node& node = *it;
        if (node.Drawn == nullptr || !node.Drawn->raycastTarget || !node.BlocksRaycasts) continue;
        if (node.Root->renderMode == CanvasRenderMode::WorldSpace) continue;
        const glm::vec2 p = node.Root->ScreenToCanvas(screen);
        const auto* image = dynamic_cast<const Image*>(node.Drawn);
        const bool everywhere = image != nullptr && image->coverOutside;
        if ((everywhere || node.Rect.Contains(p)) && InsideClip(node.Clip, p)) return node.Object;
    }
    return nullptr;
}

// Maps a canvas point to screen pixels. On a world canvas the transform's origin sits at the
// pivot, so the pivot offset is taken off first: on a 200 x 100 canvas with pivot 0.5, the point
// (200, 100) becomes the local point (100, 50).
glm::vec2 UiSystem::ToScreen(const Canvas& canvas, glm::vec2 p) const {
    if (canvas.renderMode != CanvasRenderMode::WorldSpace) return canvas.CanvasToScreen(p);
    const Camera* camera = canvas.ViewCamera();
    // Without a camera every point lands on this one far-off spot, so PixelsPerUnit gives 0 and
    // DrawText skips the text.
    if (camera == nullptr) return {-1e6f, -1e6f};
    const RectTransform* rect = canvas.GetComponent<RectTransform>();
    const glm::vec2 pivot = rect != nullptr ? rect->pivot : glm::vec2(0.5f);
    const glm::vec2 local = p - pivot * canvas.Size();
    const glm::vec4 world = canvas.GetTransform().LocalToWorldMatrix() * glm::vec4(local, 0.0f, 1.0f);
    const glm::vec3 viewport = camera->WorldToViewportPoint(glm::vec3(world));
    const glm::vec2 screen = ScreenSize();
    return {viewport.x * screen.x, viewport.y * screen.y};
}

// A world canvas is measured instead: the screen distance between its centre and a point one unit
// to the right. Under perspective, parts nearer to or farther from the camera differ from this
// value.
float UiSystem::PixelsPerUnit(const Canvas& canvas) const {
    if (canvas.renderMode != CanvasRenderMode::WorldSpace) return canvas.ScaleFactor();
    const glm::vec2 centre = canvas.Size() * 0.5f;
    return glm::length(ToScreen(canvas, centre + glm::vec2(1.0f, 0.0f)) - ToScreen(canvas, centre));
}

// Rounds outwards so that partly covered pixels stay visible: edges at 10.3 and 50.2 become 10 and
// 51, a width of 41. A width of -1 means no clip, which is what world canvases get.
glm::ivec4 UiSystem::ScreenClip(const Node& node) const {
    if (node.Clip.z < 0.0f || node.Root->renderMode == CanvasRenderMode::WorldSpace) return {0, 0, -1, -1};
    const glm::vec2 a = node.Root->CanvasToScreen({node.Clip.x, node.Clip.y});
    const glm::vec2 b = node.Root->CanvasToScreen({node.Clip.x + node.Clip.z, node.Clip.y + node.Clip.w});
    const int x0 = static_cast<int>(std::floor(a.x));
    const int y0 = static_cast<int>(std::floor(a.y));
    return {x0, y0, static_cast<int>(std::ceil(b.x)) - x0, static_cast<int>(std::ceil(b.y)) - y0};
}

void UiSystem::EmitScreenQuad(const glm::vec2 (&corners)[4], const glm::vec2 (&uvs)[4], const glm::vec4& color,
                              TextureId texture, UiShade shade, const glm::ivec4& clip) {
    const UiVertex quad[4] = {{corners[0], uvs[0], color}, {corners[1], uvs[1], color}, {corners[2], uvs[2], color},
                              {corners[3], uvs[3], color}};
    mDrawList.AddQuad(quad, texture, shade, clip);
}

// Corners go bottom-left, bottom-right, top-right, top-left, with texture coordinates in the same
// order. Each corner is projected by itself, so a tilted world canvas gives a skewed quad.
void UiSystem::EmitQuad(const Canvas& canvas, glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax,
                        const glm::vec4& color, TextureId texture, UiShade shade, const glm::ivec4& clip) {
    const glm::vec2 corners[4] = {ToScreen(canvas, min), ToScreen(canvas, {max.x, min.y}), ToScreen(canvas, max),
                                  ToScreen(canvas, {min.x, max.y})};
    const glm::vec2 uvs[4] = {uvMin, {uvMax.x, uvMin.y}, uvMax, {uvMin.x, uvMax.y}};
    EmitScreenQuad(corners, uvs, color, texture, shade, clip);
}

void UiSystem::BuildDrawList() {
    if (IsHeadless()) return;
    mDrawList.Clear();
    for (const Node& node : mNodes) {
        // A Graphic that isn't an Image adds no quads here, yet Raycast can still hit it.
        if (node.Drawn != nullptr) {
            if (const auto* image = dynamic_cast<const Image*>(node.Drawn)) DrawImage(node, *image);
        }
        if (node.Label != nullptr) DrawText(node, *node.Label);
    }
    // Drawing text may add glyphs to the atlas, so the upload has to follow the loop.
    EnsureAtlasTexture();
    mDevice->SetOverlay(&mDrawList);
}

void UiSystem::DrawImage(const Node& node, const Image& image) {
    const Canvas& canvas = *node.Root;
    glm::vec4 color = ToVec(image.color) * ToVec(image.Tint());
    color.a *= node.Alpha;
    if (color.a <= 0.0f) return;
    const glm::ivec4 clip = ScreenClip(node);
    const float ppu = PixelsPerUnit(canvas);
    const glm::vec2 size = node.Place.Size;
    const glm::vec2 screenSize = glm::abs(node.Place.Scale * size) * ppu;
    const Sprite* sprite = nullptr;
    if (!image.sprite.empty()) {
        // Rasterised at the size it shows at; sliced sprites at the canvas's scale, so their borders stay crisp.
        float raster = std::abs(node.Place.Scale.x) * ppu;
        if (image.type != ImageType::Sliced) {
            // The lookup at scale 0 serves to learn the sprite's size. The larger ratio is then
            // used so that neither direction is short of pixels: a 64 x 64 sprite shown at 128 x
            // 96 asks for max(2, 1.5) = 2.
            if (const Sprite* probe = mSprites.Get(image.sprite, 0.0f); probe != nullptr && probe->Size.x > 0.0f) {
                raster = std::max(screenSize.x / probe->Size.x, screenSize.y / probe->Size.y);
            }
        }
        sprite = mSprites.Get(image.sprite, raster);
        if (sprite == nullptr && mMissingSpritesLogged.insert(image.GetGameObject().Name() + "|" + image.sprite).second) {
            LogError("Interface: " + image.GetGameObject().Name() + ": field \"sprite\": no sprite \"" + image.sprite +
                     "\"; its colour shows instead");
        }
    }
    const TextureId texture = sprite != nullptr ? sprite->Texture : TextureId{};
    const auto toCanvas = [&](glm::vec2 local) { return node.Place.Origin + node.Place.Scale * local; };
    const auto quad = [&](glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax) {
        EmitQuad(canvas, toCanvas(min), toCanvas(max), uvMin, uvMax, color, texture, UiShade::Image, clip);
    };

    if (image.coverOutside) {
        // The whole canvas in the cover's colour, with the sprite's shape left open.
        const glm::vec2 a = glm::min(toCanvas({0.0f, 0.0f}), toCanvas(size));
        const glm::vec2 b = glm::max(toCanvas({0.0f, 0.0f}), toCanvas(size));
        const glm::vec2 full = canvas.Size();
        // The strips are cut to the canvas, while the hole uses the uncut a and b, so the sprite
        // keeps its shape when partly outside.
        const glm::vec2 lo = glm::clamp(a, glm::vec2(0.0f), full);
        const glm::vec2 hi = glm::clamp(b, glm::vec2(0.0f), full);
        const auto cover = [&](glm::vec2 min, glm::vec2 max) {
            if (max.x > min.x && max.y > min.y) EmitQuad(canvas, min, max, {0, 0}, {0, 0}, color, {}, UiShade::Image, clip);
        };
        // The strips don't overlap, so a see-through colour is never laid down twice. On a 100 x
        // 200 canvas with a hole from (20, 50) to (60, 90), the bottom and top strips take y 0 to
        // 50 and 90 to 200 at full width, and the sides fill x 0 to 20 and 60 to 100 between them.
        cover({0.0f, 0.0f}, {full.x, lo.y});
        cover({0.0f, hi.y}, full);
        cover({0.0f, lo.y}, {lo.x, hi.y});
        cover({hi.x, lo.y}, {full.x, hi.y});
        if (b.x > a.x && b.y > a.y) {
            EmitQuad(canvas, a, b, {0, 0}, {1, 1}, color, texture, texture.IsValid() ? UiShade::Hole : UiShade::Image, clip);
        }
        return;
    }

    if (image.type == ImageType::Sliced && sprite != nullptr) {
        glm::vec4 border = sprite->Border; // left, bottom, right, top
        // Borders keep their size unless the rectangle is too small for both: 30 and 30 in a width
        // of 40 are scaled by 40 / 60 to 20 each, which leaves no middle column to draw. Texture
        // coordinates use the unscaled borders, so the corners are squeezed and not cropped.
        const float sx = border.x + border.z > size.x && border.x + border.z > 0.0f ? size.x / (border.x + border.z) : 1.0f;
        const float sy = border.y + border.w > size.y && border.y + border.w > 0.0f ? size.y / (border.y + border.w) : 1.0f;
        const float xs[4] = {0.0f, border.x * sx, size.x - border.z * sx, size.x};
        const float ys[4] = {0.0f, border.y * sy, size.y - border.w * sy, size.y};
        const float us[4] = {0.0f, border.x / sprite->Size.x, 1.0f - border.z / sprite->Size.x, 1.0f};
        const float vs[4] = {0.0f, border.y / sprite->Size.y, 1.0f - border.w / sprite->Size.y, 1.0f};
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 3; ++x) {
                if (xs[x + 1] <= xs[x] || ys[y + 1] <= ys[y]) continue;
                quad({xs[x], ys[y]}, {xs[x + 1], ys[y + 1]}, {us[x], vs[y]}, {us[x + 1], vs[y + 1]});
            }
        }
        return;
    }

    glm::vec2 min{0.0f};
    glm::vec2 max = size;
    if (image.preserveAspect && sprite != nullptr && sprite->Size.x > 0.0f && sprite->Size.y > 0.0f) {
        // The smaller ratio fits the sprite inside, centred: 100 x 50 in 200 x 200 gives fit 2, a
        // shown size of 200 x 100 and min.y 50.
        const float fit = std::min(size.x / sprite->Size.x, size.y / sprite->Size.y);
        const glm::vec2 shown = sprite->Size * fit;
        min = (size - shown) * 0.5f;
        max = min + shown;
    }
    if (image.type != ImageType::Filled) {
        quad(min, max, {0.0f, 0.0f}, {1.0f, 1.0f});
        return;
    }
    const float amount = std::clamp(image.fillAmount, 0.0f, 1.0f);
    if (amount <= 0.0f) return;
    const glm::vec2 span = max - min;
    if (image.fillMethod == FillMethod::Horizontal || image.fillMethod == FillMethod::Vertical) {
        const int axis = image.fillMethod == FillMethod::Horizontal ? 0 : 1;
        glm::vec2 a = min;
        glm::vec2 b = max;
        glm::vec2 uva{0.0f};
        glm::vec2 uvb{1.0f};
        // Position and texture coordinate are cut by the same share, so the sprite is uncovered
        // and not squashed. For 0.25 of a width of 200, origin 0 shows 0 to 50 with u 0 to 0.25;
        // any other origin shows 150 to 200 with u 0.75 to 1.
        if (image.fillOrigin == 0) {
            b[axis] = min[axis] + span[axis] * amount;
            uvb[axis] = amount;
        } else {
            a[axis] = max[axis] - span[axis] * amount;
            uva[axis] = 1.0f - amount;
        }
        quad(a, b, uva, uvb);
        return;
    }
    // Radial: a fan around the centre, each segment ending on the rectangle's edge.
    static constexpr float kStarts[4] = {-0.5f * kPi, 0.0f, 0.5f * kPi, kPi};
    const float start = kStarts[std::clamp(image.fillOrigin, 0, 3)];
    const float direction = image.fillClockwise ? -1.0f : 1.0f;
    const float total = amount * 2.0f * kPi;
    const float step = 2.0f * kPi / static_cast<float>(kRadialSegments);
    // The small subtraction keeps rounding error from adding an empty last segment. An amount of
    // 0.3 gives 19.2 and so 20 segments, the last one cut short at total.
    const int segments = static_cast<int>(std::ceil(amount * static_cast<float>(kRadialSegments) - 1e-4f));
    const glm::vec2 centre = min + span * 0.5f;
    // Dividing by the larger component moves the point from the circle out to the square around
    // it: 45 degrees gives (0.707, 0.707) and then (1, 1), a corner. Half the span then stretches
    // the square to the rectangle.
    const auto edge = [&](float angle) {
        const glm::vec2 d{std::cos(angle), std::sin(angle)};
        const glm::vec2 onSquare = d / std::max(std::abs(d.x), std::abs(d.y));
        return centre + onSquare * span * 0.5f;
    };
    const auto uv = [&](glm::vec2 p) { return (p - min) / glm::max(span, glm::vec2(1e-6f)); };
    for (int k = 0; k < segments; ++k) {
        const float a0 = start + direction * step * static_cast<float>(k);
        const float a1 = start + direction * std::min(step * static_cast<float>(k + 1), total);
        const glm::vec2 p0 = edge(a0);
        const glm::vec2 p1 = edge(a1);
        // The draw list takes quads, so each triangle repeats its last corner.
        const glm::vec2 corners[4] = {ToScreen(canvas, toCanvas(centre)), ToScreen(canvas, toCanvas(p0)),
                                      ToScreen(canvas, toCanvas(p1)), ToScreen(canvas, toCanvas(p1))};
        const glm::vec2 uvs[4] = {uv(centre), uv(p0), uv(p1), uv(p1)};
        EmitScreenQuad(corners, uvs, color, texture, UiShade::Image, clip);
    }
}

// Replaces mGlyphs with screen-space boxes, line by line, and adds the bitmaps they need to the
// atlas. DrawText and FindLink work out pixelSize in the same way, so link hits match the drawn
// glyphs.
void UiSystem::TextGlyphs(const Node& node, const Text& text, Font& font, float pixelSize) {
    mGlyphs.clear();
    const Canvas& canvas = *node.Root;
    const std::string_view visible = text.VisibleText();
    const std::vector<TextLine>& lines = text.Lines();
    if (lines.empty()) return;
    const float size = text.FontSizeUsed();
    const FontMetrics metrics = font.Metrics(size);
    const FontMetrics screenMetrics = font.Metrics(pixelSize);
    const glm::vec2 box = node.Place.Size;
    const float blockHeight =
        (metrics.ascender - metrics.descender) + static_cast<float>(lines.size() - 1) * metrics.lineHeight;
    const TextAlignment align = text.GetAlignment();
    const int row = static_cast<int>(align) / 3;    // 0 top, 1 middle, 2 bottom
    const int column = static_cast<int>(align) % 3; // 0 left, 1 centre, 2 right
    // Canvas y runs upwards and the descender is negative. With a box 100 high, ascender 20,
    // descender -5, line height 30 and two lines, the block is 55 high, and the first baseline is
    // 80 for top, 57.5 for middle and 35 for bottom.
    float firstBaseline = box.y - metrics.ascender;
    if (row == 1) firstBaseline = (box.y + blockHeight) * 0.5f - metrics.ascender;
    if (row == 2) firstBaseline = blockHeight - metrics.ascender;
    const bool snap = canvas.renderMode != CanvasRenderMode::WorldSpace;
    const int atlasSize = static_cast<int>(std::lround(pixelSize));
    for (size_t i = 0; i < lines.size(); ++i) {
        const TextLine& line = lines[i];
        const float baseline = firstBaseline - static_cast<float>(i) * metrics.lineHeight;
        float x = 0.0f;
        if (column == 1) x = (box.x - line.width) * 0.5f;
        if (column == 2) x = box.x - line.width;
        glm::vec2 pen = ToScreen(canvas, node.Place.Origin + node.Place.Scale * glm::vec2(x, baseline));
        if (snap) pen = glm::round(pen);
        // Shaping uses the same rounded size as the atlas bitmaps, so advances and bitmaps agree.
        font.Shape(visible.substr(line.begin, line.end - line.begin), static_cast<float>(atlasSize), mShaped);
        for (const ShapedGlyph& glyph : mShaped) {
            // Clusters count from the start of the line; adding line.begin gives offsets into the
            // visible text, which colour spans, links and sprites are matched against.
            const std::uint32_t cluster = line.begin + glyph.cluster;
            GlyphBox box2;
            box2.Cluster = cluster;
            box2.Glyph = glyph.glyph;
            if (visible.compare(cluster, RichText::kSpritePlaceholder.size(), RichText::kSpritePlaceholder) == 0) {
                box2.IsSprite = true;
                box2.Min = {pen.x, pen.y + screenMetrics.descender};
                box2.Max = {pen.x + glyph.advance, pen.y + screenMetrics.ascender};
                mGlyphs.push_back(box2);
            } else if (auto placed = mAtlas.Add(font, glyph.glyph, atlasSize)) {
                if (placed->width > 0 && placed->height > 0) {
                    box2.Min = {pen.x + glyph.offsetX + static_cast<float>(placed->bearingX),
                                pen.y + glyph.offsetY + static_cast<float>(placed->bearingY - placed->height)};
                    box2.Max = box2.Min + glm::vec2(placed->width, placed->height);
                    mGlyphs.push_back(box2);
                } else {
                    box2.Min = {pen.x, pen.y + screenMetrics.descender};
                    box2.Max = {pen.x + glyph.advance, pen.y + screenMetrics.ascender};
                    box2.Glyph = UINT32_MAX; // a space: only its place counts (link hits)
                    mGlyphs.push_back(box2);
                }
            } else {
                // The atlas is full: start it again; the missing glyphs come back next frame.
                mAtlas.Clear();
                // No glyph count equals -1, so the next upload happens even if the refilled atlas
                // ends up with the old count.
                mAtlasUploadedGlyphs = -1;
            }
            pen.x += glyph.advance;
        }
    }
}

void UiSystem::DrawText(const Node& node, const Text& text) {
    Font* font = text.LayoutFont();
    if (font == nullptr || text.VisibleText().empty()) return;
    const Canvas& canvas = *node.Root;
    const float ppu = PixelsPerUnit(canvas);
    // Only the vertical scale counts: 24 units at scale 1 and 1.5 pixels per unit make 36 pixels.
    const float pixelSize = text.FontSizeUsed() * std::abs(node.Place.Scale.y) * ppu;
    if (pixelSize < 1.0f || pixelSize > 512.0f) return;
    TextGlyphs(node, text, *font, pixelSize);
    const glm::ivec4 clip = ScreenClip(node);
    const RichTextRuns& runs = text.Runs();
    glm::vec4 base = ToVec(text.GetColor());
    base.a *= node.Alpha;
    if (base.a <= 0.0f) return;
    const int atlasSize = static_cast<int>(std::lround(pixelSize));
    const auto glyphQuad = [&](const GlyphBox& g, glm::vec2 offset, const glm::vec4& color) {
        // A glyph lost when TextGlyphs restarted the atlas isn't found here and is left out of
        // this frame.
        const auto placed = mAtlas.Find(*font, g.Glyph, atlasSize);
        if (!placed) return;
        const float w = static_cast<float>(mAtlas.Width());
        const float h = static_cast<float>(mAtlas.Height());
        // Atlas rows count from the top but v from the bottom: in an atlas 1000 high, a glyph at y
        // 100 with height 50 spans v 0.85 to 0.9.
        const glm::vec2 uvMin{static_cast<float>(placed->x) / w, 1.0f - static_cast<float>(placed->y + placed->height) / h};
        const glm::vec2 uvMax{static_cast<float>(placed->x + placed->width) / w, 1.0f - static_cast<float>(placed->y) / h};
        const glm::vec2 corners[4] = {g.Min + offset, {g.Max.x + offset.x, g.Min.y + offset.y}, g.Max + offset,
                                      {g.Min.x + offset.x, g.Max.y + offset.y}};
        const glm::vec2 uvs[4] = {uvMin, {uvMax.x, uvMin.y}, uvMax, {uvMin.x, uvMax.y}};
        EmitScreenQuad(corners, uvs, color, mAtlasTexture, UiShade::Coverage, clip);
    };
    // The outline is the text drawn eight more times, shifted, ahead of the real glyphs so that it
    // lies beneath them. 0.7 is close to 1/sqrt(2), so with equal distances on both axes the
    // diagonal copies sit about as far out as the straight ones.
    if (const Outline* outline = text.GetComponent<Outline>(); outline != nullptr && outline->Enabled()) {
        glm::vec4 color = ToVec(outline->effectColor);
        color.a *= base.a;
        const glm::vec2 d = outline->effectDistance * glm::abs(node.Place.Scale) * ppu;
        static constexpr glm::vec2 kDirections[8] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {0.7f, 0.7f}, {-0.7f, 0.7f}, {0.7f, -0.7f}, {-0.7f, -0.7f}};
        for (const glm::vec2& direction : kDirections) {
            for (const GlyphBox& g : mGlyphs) {
                if (!g.IsSprite && g.Glyph != UINT32_MAX) glyphQuad(g, direction * d, color);
            }
        }
    }
    size_t spriteIndex = 0;
    for (const GlyphBox& g : mGlyphs) {
        if (g.IsSprite) {
            while (spriteIndex < runs.Sprites.size() && runs.Sprites[spriteIndex].Offset < g.Cluster) ++spriteIndex;
            // spriteIndex only moves forward, which relies on the glyphs and runs.Sprites both
            // being in rising text order.
            if (spriteIndex >= runs.Sprites.size() || runs.Sprites[spriteIndex].Offset != g.Cluster) continue;
            const RichSprite& wanted = runs.Sprites[spriteIndex];
            const float side = std::min(g.Max.x - g.Min.x, g.Max.y - g.Min.y);
            const Sprite* sprite = InlineSprite(wanted.Index, wanted.Name, side / 64.0f);
            if (sprite == nullptr) {
                LogMissingInlineSprite(text, wanted);
                continue;
            }
            if (!sprite->Texture.IsValid()) continue;
            const glm::vec2 centre = (g.Min + g.Max) * 0.5f;
            const glm::vec2 half{side * 0.5f};
            const glm::vec2 corners[4] = {centre - half, {centre.x + half.x, centre.y - half.y}, centre + half,
                                          {centre.x - half.x, centre.y + half.y}};
            const glm::vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            EmitScreenQuad(corners, uvs, {1.0f, 1.0f, 1.0f, base.a}, sprite->Texture, UiShade::Image, clip);
            continue;
        }
        if (g.Glyph == UINT32_MAX) continue;
        glm::vec4 color = base;
        // The first span holding the offset wins, and End is exclusive. Its colour replaces the
        // base colour but the alphas multiply: 0.8 in text at 0.5 gives 0.4.
        for (const RichColorSpan& span : runs.Colors) {
            if (g.Cluster >= span.Begin && g.Cluster < span.End) {
                color = {span.Color.r, span.Color.g, span.Color.b, span.Color.a * base.a};
                break;
            }
        }
        glyphQuad(g, {0.0f, 0.0f}, color);
    }
}

void UiSystem::LogMissingInlineSprite(const Text& text, const RichSprite& sprite) {
    const std::string key = text.GetGameObject().Name() + "|" + sprite.Name + "|" + std::to_string(sprite.Index);
    if (!mMissingSpritesLogged.insert(key).second) return;
    const std::string which = sprite.Index >= 0 ? "index " + std::to_string(sprite.Index) : "\"" + sprite.Name + "\"";
    LogError("Interface: " + text.GetGameObject().Name() + ": field \"text\": no inline sprite " + which + " in " +
             kInlineSpritesPath);
}

// Gives the id of the link under a screen point, or an empty view if there is none or the text has
// no node from the last layout. Spaces have boxes too, so the gaps between a link's words also
// count as hits.
std::string_view UiSystem::FindLink(const Text& text, glm::vec2 screen) {
    const RichTextRuns& runs = text.Runs();
    if (runs.Links.empty()) return {};
    for (const Node& node : mNodes) {
        if (node.Label != &text) continue;
        Font* font = text.LayoutFont();
        if (font == nullptr) return {};
        const float pixelSize = text.FontSizeUsed() * std::abs(node.Place.Scale.y) * PixelsPerUnit(*node.Root);
        if (pixelSize < 1.0f || pixelSize > 512.0f) return {};
        TextGlyphs(node, text, *font, pixelSize);
        for (const GlyphBox& g : mGlyphs) {
            if (screen.x < g.Min.x || screen.x > g.Max.x || screen.y < g.Min.y || screen.y > g.Max.y) continue;
            for (const RichLink& link : runs.Links) {
                if (g.Cluster >= link.Begin && g.Cluster < link.End) return link.Id;
            }
        }
        return {};
    }
    return {};
}

void UiSystem::EnsureAtlasTexture() {
    // The glyph count serves as the sign of change: while it equals the last uploaded count, the
    // texture is left alone.
    if (mDevice == nullptr || mAtlasUploadedGlyphs == mAtlas.GlyphCount()) return;
    mAtlas.ToRgba(mAtlasRgba);
    if (!mAtlasTexture.IsValid()) {
        mAtlasTexture = mDevice->CreateTexture(mAtlas.Width(), mAtlas.Height(), mAtlasRgba);
        // Commands built before the texture existed name no texture; point them at it.
        for (UiDrawCommand& command : mDrawList.Commands) {
            if (command.Shade == UiShade::Coverage) command.Texture = mAtlasTexture;
        }
    } else {
        (void)mDevice->UpdateTexture(mAtlasTexture, mAtlasRgba);
    }
    mAtlasUploadedGlyphs = mAtlas.GlyphCount();
}

void UiSystem::LoadInlineSprites() {
    // Set before loading, so an absent or malformed file isn't tried again for each inline sprite.
    mInlineSpritesLoaded = true;
    if (!mResources.Exists(kInlineSpritesPath, ResourceKind::Record)) return;
    const nlohmann::json* json = mResources.LoadJson(kInlineSpritesPath);
    if (json == nullptr || !json->is_object()) return;
    const auto list = json->find("sprites");
    if (list == json->end() || !list->is_array()) {
        LogError(std::string("Interface: ") + kInlineSpritesPath + ": field \"sprites\" is not a list");
        return;
    }
    for (const auto& entry : *list) {
        if (entry.is_string()) mInlineSpritePaths.push_back(entry.get<std::string>());
    }
}

// An index of 0 or more picks by position, and if out of range gives null without trying the name.
// A negative one searches by the part after the last slash, ignoring case, and the first match
// wins: icons/Coin.png answers to coin.png but not to coin.
const Sprite* UiSystem::InlineSprite(int index, std::string_view name, float rasterScale) {
    if (!mInlineSpritesLoaded) LoadInlineSprites();
    std::string_view path;
    if (index >= 0 && static_cast<size_t>(index) < mInlineSpritePaths.size()) {
        path = mInlineSpritePaths[static_cast<size_t>(index)];
    } else if (index < 0) {
        for (const std::string& candidate : mInlineSpritePaths) {
            const size_t slash = candidate.rfind('/');
            const std::string_view file = slash == std::string::npos ? std::string_view(candidate)
                                                                     : std::string_view(candidate).substr(slash + 1);
            if (EqualsNoCase(file, name)) {
                path = candidate;
                break;
            }
        }
    }
    if (path.empty()) return nullptr;
    return mSprites.Get(path, rasterScale);
}

} // namespace engine
