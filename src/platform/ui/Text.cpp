/*
 * Supplies a text's plain form and its styled runs. runs() parses again only when the text, size,
 * colour, style or rich-text switch differs from the last parse; the returned reference shows new
 * contents after that.
 */
#include "platform/ui/Text.hpp"

namespace sv {

std::string Text::plainText() const {
    return richText ? StripRichText(text_) : text_;
}

const std::vector<TextRun>& Text::runs() const {
    const Color c = drawColor();
    if (parsedSize_ == fontSize && parsedColor_ == c && parsedStyle_ == fontStyle &&
        parsedRich_ == richText && parsedText_ == text_)
        return runs_;
    TextStyle base;
    base.color = c;
    base.size = static_cast<float>(fontSize);
    base.bold = fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldAndItalic;
    base.italic = fontStyle == FontStyle::Italic || fontStyle == FontStyle::BoldAndItalic;
    if (richText) {
        runs_ = ParseRichText(text_, base);
    } else {
        runs_.clear();
        if (!text_.empty()) runs_.push_back({text_, base.color, base.size, base.bold, base.italic});
    }
    // Each input compared above is stored here; one left out would cause stale runs or needless
    // parsing.
    parsedText_ = text_;
    parsedColor_ = c;
    parsedSize_ = fontSize;
    parsedStyle_ = fontStyle;
    parsedRich_ = richText;
    return runs_;
}

}  // namespace sv
