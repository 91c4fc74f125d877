/*
 * Holds the text of a one-line entry field and mirrors it into a label. Text set from code passes
 * through Assign and typed text through AppendText; both put each character through Filter against
 * what was accepted before it and stop at the first one that Fits refuses. A typing session starts
 * in ActivateInputField, which keeps a copy of the text for Cancel, and ends in EndEdit, which
 * calls the listeners, or quietly in OnDisabled.
 */
#include "platform/ui/TextField.hpp"

#include <string_view>

#include "platform/ui/Format.hpp"

namespace sv {

namespace {

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// Strips bytes from the end until one that is not a continuation byte (10xxxxxx) has gone, so a
// UTF-8 sequence is removed whole.
void PopCodePoint(std::string& s) {
    while (!s.empty()) {
        const unsigned char c = static_cast<unsigned char>(s.back());
        s.pop_back();
        if ((c & 0xC0) != 0x80) return;
    }
}

bool IsDigit(char32_t c) {
    return c >= '0' && c <= '9';
}
bool IsAsciiLetter(char32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
// Letters beyond ASCII count as letters in names (accented and other scripts).
bool IsNameLetter(char32_t c) {
    return IsAsciiLetter(c) || c >= 0xC0;
}

}  // namespace

int TextField::length() const {
    return format::CharactersShown(text_);
}

bool TextField::Fits(const std::string& candidate) const {
    return characterLimit_ <= 0 || format::CharactersShown(candidate) <= characterLimit_;
}

// Judges c only by the text before it, so text has to be built from left to right. c is written to
// in the Name case alone.
bool TextField::Filter(const std::string& current, char32_t& c) const {
    if (c < 0x20 || c == 0x7F || c == 0xFFFD) return false;
    const char last = current.empty() ? '\0' : current.back();
    switch (contentType) {
        case ContentType::Standard:
        case ContentType::Autocorrected:
        case ContentType::Password:
            return true;
        case ContentType::Pin:
            return IsDigit(c);
        case ContentType::IntegerNumber:
            return IsDigit(c) || (c == '-' && current.empty());
        case ContentType::DecimalNumber:
            return IsDigit(c) || (c == '-' && current.empty()) ||
                   (c == '.' && current.find('.') == std::string::npos);
        case ContentType::Alphanumeric:
            return IsAsciiLetter(c) || IsDigit(c);
        case ContentType::Name:
            if (c == ' ') return !current.empty() && last != ' ';
            if (c == '\'' || c == '-')
                return !current.empty() && last != ' ' && static_cast<char32_t>(last) != c;
            if (!IsNameLetter(c)) return false;
            // Only a space starts a new word here: "anna-maria lee" becomes "Anna-maria Lee".
            if (c >= 'a' && c <= 'z' && (current.empty() || last == ' ')) c = c - 'a' + 'A';
            return true;
        case ContentType::EmailAddress: {
            if (IsAsciiLetter(c) || IsDigit(c)) return true;
            if (c == '@') return !current.empty() && current.find('@') == std::string::npos;
            if (c == '.') return !current.empty() && last != '.' && last != '@';
            static constexpr std::string_view kOther = "!#$%&'*+-/=?^_`{|}~";
            // The range check has to come first: the cast keeps only the low byte, and U+0121
            // would pass as "!".
            return c < 0x80 && kOther.find(static_cast<char>(c)) != std::string_view::npos;
        }
    }
    return false;
}

bool TextField::Accepts(const std::string& current, char32_t c) const {
    return Filter(current, c);
}

void TextField::Assign(std::string_view text, bool notify) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
        char32_t c = format::NextCodePoint(text, i);
        // A refused character is skipped and the rest still read, while the limit ends the loop:
        // "12a34" in an integer field limited to 3 gives "123".
        if (!Filter(out, c)) continue;
        const size_t before = out.size();
        AppendUtf8(out, c);
        if (!Fits(out)) {
            out.resize(before);
            break;
        }
    }
    if (out == text_) {
        // The label is redone even for equal text, because contentType, asteriskChar and the label
        // reference can change without it.
        UpdateLabel();
        return;
    }
    text_ = std::move(out);
    UpdateLabel();
    if (notify) onValueChanged.Invoke(text_);
}

void TextField::SetText(std::string_view text) {
    Assign(text, true);
}
void TextField::SetTextWithoutNotify(std::string_view text) {
    Assign(text, false);
}

void TextField::SetCharacterLimit(int limit) {
    characterLimit_ = limit < 0 ? 0 : limit;
    const std::string current = text_;
    Assign(current, true);
}

void TextField::ActivateInputField() {
    if (focused_ || !IsInteractable() || readOnly) return;
    // Set before SetFocus, which ends the entry of the previous field: if its listeners activate
    // this field again, the call returns at once.
    focused_ = true;
    original_ = text_;
    Ui().SetFocus(this);
    UpdateLabel();
}

void TextField::DeactivateInputField() {
    if (!focused_) return;
    EndEdit(false);
}

void TextField::EndEdit(bool submitted) {
    // Cleared first, because SetFocus(nullptr) calls DeactivateInputField on this field; with the
    // flag still set, EndEdit would run again and onEndEdit fire twice.
    focused_ = false;
    // When another field is taking over, SetFocus has already stored it, and it must not be
    // cleared here.
    if (auto* ui = Engine::Current().FindSystem<UiSystem>(); ui && ui->focusedField() == this)
        ui->SetFocus(nullptr);
    UpdateLabel();
    if (submitted) onSubmit.Invoke(text_);
    onEndEdit.Invoke(text_);
}

void TextField::AppendText(std::string_view utf8) {
    if (!focused_ || readOnly) return;
    bool changed = false;
    for (size_t i = 0; i < utf8.size();) {
        char32_t c = format::NextCodePoint(utf8, i);
        if (c == '\n' || c == '\r') {  // one line only: return ends the entry
            // Changes made earlier in this call are announced first, so listeners hear
            // onValueChanged, onSubmit, onEndEdit in that order. Input after the line break is
            // dropped.
            if (changed) onValueChanged.Invoke(text_);
            EndEdit(true);
            return;
        }
        if (!Filter(text_, c)) continue;
        // An accent or an emoji's joined part still fits a full field: it adds no character.
        const size_t before = text_.size();
        AppendUtf8(text_, c);
        if (!Fits(text_)) {
            text_.resize(before);
            break;
        }
        changed = true;
    }
    if (!changed) return;
    UpdateLabel();
    onValueChanged.Invoke(text_);
}

void TextField::ProcessEditKey(EditKey key) {
    if (!focused_) return;
    switch (key) {
        case EditKey::Backspace: {
            if (text_.empty() || readOnly) return;
            // A whole character as seen: an emoji goes with its skin tone, a letter with its accent.
            const int keep = length() - 1;
            // With "e" plus a combining accent as the whole text, keep is 0: the first pop takes
            // the accent, the count is still 1, and the second takes the letter.
            do PopCodePoint(text_);
            while (!text_.empty() && format::CharactersShown(text_) > keep);
            UpdateLabel();
            onValueChanged.Invoke(text_);
            return;
        }
        case EditKey::Submit:
            EndEdit(true);
            return;
        case EditKey::Cancel:
            // onValueChanged fires only if the entry changed something; onEndEdit follows either
            // way, without onSubmit.
            if (text_ != original_) {
                text_ = original_;
                UpdateLabel();
                onValueChanged.Invoke(text_);
            }
            EndEdit(false);
            return;
    }
}

void TextField::UpdateLabel() {
    if (Text* t = textComponent.get()) {
        t->richText = false;  // typed text is shown as typed: a "<" is not markup
        const bool masked = contentType == ContentType::Password || contentType == ContentType::Pin;
        t->SetText(masked ? std::string(static_cast<size_t>(length()), asteriskChar) : text_);
    }
    if (Graphic* p = placeholder.get()) p->SetEnabled(text_.empty());
}

void TextField::OnCreate() {
    Control::OnCreate();
    UpdateLabel();
}

void TextField::OnDisabled() {
    // Hidden or destroyed mid-entry: the typing stops quietly. No listeners run here, since
    // the objects they reach may be going away with this one.
    if (focused_) {
        // Cleared before SetFocus, so that the DeactivateInputField it calls returns without
        // reaching EndEdit and its listeners.
        focused_ = false;
        if (auto* ui = Engine::Current().FindSystem<UiSystem>(); ui && ui->focusedField() == this)
            ui->SetFocus(nullptr);
        UpdateLabel();
    }
    Control::OnDisabled();
}

void TextField::OnPointerClick(PointerEvent&) {
    if (IsInteractable()) ActivateInputField();
}

}  // namespace sv
