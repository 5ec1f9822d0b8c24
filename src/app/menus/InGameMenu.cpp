/*
 * Pauses and resumes a comic scene through its in-comic menu. Show makes the paused state (UI map,
 * timeScale 0, content panel visible) and Close the reading state (Player map, timeScale 1). Awake
 * lets one menu live at a time and Start fills the button and input slots. A button then closes
 * the menu, or hides the content panel in favour of the options, a reader panel or a question
 * while time stays stopped. A yes to going to the menu scene or quitting sets leaving, which
 * blocks the trigger and the menu button; a failed scene load clears it again.
 */
#include "app/menus/InGameMenu.h"

#include "app/menus/InGameOptions.h"

#include "app/input/PlayerInputErrorWorkaround.h"
#include "app/menus/MenuElements.h"
#include "app/menus/MenuNavigation.h"
#include "app/menus/QuestionPanel.h"
#include "app/menus/ReaderPanel.h"
#include "app/save/Bookmarks.h"
#include "app/scenes/ShellRoad.h"
#include "folio/core/ScreenFade.h"
#include "folio/input/FolioController.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/base/Time.h"
#include "platform/input/actions/InputHandlers.h"
#include "platform/reflect/Registry.h"
#include "platform/system/Application.h"
#include "platform/base/Log.h"
#include "platform/ui/events/UiEvent.h"
#include "app/RegisterTypes.h"

// Built once, on the first call: the fields shared by menu owners come first, then this menu's own
// are appended.
const platform::ComponentType& InGameMenu::Type() {
    static const auto type = [] {
        auto fields = OwnerFields<InGameMenu>();
        std::vector<platform::Field> own = {
            {"ContentPanel", &InGameMenu::ContentPanel},
            {"fade", &InGameMenu::fade},
            {"input", &InGameMenu::input},
            {"_QuestionPanel", &InGameMenu::_QuestionPanel},
            {"OptionsPanel", &InGameMenu::OptionsPanel},
            {"BacklogPanel", &InGameMenu::BacklogPanel},
            {"BookmarksPanel", &InGameMenu::BookmarksPanel},
            {"buttonSprite", &InGameMenu::buttonSprite},
            {"buttonSpriteDefault", &InGameMenu::buttonSpriteDefault},
            {"buttonSpriteOpened", &InGameMenu::buttonSpriteOpened},
            {"leaving", &InGameMenu::leaving},
        };
        fields.insert(fields.end(), own.begin(), own.end());
        return platform::ComponentType::Of<InGameMenu>("InGameMenu", std::move(fields));
    }();
    return type;
}


platform::Ref<InGameMenu>& InGameMenu::_inGameMenu() {
    static platform::Ref<InGameMenu> menu;
    return menu;
}

void InGameMenu::Awake() {
    // A menu of an unloaded scene reads as none, so each comic scene's menu takes over from the last.
    if (_inGameMenu() && _inGameMenu().get() != this) {
        // duplicate_ makes Start return at once, so a menu waiting to be destroyed installs no
        // handlers; the return below also keeps it from registering for the chapter question.
        duplicate_ = true;
        platform::Destroy(&object());
        return;
    }
    _inGameMenu().reset(this);
    Inkwell::Folio::ChapterQuestion::Register(*this, *this);
}

void InGameMenu::ResumeReading() {
    SwitchActionMap("Player");
    ResetMenu(false);
}

Inkwell::Folio::ScreenFade* InGameMenu::SceneFade() { return Inkwell::Folio::ScreenFade::On(fade.get()); }

void InGameMenu::Start() {
    if (duplicate_) return;
    ReportContentFaults("InGameMenu");
    ListenToPointer();
    if (!ContentPanel) platform::Log::Warning(object().path() + ": InGameMenu: ContentPanel names no object");
    if (!questionPanel())
        platform::Log::Warning(object().path() + ": InGameMenu: _QuestionPanel names no object with a QuestionPanel");
    // A controller already set wins; otherwise the scene is searched. The result may still be
    // none, so TriggerSceneChangeWindow tests input before using it.
    if (!input) {
        platform::Scene* scene = object().scene();
        input.reset(scene ? scene->FindComponent<Inkwell::Folio::FolioController>(true) : nullptr);
    }
    // Comic scenes start in the Player map.
    if (auto* workaround = PlayerInputErrorWorkaround::inputHandlerObject().get())
        workaround->ActionMapChanged("Player");
    currentActionMap = activeActionMapName();
    InstallButtonActions();
    InstallInputHandlers();
    StartRoutine(SelectionImgFix());
}

void InGameMenu::InstallButtonActions() {
    continueAction = [this] { ContinueGame(); };
    menuAction = [this] { ToMenu(); };
    optionsAction = [this] { OpenOptionsPanel(); };
    quitAction = [this] { ExitApp(); };
    backlogAction = [this] { OpenBacklogPanel(); };
    bookmarksAction = [this] { OpenBookmarksPanel(); };
}

void InGameMenu::ClearButtonSlots() {
    continueAction.Clear();
    menuAction.Clear();
    optionsAction.Clear();
    quitAction.Clear();
    backlogAction.Clear();
    bookmarksAction.Clear();
}

// Runs at Start, at each Show and after a no, because a panel on top writes its own handlers into
// these same slots. Left leads to TriggerMenu and right to Submit. The move handlers get menuOpen
// as a function, so it is asked when a move arrives and not now.
void InGameMenu::InstallInputHandlers() {
    OwnSlots();
    submitAction = [this](const Context& c) { SubmitInGameMenu(c); };
    submitActionMouse = [this](const Context& c) { SubmitInGameMenuMouse(c); };
    triggerAction = [this](const Context& c) { TriggerMenuInGameMenu(c); };
    leftAction = [this](const Context& c) { TriggerMenu(c); };
    rightAction = [this](const Context& c) { Submit(c); };
    InstallMoveHandlers(MenuNavigation::StickRule::InComicMenu, [this] { return menuOpen(); });
}

bool InGameMenu::menuOpen() const { return MenuElements::Shown(ContentPanel.get()); }
bool InGameMenu::optionsShown() const { return MenuElements::Shown(OptionsPanel.get()); }
// Null when the reference names no object or the object has no QuestionPanel, so each caller tests
// the result.
QuestionPanel* InGameMenu::questionPanel() const {
    platform::Object* o = _QuestionPanel.get();
    return o ? o->GetComponent<QuestionPanel>() : nullptr;
}
bool InGameMenu::questionShown() const {
    const QuestionPanel* q = questionPanel();
    return q && q->asking();
}

// Until the next frame menuOpen() reports whatever the scene loaded with, because this routine is
// what first hides the content panel.
platform::Routine InGameMenu::SelectionImgFix() {
    co_await platform::NextFrame();
    // The menu starts closed, whatever the scene shows at load.
    if (platform::Object* image = currentSelectionImage.get())
        if (!buttons.empty() && buttons[0]) MenuElements::PlaceOn(*image, *buttons[0]);
    ShowSelectionImage(false);
    MenuElements::SetShown(ContentPanel.get(), false);
}

void InGameMenu::Update() {
    if (menuOpen()) selectionMoveDirection = GlideSelectionImage();
}

void InGameMenu::SetIcon(const platform::Asset& sprite) { MenuElements::SetSprite(buttonSprite.get(), sprite); }

void InGameMenu::Close() {
    SetIcon(buttonSpriteDefault);
    SwitchActionMap("Player");
    MenuElements::SetShown(ContentPanel.get(), false);
    platform::Time::timeScale = 1.0f;
}

void InGameMenu::Open() {
    // The screen still shows the comic alone: the picture a bookmark added from here will carry.
    ::Bookmarks::CaptureScreen();
    Show();
}

// Skips the capture, so a reader who comes back to the menu keeps the picture Open took of the
// comic; a new one could hold a panel.
void InGameMenu::ShowAgain() { Show(); }

// The handlers go in first, which takes the slots back from a panel that wrote to them. From here
// timeScale is 0, so anything timed while the menu is up must count real time.
void InGameMenu::Show() {
    InstallInputHandlers();
    PlaceSelectionImage();
    ShowSelectionImage(true);
    SwitchActionMap("UI");
    MenuElements::SetShown(ContentPanel.get(), true);
    platform::Time::timeScale = 0.0f;
    SetIcon(buttonSpriteOpened);
}

// False does not hide the menu: it only puts the input handlers back, which is all that both no
// answers need from here.
void InGameMenu::ResetMenu(bool open) {
    if (open)
        Show();
    else
        InstallInputHandlers();
}

void InGameMenu::ContinueGame() { Close(); }

void InGameMenu::TriggerMenuInGameMenu(const Context& c) {
    // Only the started phase counts, so the later phases of one press cannot undo it. The options
    // and the question are tested on their own because the content panel is hidden under them:
    // menuOpen() alone would read false, and the press would open the menu beneath them.
    if (!c.started() || leaving || optionsShown() || questionShown()) return;
    if (menuOpen()) {
        Close();
        return;
    }
    Open();
}

void InGameMenu::OpenMenuViaButton() {
    PlayUIClick(true);
    if (leaving) return;
    if (readerPanelShown()) {
        // The button over a panel closes it as it closes the options: back to the pause menu, then closed.
        for (platform::Object* o : {BacklogPanel.get(), BookmarksPanel.get()})
            if (auto* p = o ? o->GetComponent<ReaderPanel>() : nullptr; p && p->shown()) p->Back();
        if (menuOpen()) Close();
        return;
    }
    // Ends with the comic running again. With the options shown, menuOpen() is false at first; the
    // options are hidden, an open question is dropped, and Open takes the slots back and makes
    // menuOpen() true. The test below then closes the menu, which restores the Player map and
    // timeScale 1.
    if (optionsShown() || questionShown()) {
        MenuElements::SetShown(OptionsPanel.get(), false);
        if (QuestionPanel* q = questionPanel()) q->Drop();
        Open();
    }
    if (menuOpen())
        Close();
    else
        Open();
}

void InGameMenu::SubmitInGameMenu(const Context& c) {
    if (c.started() && !optionsShown() && !questionShown()) ActivateSelected();
}

void InGameMenu::SubmitInGameMenuMouse(const Context& c) {
    if (c.started() && hoovering && !optionsShown() && !questionShown()) ActivateSelected();
}

// Hides the content panel without Close, so the action map and timeScale stay as they were and the
// comic remains paused behind the question.
void InGameMenu::ToMenu() {
    QuestionPanel* q = questionPanel();
    if (!q) return;  // nothing to ask with: the menu stays open
    MenuElements::SetShown(ContentPanel.get(), false);
    ShowSelectionImage(false);
    q->triggerMenuQuestion([this] { ToMenuYes(); }, [this] { ToMenuNo(); }, kToMenuQuestion);
}

void InGameMenu::ToMenuYes() {
    // Set before the fade starts: from here the trigger and the menu button cannot bring the menu
    // back over it.
    leaving = true;
    SetIcon(buttonSpriteDefault);
    if (Inkwell::Folio::ScreenFade* f = Inkwell::Folio::ScreenFade::On(fade.get())) f->FadeOut();
    if (QuestionPanel* q = questionPanel()) MenuElements::SetShown(q->ContentPanel.get(), false);
    StartRoutine(LoadSceneDelayed(ShellRoad::kPauseToMenu.scene));
}

void InGameMenu::ToMenuNo() { ResetMenu(false); }

void InGameMenu::ExitApp() {
    QuestionPanel* q = questionPanel();
    if (!q) return;
    MenuElements::SetShown(ContentPanel.get(), false);
    ShowSelectionImage(false);
    q->triggerMenuQuestion([this] { ExitAppYes(); }, [this] { ExitAppNo(); }, kExitQuestion);
}

void InGameMenu::ExitAppYes() {
    leaving = true;
    SetIcon(buttonSpriteDefault);
    MenuElements::SetShown(ContentPanel.get(), false);
    ShowSelectionImage(false);
    // Through the application's quit: the scene is taken down and its auto-save writes the game.
    platform::Application::Quit();
}

void InGameMenu::ExitAppNo() { ResetMenu(false); }

void InGameMenu::OpenOptionsPanel() {
    if (!OptionsPanel) {
        platform::Log::Warning(object().path() + ": InGameMenu: OptionsPanel names no object; options cannot open");
        return;
    }
    // The options replace the content panel without Close, so time stays stopped.
    // ResetSelectionImage comes last, when the options object has already been shown.
    MenuElements::SetShown(OptionsPanel.get(), true);
    MenuElements::SetShown(ContentPanel.get(), false);
    ShowSelectionImage(false);
    if (auto* panel = OptionsPanel->GetComponent<InGameOptions>()) panel->ResetSelectionImage();
}

namespace {
ReaderPanel* PanelOn(platform::Object* o) { return o ? o->GetComponent<ReaderPanel>() : nullptr; }
}  // namespace

// A separate test from menuOpen(), which reads false here: opening either panel from the menu
// hides the content panel.
bool InGameMenu::readerPanelShown() const {
    for (platform::Object* o : {BacklogPanel.get(), BookmarksPanel.get()})
        if (ReaderPanel* p = PanelOn(o); p && p->shown()) return true;
    return false;
}

void InGameMenu::OpenBacklogPanel() {
    ReaderPanel* panel = PanelOn(BacklogPanel.get());
    if (!panel) {
        platform::Log::Warning(object().path() + ": InGameMenu: BacklogPanel names no object with a BacklogPanel");
        return;
    }
    MenuElements::SetShown(ContentPanel.get(), false);
    ShowSelectionImage(false);
    panel->Open(ReaderPanel::Opener::PauseMenu);
}

void InGameMenu::OpenBookmarksPanel() {
    ReaderPanel* panel = PanelOn(BookmarksPanel.get());
    if (!panel) {
        platform::Log::Warning(object().path() + ": InGameMenu: BookmarksPanel names no object with a BookmarksPanel");
        return;
    }
    MenuElements::SetShown(ContentPanel.get(), false);
    ShowSelectionImage(false);
    panel->Open(ReaderPanel::Opener::PauseMenu);
}

// There are three ways through. Without a question panel, lastScene true runs yes at once and
// lastScene false runs no. With a panel, both callbacks are handed over and run from there; leadOn
// matters to the panel alone. Either callback may be empty on the ways without a panel.
void InGameMenu::TriggerSceneChangeWindow(std::function<void()> yes, std::function<void()> no,
                                          const std::string& question, bool lastScene, bool leadOn) {
    QuestionPanel* q = questionPanel();
    if (!q && lastScene) {
        // The way into the end scene asks nothing, so it needs no panel to ask with (as a chapter without
        // any in-comic menu leads on): without one the reader would be kept at the last step for ever.
        if (Inkwell::Folio::FolioController* reader = input.get()) reader->SetEnabled(false);
        SwitchActionMap("Player");
        platform::Time::timeScale = 1.0f;
        // Input is shut off before yes() runs, so a further press does not act on the scene being
        // left.
        DisableActionMappingsForLoad();
        if (yes) yes();
        return;
    }
    if (!q) {
        platform::Log::Warning(object().path() + ": InGameMenu: no question panel to ask \"" + question +
                               "\"; the answer is no");
        if (no) no();
        return;
    }
    if (!lastScene) PlayUIClick(true);
    q->TriggerSceneChangeWindow(std::move(yes), std::move(no), question, lastScene, leadOn);
}

// sceneName is taken by value because the routine lives on after the call that started it; a
// reference could dangle once the wait begins.
platform::Routine InGameMenu::LoadSceneDelayed(std::string sceneName) {
    platform::SceneManager::PrepareScene(sceneName);  // built while the fade runs
    const Inkwell::Folio::ScreenFade* f = Inkwell::Folio::ScreenFade::On(fade.get());
    // Counts real time, since timeScale is 0 while the menu has the comic paused and a scaled wait
    // would not end. Without a fade the wait is 0 seconds.
    co_await platform::WaitRealtime(f ? f->fadeSeconds() : 0.0);
    if (platform::SceneManager::LoadSceneAsync(sceneName)) co_return;
    // No such scene: the reader goes on reading rather than facing a covered screen that leads nowhere.
    platform::Log::Warning(object().path() + ": InGameMenu: cannot open scene \"" + sceneName + "\"; the comic goes on");
    // The fade is looked up again instead of being kept across the wait, as it may be gone by
    // then.
    if (Inkwell::Folio::ScreenFade* back = Inkwell::Folio::ScreenFade::On(fade.get())) back->Uncover();
    // Were leaving still true, the trigger and the menu button would stay dead for the rest of the
    // scene.
    leaving = false;
    InstallButtonActions();
    InstallInputHandlers();
}

void InGameMenu::OnDisable() {
    // A menu taken down while open must not leave the next scene standing still.
    if (menuOpen() || questionShown() || readerPanelShown()) platform::Time::timeScale = 1.0f;
}

// Input actions and UI events go into separate registries, each under a string key. The key is
// independent of the C++ method name, so a renamed method must keep its string for whatever refers
// to it by that key.
void RegisterInGameMenu() {
    ::platform::ComponentRegistry::Add(InGameMenu::Type());
    ::platform::InputHandlerRegistry::AddAll<InGameMenu>({
    {"Submit", &InGameMenu::Submit},
    {"SubmitMouse", &InGameMenu::SubmitMouse},
    {"TriggerMenu", &InGameMenu::TriggerMenu},
    {"Left", &InGameMenu::Left},
    {"Right", &InGameMenu::Right},
    {"MoveUp", &InGameMenu::MoveUp},
    {"MoveDown", &InGameMenu::MoveDown},
    {"ScrollUI", &InGameMenu::ScrollUI},
    {"StickUi", &InGameMenu::StickUi},
});
    ::platform::UiHandlerRegistry::AddAll<InGameMenu>({
    {"Continue", &InGameMenu::Continue},
    {"Menu", &InGameMenu::Menu},
    {"Options", &InGameMenu::Options},
    {"Exit", &InGameMenu::Exit},
    {"Backlog", &InGameMenu::Backlog},
    {"Bookmarks", &InGameMenu::Bookmarks},
    {"OpenMenuViaButton", &InGameMenu::OpenMenuViaButton},
});
}
