/*
 * Turns markup into visible text plus runs whose offsets are byte positions in that text. Parse
 * scans once from left to right: at each '<' it takes the text up to the next '>', SplitTag cuts
 * it into name, value and attributes, and the branch for that name updates the colour stack, the
 * link state or the sprite list. Whatever is not accepted as a tag gives up only its '<' as text,
 * and scanning goes on from the next character.
 */
#include "engine/text/RichText.h"

#include <cctype>
#include <charconv>

namespace engine {

namespace {

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // std::tolower is undefined for negative values other than EOF, so bytes of 0x80 and above
        // go through unsigned char first.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    }
    return true;
}

bool IsNameChar(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '_'; }

std::string_view Unquote(std::string_view v) {
    // The size test keeps a lone quote character from counting as both the opening and the closing
    // one.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) return v.substr(1, v.size() - 2);
    return v;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool ParseHexColor(std::string_view v, glm::vec4& out) {
    v = Unquote(v);
    // Seven characters give three channels and nine give four; with seven, alpha keeps its 1.0.
    // "#FF8000" becomes 1, 128/255, 0, 1.
    if (v.empty() || v[0] != '#' || (v.size() != 7 && v.size() != 9)) return false;
    float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (std::size_t c = 0; c * 2 + 1 < v.size(); ++c) {
        const int hi = HexDigit(v[1 + c * 2]);
        const int lo = HexDigit(v[2 + c * 2]);
        if (hi < 0 || lo < 0) return false;
        channels[c] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

// A tag's name and what follows it, or false when the text between '<' and '>' is not a tag.
struct Tag {
    bool Closing = false;
    std::string_view Name;
    std::string_view Value; // after '=' (quotes kept)
    std::string_view Attributes; // after a space
};

bool SplitTag(std::string_view body, Tag& tag) {
    std::size_t i = 0;
    if (i < body.size() && body[i] == '/') {
        tag.Closing = true;
        ++i;
    }
    const std::size_t nameStart = i;
    while (i < body.size() && IsNameChar(body[i])) ++i;
    // Text such as "<3" has no name here, so it stays visible.
    if (i == nameStart) return false;
    tag.Name = body.substr(nameStart, i - nameStart);
    if (i == body.size()) return true;
    // A closing tag is a bare name: "/color" passes, "/color=x" does not.
    if (tag.Closing) return false;
    if (body[i] == '=') {
        tag.Value = body.substr(i + 1);
        return !tag.Value.empty();
    }
    if (body[i] == ' ') {
        tag.Attributes = body.substr(i + 1);
        return true;
    }
    return false;
}

// The value of attribute name="..." in attributes, case-insensitive name.
bool FindAttribute(std::string_view attributes, std::string_view name, std::string_view& value) {
    std::size_t i = 0;
    while (i < attributes.size()) {
        while (i < attributes.size() && attributes[i] == ' ') ++i;
        const std::size_t start = i;
        while (i < attributes.size() && IsNameChar(attributes[i])) ++i;
        const std::string_view key = attributes.substr(start, i - start);
        if (i >= attributes.size() || attributes[i] != '=' || key.empty()) return false;
        ++i;
        std::size_t end = i;
        // A quoted value may contain spaces; an unquoted one ends at the first space.
        if (end < attributes.size() && (attributes[end] == '"' || attributes[end] == '\'')) {
            const std::size_t close = attributes.find(attributes[end], end + 1);
            if (close == std::string_view::npos) return false;
            end = close + 1;
        } else {
            while (end < attributes.size() && attributes[end] != ' ') ++end;
        }
        if (EqualsNoCase(key, name)) {
            value = Unquote(attributes.substr(i, end - i));
            return true;
        }
        i = end;
    }
    return false;
}

bool ParseIndex(std::string_view v, int& out) {
    v = Unquote(v);
    const auto* end = v.data() + v.size();
    auto result = std::from_chars(v.data(), end, out);
    // The number must use up the whole text, so "3x" is refused, as are negative numbers and ones
    // too large for int.
    return result.ec == std::errc() && result.ptr == end && out >= 0;
}

} // namespace

void RichText::Parse(std::string_view markup, RichTextRuns& out) {
    out.Clear();
    // Open colour and link starts; a small fixed depth is all markup here uses.
    constexpr int kMaxDepth = 8;
    // Entry n holds the colour of nesting level n; colorStart[n] is where its current, not yet
    // recorded stretch begins.
    glm::vec4 colorStack[kMaxDepth];
    std::uint32_t colorStart[kMaxDepth];
    int colorDepth = 0;
    std::uint32_t linkStart = 0;
    bool linkOpen = false;
    // A view into markup, copied into a string only when the region is recorded.
    std::string_view linkId;

    const auto here = [&] { return static_cast<std::uint32_t>(out.Visible.size()); };
    // Ends the innermost colour; call it only with colorDepth above 0. Empty stretches are not
    // recorded.
    const auto closeColor = [&] {
        --colorDepth;
        if (here() > colorStart[colorDepth]) out.Colors.push_back({colorStart[colorDepth], here(), colorStack[colorDepth]});
        // The enclosing colour resumes after the inner one.
        if (colorDepth > 0) colorStart[colorDepth - 1] = here();
    };

    std::size_t i = 0;
    while (i < markup.size()) {
        const char c = markup[i];
        if (c == '\\' && i + 1 < markup.size() && markup[i + 1] == 'n') {
            out.Visible.push_back('\n');
            i += 2;
            continue;
        }
        if (c == '<') {
            const std::size_t close = markup.find('>', i + 1);
            Tag tag;
            if (close != std::string_view::npos && SplitTag(markup.substr(i + 1, close - i - 1), tag)) {
                bool understood = true;
                if (EqualsNoCase(tag.Name, "color")) {
                    glm::vec4 color;
                    if (tag.Closing) {
                        // A closing colour tag with nothing open is dropped without effect.
                        if (colorDepth > 0) closeColor();
                    } else if (ParseHexColor(tag.Value, color) && colorDepth < kMaxDepth) {
                        // The outer colour's stretch is recorded before the inner one starts, so
                        // the spans come out in order and never overlap. If "abcd" has red around
                        // "bcd" and green around "c" inside it, the spans are red 1 to 2, green 2
                        // to 3 and red 3 to 4, ends exclusive.
                        if (colorDepth > 0 && here() > colorStart[colorDepth - 1]) {
                            out.Colors.push_back({colorStart[colorDepth - 1], here(), colorStack[colorDepth - 1]});
                        }
                        colorStack[colorDepth] = color;
                        colorStart[colorDepth] = here();
                        ++colorDepth;
                    } else {
                        understood = false;
                    }
                } else if (EqualsNoCase(tag.Name, "sprite") && !tag.Closing) {
                    RichSprite sprite;
                    std::string_view value;
                    // The first form that parses wins: the bare value, then the index attribute,
                    // then the name. The empty branches need no code, since ParseIndex has already
                    // stored the number.
                    if (!tag.Value.empty() && ParseIndex(tag.Value, sprite.Index)) {
                    } else if (FindAttribute(tag.Attributes, "index", value) && ParseIndex(value, sprite.Index)) {
                    } else if (FindAttribute(tag.Attributes, "name", value) && !value.empty()) {
                        sprite.Name.assign(value);
                    } else {
                        understood = false;
                    }
                    if (understood) {
                        // Taken before the placeholder is appended, so it points at the
                        // placeholder's first byte; the text then grows by three bytes.
                        sprite.Offset = here();
                        out.Sprites.push_back(std::move(sprite));
                        out.Visible.append(kSpritePlaceholder);
                    }
                } else if (EqualsNoCase(tag.Name, "link")) {
                    if (tag.Closing) {
                        if (linkOpen && here() > linkStart) out.Links.push_back({linkStart, here(), std::string(linkId)});
                        linkOpen = false;
                    } else if (!tag.Value.empty()) {
                        linkOpen = true;
                        linkStart = here();
                        linkId = Unquote(tag.Value);
                    } else {
                        understood = false;
                    }
                }
                // Also true for names without a branch above, such as b or size: the tag is
                // skipped and leaves no text.
                if (understood) {
                    i = close + 1;
                    continue;
                }
            }
        }
        // Only one character is taken, so a tag that directly follows a stray '<' is still
        // recognised.
        out.Visible.push_back(c);
        ++i;
    }
    while (colorDepth > 0) closeColor();
    // A link still open at the end of the markup covers the text up to there.
    if (linkOpen && here() > linkStart) out.Links.push_back({linkStart, here(), std::string(linkId)});
}

} // namespace engine
