// The text entry field: focus, typing, limits, content types and its events.
#include <gtest/gtest.h>

#include "UiFixture.hpp"
#include "platform/ui/TextField.hpp"

namespace {

using sv::Vector2;
using svtest::UiFixture;

// A complete text field is built for each test: a touchable box, a label for the typed text and a
// placeholder, wired to a TextField. Focus comes first, by a tap or by ActivateInputField; the UI
// system then sends typed text and edit keys to the focused field and ignores them when there is
// none. The field filters and limits the input, updates its label and reports through two events,
// which the fixture records in values and ends. Those lists grow through a test, so checks look
// either at the whole list or at its last entry.
class InputFieldTest : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        auto& rt = Box("Name", 100, 100, 300, 40);
        rt.object().AddComponent<sv::Image>();
        auto& label = Box("Text", 0, 0, 300, 40, &rt.transform());
        // Neither text catches the pointer, so a tap goes to the image on the field's own object.
        label.object().AddComponent<sv::Text>().catchesPointer = false;
        auto& hint = Box("Placeholder", 0, 0, 300, 40, &rt.transform());
        auto& hintText = hint.object().AddComponent<sv::Text>();
        hintText.catchesPointer = false;
        hintText.SetText("Enter name...");
        field = &rt.object().AddComponent<sv::TextField>();
        field->textComponent = label.object().Get<sv::Text>();
        field->placeholder = hintText;
        field->SetCharacterLimit(20);
        field->onValueChanged.AddListener([this](const std::string& s) { values.push_back(s); });
        field->onEndEdit.AddListener([this](const std::string& s) { ends.push_back(s); });
        // The recorded values are still empty after this call, as the exact list in the first test
        // depends on.
        field->SetText("");
    }
    sv::TextField* field = nullptr;
    std::vector<std::string> values, ends;
};

TEST_F(InputFieldTest, TapFocusesTypingFillsAndSubmitEnds) {
    auto& ui = sv::Ui();
    ui.TypeText("ignored");  // nothing has the keyboard yet
    EXPECT_EQ(field->text(), "");
    ui.Click(field->object());
    EXPECT_TRUE(field->isFocused());
    ui.TypeText("Ali");
    ui.TypeText("ce");
    EXPECT_EQ(field->text(), "Alice");
    EXPECT_EQ(field->textComponent->text(), "Alice");
    EXPECT_FALSE(field->placeholder->enabled());
    ui.PressEditKey(sv::EditKey::Submit);
    EXPECT_FALSE(field->isFocused());
    // There is one change event per TypeText call, not per letter, and the text typed without
    // focus left none.
    EXPECT_EQ(values, (std::vector<std::string>{"Ali", "Alice"}));
    EXPECT_EQ(ends, (std::vector<std::string>{"Alice"}));
}

TEST_F(InputFieldTest, CharacterLimitCountsCharactersNotBytes) {
    field->ActivateInputField();
    sv::Ui().TypeText("\xC3\xA9\xC3\xA9\xC3\xA9");  // three two-byte letters
    // Lowering the limit cuts the existing text at once, at a character boundary, so no half
    // letter remains.
    field->SetCharacterLimit(2);
    EXPECT_EQ(field->text(), "\xC3\xA9\xC3\xA9");
    sv::Ui().TypeText("x");
    EXPECT_EQ(field->length(), 2);
    sv::Ui().PressEditKey(sv::EditKey::Backspace);  // removes a whole character
    EXPECT_EQ(field->text(), "\xC3\xA9");
    // The limit holds for text set by code too: of this string only "a" and the space fit.
    field->SetText("a much longer name than allowed");
    EXPECT_EQ(field->text(), "a ");
}

TEST_F(InputFieldTest, CharacterLimitCountsWhatThePlayerSees) {
    // These are eight bytes and two code points that count as one character, so two thumbs and an
    // "e" fill the limit of 3.
    const std::string thumb = "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD";  // with its skin tone
    field->SetCharacterLimit(3);
    field->ActivateInputField();
    sv::Ui().TypeText(thumb + thumb + "e");
    EXPECT_EQ(field->length(), 3);
    // A full field cannot simply refuse input: the combining accent merges with the "e" and the
    // length stays 3, whereas the "x" that follows would be a fourth character.
    sv::Ui().TypeText("\xCC\x81");  // an accent onto the last letter still fits
    EXPECT_EQ(field->text(), thumb + thumb + "e\xCC\x81");
    sv::Ui().TypeText("x");
    EXPECT_EQ(field->length(), 3);
    sv::Ui().PressEditKey(sv::EditKey::Backspace);  // the letter with its accent
    EXPECT_EQ(field->text(), thumb + thumb);
    sv::Ui().PressEditKey(sv::EditKey::Backspace);  // the thumb with its tone
    EXPECT_EQ(field->text(), thumb);
}

TEST_F(InputFieldTest, CancelRestoresAndTapElsewhereEnds) {
    field->SetText("Bob");
    auto& ui = sv::Ui();
    ui.Click(field->object());
    ui.TypeText("by");
    // The text goes back to what it was when focus began, not to empty, and the end event still
    // fires with that restored text.
    ui.PressEditKey(sv::EditKey::Cancel);
    EXPECT_EQ(field->text(), "Bob");
    EXPECT_EQ(ends.back(), "Bob");

    ui.Click(field->object());
    ui.TypeText("!");
    ui.Click(Vector2(700, 500));  // empty screen
    EXPECT_FALSE(field->isFocused());
    // Tapping elsewhere keeps the edit, unlike Cancel.
    EXPECT_EQ(ends.back(), "Bob!");
    ui.TypeText("?");
    EXPECT_EQ(field->text(), "Bob!");
}

TEST_F(InputFieldTest, ReturnInTypedTextSubmits) {
    std::vector<std::string> submits;
    field->onSubmit.AddListener([&](const std::string& s) { submits.push_back(s); });
    field->ActivateInputField();
    // The line break acts as Submit, and the rest of the same string is dropped because the field
    // has lost focus by then.
    sv::Ui().TypeText("Zed\nmore");
    EXPECT_EQ(field->text(), "Zed");
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(submits, (std::vector<std::string>{"Zed"}));
}

TEST_F(InputFieldTest, ContentTypesFilterWhatIsTyped) {
    struct Case {
        sv::ContentType type;
        const char* typed;
        const char* expect;
        const char* shown;
    };
    // A minus sign is kept only at the start of a number, and a decimal keeps only its first
    // point. Names lose leading and doubled spaces and get a capital at each word, but not after
    // an apostrophe. The e-mail row loses its second "@" and the doubled dot. Password and Pin
    // keep the real text and mask only the label.
    const Case cases[] = {
        {sv::ContentType::Standard, "a<b>\x01 c", "a<b> c", "a<b> c"},
        {sv::ContentType::IntegerNumber, "-12-3.4x", "-1234", "-1234"},
        {sv::ContentType::DecimalNumber, "3.1.4-", "3.14", "3.14"},
        {sv::ContentType::Alphanumeric, "R2-D2 !", "R2D2", "R2D2"},
        {sv::ContentType::Name, " jean  luc o'neil", "Jean Luc O'neil", "Jean Luc O'neil"},
        {sv::ContentType::EmailAddress, "a@b@c..d", "a@bc.d", "a@bc.d"},
        {sv::ContentType::Password, "secret", "secret", "******"},
        {sv::ContentType::Pin, "12a34", "1234", "****"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Clearing before the type changes lets each row start from an empty field.
        field->SetText("");
        field->contentType = c.type;
        field->ActivateInputField();
        sv::Ui().TypeText(c.typed);
        EXPECT_EQ(field->text(), c.expect);
        EXPECT_EQ(field->textComponent->text(), c.shown);
        // With rich text off, a typed "<b>" is shown as it stands and not taken as markup.
        EXPECT_FALSE(field->textComponent->richText);
        field->DeactivateInputField();
    }
}

TEST_F(InputFieldTest, HidingTheFieldEndsTheEntryQuietly) {
    field->ActivateInputField();
    sv::Ui().TypeText("Kim");
    field->object().SetActive(false);  // a panel closed by "back"
    EXPECT_EQ(sv::Ui().focusedField(), nullptr);
    EXPECT_FALSE(field->isFocused());
    // Hiding is neither a submit nor a cancel: the typed text stays, but no end event is sent.
    EXPECT_TRUE(ends.empty());
    EXPECT_EQ(field->text(), "Kim");
    field->object().SetActive(true);
    field->SetInteractable(false);
    // The field is visible again here, so it is the lost interactivity alone that keeps the tap
    // from focusing it.
    sv::Ui().Click(field->object());
    EXPECT_FALSE(field->isFocused());
}

}  // namespace
