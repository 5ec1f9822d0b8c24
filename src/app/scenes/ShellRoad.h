#pragma once
// The scenes the shell opens by name, and the ways it opens them. The shell's code loads each scene through
// its way here, and `folio validate` checks and maps the same ways, so what the shell does and what
// validate reports cannot drift apart. Names that come from content (FolioScene's neighbours, comic.yaml's
// firstScene) are not here: they are checked where they are written.
#include <array>
#include <span>

#include "folio/core/FolioScene.h"

namespace ShellRoad {

// The comic engine knows these two as well (the way into the end asks nothing; the way back to the main
// menu asks its own question), so the names are the engine's.
inline constexpr const char* kMainMenu = Inkwell::Folio::FolioScene::kMainMenuScene;
inline constexpr const char* kEnd = Inkwell::Folio::FolioScene::kEndScene;
inline constexpr const char* kIntro = "IntroScene";
inline constexpr const char* kFirstChapter = "FirstScene-Test";
inline constexpr const char* kCredits = "Credits";

// One way out of a scene to a scene (or web page) the shell names itself.
struct Way {
    const char* component;  // the component type whose code takes the way
    // The handlers ("Type.Method", of buttons' events or of input events) that take it; none: the component
    // takes it on its own once it is in a scene (a script that runs out, its own button).
    std::array<const char*, 2> handlers;
    const char* scene;  // the scene opened; null for the saved chapter or a web page
    const char* url;    // the comic.yaml field whose address opens in the browser, or null
    const char* what;   // for messages: "the end titles, after the last title"
    const char* label;  // short, for the map: "after the titles"

    bool onItsOwn() const { return handlers[0] == nullptr; }
    bool toSavedChapter() const { return scene == nullptr && url == nullptr; }
};

// New game starts a fresh save game, whose chapter is the intro; asked over a game in progress, the
// override popup's yes does the same.
inline constexpr Way kNewGame{"UiManager", {"UiManager.StartGame", "PopupOverrideSave.Yes"}, kIntro, nullptr,
                              "New game in the main menu", "New game"};
inline constexpr Way kContinue{"UiManager", {"UiManager.Continue", nullptr}, nullptr, nullptr,
                               "Continue in the main menu, to the chapter of the save game", "Continue"};
inline constexpr Way kMenuCredits{"UiManager", {"UiManager.Credits", nullptr}, kCredits, nullptr,
                                  "Credits in the main menu", "Credits"};
inline constexpr Way kStorePage{"UiManager", {"UiManager.PlayVH", nullptr}, nullptr, "storeUrl",
                                "the main menu's button for the studio's other game", "other game"};
inline constexpr Way kIntroEnd{"IntroSceneScript", {nullptr, nullptr}, kFirstChapter, nullptr,
                               "the intro, after its last paragraph", "after the intro"};
inline constexpr Way kEndTitles{"TheEndSceneTextFade", {nullptr, nullptr}, kCredits, nullptr,
                                "the end titles, after the last title", "after the titles"};
inline constexpr Way kBackToMenu{"BackToMM", {nullptr, nullptr}, kMainMenu, nullptr,
                                 "the button back to the main menu", "back to the menu"};
inline constexpr Way kPauseToMenu{"InGameMenu", {"InGameMenu.Menu", nullptr}, kMainMenu, nullptr,
                                  "the pause menu's Main menu, after its yes", "Main menu"};
inline constexpr Way kStudioPage{"GoToAshgrovePage", {"GoToAshgrovePage.GoToPage", nullptr}, nullptr, "studioUrl",
                                 "the studio's page button", "studio page"};

// Every way above, in the order the map and the messages list them.
std::span<const Way> Ways();

}  // namespace ShellRoad
