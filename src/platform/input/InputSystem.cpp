/*
 * Takes raw and named input as it arrives and turns it into one consistent state per frame. Source
 * calls pass a playback gate, go on the tape if one is recording, then land in queues, pending
 * sums or per-source published values. OnInputFrame works through them in a fixed order: keys,
 * mouse, touches, text, the touch controls' publishing, and last the configured axes, because
 * later steps read what earlier ones produced. The flags feeding_ and deriving_ tell the tape's
 * calls and the layer's own from outside ones, so a replay neither mixes with live input nor
 * records derived input.
 */
#include "platform/input/InputSystem.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.hpp"
#include "platform/input/TouchControls.hpp"
#include "platform/ui/UiSystem.hpp"

namespace sv {

namespace {
constexpr int kJoysticks = 8;
constexpr int kJoystickAxes = 20;
constexpr int kJoystickButtons = 20;
}  // namespace

// One flat array of 8 * 20 = 160 values, all centred until a pad reports.
InputSystem::InputSystem() : joystickAxes_(kJoysticks * kJoystickAxes, 0.0f) {}
InputSystem::~InputSystem() = default;

// ---- sources ----------------------------------------------------------------------------

void InputSystem::KeyEvent(KeyCode key, bool down) {
    int code = static_cast<int>(key);
    if (!IsValidKey(code) || !TakesRaw()) return;
    // The code is recorded as it came, before the shift below; a replay passes through here again
    // and gets the same shift.
    Record({TapeEvent::Kind::Key, static_cast<uint32_t>(code), down ? 1 : 0});
    // "Any pad" button codes from a source count as the first pad's.
    if (code >= static_cast<int>(KeyCode::JoystickButton0) &&
        code < static_cast<int>(KeyCode::Joystick1Button0))
        code += kJoystickButtons;
    // Only queued: held_ and the edges change in ProcessKeys, so key queries keep their answer for
    // the whole frame.
    keyQueue_.push_back({code, down});
    // Editing keys share one queue with typed text, so "ab", Backspace, "c" reaches the field in
    // that order. Repeated downs of a held key each add an edit here, though ProcessKeys gives
    // them no new edge.
    if (down) {
        if (key == KeyCode::Backspace)
            editQueue_.push_back({{}, EditKey::Backspace});
        else if (key == KeyCode::Return || key == KeyCode::KeypadEnter)
            editQueue_.push_back({{}, EditKey::Submit});
        else if (key == KeyCode::Escape)
            editQueue_.push_back({{}, EditKey::Cancel});
    }
}

// Pads count from 0 here but from 1 in the key codes, where JoystickButton(0, b) is the "any pad"
// button; hence the + 1.
void InputSystem::JoystickButtonEvent(int joystick, int button, bool down) {
    if (joystick < 0 || joystick >= kJoysticks || button < 0 || button >= kJoystickButtons) return;
    KeyEvent(JoystickButton(joystick + 1, button), down);
}

void InputSystem::SetJoystickAxis(int joystick, int axis, float value) {
    // NaN has to be refused by name, since comparisons with it are false and a clamp cannot be
    // relied on to catch it.
    if (joystick < 0 || joystick >= kJoysticks || axis < 0 || axis >= kJoystickAxes || std::isnan(value))
        return;
    if (!TakesRaw()) return;
    Record({TapeEvent::Kind::JoystickAxis, static_cast<uint32_t>(joystick), axis, value});
    // Rows are pads: pad 2, axis 3 is element 2 * 20 + 3 = 43. The value is stored at once rather
    // than queued and stays until the pad reports another.
    joystickAxes_[static_cast<size_t>(joystick * kJoystickAxes + axis)] = math::Clamp(value, -1.0f, 1.0f);
}

float InputSystem::JoystickAxis(int joystick, int axis) const {
    if (joystick < 0 || joystick >= kJoysticks || axis < 0 || axis >= kJoystickAxes) return 0;
    return joystickAxes_[static_cast<size_t>(joystick * kJoystickAxes + axis)];
}

void InputSystem::SetMousePosition(const Vector2& p) {
    if (!TakesRaw()) return;
    Record({TapeEvent::Kind::MousePosition, 0, 0, p.x, p.y});
    // Moves add up until the next input step: from x = 100 to 103 and then 110 gives 3 + 7 = 10.
    // The delta must be taken before mousePosition_ is overwritten.
    pendingMouseDelta_ += p - mousePosition_;
    if (p != mousePosition_) pendingMouseMoved_ = true;
    mousePosition_ = p;
}

void InputSystem::AddMouseDelta(const Vector2& d) {
    if (!TakesRaw()) return;
    Record({TapeEvent::Kind::MouseDelta, 0, 0, d.x, d.y});
    // Leaves mousePosition_ and the moved flag alone, so relative motion causes no pointer move or
    // hover.
    pendingMouseDelta_ += d;
}
void InputSystem::AddMouseScroll(const Vector2& d) {
    if (!TakesRaw()) return;
    Record({TapeEvent::Kind::Scroll, 0, 0, d.x, d.y});
    pendingScroll_ += d;
}

void InputSystem::TouchDown(int finger, const Vector2& p) {
    if (!TakesRaw()) return;
    // The finger id is stored unsigned and cast back on replay; a negative id survives, as -1
    // becomes 4294967295 and then -1 again.
    Record({TapeEvent::Kind::TouchDown, static_cast<uint32_t>(finger), 0, p.x, p.y});
    touchQueue_.push_back({TouchEvKind::Down, finger, p});
}
void InputSystem::TouchMove(int finger, const Vector2& p) {
    if (!TakesRaw()) return;
    Record({TapeEvent::Kind::TouchMove, static_cast<uint32_t>(finger), 0, p.x, p.y});
    touchQueue_.push_back({TouchEvKind::Move, finger, p});
}
void InputSystem::TouchUp(int finger, const Vector2& p) {
    if (!TakesRaw()) return;
    Record({TapeEvent::Kind::TouchUp, static_cast<uint32_t>(finger), 0, p.x, p.y});
    touchQueue_.push_back({TouchEvKind::Up, finger, p});
}
void InputSystem::TypeText(std::string_view utf8) {
    // Empty text must not be queued: ProcessText takes an entry without text for an editing key,
    // which here would be Backspace.
    if (utf8.empty() || !TakesRaw()) return;
    Record({TapeEvent::Kind::Text, 0, 0, 0, 0, std::string(utf8)});
    pendingText_.append(utf8);
    // The key is only a filler; an entry with text is typed and its key is not looked at.
    editQueue_.push_back({std::string(utf8), EditKey::Backspace});
}

// Finds or creates the record for a name. Records are not removed later, so an index into
// published_ stays valid and UpdateAxes can cache it. The returned reference is good only until
// the next new name, which may move the vector's contents.
InputSystem::Published& InputSystem::Entry(std::string_view name) {
    auto it = publishedIndex_.find(std::string(name));
    if (it != publishedIndex_.end()) return published_[it->second];
    publishedIndex_.emplace(std::string(name), published_.size());
    published_.push_back({std::string(name), {}, {}});
    return published_.back();
}

const InputSystem::Published* InputSystem::FindEntry(std::string_view name) const {
    auto it = publishedIndex_.find(std::string(name));
    return it == publishedIndex_.end() ? nullptr : &published_[it->second];
}

void InputSystem::PublishAxis(uint32_t source, std::string_view name, float value) {
    if (name.empty() || !TakesNamed(source)) return;
    // NaN becomes 0 before it is recorded, because the tape's reader refuses numbers that are not
    // finite.
    if (std::isnan(value)) value = 0;
    if (!Derived(source)) Record({TapeEvent::Kind::Axis, source, 0, value, 0, std::string(name)});
    Published& p = Entry(name);
    auto it = std::find_if(p.axes.begin(), p.axes.end(), [&](auto& a) { return a.first == source; });
    // Zero is stored as absence, so a source back at rest leaves no entry behind. Other sources
    // keep their own values under the same name.
    if (value == 0) {
        if (it != p.axes.end()) p.axes.erase(it);
    } else if (it != p.axes.end()) {
        it->second = value;
    } else {
        p.axes.emplace_back(source, value);
    }
}

void InputSystem::PublishButton(uint32_t source, std::string_view name, bool pressed) {
    if (name.empty() || !TakesNamed(source)) return;
    if (!Derived(source)) Record({TapeEvent::Kind::Button, source, pressed ? 1 : 0, 0, 0, std::string(name)});
    Published& p = Entry(name);
    // A source is listed at most once, however often it reports a press. With two sources
    // pressing, the button stays pressed until both have let go.
    auto it = std::find(p.pressedBy.begin(), p.pressedBy.end(), source);
    if (pressed && it == p.pressedBy.end()) p.pressedBy.push_back(source);
    if (!pressed && it != p.pressedBy.end()) p.pressedBy.erase(it);
}

void InputSystem::Withdraw(uint32_t source) {
    if (!TakesNamed(source)) return;
    if (!Derived(source)) Record({TapeEvent::Kind::Withdraw, source});
    // Goes through every name, as a source may have published under several. Emptied records stay
    // in place to keep the indexes valid.
    for (Published& p : published_) {
        std::erase_if(p.axes, [&](auto& a) { return a.first == source; });
        std::erase(p.pressedBy, source);
    }
}

float InputSystem::EntryValue(const Published& p) const {
    float best = 0;
    for (auto& [src, v] : p.axes)
        if (std::fabs(v) > std::fabs(best)) best = v;
    return best;
}

float InputSystem::PublishedAxis(std::string_view name) const {
    const Published* p = FindEntry(name);
    return p ? EntryValue(*p) : 0.0f;
}

bool InputSystem::PublishedButton(std::string_view name) const {
    const Published* p = FindEntry(name);
    return p && !p->pressedBy.empty();
}

// ---- the mapping layer ------------------------------------------------------------------

InputConfiguration& InputSystem::CreateConfiguration(std::string name) {
    if (InputConfiguration* c = GetConfiguration(name)) return *c;
    // Held by pointer, so references handed out earlier survive growth of the vector. Players
    // refer to configurations by index, which makes the order of this vector matter.
    configurations_.push_back(std::make_unique<InputConfiguration>(std::move(name)));
    if (playerConfig_[0] < 0) playerConfig_[0] = static_cast<int>(configurations_.size() - 1);
    return *configurations_.back();
}

InputConfiguration* InputSystem::GetConfiguration(std::string_view name) {
    for (auto& c : configurations_)
        if (c->name() == name) return c.get();
    return nullptr;
}

// An unknown name leaves the player's previous choice in place.
bool InputSystem::SetConfiguration(PlayerID player, std::string_view name) {
    for (size_t i = 0; i < configurations_.size(); ++i) {
        if (configurations_[i]->name() == name) {
            playerConfig_[static_cast<int>(player)] = static_cast<int>(i);
            return true;
        }
    }
    Log::Error("input: there is no input configuration named '" + std::string(name) + "'");
    return false;
}

// Returns nullptr while the player's index is -1, meaning none was chosen. The player value is
// used as an array index unchecked, so it must lie below kPlayerCount.
InputConfiguration* InputSystem::GetPlayerConfiguration(PlayerID player) {
    const int i = playerConfig_[static_cast<int>(player)];
    return i < 0 ? nullptr : configurations_[static_cast<size_t>(i)].get();
}

AxisConfiguration* InputSystem::Lookup(std::string_view name, PlayerID player, bool report) {
    InputConfiguration* c = GetPlayerConfiguration(player);
    if (AxisConfiguration* a = c ? c->FindAxis(name) : nullptr) return a;
    if (report) {
        std::string key = std::string(PlayerName(player)) + "/" + std::string(name);
        // insert reports whether the key is new, which limits the log to one line per player and
        // name. The configuration is not part of the key, so switching to another one does not
        // report the same name again.
        if (reported_.insert(key).second) {
            Log::Error("input: player " + std::string(PlayerName(player)) + "'s configuration" +
                       (c ? " '" + c->name() + "'" : std::string(" (none)")) +
                       " has no axis or button named '" + std::string(name) + "'; it reads 0");
        }
    }
    return nullptr;
}

float InputSystem::GetAxis(std::string_view name, PlayerID player) {
    const AxisConfiguration* a = Lookup(name, player, true);
    return a ? a->value() : 0.0f;
}

float InputSystem::GetAxisRaw(std::string_view name, PlayerID player) {
    const AxisConfiguration* a = Lookup(name, player, true);
    return a ? a->rawValue() : 0.0f;
}

bool InputSystem::GetButton(std::string_view name, PlayerID player) {
    const AxisConfiguration* a = Lookup(name, player, true);
    return a && a->pressed();
}

bool InputSystem::GetButtonDown(std::string_view name, PlayerID player) {
    const AxisConfiguration* a = Lookup(name, player, true);
    return a && a->down();
}

bool InputSystem::GetButtonUp(std::string_view name, PlayerID player) {
    const AxisConfiguration* a = Lookup(name, player, true);
    return a && a->up();
}

bool InputSystem::HasAxis(std::string_view name, PlayerID player) {
    return Lookup(name, player, false) != nullptr;
}

// ---- the frame --------------------------------------------------------------------------

void InputSystem::RegisterControl(TouchControl& c) {
    // A control listed twice would commit twice in each frame.
    for (auto& r : controls_)
        if (r.get() == &c) return;
    controls_.emplace_back(&c);
}

void InputSystem::UnregisterControl(TouchControl& c) {
    std::erase_if(controls_, [&](const Ref<TouchControl>& r) { return !r || r.get() == &c; });
}

// Turns queued key events into held_ and this frame's edges. A down for a key already held, or an
// up for one not held, changes nothing. The edges are cleared first, so each lasts exactly one
// step.
void InputSystem::ProcessKeys() {
    down_.reset();
    up_.reset();
    std::vector<KeyEv> later;
    for (const KeyEv& e : keyQueue_) {
        const auto i = static_cast<size_t>(e.code);
        if (e.down) {
            if (!held_.test(i)) {
                held_.set(i);
                down_.set(i);
            }
        } else if (held_.test(i)) {
            // Releasing now would clear held_ in the very frame of the press, and a reader of
            // GetKey would miss the tap. The event opens the next frame's queue instead, ahead of
            // whatever arrives by then.
            if (down_.test(i))
                later.push_back(e);  // went down this frame: lifts in the next
            else {
                held_.reset(i);
                up_.set(i);
            }
        }
    }
    keyQueue_ = std::move(later);
    // "Any pad" buttons follow the pads' own.
    for (int b = 0; b < kJoystickButtons; ++b) {
        bool any = false;
        for (int j = 1; j <= kJoysticks; ++j)
            any = any || held_.test(static_cast<size_t>(JoystickButton(j, b)));
        // held_ still has last frame's value for this button, so the edges must be worked out
        // before it is overwritten. If pad 1 holds button 3 and pad 2 presses it too, there is no
        // new down; up comes when the last pad lets go.
        const auto i = static_cast<size_t>(JoystickButton(0, b));
        if (any && !held_.test(i)) down_.set(i);
        if (!any && held_.test(i)) up_.set(i);
        held_.set(i, any);
    }
}

void InputSystem::ProcessMouse() {
    // The pending sums are moved over before the early return, so the game still gets its mouse
    // deltas while the mouse does not drive the pointer.
    mouseDelta_ = pendingMouseDelta_;
    mouseScroll_ = pendingScroll_;
    mouseMoved_ = pendingMouseMoved_;
    pendingMouseDelta_ = pendingScroll_ = Vector2(0);
    pendingMouseMoved_ = false;
    if (!mouseDrivesPointer) return;
    UiSystem& ui = Ui();
    // Reads the edges ProcessKeys has just made, so it has to run after it. In the frame of the
    // press the down already carries the latest position, and no separate move is sent.
    if (GetMouseButtonDown(0))
        ui.PointerDown(kMousePointerId, mousePosition_);
    else if (GetMouseButton(0) && mouseMoved_)
        ui.PointerMove(kMousePointerId, mousePosition_);
    if (GetMouseButtonUp(0)) ui.PointerUp(kMousePointerId, mousePosition_);
    // Hover follows the mouse once it has been seen, and panels that open under a still mouse.
    if (mouseMoved_) mouseSeen_ = true;
    if (mouseSeen_) ui.PointerHover(mousePosition_);
}

void InputSystem::ProcessTouches() {
    // An ended touch stays in the list for the one frame in which it ended, so the game can see
    // that phase; it goes at the start of the next step.
    std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vector2(0);
    }
    if (touchQueue_.empty()) return;
    UiSystem& ui = Ui();
    // Looks for live touches only. A finger id used again in the frame its last touch ended gets a
    // fresh entry and does not revive the old one.
    auto find = [&](int finger) {
        return std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) {
            return t.fingerId == finger && t.phase != TouchPhase::Ended;
        });
    };
    std::vector<TouchEv> later;
    const auto events = std::move(touchQueue_);
    // A moved-from vector has no guaranteed contents, so it is emptied explicitly.
    touchQueue_.clear();
    for (const TouchEv& e : events) {
        // A finger whose release waits for the next frame keeps its later events in order.
        const bool waiting =
            std::any_of(later.begin(), later.end(), [&](const TouchEv& l) { return l.finger == e.finger; });
        // Without this, a new touch of the same finger would be handled before the release that
        // came ahead of it.
        if (waiting) {
            later.push_back(e);
            continue;
        }
        auto it = find(e.finger);
        switch (e.kind) {
            case TouchEvKind::Down:
                if (it != touches_.end()) {  // its release was lost: end it first
                    it->phase = TouchPhase::Ended;
                    ui.PointerUp(e.finger, it->position);
                }
                touches_.push_back({e.finger, e.position, Vector2(0), TouchPhase::Began});
                ui.PointerDown(e.finger, e.position);
                break;
            case TouchEvKind::Move:
                // A move for a finger with no live touch is dropped, as is a release below; only a
                // down starts a touch.
                if (it == touches_.end()) break;
                // Summed over the frame: x = 10 to 14 and then 20 gives 4 + 6 = 10.
                it->deltaPosition += e.position - it->position;
                it->position = e.position;
                // A touch that landed this frame stays Began even if it has moved, or the game
                // would never see it begin. The position and delta still include the move.
                if (it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
                ui.PointerMove(e.finger, e.position);
                break;
            case TouchEvKind::Up:
                if (it == touches_.end()) break;
                // The interface's PointerUp waits together with the phase, so it also comes one
                // frame after PointerDown.
                if (it->phase == TouchPhase::Began) {  // landed this frame: lifts in the next
                    later.push_back(e);
                    break;
                }
                it->deltaPosition += e.position - it->position;
                it->position = e.position;
                it->phase = TouchPhase::Ended;
                ui.PointerUp(e.finger, e.position);
                break;
        }
    }
    touchQueue_ = std::move(later);
}

void InputSystem::ProcessText() {
    // inputString_ is replaced in every step, so it is empty in a frame without typing. It is
    // filled whether or not a text field has the focus.
    inputString_ = std::move(pendingText_);
    pendingText_.clear();
    // The edits are taken out even if no field will get them; otherwise old typing would land in a
    // field focused later.
    const auto edits = std::move(editQueue_);
    editQueue_.clear();
    UiSystem* ui = Engine::Current().FindSystem<UiSystem>();
    if (!ui) return;
    for (const EditEv& e : edits) {
        if (!ui->focusedField()) break;  // a submit ends the typing; the rest is not for it
        if (!e.text.empty())
            ui->TypeText(e.text);
        else
            ui->PressEditKey(e.key);
    }
}

// Brings each configuration in use up to date, once per frame. One that no player has chosen is
// not updated and keeps its last state.
void InputSystem::UpdateAxes() {
    const float dt = Engine::Current().clock.RealFrameTime();
    for (int p = 0; p < kPlayerCount; ++p) {
        const int ci = playerConfig_[p];
        if (ci < 0) continue;
        // Another player sharing a configuration shares its state; update it once.
        bool seen = false;
        // With playerConfig_ {0, 1, 0, -1}, player index 2 is skipped because index 0 already
        // updated configuration 0. A second update would advance its time twice and could swallow
        // the down and up edges.
        for (int q = 0; q < p; ++q) seen = seen || playerConfig_[q] == ci;
        if (seen) continue;
        InputConfiguration& c = *configurations_[static_cast<size_t>(ci)];
        for (size_t i = 0; i < c.axisCount(); ++i) {
            AxisConfiguration& a = c.axisAt(i);
            float v = 0;
            bool pressed = false;
            if (p == 0) {  // published input belongs to player one
                // The slot is looked up by name until something has been published under it, then
                // kept. This avoids a string lookup per axis and frame.
                if (a.virtualSlot_ < 0) {
                    auto it = publishedIndex_.find(a.name());
                    if (it != publishedIndex_.end()) a.virtualSlot_ = static_cast<int>(it->second);
                }
                if (a.virtualSlot_ >= 0) {
                    const Published& pub = published_[static_cast<size_t>(a.virtualSlot_)];
                    v = EntryValue(pub);
                    pressed = !pub.pressedBy.empty();
                }
            }
            a.Update(*this, dt, v, pressed);
        }
    }
}

// The input step. The tape or the scripted source feeds in first, so its events are part of this
// same frame.
void InputSystem::OnInputFrame() {
    if (playback_) {
        // Scripted input left over from before must not run beside the tape.
        scripted_.Clear();
        FeedFromTape();
    } else {
        scripted_.Apply(*this);
    }
    // Set only after the sources have fed in: scripted input is to be recorded, but what the steps
    // below publish is not, and it must be accepted even during playback.
    deriving_ = true;
    ProcessKeys();
    ProcessMouse();
    ProcessTouches();
    ProcessText();
    // Controls publish after the frame's touches reached them.
    const auto controls = controls_;
    for (const auto& r : controls)
        if (TouchControl* c = r.get()) c->Commit(*this);
    std::erase_if(controls_, [](const Ref<TouchControl>& r) { return !r; });
    UpdateAxes();
    deriving_ = false;
    if (recording_ || playback_) {
        // Counted at the end, so input arriving between two steps carries the number of the step
        // that will take it in.
        ++tapeFrame_;
        // Extends the tape over frames without events, so a quiet ending is played back at full
        // length.
        if (recording_) recording_->SetFrames(tapeFrame_);
    }
}

// ---- recording and playback ---------------------------------------------------------------

bool InputSystem::Derived(uint32_t source) const {
    if (deriving_) return true;
    // A control withdrawing as it is hidden: the input layer's own, outside the input step.
    return std::any_of(controls_.begin(), controls_.end(), [&](const Ref<TouchControl>& r) {
        const TouchControl* c = r.get();
        return c && c->sourceId() == source;
    });
}

bool InputSystem::TakesNamed(uint32_t source) const {
    return !playback_ || feeding_ || Derived(source);
}

void InputSystem::Record(TapeEvent e) {
    // Events being replayed are not written back on a tape.
    if (recording_ && !feeding_) recording_->Add(tapeFrame_, std::move(e));
}

void InputSystem::StartRecording(InputTape& tape) {
    recording_ = &tape;
    tapeFrame_ = 0;
}

void InputSystem::StopRecording() {
    recording_ = nullptr;
}

void InputSystem::StartPlayback(InputTape tape) {
    recording_ = nullptr;
    playback_ = std::make_unique<InputTape>(std::move(tape));
    playCursor_ = 0;
    tapeFrame_ = 0;
}

bool InputSystem::playbackFinished() const {
    // tapeFrame_ counts the steps already done: a tape of 3 frames plays as 0, 1 and 2 and is
    // finished once the count reaches 3.
    return playback_ && tapeFrame_ >= playback_->frames();
}

void InputSystem::Note(std::string_view text) {
    if (recording_) recording_->Add(tapeFrame_, {TapeEvent::Kind::Note, 0, 0, 0, 0, std::string(text)});
}

std::vector<std::string> InputSystem::PendingNotes() const {
    std::vector<std::string> notes;
    if (!playback_) return notes;
    const auto& entries = playback_->entries();
    // Call this before the step. The cursor then stands at the first entry of the coming frame,
    // because FeedFromTape has passed the earlier ones. It is not moved here, so asking twice
    // gives the same notes.
    for (size_t i = playCursor_; i < entries.size() && entries[i].frame == tapeFrame_; ++i)
        if (entries[i].event.kind == TapeEvent::Kind::Note) notes.push_back(entries[i].event.text);
    return notes;
}

// Replays the entries due by this frame through the same source methods live input uses, so
// checks, clamping and queueing are identical. feeding_ opens the playback gate for just this
// loop. Entries must be in frame order, since the loop stops at the first later one.
void InputSystem::FeedFromTape() {
    const auto& entries = playback_->entries();
    feeding_ = true;
    for (; playCursor_ < entries.size() && entries[playCursor_].frame <= tapeFrame_; ++playCursor_) {
        const TapeEvent& e = entries[playCursor_].event;
        const Vector2 p{e.x, e.y};
        using K = TapeEvent::Kind;
        switch (e.kind) {
            case K::Key: KeyEvent(static_cast<KeyCode>(e.a), e.b != 0); break;
            case K::JoystickAxis: SetJoystickAxis(static_cast<int>(e.a), e.b, e.x); break;
            case K::MousePosition: SetMousePosition(p); break;
            case K::MouseDelta: AddMouseDelta(p); break;
            case K::Scroll: AddMouseScroll(p); break;
            case K::TouchDown: TouchDown(static_cast<int>(e.a), p); break;
            case K::TouchMove: TouchMove(static_cast<int>(e.a), p); break;
            case K::TouchUp: TouchUp(static_cast<int>(e.a), p); break;
            case K::Text: TypeText(e.text); break;
            case K::Axis: PublishAxis(e.a, e.text, e.x); break;
            case K::Button: PublishButton(e.a, e.text, e.b != 0); break;
            case K::Withdraw: Withdraw(e.a); break;
            case K::Note: break;
        }
    }
    feeding_ = false;
}

void InputSystem::OnSceneLoaded(int) {
    // The old scene's controls are gone; a finger still on the glass starts over when it lifts.
    std::erase_if(controls_, [](const Ref<TouchControl>& r) { return !r; });
}

}  // namespace sv
