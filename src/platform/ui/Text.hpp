#pragma once
// A text on a canvas. With rich text on, its markup is parsed into styled runs for drawing.
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Graphic.hpp"
#include "platform/ui/RichText.hpp"

namespace sv {

enum class TextAlign {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

class Text : public Graphic {
  public:
    Text() { color = Color(0.196f, 0.196f, 0.196f, 1); }

    const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    // The text without markup (what a reader sees).
    std::string plainText() const;
    // Styled runs for drawing; the text itself when rich text is off.
    const std::vector<TextRun>& runs() const;

    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    std::string font = "DejaVuSans";
    TextAlign alignment = TextAlign::UpperLeft;
    bool richText = true;
    float lineSpacing = 1;
    // Shrinks the font (not below bestFitMinSize) when the text does not fit.
    bool bestFit = false;
    int bestFitMinSize = 2;

  private:
    std::string text_;
    // Cache of the parse and what it was made from.
    mutable std::vector<TextRun> runs_;
    mutable std::string parsedText_;
    mutable Color parsedColor_;
    mutable int parsedSize_ = -1;
    mutable FontStyle parsedStyle_ = FontStyle::Normal;
    mutable bool parsedRich_ = true;
};

}  // namespace sv
