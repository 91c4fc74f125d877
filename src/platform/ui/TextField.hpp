#pragma once
// A one-line text entry (the player's name). A tap gives it the keyboard; typed characters
// pass its content type and its character limit; Submit (return) or a tap elsewhere ends the
// entry, Cancel (escape) ends it and restores the text it had when the entry began. Hiding
// the field ends the entry silently (no onEndEdit), keeping the text typed so far.
#include <string>
#include <string_view>

#include "platform/ui/Control.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiSystem.hpp"

namespace sv {

enum class ContentType {
    Standard,       // any printable character
    Autocorrected,  // as Standard (no autocorrection on desktop keyboards)
    IntegerNumber,  // digits, a leading minus
    DecimalNumber,  // digits, a leading minus, one decimal point
    Alphanumeric,   // letters and digits
    Name,           // letters, spaces, apostrophes and hyphens; each word capitalised
    EmailAddress,   // the characters of an address, one "@"
    Password,       // any printable character, shown as asterisks
    Pin             // digits, shown as asterisks
};

class TextField : public Control {
  public:
    uint8_t PointerKinds() const override { return Control::PointerKinds() | PointerKind::Click; }
    // The text shown while typing; the field writes its text (or asterisks) into it.
    Ref<Text> textComponent;
    // Shown while the text is empty.
    Ref<Graphic> placeholder;
    ContentType contentType = ContentType::Standard;
    bool readOnly = false;
    char asteriskChar = '*';

    UiEvent<std::string> onValueChanged;
    UiEvent<std::string> onEndEdit;
    UiEvent<std::string> onSubmit;

    const std::string& text() const { return text_; }
    // Keeps only what the content type allows, cut to the limit; onValueChanged when it changed.
    void SetText(std::string_view text);
    void SetTextWithoutNotify(std::string_view text);
    // Characters as the player sees them (not bytes, not code points: an accented letter or
    // an emoji with its skin tone is one); 0 means no limit. Lowering it shortens the text.
    int characterLimit() const { return characterLimit_; }
    void SetCharacterLimit(int limit);
    // Characters in the text, counted as the limit counts them.
    int length() const;

    bool isFocused() const { return focused_; }
    void ActivateInputField();
    // Ends the entry (onEndEdit) if it was going on.
    void DeactivateInputField();

    // Keyboard side (through the interface system while this field has the focus).
    void AppendText(std::string_view utf8);
    void ProcessEditKey(EditKey key);

    void OnCreate() override;
    void OnDisabled() override;
    void OnPointerClick(PointerEvent& e) override;

    // Whether a character may follow the text as it stands.
    bool Accepts(const std::string& current, char32_t c) const;

  private:
    // The character as the content type lets it follow the text (capitalised in names), or
    // false when it may not.
    bool Filter(const std::string& current, char32_t& c) const;
    void Assign(std::string_view text, bool notify);
    bool Fits(const std::string& candidate) const;
    void UpdateLabel();
    void EndEdit(bool submitted);

    std::string text_;
    std::string original_;
    int characterLimit_ = 0;
    bool focused_ = false;
};

}  // namespace sv
