// Control events: scene-bound listeners survive RemoveAllListeners, code-added ones do not.
#include <gtest/gtest.h>

#include "platform/core/Log.hpp"
#include "platform/ui/UiEvent.hpp"
#include "support/TestWorld.hpp"

namespace {

using svtest::TestWorld;

// A target for scene-bound calls: records the commands it receives by name.
class Dispatcher : public sv::Component {
  public:
    // Scene-bound calls look up their operation by these strings, so a name used in
    // AddPersistentCall has to match one exposed here exactly.
    void OnCreate() override {
        Expose("ButtonClick", &Dispatcher::ButtonClick);
        Expose("SetVolume", &Dispatcher::SetVolume);
    }
    void ButtonClick(const std::string& name) { commands.push_back(name); }
    void SetVolume(float v) { volume = v; }
    std::vector<std::string> commands;
    // Starts at a value no test sends, so a call that never arrived is told apart from one that
    // did.
    float volume = -1;
};

class UiEventTest : public TestWorld {
  protected:
    // The world owns the object and its component; the reference is good only until the object is
    // destroyed.
    Dispatcher& MakeDispatcher() { return world().Create("GameManager").AddComponent<Dispatcher>(); }
};

TEST_F(UiEventTest, ReplacingListenersKeepsSceneBoundOnes) {
    auto& gm = MakeDispatcher();
    sv::UiEvent<> onClick;
    onClick.AddPersistentCall(gm, "ButtonClick", std::string("Pause"));
    int first = 0, second = 0;
    onClick.AddListener([&] { ++first; });
    onClick.Invoke();

    // A later crate re-points the button: only the new code listener and the layout's call run.
    onClick.RemoveAllListeners();
    onClick.AddListener([&] { ++second; });
    onClick.Invoke();

    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    // The scene-bound call ran in both invocations, before and after the code listeners were
    // cleared.
    EXPECT_EQ(gm.commands, (std::vector<std::string>{"Pause", "Pause"}));
    EXPECT_EQ(onClick.listenerCount(), 1);
    EXPECT_EQ(onClick.persistentCount(), 1);
}

TEST_F(UiEventTest, SceneBoundCallsRunFirstAndTakeTheEventValueWhenUnbound) {
    auto& gm = MakeDispatcher();
    sv::UiEvent<float> onValueChanged;
    std::vector<std::string> order;
    onValueChanged.AddListener([&](float) { order.push_back("code"); });
    onValueChanged.AddPersistentListener([&](float) { order.push_back("scene"); });
    onValueChanged.AddPersistentCall(gm, "SetVolume");  // no fixed argument: gets the value
    onValueChanged.Invoke(0.25f);
    // The code listener was added first and still runs last: the two kinds are kept as separate
    // groups, and order of adding does not mix them.
    EXPECT_EQ(order, (std::vector<std::string>{"scene", "code"}));
    EXPECT_FLOAT_EQ(gm.volume, 0.25f);
}

TEST_F(UiEventTest, DestroyedTargetsAndGuardsAreSkipped) {
    auto& gm = MakeDispatcher();
    auto& guardObj = world().Create("guard");
    auto& guard = guardObj.AddComponent<Dispatcher>();
    sv::UiEvent<> e;
    int guarded = 0;
    e.AddPersistentCall(gm, "ButtonClick", std::string("Home"));
    // The second argument ties the lambda to a component's lifetime. The lambda itself never uses
    // the guard; once the guard is gone, the event skips the listener.
    e.AddPersistentListener([&] { ++guarded; }, &guard);
    sv::Destroy(gm.object());
    sv::Destroy(guardObj);
    // The frame lets the destruction finish before the event is invoked.
    Frames(1);
    e.Invoke();  // must not touch the dead objects
    EXPECT_EQ(guarded, 0);
}

TEST_F(UiEventTest, UnknownOperationIsReportedAndOthersStillRun) {
    auto& gm = MakeDispatcher();
    sv::UiEvent<> e;
    int code = 0;
    e.AddPersistentCall(gm, "NoSuchOperation");
    e.AddListener([&] { ++code; });
    // The capture starts after the call was added and before the invocation, so the one counted
    // message comes from invoking. The failed lookup does not stop the listener that follows.
    sv::LogCapture log;
    e.Invoke();
    EXPECT_EQ(code, 1);
    EXPECT_EQ(log.Count("NoSuchOperation"), 1u);
}

TEST_F(UiEventTest, ListenerChangesDuringAnInvokeApplyFromTheNextOne) {
    sv::UiEvent<> e;
    int a = 0, b = 0;
    // Declared ahead of the lambda and captured by reference, because the id is known only once
    // AddListener has returned.
    sv::ListenerId idA = 0;
    idA = e.AddListener([&] {
        ++a;
        // The callback removes itself and then goes on using its captures, so the event must keep
        // the running callable alive until it returns.
        e.RemoveListener(idA);
        e.AddListener([&] { ++b; });
    });
    e.Invoke();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    // The removed listener stays silent and the one added during the first invocation now runs, so
    // each counter ends at 1.
    e.Invoke();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
}

TEST_F(UiEventTest, CopiesKeepTheLayoutWiringOnly) {
    auto& gm = MakeDispatcher();
    sv::UiEvent<> original;
    int code = 0;
    original.AddPersistentCall(gm, "ButtonClick", std::string("Retry"));
    original.AddListener([&] { ++code; });
    // Copying drops code-added listeners, so a copied control does not fire handlers that were
    // attached to the original.
    sv::UiEvent<> copy = original;
    copy.Invoke();
    EXPECT_EQ(code, 0);
    EXPECT_EQ(gm.commands, (std::vector<std::string>{"Retry"}));
}

}  // namespace
