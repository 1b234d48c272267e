#include "core/TextHash.h"

namespace {

constexpr uint32_t kSeed = 5381;
constexpr uint32_t kOddFactor = 1566083941u;
constexpr char32_t kReplacement = 0xFFFD;

// Walks UTF-8 text one code point at a time. A byte that cannot start or continue a well-formed
// sequence (overlong forms, surrogates, values past U+10FFFF, cut-off sequences) yields U+FFFD and
// the walk resumes at the next byte, so any byte string decodes.
class Utf8Reader {
public:
    explicit Utf8Reader(std::string_view text) : mText(text) {}

    bool AtEnd() const { return mPos >= mText.size(); }

    char32_t Next() {
        const auto lead = static_cast<unsigned char>(mText[mPos++]);
        if (lead < 0x80) {
            return lead;
        }
        int trailing = 0;
        char32_t value = 0;
        char32_t minimum = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            trailing = 1;
            value = lead & 0x1F;
            minimum = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            trailing = 2;
            value = lead & 0x0F;
            minimum = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            trailing = 3;
            value = lead & 0x07;
            minimum = 0x10000;
        } else {
            return kReplacement;
        }
        const size_t start = mPos;
        for (int i = 0; i < trailing; ++i) {
            if (AtEnd() || (static_cast<unsigned char>(mText[mPos]) & 0xC0) != 0x80) {
                return kReplacement;
            }
            value = (value << 6) | (static_cast<unsigned char>(mText[mPos++]) & 0x3F);
        }
        if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
            // Resume right after the lead byte, as if only it were bad.
            mPos = start;
            return kReplacement;
        }
        return value;
    }

private:
    std::string_view mText;
    size_t mPos = 0;
};

// Hands out UTF-16 units of UTF-8 text, splitting code points beyond the basic plane.
class Utf16Units {
public:
    explicit Utf16Units(std::string_view utf8) : mReader(utf8) {}

    // False at the end of the text.
    bool Next(char16_t& unit) {
        if (mPendingLow != 0) {
            unit = mPendingLow;
            mPendingLow = 0;
            return true;
        }
        if (mReader.AtEnd()) {
            return false;
        }
        const char32_t point = mReader.Next();
        if (point < 0x10000) {
            unit = static_cast<char16_t>(point);
            return true;
        }
        const char32_t offset = point - 0x10000;
        unit = static_cast<char16_t>(0xD800 + (offset >> 10));
        mPendingLow = static_cast<char16_t>(0xDC00 + (offset & 0x3FF));
        return true;
    }

private:
    Utf8Reader mReader;
    char16_t mPendingLow = 0;
};

template <class NextUnit>
int32_t Hash(NextUnit&& next) {
    uint32_t h1 = kSeed;
    uint32_t h2 = kSeed;
    char16_t unit = 0;
    while (true) {
        if (!next(unit) || unit == 0) {
            break;
        }
        h1 = (h1 * 33u) ^ unit;
        if (!next(unit) || unit == 0) {
            break;
        }
        h2 = (h2 * 33u) ^ unit;
    }
    return static_cast<int32_t>(h1 + h2 * kOddFactor);
}

} // namespace

int32_t TextHash::Of(std::string_view utf8) {
    Utf16Units units(utf8);
    return Hash([&](char16_t& unit) { return units.Next(unit); });
}

int32_t TextHash::OfUnits(std::u16string_view units) {
    size_t index = 0;
    return Hash([&](char16_t& unit) {
        if (index >= units.size()) {
            return false;
        }
        unit = units[index++];
        return true;
    });
}

std::u16string TextHash::ToUtf16(std::string_view utf8) {
    std::u16string result;
    result.reserve(utf8.size());
    Utf16Units units(utf8);
    char16_t unit = 0;
    while (units.Next(unit)) {
        result.push_back(unit);
    }
    return result;
}
