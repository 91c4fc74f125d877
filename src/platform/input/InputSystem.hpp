#pragma once
// The input layer. Sources write raw input into it at any time - the window (keys, mouse,
// touches, game pads, typed text), the touch controls (named axes and buttons they publish)
// and the scripted source (tests and the headless pilot). Once per frame, in the input step,
// it turns what arrived into this frame's state: key edges, touches, pointer events for the
// interface, then every named axis and button of the players' configurations with their
// down / held / up edges. Everything the game reads in the frame comes from that one step.
//
// "Down" and "up" are true only in the frame of the change; a press and release that both
// arrive within one frame show as down in that frame and up in the next, so no tap is lost.
#include <bitset>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/Engine.hpp"
#include "platform/core/EngineSystem.hpp"
#include "platform/input/InputConfiguration.hpp"
#include "platform/input/InputTape.hpp"
#include "platform/input/KeyCode.hpp"
#include "platform/input/ScriptedInput.hpp"
#include "platform/math/Math.hpp"
#include "platform/ui/UiSystem.hpp"

namespace sv {

class TouchControl;

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
    int fingerId = 0;
    Vector2 position{0};       // screen pixels, origin lower-left
    Vector2 deltaPosition{0};  // movement this frame
    TouchPhase phase = TouchPhase::Began;
};

class InputSystem : public EngineSystem {
  public:
    InputSystem();
    ~InputSystem() override;

    // ---- sources --------------------------------------------------------------------
    void KeyEvent(KeyCode key, bool down);
    // Button b (0..19) of game pad j (0 for the first).
    void JoystickButtonEvent(int joystick, int button, bool down);
    void SetJoystickAxis(int joystick, int axis, float value);
    // Absolute pointer position (screen pixels, origin lower-left); movement adds to the delta.
    void SetMousePosition(const Vector2& p);
    // Relative movement only (a captured mouse).
    void AddMouseDelta(const Vector2& d);
    void AddMouseScroll(const Vector2& d);
    void TouchDown(int finger, const Vector2& p);
    void TouchMove(int finger, const Vector2& p);
    void TouchUp(int finger, const Vector2& p);
    void TypeText(std::string_view utf8);
    // Named input published by touch controls and scripted input (player one). A source
    // withdraws everything it published when it goes away.
    void PublishAxis(uint32_t source, std::string_view name, float value);
    void PublishButton(uint32_t source, std::string_view name, bool pressed);
    void Withdraw(uint32_t source);
    // The mouse's left button also drives the interface pointer (off while it looks around).
    bool mouseDrivesPointer = true;
    // Which controls the player is using: the on-screen touch controls (a finger touched
    // last), or keys and mouse (the host clears it when they are used). Interfaces show the
    // controls for the one in use. On by default: the game is made for touch screens.
    bool touchInterface = true;
    // How the host's keys and mouse are used, in a few short lines, for interfaces to show
    // while touchInterface is off (empty where there are none).
    std::string keyLegend;
    ScriptedInput& scripted() { return scripted_; }

    // ---- keys, mouse, touches -------------------------------------------------------
    bool GetKey(KeyCode key) const { return Bit(held_, key); }
    bool GetKeyDown(KeyCode key) const { return Bit(down_, key); }
    bool GetKeyUp(KeyCode key) const { return Bit(up_, key); }
    bool anyKey() const { return held_.any(); }
    bool anyKeyDown() const { return down_.any(); }
    bool GetMouseButton(int b) const { return GetKey(MouseButton(b)); }
    bool GetMouseButtonDown(int b) const { return GetKeyDown(MouseButton(b)); }
    bool GetMouseButtonUp(int b) const { return GetKeyUp(MouseButton(b)); }
    Vector2 mousePosition() const { return mousePosition_; }
    Vector2 mouseDelta() const { return mouseDelta_; }
    Vector2 mouseScrollDelta() const { return mouseScroll_; }
    float JoystickAxis(int joystick, int axis) const;
    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& GetTouch(int i) const { return touches_.at(static_cast<size_t>(i)); }
    // What was typed this frame.
    const std::string& inputString() const { return inputString_; }

    // ---- the mapping layer ----------------------------------------------------------
    // Creates the configuration, or returns the one of that name. The first one made is
    // player one's until another is chosen.
    InputConfiguration& CreateConfiguration(std::string name);
    InputConfiguration* GetConfiguration(std::string_view name);
    bool SetConfiguration(PlayerID player, std::string_view name);
    InputConfiguration* GetPlayerConfiguration(PlayerID player);
    // Names the player's configuration lacks answer 0 or false; the first query of each
    // such name writes one error to the log.
    float GetAxis(std::string_view name, PlayerID player = PlayerID::One);
    float GetAxisRaw(std::string_view name, PlayerID player = PlayerID::One);
    bool GetButton(std::string_view name, PlayerID player = PlayerID::One);
    bool GetButtonDown(std::string_view name, PlayerID player = PlayerID::One);
    bool GetButtonUp(std::string_view name, PlayerID player = PlayerID::One);
    bool HasAxis(std::string_view name, PlayerID player = PlayerID::One);

    // What was published under a name this frame (the stronger value; held by anyone).
    float PublishedAxis(std::string_view name) const;
    bool PublishedButton(std::string_view name) const;

    // ---- recording and playback -----------------------------------------------------
    // From the next input frame on, every source call is also written on the tape, in the
    // frame it is taken in. What the input layer derives itself (the touch controls'
    // publishing, which the touches bring about again) is not. The tape must outlive the
    // recording.
    void StartRecording(InputTape& tape);
    void StopRecording();
    bool recording() const { return recording_ != nullptr; }
    // From the next input frame on, the tape is the only source: the window's and the scripted
    // source's input is ignored, also once the tape has run out.
    void StartPlayback(InputTape tape);
    bool playingBack() const { return playback_ != nullptr; }
    bool playbackFinished() const;
    // A note on the tape in the frame about to be taken in (while recording); while playing
    // back, the notes of the frame about to be played.
    void Note(std::string_view text);
    std::vector<std::string> PendingNotes() const;

    // ---- engine side ----------------------------------------------------------------
    void RegisterControl(TouchControl& c);
    void UnregisterControl(TouchControl& c);
    void OnInputFrame() override;
    void OnSceneLoaded(int buildIndex) override;

  private:
    using Bits = std::bitset<kKeyCodeCount>;
    static bool Bit(const Bits& b, KeyCode k) {
        const int i = static_cast<int>(k);
        return IsValidKey(i) && b.test(static_cast<size_t>(i));
    }
    struct KeyEv {
        int code;
        bool down;
    };
    enum class TouchEvKind { Down, Move, Up };
    struct TouchEv {
        TouchEvKind kind;
        int finger;
        Vector2 position;
    };
    struct Published {
        std::string name;
        std::vector<std::pair<uint32_t, float>> axes;
        std::vector<uint32_t> pressedBy;
    };

    // Whether a source call is taken (not while the tape plays, unless it comes from the tape or
    // from the input layer itself), and its record.
    bool TakesRaw() const { return !playback_ || feeding_; }
    bool TakesNamed(uint32_t source) const;
    bool Derived(uint32_t source) const;
    void Record(TapeEvent e);
    void FeedFromTape();
    void ProcessKeys();
    void ProcessMouse();
    void ProcessTouches();
    void ProcessText();
    void UpdateAxes();
    Published& Entry(std::string_view name);
    const Published* FindEntry(std::string_view name) const;
    float EntryValue(const Published& p) const;
    // The axis of that name for the player, or nullptr (logging the first miss).
    AxisConfiguration* Lookup(std::string_view name, PlayerID player, bool report);

    Bits held_, down_, up_;
    std::vector<KeyEv> keyQueue_;
    bool mouseSeen_ = false;
    Vector2 mousePosition_{0}, pendingMouseDelta_{0}, mouseDelta_{0}, pendingScroll_{0}, mouseScroll_{0};
    bool mouseMoved_ = false, pendingMouseMoved_ = false;
    std::vector<float> joystickAxes_;  // 8 pads x 20 axes
    std::vector<Touch> touches_;
    std::vector<TouchEv> touchQueue_;
    std::string pendingText_, inputString_;
    // Typed text and editing keys in the order they came, for the focused text field.
    struct EditEv {
        std::string text;
        EditKey key = EditKey::Backspace;
    };
    std::vector<EditEv> editQueue_;
    std::vector<Published> published_;
    std::unordered_map<std::string, size_t> publishedIndex_;
    std::vector<std::unique_ptr<InputConfiguration>> configurations_;
    int playerConfig_[kPlayerCount] = {-1, -1, -1, -1};
    std::unordered_set<std::string> reported_;
    std::vector<Ref<TouchControl>> controls_;
    ScriptedInput scripted_;
    InputTape* recording_ = nullptr;
    std::unique_ptr<InputTape> playback_;
    size_t playCursor_ = 0;   // next tape entry to feed
    uint64_t tapeFrame_ = 0;  // input frames since recording or playback began
    bool feeding_ = false;    // the tape's events are being handed in
    bool deriving_ = false;   // the input step is turning raw input into this frame's state
};

// The running engine's input layer.
inline InputSystem& Input() {
    return Engine::Current().System<InputSystem>();
}

}  // namespace sv
