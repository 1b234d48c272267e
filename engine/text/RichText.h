#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

namespace engine {

// A coloured byte range of the shown text.
struct RichColorSpan {
    std::uint32_t Begin = 0;
    std::uint32_t End = 0;
    glm::vec4 Color{1.0f};
};

// An inline sprite: the placeholder character at Offset of the shown text stands for it. Index is
// -1 when the sprite is named.
struct RichSprite {
    std::uint32_t Offset = 0;
    int Index = -1;
    std::string Name;
};

// A link region of the shown text and its id.
struct RichLink {
    std::uint32_t Begin = 0;
    std::uint32_t End = 0;
    std::string Id;
};

// What rich-text markup shows: the visible text and the runs that decorate it.
struct RichTextRuns {
    std::string Visible;
    std::vector<RichColorSpan> Colors;
    std::vector<RichSprite> Sprites;
    std::vector<RichLink> Links;

    void Clear() {
        Visible.clear();
        Colors.clear();
        Sprites.clear();
        Links.clear();
    }
};

// Parses the interface's markup: <color=#RRGGBB> (or #RRGGBBAA) ... </color>, <sprite index="3">,
// <sprite name="Coin"> (also <sprite=3>), <link="id"> ... </link>, and the two characters \n as a
// line break. Tag names are matched in any case. Other well-formed tags (<b>, <size=50%>) are
// dropped; markup that is not well formed (an unclosed '<', a colour that is not hex) is kept as
// text. Each inline sprite becomes one em-space in the visible text, so measuring the visible text
// measures the sprites as one em each. Reuses out's capacity.
class RichText {
public:
    // U+2003 EM SPACE, as UTF-8.
    static constexpr std::string_view kSpritePlaceholder = "\xE2\x80\x83";

    static void Parse(std::string_view markup, RichTextRuns& out);
};

} // namespace engine
