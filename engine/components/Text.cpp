/*
 * Keeps a text's settings and a layout computed from them on demand. The setters here store a
 * value and mark the layout dirty; the layout queries first call UpdateLayout, which resolves the
 * font, parses markup and measures, or returns at once when nothing has changed. The resolved font
 * is cached separately, so a change of text or size does not look it up again.
 */
#include "engine/components/Text.h"

#include "engine/assets/Resources.h"
#include "engine/scene/World.h"
#include "engine/text/Font.h"
#include "engine/text/FontLibrary.h"

#include <algorithm>
#include <utility>

namespace engine {

void Text::DeclareFields(FieldSet<Text>& fields) {
    fields.Add("text", &Text::mText)
        .Add("color", &Text::mColor)
        .Add("fontSize", &Text::mFontSize)
        .Add("alignment", &Text::mAlignment)
        .Add("font", &Text::mFont)
        .Add("autoSize", &Text::mAutoSize)
        .Add("fontSizeMin", &Text::mFontSizeMin)
        .Add("fontSizeMax", &Text::mFontSizeMax)
        .Add("wordWrap", &Text::mWordWrap)
        .Add("boxSize", &Text::mBoxSize)
        .Add("richText", &Text::mRichText);
}

void Text::SetText(std::string text) {
    // Equal text keeps the current layout and its version, so a drawer need not rebuild its
    // glyphs.
    if (text == mText) return;
    mText = std::move(text);
    MarkDirty();
}

void Text::SetFontSize(float pixels) {
    mFontSize = pixels;
    MarkDirty();
}

void Text::SetAutoSize(bool autoSize) {
    mAutoSize = autoSize;
    MarkDirty();
}

void Text::SetFontSizeRange(float minPixels, float maxPixels) {
    mFontSizeMin = minPixels;
    mFontSizeMax = maxPixels;
    MarkDirty();
}

void Text::SetWordWrap(bool wrap) {
    mWordWrap = wrap;
    MarkDirty();
}

void Text::SetBoxSize(glm::vec2 pixels) {
    if (pixels == mBoxSize) return;
    mBoxSize = pixels;
    MarkDirty();
}

void Text::SetRichText(bool richText) {
    mRichText = richText;
    MarkDirty();
}

void Text::SetFontRef(const AssetRef<FontAsset>& font) {
    mFont = font;
    // GetFont looks at the override first, so leaving it set would hide the new record.
    mFontOverride.reset();
    mFontResolved = false;
    MarkDirty();
}

void Text::SetFont(const FontAsset& font) {
    if (mFontOverride && *mFontOverride == font) return;
    mFontOverride = font;
    mFontResolved = false;
    MarkDirty();
}

FontAsset Text::GetFont() const {
    if (mFontOverride) return *mFontOverride;
    if (!mFont.IsEmpty()) {
        if (Resources* resources = GetWorld().Service<Resources>()) {
            if (const FontAsset* record = resources->Load<FontAsset>(mFont)) return *record;
        }
    }
    return FontAsset{FontLibrary::kFallbackFamily, ""};
}

Font* Text::ResolveFont() const {
    if (!mFontResolved) {
        // Set before the lookup so that a failed one is remembered too; the null result stays
        // until SetFont or SetFontRef clears the flag.
        mFontResolved = true;
        FontLibrary* library = GetWorld().Service<FontLibrary>();
        mResolvedFont = library != nullptr ? library->Get(GetFont()) : nullptr;
    }
    return mResolvedFont;
}

std::string Text::ResolvedFamily() const {
    const Font* font = ResolveFont();
    return font != nullptr ? font->File().family : std::string();
}

void Text::UpdateLayout() const {
    if (!mDirty && mFontResolved) return;
    mDirty = false;
    // Counted before the font check, so a drawer sees the change even when no font is found.
    ++mLayoutVersion;
    Font* font = ResolveFont();
    // With auto-size this is a provisional size that stands only when there is no font; FitSize
    // replaces it below. In the range 18 to 72, a font size of 100 gives 72.
    mSizeUsed = mAutoSize ? std::max(mFontSizeMin, std::min(mFontSize, mFontSizeMax)) : mFontSize;
    mExtent = TextExtent{};
    if (mRichText) {
        RichText::Parse(mText, mRuns);
    } else {
        mRuns.Clear();
        mRuns.Visible = mText;
    }
    // The extent is already reset and the runs are filled, so without a font the size is zero but
    // VisibleText still works.
    if (font == nullptr) return;
    const std::string_view visible = mRuns.Visible;
    // Width 0 stands for no limit, so wrapping switched off measures like a box without a width.
    const float wrapWidth = mWordWrap ? mBoxSize.x : 0.0f;
    if (mAutoSize) {
        mSizeUsed = mLayout.FitSize(*font, visible, mBoxSize.x, mBoxSize.y, mFontSizeMin, mFontSizeMax, mWordWrap);
    }
    mExtent = mLayout.Measure(*font, visible, mSizeUsed, wrapWidth);
}

float Text::FontSizeUsed() const {
    UpdateLayout();
    return mSizeUsed;
}

glm::vec2 Text::MeasuredSize() const {
    UpdateLayout();
    return {mExtent.width, mExtent.height};
}

// The view refers to text held by this component, so it must not be kept across a change of text.
std::string_view Text::VisibleText() const {
    UpdateLayout();
    return mRuns.Visible;
}

const RichTextRuns& Text::Runs() const {
    UpdateLayout();
    return mRuns;
}

const std::vector<TextLine>& Text::Lines() const {
    UpdateLayout();
    return mLayout.Lines();
}

Font* Text::LayoutFont() const {
    UpdateLayout();
    // UpdateLayout has resolved the font by now, so the cached pointer can be returned directly.
    return mResolvedFont;
}

std::uint32_t Text::LayoutVersion() const {
    UpdateLayout();
    return mLayoutVersion;
}

int Text::LineCount() const {
    UpdateLayout();
    return mExtent.lineCount;
}

} // namespace engine
