#include "content/menu/MenuScene.hpp"

#include "content/battle/Arena.hpp"
#include "content/art/GameAudio.hpp"
#include "content/menu/LoadingPanel.hpp"
#include "content/menu/MenuPanels.hpp"
#include "menus/DataPersistance.hpp"
#include "menus/MainMenuManager.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/Engine.hpp"
#include "platform/ui/Canvas.hpp"

namespace content {

void BuildMenuScene(sv::Engine& engine, const GameData& data) {
    (void)engine;
    RegisterGameLayers();
    DataPersistance::Ensure();

    auto& managerObj = sv::CreateObject("MainMenuManager");
    auto& menu = managerObj.AddComponent<MainMenuManager>();
    auto source = [&](const char* name) -> sv::AudioSource& {
        auto& s = sv::CreateObject(name, &managerObj.transform()).AddComponent<sv::AudioSource>();
        s.playOnAwake = false;
        return s;
    };
    auto& music = source("Music");
    music.SetClip(GameClip("music_menu"));
    music.loop = true;
    music.playOnAwake = true;
    menu.MusicAS = &music;
    menu.SoundAS = &source("Interface");
    menu.maiMenuClick = GameClip("ui_click");
    menu.backClip = GameClip("ui_back");
    menu.CombatClip = GameClip("ui_combat");
    menu.weaponClickClip = GameClip("ui_weapon_click");
    menu.whooshSkinClip = GameClip("ui_whoosh");
    menu.weaponEquipClip = GameClip("ui_weapon_equip");
    menu.buyWeaponClip = GameClip("ui_buy");
    for (const auto& w : data.weapons.weapons) menu.weaponNumbers.push_back(w.number);

    auto& canvasObj = sv::CreateObject("MenuCanvas");
    canvasObj.SetLayer(5);
    auto& canvas = canvasObj.AddComponent<sv::Canvas>();
    // The whole 1280 x 720 layout is always on screen; wider phones get more width, squarer
    // windows more height, and panels anchored to edges take it.
    canvas.scaleMode = sv::CanvasScaleMode::FitReference;
    canvas.referenceResolution = {1280, menu::kCanvasHeight};

    menu::MenuBuild b{canvasObj.transform(), menu, data};
    menu::BuildBackground(b);
    menu::BuildMainPanel(b);
    menu::BuildModeSelectionPanel(b);
    menu::BuildEnvironmentSelectionPanel(b);
    menu::BuildLevelSelectionPanel(b);
    menu::BuildPreCombatPanel(b);
    menu::BuildLaterPanels(b);
    menu::BuildHeader(b);
    menu::BuildBackButton(b);
    menu::BuildGuideOverlay(b);
    // The rating prompt asks for the whole screen: over the header, the back button and the guide.
    menu.RatingPanel->transform().SetAsLastSibling();
    menu::BuildExitAndMessages(b);
    menu::BuildPurchaseConfirmPanel(b);
    // Over everything: showing one of them starts loading the match.
    menu.loadingPanel = &BuildLoadingPanel(canvasObj.transform(), data);
    menu.TdmLoadingPanel =
        &BuildLoadingPanel(canvasObj.transform(), data, {.name = "TdmLoadingPanel", .isTdmLoading = true});
}

}  // namespace content
