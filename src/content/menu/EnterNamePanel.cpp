// The name entry: asked on the first run, and again from the profile's "EDIT". The typed name
// is counted as the player sees it, up to 20 characters; return saves it like the button.
#include "content/menu/MenuPanels.hpp"
#include "menus/MainMenuManager.hpp"
#include "menus/PlayerName.hpp"
#include "menus/PlayerProfile.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/TextField.hpp"
#include "platform/ui/UiRect.hpp"

namespace content::menu {

// Lays a dimmed sheet over the whole canvas with a centred box for typing a name, then hides it
// until someone activates it. Return in the field and the SAVE button both call the profile's
// OnClick with "Save", and CANCEL calls it with "Cancel", so saving has one path. Each change of
// the text also refreshes the counter through a listener. The profile and the menu are both given
// the entry panel and the message box for short names, while the field itself goes to the profile
// alone.
void BuildEnterNamePanel(MenuBuild& b, PlayerProfile& profile) {
    const sv::Vector2 size{640, 380};
    auto& r = sv::CreateRect("EnterNamePanel", b.canvas);
    r.Stretch();
    auto& dim = r.object().AddComponent<sv::Image>();
    dim.sprite = "white";
    dim.color = {0, 0, 0, 0.6f};
    // Child 0 holds the content: its child 0 greets a first-time player, child 1 is the title.
    auto& box = Picture(r.object().transform(), "Box", "panel", palette::Box, {0.5f, 0.5f}, {0, 0}, size);
    box.Get<sv::Image>()->catchesPointer = true;
    sv::Transform& t = box.transform();
    // Creation order sets the child index, so a new element of the box has to come after the title
    // or the greeting and title lose places 0 and 1.
    Label(t, "FirstEntry", "Welcome, soldier! CANCEL picks a numbered name for you.", 18, {0.5f, 1}, {0, -76},
          {size.x - 60, 28}, sv::TextAlign::MiddleCenter, palette::TextDim);
    auto& title =
        *Label(t, "Title", "ENTER YOUR NAME", 30, {0.5f, 1}, {0, -20}, {size.x - 40, 44}).Get<sv::Text>();
    title.fontStyle = sv::FontStyle::Bold;
    title.color = palette::Accent;
    Picture(t, "Stripe", "bar", palette::Accent, {0.5f, 1}, {0, 0}, {size.x, 6});
    Label(t, "NameHint", "4 to 20 characters, shown to your team mates", 18, {0.5f, 0.5f}, {0, 58},
          {size.x - 60, 28}, sv::TextAlign::MiddleCenter, palette::TextMain);

    // The field is 460 wide around the centre, so its right edge is at x = 230; the counter below
    // it, 90 wide at x = 185, ends at 230 too.
    auto& fieldRect = Place(sv::CreateRect("NameField", t), {0.5f, 0.5f}, {0, 4}, {460, 62});
    auto& bg = fieldRect.object().AddComponent<sv::Image>();
    bg.sprite = "panel";
    bg.color = {0.02f, 0.03f, 0.05f, 0.9f};
    auto& text = Label(fieldRect.object().transform(), "Text", "", 28, {0.5f, 0.5f}, {0, 0}, {430, 56},
                       sv::TextAlign::MiddleLeft);
    auto& hint = Label(fieldRect.object().transform(), "Placeholder", "Your name", 28, {0.5f, 0.5f}, {0, 0},
                       {430, 56}, sv::TextAlign::MiddleLeft, palette::TextDim);
    auto& field = fieldRect.object().AddComponent<sv::TextField>();
    field.textComponent = text.Get<sv::Text>();
    field.placeholder = hint.Get<sv::Text>();
    field.contentType = sv::ContentType::Standard;
    // The limit comes from kNameLimit, but the hint above spells out "4 to 20" as plain text, so a
    // new limit needs both changed.
    field.SetCharacterLimit(menus::kNameLimit);
    // The count as it is typed, beside the field.
    auto* counter = Label(t, "NameCount", menus::NameCounterText(""), 18, {0.5f, 0.5f}, {185, -46}, {90, 24},
                          sv::TextAlign::MiddleRight, palette::TextDim)
                        .Get<sv::Text>();
    // The listener holds a Ref and not the raw pointer: it looks the counter up on every change
    // and does nothing once the counter is gone.
    sv::Ref<sv::Text> counterRef(counter);
    field.onValueChanged.AddPersistentListener(
        [counterRef](std::string typed) {
            if (auto* c = counterRef.get()) c->SetText(menus::NameCounterText(typed));
        },
        counter);
    field.onSubmit.AddPersistentCall(profile, "OnClick", std::string("Save"));

    // The two buttons stand 220 apart (110 and -110) and are 200 wide, which leaves 20 between
    // them.
    auto& ok = MakeButton(t, "EnterNameOk", "SAVE", {0.5f, 0}, {110, 24}, {200, 60}, palette::Good);
    OnClick(ok, profile, "OnClick", std::string("Save"));
    auto& cancel = MakeButton(t, "EnterNameCancel", "CANCEL", {0.5f, 0}, {-110, 24}, {200, 60});
    OnClick(cancel, profile, "OnClick", std::string("Cancel"));
    r.object().SetActive(false);

    profile.EnterNamePanel = &r.object();
    profile.inputText = &field;
    b.menu.EnterNamePanel = &r.object();

    // Over the entry: the answer to a name that is too short.
    MessageBox shortName = MakeMessageBox(b, "ProfileMsgPanel", "NAME TOO SHORT",
                                          "A name needs at least 4 characters.", {560, 260});
    profile.msgPanel = shortName.panel;
    b.menu.profileMsgPanel = shortName.panel;
}

}  // namespace content::menu
