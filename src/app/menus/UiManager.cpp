/*
 * Drives the main menu: a click or key press runs an action slot, which either opens a panel over
 * the menu or starts leaving it. A leaving method records what was pressed and calls BeginLeave,
 * whose routine WaitBeforeLoad turns that record into a scene name for LoadSceneDelayed. The flag
 * `leaving` turns away further starts meanwhile; a failed load clears it and gives the menu back.
 * StartupCheck has to finish before the selection image moves, since it settles which button comes
 * first.
 */
#include "app/menus/UiManager.h"

#include "app/menus/BookmarksPanel.h"
#include "app/menus/MenuElements.h"
#include "folio/core/ReadingJump.h"
#include "app/menus/MenuNavigation.h"
#include "folio/core/ScreenFade.h"
#include "app/save/BacklogFile.h"
#include "app/save/SaveSystem.h"
#include "app/scenes/ShellRoad.h"
#include "platform/content/Comic.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/base/Time.h"
#include "platform/input/actions/InputHandlers.h"
#include "platform/reflect/Registry.h"
#include "platform/system/Application.h"
#include "platform/base/Log.h"
#include "platform/system/Prefs.h"
#include "platform/ui/events/UiEvent.h"
#include "folio/audio/SoundTrack.h"
#include "app/input/PlayerInputErrorWorkaround.h"
#include "app/RegisterTypes.h"

// Built once, on the first call: the fields shared by menu owners come first and this menu's own
// are appended.
const platform::ComponentType& UiManager::Type() {
    static const auto type = [] {
        auto fields = OwnerFields<UiManager>();
        std::vector<platform::Field> own = {
            {"waitBeforeLoad", &UiManager::waitBeforeLoad},
            {"fade", &UiManager::fade},
            {"OverridePanel", &UiManager::OverridePanel},
            {"OptionsPanel", &UiManager::OptionsPanel},
            {"BookmarksPanel", &UiManager::BookmarksPanel},
            {"isStartPress", &UiManager::isStartPress},
            {"isCreditsPress", &UiManager::isCreditsPress},
            {"loadingDone", &UiManager::loadingDone},
            {"shouldBeEnabled", &UiManager::shouldBeEnabled},
            {"leaving", &UiManager::leaving},
        };
        fields.insert(fields.end(), own.begin(), own.end());
        return platform::ComponentType::Of<UiManager>("UiManager", std::move(fields));
    }();
    return type;
}


namespace {
// The soundtrack fades the menu music out once a game starts.
void TellSoundtrackTheGameStarts() {
    if (auto* track = Inkwell::Folio::SoundTrack::Instance()) track->IsGameStarting = true;
}

constexpr double kStartupWait = 0.05;
// Counted in fixed steps, one a frame, not in measured time: with a step of 0.02 the wait gives up
// after about 100 frames, however long those take.
constexpr double kStartupBound = 2.0;
}  // namespace

platform::Ref<UiManager>& UiManager::instance() {
    static platform::Ref<UiManager> menu;
    return menu;
}

// The first menu to wake keeps the instance. A later one destroys its whole object, and duplicate_
// makes its Start return before it takes over any input or starts a routine.
void UiManager::Awake() {
    if (instance() && instance().get() != this) {
        duplicate_ = true;
        platform::Destroy(&object());
    } else {
        instance().reset(this);
    }
    // The main menu scene runs in the UI map.
    if (auto* workaround = PlayerInputErrorWorkaround::inputHandlerObject().get()) workaround->ActionMapChanged("UI");
}

void UiManager::Start() {
    if (duplicate_) return;
    ReportContentFaults("UiManager");
    ListenToPointer();
    currentActionMap = activeActionMapName();
    InstallButtonActions();
    InstallInputHandlers();
    StartRoutine(StartupCheck());
}

// Buttons reach the methods through these slots, so they can be emptied and filled again without
// touching the buttons. LoadSceneDelayed calls this again when a scene could not be opened.
void UiManager::InstallButtonActions() {
    continueAction = [this] { ContinueGame(); };
    startAction = [this] { StartScene(); };
    creditsAction = [this] { StartCredits(); };
    playVesperhallAction = [this] { PlayVesperhall(); };
    optionsAction = [this] { OpenOptionsPanel(); };
    exitAction = [this] { ExitApp(); };
    bookmarksAction = [this] { OpenBookmarksPanel(); };
}

void UiManager::InstallInputHandlers() {
    OwnSlots();
    const auto started = [](const Context& c) { return c.started(); };
    submitAction = [this, started](const Context& c) {
        if (started(c)) ActivateSelected();
    };
    // A mouse press counts only while the pointer is over an element; a click beside the buttons
    // must not activate whatever was selected last.
    submitActionMouse = [this, started](const Context& c) {
        if (started(c) && hoovering) ActivateSelected();
    };
    triggerAction = Nothing;
    leftAction = [this](const Context& c) { TriggerMenu(c); };
    rightAction = [this](const Context& c) { Submit(c); };
    // The main menu has no shown test: it is the scene.
    InstallMoveHandlers(MenuNavigation::StickRule::MainMenu, [] { return true; });
}

// Has to list the same slots as InstallButtonActions: one added there and forgotten here would
// keep its action after the others are emptied.
void UiManager::ClearButtonSlots() {
    continueAction.Clear();
    startAction.Clear();
    creditsAction.Clear();
    playVesperhallAction.Clear();
    optionsAction.Clear();
    exitAction.Clear();
    bookmarksAction.Clear();
}

bool UiManager::firstButtonHidden() const { return continueHidden(); }

// An empty button list counts as hidden too. StartScene also relies on this answer: hidden means
// there is no game in progress to ask about.
bool UiManager::continueHidden() const { return buttons.empty() || !MenuElements::Shown(buttons[0].get()); }

// A save that still stands at the very start of a new game is nothing to continue. Both parts must
// match: index 2 in the first scene, or index 1 in another scene, enables the button.
bool UiManager::IsContinueButtonEnabled() const {
    const auto& game = SaveSystem::saveGame;
    return game && !(game->globalTimelineIndex == 1 && game->sceneName == ShellRoad::kNewGame.scene);
}

// Decides whether continue is shown, then places the selection to match. It waits because the save
// may not have been read yet when the menu starts; if none turns up within the bound, the menu
// opens without continue.
platform::Routine UiManager::StartupCheck() {
    co_await platform::WaitRealtime(kStartupWait);
    // Waits for the save game to be read, within a bound of fixed steps.
    for (double t = platform::Time::fixedDeltaTime; !SaveSystem::saveGame && t < kStartupBound;
         t += platform::Time::fixedDeltaTime)
        co_await platform::NextFrame();
    shouldBeEnabled = IsContinueButtonEnabled();
    if (!buttons.empty()) MenuElements::SetShown(buttons[0].get(), shouldBeEnabled);
    currentButtonIndex = shouldBeEnabled ? 0 : 1;
    // Keeps the index inside the list: with a single button and continue hidden, 1 becomes 0, and
    // an empty list gives 0 as well.
    if (currentButtonIndex >= buttonCount()) currentButtonIndex = buttonCount() > 0 ? buttonCount() - 1 : 0;
    PlaceSelectionImage();
    ShowSelectionImage(true);
    // Set last, so that Update does not glide the selection image before it has been placed and
    // shown.
    loadingDone = true;
}

void UiManager::Update() {
    if (loadingDone && !leaving) selectionMoveDirection = GlideSelectionImage();
}

// Callers set isStartPress or isCreditsPress before calling this, because the routine picks its
// scene from them; with neither set it loads nothing.
bool UiManager::BeginLeave() {
    if (leaving) return false;
    leaving = true;
    // Presses during the fade and the load only click: no second fade, no scene loaded twice.
    DisableActionMappingsForLoad();
    // The fade is optional: without a ScreenFade on the object the menu still leaves, only with no
    // cover.
    if (Inkwell::Folio::ScreenFade* f = Inkwell::Folio::ScreenFade::On(fade.get())) f->FadeOut();
    StartRoutine(WaitBeforeLoad());
    return true;
}

void UiManager::ContinueGame() {
    if (leaving) return;
    platform::Prefs::SetString("SceneChangeDirection", "Forward");
    ShowSelectionImage(false);
    isStartPress = true;
    TellSoundtrackTheGameStarts();
    BeginLeave();
}

// Has two outcomes. With continue shown it only opens the question and stays in the menu, the
// saved game untouched; with continue hidden it resets the game and leaves at once.
void UiManager::StartScene() {
    // Checked here although BeginLeave checks as well: by the time that call is reached, the save
    // and the backlog would already have been reset a second time.
    if (leaving) return;
    if (!continueHidden()) {
        if (!OverridePanel) {
            // Without the question a game in progress is never overwritten unasked.
            platform::Log::Warning(object().path() + ": UiManager: OverridePanel names no object; new game needs it "
                                                     "to ask before replacing the game in progress");
            return;
        }
        MenuElements::SetShown(OverridePanel.get(), true);
        ShowSelectionImage(false);
        return;
    }
    ShowSelectionImage(false);
    // The reset comes before the leave, because WaitBeforeLoad takes its scene from the save;
    // otherwise the old game's chapter would be opened.
    SaveSystem::ResetGame();
    BacklogFile::Clear();  // a new game is a new read
    isStartPress = true;
    TellSoundtrackTheGameStarts();
    BeginLeave();
}

// The new game without the question: it does not look at continueHidden and replaces the save at
// once, so it belongs behind a confirmation.
void UiManager::OverrideAndStartNew() {
    if (leaving) return;
    SaveSystem::ResetGame();
    BacklogFile::Clear();  // a new game is a new read
    isStartPress = true;
    TellSoundtrackTheGameStarts();
    BeginLeave();
}

// Unlike the starts, this does not tell the soundtrack that a game begins.
void UiManager::StartCredits() {
    if (leaving) return;
    ShowSelectionImage(false);
    isCreditsPress = true;
    BeginLeave();
}

void UiManager::PlayVesperhall() {
    // The current comic is asked for only while one is open; with none open the address stays
    // empty and the warning below is logged.
    const std::string url = platform::Comic::isOpen() ? platform::Comic::current().storeUrl : std::string();
    if (url.empty()) {
        platform::Log::Warning(object().path() + ": UiManager: the comic names no storeUrl; nothing to open");
        return;
    }
    // Only http and https addresses open; anything else is refused with a log line.
    platform::Application::OpenURL(url);
}

void UiManager::ExitApp() {
    ShowSelectionImage(false);
    // Through the application's quit, so the scene is taken down and its save behaviours run.
    platform::Application::Quit();
}

// The panel is checked before the selection image is hidden, so a menu without one stays as it
// was.
void UiManager::OpenOptionsPanel() {
    if (!OptionsPanel) {
        platform::Log::Warning(object().path() + ": UiManager: OptionsPanel names no object; options cannot open");
        return;
    }
    MenuElements::SetShown(OptionsPanel.get(), true);
    ShowSelectionImage(false);
}

void UiManager::OpenBookmarksPanel() {
    // The leading :: is needed: inside this class the plain name BookmarksPanel means the field,
    // which hides the component class of the same name.
    auto* panel = BookmarksPanel ? BookmarksPanel->GetComponent<::BookmarksPanel>() : nullptr;
    if (!panel) {
        platform::Log::Warning(object().path() + ": UiManager: BookmarksPanel names no object with a BookmarksPanel");
        return;
    }
    ShowSelectionImage(false);
    panel->Open(ReaderPanel::Opener::MainMenu);
}

// Leaves the saved game as it is: the step is handed to ReadingJump and the scene kept in
// chapterAt_, which WaitBeforeLoad prefers to the saved scene. Both are set before the leave
// begins.
void UiManager::OpenChapterAt(const std::string& scene, int step) {
    if (leaving) return;
    Inkwell::Folio::ReadingJump::Expect(scene, step);
    chapterAt_ = scene;
    ShowSelectionImage(false);
    isStartPress = true;
    TellSoundtrackTheGameStarts();
    BeginLeave();
}

// Restores the selection image and the input handlers, but not the button actions; after a leave
// those need InstallButtonActions too.
void UiManager::ResetMenu() {
    PlaceSelectionImage();
    ShowSelectionImage(true);
    InstallInputHandlers();
}

platform::Routine UiManager::WaitBeforeLoad() {
    // Real time, so the wait also ends while timeScale is 0.
    co_await platform::WaitRealtime(waitBeforeLoad);
    // The menu can be switched off during the wait, which empties the instance. The press is then
    // dropped and the main menu scene loaded.
    if (!instance()) {
        StartRoutine(LoadSceneDelayed(ShellRoad::kMainMenu));
        co_return;
    }
    if (isStartPress) {
        // Cleared as it is used, so that after a failed load a press on credits does not start the
        // game as well.
        isStartPress = false;
        platform::Prefs::SetString("SceneChangeDirection", "Forward");
        // A bookmark's chapter wins over the saved scene, and the new game's first scene serves
        // only when there is no save at all.
        const std::string scene = !chapterAt_.empty() ? chapterAt_
                                  : SaveSystem::saveGame ? SaveSystem::saveGame->sceneName
                                                         : std::string(ShellRoad::kNewGame.scene);
        // Forgotten once read; otherwise, after a failed load, Continue would try the bookmark's
        // chapter again instead of the saved one.
        chapterAt_.clear();
        StartRoutine(LoadSceneDelayed(scene));
        platform::Time::timeScale = 1.0f;
    }
    if (isCreditsPress) {
        isCreditsPress = false;
        StartRoutine(LoadSceneDelayed(ShellRoad::kMenuCredits.scene));
    }
}

// Takes the name by value because the routine outlives its caller: a reference to WaitBeforeLoad's
// local string would dangle after the first wait.
platform::Routine UiManager::LoadSceneDelayed(std::string sceneName) {
    platform::SceneManager::PrepareScene(sceneName);  // built while the fade runs
    const Inkwell::Folio::ScreenFade* f = Inkwell::Folio::ScreenFade::On(fade.get());
    // Adds to the wait already made: with waitBeforeLoad at 1.0 and a fade of 0.5 seconds, the
    // scene is loaded about 1.5 seconds after the press.
    co_await platform::WaitRealtime(f ? f->fadeSeconds() : 0.0);
    if (platform::SceneManager::LoadSceneAsync(sceneName)) co_return;
    // No such scene: the reader gets the menu back instead of a covered screen that leads nowhere.
    platform::Log::Warning(object().path() + ": UiManager: cannot open scene \"" + sceneName +
                           "\"; the main menu stays");
    // Looked up again rather than kept from before the wait, during which the fade's object may
    // have gone.
    if (Inkwell::Folio::ScreenFade* back = Inkwell::Folio::ScreenFade::On(fade.get())) back->Uncover();
    // From here on the menu accepts a leave again; the actions and handlers are put back right
    // after, so that presses reach it.
    leaving = false;
    InstallButtonActions();
    ResetMenu();
}

void UiManager::OnDisable() {
    // Only the menu that holds the instance may empty it. A duplicate being destroyed passes here
    // too and must not unhook the real one.
    if (instance().get() == this) instance().reset();
}

// The strings are the names by which handlers are found, and they differ from the methods that do
// the work: "StartGame" runs the wrapper, which runs startAction, which runs StartScene.
void RegisterUiManager() {
    ::platform::ComponentRegistry::Add(UiManager::Type());
    ::platform::InputHandlerRegistry::AddAll<UiManager>({
    {"Submit", &UiManager::Submit},
    {"SubmitMouse", &UiManager::SubmitMouse},
    {"TriggerMenu", &UiManager::TriggerMenu},
    {"Left", &UiManager::Left},
    {"Right", &UiManager::Right},
    {"MoveUp", &UiManager::MoveUp},
    {"MoveDown", &UiManager::MoveDown},
    {"ScrollUI", &UiManager::ScrollUI},
    {"StickUi", &UiManager::StickUi},
});
    ::platform::UiHandlerRegistry::AddAll<UiManager>({
    {"Continue", &UiManager::Continue},
    {"StartGame", &UiManager::StartGame},
    {"Credits", &UiManager::Credits},
    {"PlayVH", &UiManager::PlayVH},
    {"Options", &UiManager::Options},
    {"Exit", &UiManager::Exit},
    {"Bookmarks", &UiManager::Bookmarks},
});
}
