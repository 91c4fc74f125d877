// Campaign chapters and levels: which are open, their stars, the chosen level's objectives,
// the level list that glides to the chosen level, and unlocking a chapter by advertisement.
#include <cmath>

#include "match/LevelStats.hpp"
#include "menus/DataPersistance.hpp"
#include "menus/MainMenuManager.hpp"
#include "menus/PrefKeys.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/core/Engine.hpp"
#include "platform/ui/RefSteps.hpp"
#include "platform/ui/ScrollView.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiSystem.hpp"
#include "services/AdsManager.hpp"
#include "services/Analytics.hpp"

namespace {
namespace key = menus::prefkey;
// The worked numbers below take 20 levels to a chapter, as the header does; the completion text in
// OnChapBtnClick counts on the same number with its 5 percent a level.
constexpr int kLevels = menus::campaign::LevelsPerChapter;

using sv::Show;
using sv::Visible;
// Answers null for a null object or an index outside the children, so calls can be nested, as for
// the stars in OpenLevels, without a test at each step.
sv::SceneObject* Child(sv::SceneObject* o, int i) {
    if (!o || i < 0 || i >= o->transform().childCount()) return nullptr;
    return &o->transform().GetChild(i)->object();
}
// An object without children asks for index -1, which Child turns into null.
sv::SceneObject* LastChild(sv::SceneObject* o) {
    return o ? Child(o, o->transform().childCount() - 1) : nullptr;
}
void SetInteractable(sv::SceneObject* o, bool on) {
    if (o)
        if (auto* s = o->Get<sv::Control>()) s->SetInteractable(on);
}
// The chapter's page in the scroll view: the level list's grandparent.
sv::SceneObject* PageOf(sv::SceneObject* list) {
    if (!list) return nullptr;
    sv::Transform* holder = list->transform().parent();
    sv::Transform* page = holder ? holder->parent() : nullptr;
    return page ? &page->object() : nullptr;
}
// The highest open level of a chapter, as the selection uses it: a chapter nobody has
// reached yet (Env 0) selects its first level rather than the list's selection frame.
int OpenLevel(int chapter) {
    // The upper limit matters too: a saved 25 becomes 20, because a higher number would find no
    // level button and, once turned into a global level, would fall in the next chapter.
    const int env = sv::Preferences().GetInt(key::Env(chapter));
    return env < 1 ? 1 : (env > kLevels ? kLevels : env);
}
// Plain decimal form of a value that may be fractional.
std::string Plain(float v) {
    if (v == std::floor(v)) return std::to_string(static_cast<long long>(v));
    // std::to_string writes six decimals, so 2.5 arrives as "2.500000" and leaves as "2.5". Whole
    // numbers have already returned above, so 90 gives "90".
    std::string s = std::to_string(v);
    while (!s.empty() && s.back() == '0') s.pop_back();
    return s;
}
}  // namespace

// The level serves directly as the child index because child 0 is the selection frame. Levels
// start at 1; passing 0 would return the frame itself.
sv::UiRect* MainMenuManager::LevelButton(int chapter, int level) const {
    if (chapter < 1 || chapter > static_cast<int>(ChapLevels.size())) return nullptr;
    sv::SceneObject* b = Child(ChapLevels[static_cast<size_t>(chapter - 1)].get(), level);
    return b ? b->Get<sv::UiRect>() : nullptr;
}

// Asks for the page's own active flag, so a chapter still counts as shown while a panel above it
// is hidden.
int MainMenuManager::shownChapter() const {
    for (size_t c = 0; c < ChapLevels.size(); ++c)
        if (sv::SceneObject* page = PageOf(ChapLevels[c].get()); page && page->activeSelf())
            return int(c) + 1;
    return 0;
}

// Levels above open keep the state they had: this can be repeated after an unlock, but it cannot
// lock a chapter again. An open of 0 changes nothing.
void MainMenuManager::OpenLevels(int chapter, int open) {
    if (chapter < 1 || chapter > static_cast<int>(ChapLevels.size())) return;
    DataPersistance* stars = DataPersistance::instance.get();
    for (int L = 1; L <= std::min(open, kLevels); ++L) {
        sv::SceneObject* button = Child(ChapLevels[size_t(chapter - 1)].get(), L);
        if (!button) continue;
        SetInteractable(button, true);
        if (auto* lock = Child(button, 1)) lock->SetActive(false);
        // Without a star store the level counts as having no stars, yet it is still opened.
        const int s =
            stars ? stars->LoadData(menus::campaign::StarIndex(menus::campaign::GlobalLevel(chapter, L))) : 0;
        sv::SceneObject* row = Child(button, 2);
        // Star k is filled when k is below the count: with 2 stars, places 0 and 1 are filled and
        // place 2 is cleared, whatever the layout showed.
        for (int k = 0; row && k < row->transform().childCount(); ++k)
            if (auto* filled = Child(Child(row, k), 0)) filled->SetActive(k < s);
    }
}

// Reads its state from the preferences, so OnStart runs it after the missing keys have been
// written. Chapters 1 to 3 open by the presence of their Env key, later ones by their Unlocked
// string. The progress bars take a fraction: Env 5 gives 5 / 20 = 0.25.
void MainMenuManager::ChapterStartup() {
    sv::Prefs& prefs = sv::Preferences();
    // 1. Open levels and their stars.
    for (int c = 1; c <= 3 && c <= static_cast<int>(ChapLevels.size()); ++c)
        if (prefs.Has(key::Env(c))) OpenLevels(c, prefs.GetInt(key::Env(c)));
    // Chapters 4 and 5 keep their laid-out state (every level locked) until they are unlocked;
    // from then on their first level and the ones won up to are open, or a player who opened
    // chapter 4 would find nothing in it to play.
    for (int c = 4; c <= static_cast<int>(ChapLevels.size()); ++c)
        if (prefs.GetString(key::Chap(c)) == menus::prefdefault::Unlocked) OpenLevels(c, OpenLevel(c));
    // 2.
    for (size_t c = 0; c < chapBtns.size(); ++c) {
        // The chapter button depends on the Chap string for all chapters, including 1 to 3, whose
        // levels were opened above by Env alone.
        if (prefs.GetString(key::Chap(int(c) + 1)) != menus::prefdefault::Unlocked) continue;
        sv::SceneObject* b = chapBtns[c].get();
        if (auto* lock = Child(b, 2)) lock->SetActive(false);
        SetInteractable(b, true);
    }
    // 3.
    for (size_t c = 0; c < ChapProgressBars.size(); ++c)
        if (auto* s = ChapProgressBars[c].get())
            s->SetValue(float(prefs.GetInt(key::Env(int(c) + 1))) / kLevels);
}

// The highlight is found as the last child, so an object appended to a chapter button would be
// switched off in its place.
void MainMenuManager::removeChapBtnHighlight() {
    for (auto& b : chapBtns)
        if (auto* h = LastChild(b.get())) h->SetActive(false);
}

// Switches from the mode choice to the level lists. The costly part, changing page, selecting a
// level and starting the glide, runs when the chapter's page is not already active; a second click
// on the shown chapter just brings the panel forward and logs the event.
void MainMenuManager::OnChapBtnClick(int num) {
    if (num < 1 || num > static_cast<int>(ChapLevels.size())) return;
    // 1.
    otherModNum = 0;
    Show(levelSelectionPanel, true);
    Show(modeSelectionPanel, false);
    SetAnimatorEnabled(modeSelectionPanel, false);
    // 2.
    sv::SceneObject* page = PageOf(ChapLevels[size_t(num - 1)].get());
    if (page && !page->activeSelf()) {
        for (auto& list : ChapLevels)
            if (auto* p = PageOf(list.get())) p->SetActive(false);
        // Clears the old highlight before the new one is set at the end of this block, so two
        // chapters are not marked together.
        removeChapBtnHighlight();
        if (auto* t = ChapNoText.get()) t->SetText("CHAPTER  " + std::to_string(num));
        const int env = sv::Preferences().GetInt(key::Env(num));
        // Uses the saved number, not the clamped one from OpenLevel: Env 7 reads 35%, and a
        // chapter not yet reached reads 0% although its first level gets selected.
        if (auto* t = ChapCompletedText.get()) t->SetText(std::to_string(env * 5) + "%");
        page->SetActive(true);
        // JumpListTo and AutoScroll work on view->content, so the new page has to be in place
        // before either is called.
        if (auto* view = scrollView.get()) view->content = page->Get<sv::UiRect>();
        const int open = OpenLevel(num);
        if (auto* target = LevelButton(num, open)) {
            scrollTargetElement = target;
            PlaceSelectionFrame(*target);
        }
        // Turns the chapter's level into the global number: chapter 2, level 5 gives 5 + 40 - 20 =
        // 25, which onLevelClick splits again into the same pair.
        onLevelClick(open + num * kLevels - kLevels);
        for (size_t i = 0; i < envImages.size(); ++i) Show(envImages[i], int(i) == num - 1);
        // Places the list at one end so that the glide has a distance to cover: with Env 4 it
        // starts at level 20 and travels back to 4, with Env 15 it starts at level 1.
        if (auto* end = LevelButton(num, env > 10 ? 1 : kLevels)) JumpListTo(*end);
        StartAutoScroll();
        // Forgets a touch made before this glide. AutoScroll tests the flag after its opening
        // wait, so clearing it here is early enough.
        scrollTouched = false;
        if (auto* h = chapBtns.size() >= size_t(num) ? LastChild(chapBtns[size_t(num - 1)].get()) : nullptr)
            h->SetActive(true);
    }
    // 3.
    Analytics::LogEvent("User_Clicked_Chapter_No_", num);
}

void MainMenuManager::onLevelClick(int num) {
    // 1.
    if (!Visible(mainMenuPanel)) PlaySound(maiMenuClick);
    // 2.
    sv::Preferences().SetInt(key::LastPlayedLevel, num);
    // Keeps the fraction, so level 25 gives 1.25 and not 1.
    sceneNum = static_cast<float>(num) / kLevels;
    // 3.
    const float q = static_cast<float>(num) / kLevels;
    // Finds the zero-based chapter as the first whose upper end reaches q. Level 20 gives 1.0 and
    // stays in chapter 1 (k = 0); level 21 gives 1.05 and moves on to chapter 2 (k = 1).
    int k = 0;
    for (int i = 0; i < 5; ++i)
        if (q <= float(i + 1)) {
            k = i;
            break;
        }
    // The last level of a chapter leaves remainder 0 and has to become 20: 40 is level 20 of
    // chapter 2, while 25 is level 5.
    const int L = num % kLevels == 0 ? kLevels : num % kLevels;
    const LevelStats* stats = nullptr;
    if (k < static_cast<int>(ChapsStats.size()))
        if (sv::SceneObject* rec = Child(ChapsStats[size_t(k)].get(), L - 1)) stats = rec->Get<LevelStats>();
    // A level without a stats record leaves the previous texts standing, but the selection frame
    // below still moves.
    if (stats) {
        // 4. Only the first and the last challenge lines are shown.
        std::string a, b;
        // The first text goes to a and each later one overwrites b. With headshots, a time limit
        // and grenades set, a holds the headshots, b the grenades, and the time limit is dropped.
        // The order of the tests below therefore decides what the player reads.
        auto line = [&](std::string text) { (a.empty() ? a : b) = std::move(text); };
        if (stats->HeadShots > 0) line("      Headshot " + std::to_string(stats->HeadShots) + " enemies");
        if (stats->ChanllengeTime > 0) line("      Win within " + Plain(stats->ChanllengeTime) + " seconds");
        if (stats->WinHealth > 0)
            line("      Win with good health of " + std::to_string(stats->WinHealth) + "% HP");
        if (stats->UseGrenades > 0) line("      Use " + std::to_string(stats->UseGrenades) + " Grenade(s)");
        if (stats->UseMedKit > 0) line("      Use at least " + std::to_string(stats->UseMedKit) + " Medkit");
        if (stats->UseLaunchers > 0)
            line("      Launch " + std::to_string(stats->UseLaunchers) + " Rocket(s) with M90 Launcher");
        if (stats->UseSRS > 0)
            line("      Use SRS-A1 Sniper to kill " + std::to_string(stats->UseSRS) + " enemies");
        // 5.
        const std::string& first = stats->Priorities ? b : a;
        // Priorities swaps the two lines. With a single challenge b is empty, so one of the lines
        // comes out blank.
        const std::string& second = stats->Priorities ? a : b;
        if (auto* t = ObjectiveText.get())
            t->SetText("      Kill " + std::to_string(stats->LevelTotalEnemies) + " enemies\n" + first +
                       "\n" + second);
        // 6.
        if (auto* t = LeastRewardText.get())
            t->SetText("   > " + std::to_string(stats->LevelTotalEnemies * 50) + " Gold Coins\n   > " +
                       std::to_string(stats->LevelTotalEnemies * 60) + " XP");
    }
    // 7.
    if (auto* target = LevelButton(k + 1, L)) {
        // A glide already running holds its own copy of the target, so choosing another level here
        // does not redirect it; the new target counts from the next StartAutoScroll.
        scrollTargetElement = target;
        PlaceSelectionFrame(*target);
    }
}

// One frame per list is moved about, not one per button. Anchors, pivot and size are copied before
// the position, because an anchored position means the same place only when both rectangles share
// them.
void MainMenuManager::PlaceSelectionFrame(sv::UiRect& target) {
    sv::Transform* list = target.transform().parent();
    sv::SceneObject* frameObj = list && list->childCount() > 0 ? &list->GetChild(0)->object() : nullptr;
    // Guards against an empty list and against being handed the frame itself, which would push it
    // along by the nudge on each call.
    if (!frameObj || frameObj == &target.object()) return;
    sv::UiRect& frame = sv::EnsureRect(*frameObj);
    frame.anchorMin = target.anchorMin;
    frame.anchorMax = target.anchorMax;
    frame.pivot = target.pivot;
    frame.sizeDelta = target.sizeDelta;
    // The nudge is in world units; the list may be scaled, so it is carried into its space.
    const sv::Vector3 nudge = list->InverseTransformVector(sv::Vector3(1, -2.6f, 0));
    frame.SetAnchoredPosition(target.anchoredPosition() + sv::Vector2(nudge.x, nudge.y));
}

namespace {
// Where the content must sit for element to be at the view's centre, on the axes the view
// scrolls along.
sv::Vector2 ContentTargetFor(const sv::ScrollView& view, const sv::UiRect& content,
                             const sv::UiRect& element) {
    const sv::Transform& vt = view.transform();
    const sv::Vector3 c = vt.InverseTransformPoint(content.transform().position());
    const sv::Vector3 t = vt.InverseTransformPoint(element.transform().position());
    // An axis the view does not scroll keeps its present position. On the others the content moves
    // by the element's offset: content at x 0 and element at x 300 give -300. Both points shift
    // together while scrolling, so the difference stays valid during a glide.
    sv::Vector2 target = content.anchoredPosition();
    if (view.horizontal) target.x = c.x - t.x;
    if (view.vertical) target.y = c.y - t.y;
    return target;
}
}  // namespace

void MainMenuManager::JumpListTo(sv::UiRect& element) {
    sv::ScrollView* view = scrollView.get();
    sv::UiRect* content = view ? view->content.get() : nullptr;
    if (!content) return;
    // The page may have been activated a moment ago, so the layout is brought up to date before
    // positions are read from it.
    sv::Ui().SyncLayout();
    content->SetAnchoredPosition(ContentTargetFor(*view, *content, element));
    // Stops leftover scrolling speed from carrying the list away from the place just set.
    view->StopMovement();
}

void MainMenuManager::StartAutoScroll() {
    // Ends the earlier glide first; two at once would pull the same content towards different
    // goals.
    StopRoutine(autoScroll_);
    autoScroll_ = StartRoutine(AutoScroll(scrollView, scrollTargetElement, levelSelectonAutoScrollSpeed));
}

sv::Routine MainMenuManager::AutoScroll(sv::Ref<sv::ScrollView> viewRef, sv::Ref<sv::UiRect> targetRef,
                                        float speed) {
    co_await sv::Seconds(0.02);
    // References are resolved after the wait, and again on each pass of the loop, because the
    // menu's objects may be gone when the routine resumes.
    sv::ScrollView* view = viewRef.get();
    sv::UiRect* target = targetRef.get();
    sv::UiRect* content = view ? view->content.get() : nullptr;
    if (!content || !target) co_return;
    sv::Ui().SyncLayout();
    const sv::Vector2 screen = sv::Ui().screenSize();
    // The cast drops the fraction, so the speed grows in whole steps: 1920 x 1080 gives 1, 2400 x
    // 1080 gives 2.
    const int aspect = screen.y > 0 ? static_cast<int>(screen.x / screen.y) : 1;
    const float effective = speed * static_cast<float>(aspect);
    const sv::Vector2 goal = ContentTargetFor(*view, *content, *target);
    // Holds on to the content the goal was computed for, even if the view is given another page
    // meanwhile.
    sv::Ref<sv::UiRect> contentRef(content);
    while (true) {
        view = viewRef.get();
        content = contentRef.get();
        if (!view || !content) co_return;
        const sv::Vector2 at = content->anchoredPosition();
        const sv::Vector2 d = goal - at;
        // Compares the squared distance, so this ends the glide within 0.00001 units and keeps the
        // division by len below away from zero.
        if (glm::dot(d, d) < 1e-10f) co_return;
        // Scaling by frame time makes the pace independent of the frame rate. The default speed of
        // 5 at aspect 1 covers 500 units a second, about 8.3 a frame at 60 frames a second.
        const float step = effective * 100.0f * sv::Time().FrameTime();
        const float len = glm::length(d);
        // The last step lands exactly on the goal, so the list cannot swing back and forth across
        // it.
        content->SetAnchoredPosition(len <= step ? goal : at + d / len * step);
        view->StopMovement();
        const float n = view->horizontalNormalizedPosition();
        // Levels near either end cannot be centred without leaving the scroll range, so the glide
        // settles on the edge: 1.03 becomes 1.
        if (n >= 1 || n <= 0) {
            view->SetHorizontalNormalizedPosition(std::clamp(n, 0.0f, 1.0f));
            co_return;
        }
        if (scrollTouched) {
            // The touch is used up here, or it would also end the next glide.
            scrollTouched = false;
            co_return;
        }
        co_await sv::NextFrame();
    }
}

void MainMenuManager::ScrollClick() {
    scrollTouched = true;
}

void MainMenuManager::onEnviroClick(const std::string& name) {
    // The length test makes name[3] a valid index and limits the form to one digit: "Env3" passes,
    // "Env10" does not.
    if (name.size() != 4 || name.rfind("Env", 0) != 0) return;
    const int c = name[3] - '0';
    if (c < 1 || c > static_cast<int>(ChapLevels.size())) return;
    // The visible list is noted before being hidden. If it belongs to the clicked chapter it stays
    // hidden, so a second click folds the list away.
    sv::SceneObject* shown = nullptr;
    for (auto& list : ChapLevels)
        if (auto* l = list.get()) {
            if (l->activeInHierarchy()) shown = l;
            l->SetActive(false);
        }
    sv::SceneObject* mine = ChapLevels[size_t(c - 1)].get();
    if (mine && mine != shown) {
        mine->SetActive(true);
        const int open = OpenLevel(c);
        if (auto* target = LevelButton(c, open)) {
            scrollTargetElement = target;
            PlaceSelectionFrame(*target);
        }
        sv::Preferences().SetInt(key::LastPlayedLevel, open + (c - 1) * kLevels);
        StartAutoScroll();
    }
    scrollTouched = false;
}

void MainMenuManager::NextLevelReturn() {
    // Has to be read first, because OnChapBtnClick goes through onLevelClick, which overwrites
    // this key.
    const int last = sv::Preferences().GetInt(key::LastPlayedLevel);
    // Rounding up keeps the last level in its own chapter: 20 gives 1, 21 gives 2. A missing value
    // of 0 is raised to chapter 1 on the next line.
    const int c = static_cast<int>(std::ceil(static_cast<float>(last) / kLevels));
    const int chapter = c < 2 ? 1 : c;
    if (chapter > 3) return;
    OnChapBtnClick(chapter);
    if (auto* view = scrollView.get())
        if (auto* page = PageOf(ChapLevels.size() >= size_t(chapter) ? ChapLevels[size_t(chapter - 1)].get()
                                                                     : nullptr))
            view->content = page->Get<sv::UiRect>();
    // OnChapBtnClick skips the selection when the chapter's page is already active, so it is
    // repeated here. If the page did change, StartAutoScroll below replaces the glide begun there.
    const int open = OpenLevel(chapter);
    if (auto* target = LevelButton(chapter, open)) {
        scrollTargetElement = target;
        PlaceSelectionFrame(*target);
    }
    onLevelClick(open + (chapter - 1) * kLevels);
    const int env = sv::Preferences().GetInt(key::Env(chapter));
    if (auto* end = LevelButton(chapter, env > 10 ? 1 : kLevels)) JumpListTo(*end);
    StartAutoScroll();
}

// ---- unlocking a chapter by advertisement --------------------------------------------------

void MainMenuManager::UnlockChapter(int num) {
    // Remembered until the reward arrives, when UnlockChap reads it. For chapter 4 the message
    // asks for chapter 3 to be completed.
    unlockChapNum = num;
    Show(watchAdToUnlockChapPanel, true);
    if (auto* t = unlockChapMsgText.get())
        t->SetText("COMPLETE CHAPTER <color=orange>#" + std::to_string(num - 1) +
                   "</color> OR WATCH A SHORT VIDEO <color=orange>AD </color>\nTO UNLOCK NOW");
}

void MainMenuManager::ShowRewardADForChapUnlock() {
    AdsManager* ads = AdsManager::instance.get();
    if (!ads || !ads->checkIfRewardInterRewardVidAdIsLoaded()) {
        Show(AdNotAvailPanel, true);
        return;
    }
    // GetRewardCallFromAdsManager tests these flags before unlockChap, so one left over from
    // another offer would be paid out in place of the chapter.
    rewardCoins = rewardMedKits = rewardGrenades = false;
    unlockChap = true;
    ads->showLoadedRewardInterRewardVidAds();
}

void MainMenuManager::UnlockChap() {
    if (unlockChapNum < 1 || unlockChapNum > menus::campaign::Chapters) return;
    // The saved string is what ChapterStartup reads on the next visit; the steps below bring the
    // menu already on screen to the same state.
    sv::Preferences().SetString(key::Chap(unlockChapNum), menus::prefdefault::Unlocked);
    if (size_t(unlockChapNum) <= chapBtns.size()) {
        sv::SceneObject* b = chapBtns[size_t(unlockChapNum - 1)].get();
        if (auto* lock = Child(b, 2)) lock->SetActive(false);
        SetInteractable(b, true);
    }
    // Chapters 1 to 3 take their open levels from Env, so unlocking one changes its chapter button
    // but not its level list.
    if (unlockChapNum > 3) OpenLevels(unlockChapNum, OpenLevel(unlockChapNum));
}
