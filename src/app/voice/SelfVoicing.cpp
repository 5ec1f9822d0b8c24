#include "app/voice/SelfVoicing.h"

#include <algorithm>
#include <set>

#include "app/RegisterTypes.h"
#include "app/menus/ButtonMenu.h"
#include "app/menus/MenuOwner.h"
#include "app/menus/QuestionPanel.h"
#include "app/menus/ShellTexts.h"
#include "app/save/ReadingPreferences.h"
#include "app/voice/SpokenElement.h"
#include "folio/captions/Caption.h"
#include "folio/captions/Localizer.h"
#include "folio/captions/UIText.h"
#include "folio/core/AccessibleReading.h"
#include "folio/core/FolioCore.h"
#include "folio/core/FolioScene.h"
#include "platform/content/Comic.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/reflect/Registry.h"
#include "platform/speech/Speech.h"
#include "platform/ui/text/Text.h"

namespace {

using Inkwell::Folio::AccessibleReading;
using Inkwell::Folio::FolioCore;

// A text counts as on screen once it is drawn this opaque (a title fading in is read as it begins).
constexpr float kOnScreenAlpha = 0.05f;
constexpr const char* kNarrator = "narrator";
constexpr const char* kDefaultSpeaker = "default";

const platform::FieldTable& Globals() {
    static const platform::FieldTable table("SelfVoicing", {
        {"voicing", &SelfVoicing::voicing},
        {"said", &SelfVoicing::said},
        {"lines", &SelfVoicing::lines},
        {"focus", &SelfVoicing::focus},
        {"unlabelled", &SelfVoicing::unlabelled},
    });
    return table;
}

bool Blank(const std::string& s) { return s.find_first_not_of(" \t\r\n") == std::string::npos; }

// The reader's language and its words, through the running scene's localizer.
struct Language {
    Inkwell::Folio::Localizer* localizer = nullptr;
    std::string name;

    Language() {
        if (platform::Scene* s = platform::SceneManager::ActiveScene())
            localizer = s->FindComponent<Inkwell::Folio::Localizer>(true);
        if (localizer && !localizer->language.empty())
            name = localizer->language;
        else
            name = platform::Comic::isOpen() ? platform::Comic::current().defaultLanguage : std::string("English");
    }
    std::string Word(const char* english) const {
        if (!localizer) return english;
        return localizer->GetLocalizedText(english).value_or(english);
    }
    // The voice of `speaker` (empty: the comic's default reader) in this language, at the reader's rate.
    platform::SpeechVoice VoiceOf(const std::string& speaker) const {
        platform::SpeechVoice v;
        float rate = 1;
        const platform::ComicVoice* voice =
            platform::Comic::isOpen()
                ? platform::Comic::current().VoiceFor(speaker.empty() ? kDefaultSpeaker : speaker, name)
                : nullptr;
        if (voice) {
            v.name = voice->voice;
            v.variant = voice->variant;
            v.pitch = voice->pitch;
            rate = voice->rate;
        } else {
            v.name = EspeakName(name);
        }
        v.rate = std::clamp(rate * ReadingPreferences::Current().rateInForce(), platform::SpeechVoice::kMinRate,
                            platform::SpeechVoice::kMaxRate);
        return v;
    }
    // A comic without voices is read in espeak-ng's own voice for the language.
    static std::string EspeakName(const std::string& language) {
        static const std::pair<const char*, const char*> names[] = {
            {"English", "en"}, {"French", "fr"}, {"German", "de"}, {"Spanish", "es"},
            {"Italian", "it"}, {"Portuguese", "pt"}, {"Dutch", "nl"}, {"Polish", "pl"}};
        for (const auto& [lang, voice] : names)
            if (language == lang) return voice;
        return "en";
    }
};

// A sound caption is written in brackets for the eye ("[gulls cry overhead]"); the ear needs no brackets.
std::string WithoutBrackets(std::string text) {
    std::erase_if(text, [](char c) { return c == '[' || c == ']'; });
    const size_t a = text.find_first_not_of(' '), b = text.find_last_not_of(' ');
    return a == std::string::npos ? std::string() : text.substr(a, b - a + 1);
}

bool Within(const platform::Object* o, const platform::Object* root) {
    for (; o; o = o->parent())
        if (o == root) return true;
    return false;
}

// The elements of every menu of `scene`, which are read when they take the focus rather than as they show.
std::set<const platform::Object*> MenuElementsOf(const platform::Scene& scene) {
    std::set<const platform::Object*> out;
    for (const ButtonMenu* m : scene.FindComponents<ButtonMenu>(true))
        for (const auto& e : m->buttons)
            if (e) out.insert(e.get());
    return out;
}

bool InsideAny(const platform::Object* o, const std::set<const platform::Object*>& roots) {
    for (; o; o = o->parent())
        if (roots.count(o)) return true;
    return false;
}

// Where the reader's keys are: the menu that has them, and whether it covers what is under it.
struct Focus {
    ButtonMenu* menu = nullptr;
    bool modal = false;
};
Focus FocusNow(platform::Scene& scene) {
    Focus f;
    MenuOwner* owner = scene.FindComponent<MenuOwner>();
    if (owner) {
        f.menu = owner->FocusedMenu();
        f.modal = f.menu && (f.menu != owner || owner->coversScene());
        return f;
    }
    // A scene without an owner (the credits) has at most one menu, which is the scene.
    for (ButtonMenu* m : scene.FindComponents<ButtonMenu>())
        if (m->enabled()) {
            f.menu = m;
            break;
        }
    return f;
}

}  // namespace

const platform::ComponentType& SelfVoicing::Type() {
    static const auto type = platform::ComponentType::Of<SelfVoicing>("SelfVoicing", {});
    return type;
}

SelfVoicing* SelfVoicing::Install() {
    platform::Scene& scene = platform::SceneManager::Persistent();
    if (platform::Object* there = scene.FindPath(kObjectName))
        if (auto* voicer = there->GetComponent<SelfVoicing>()) return voicer;
    return scene.CreateObject(kObjectName)->AddComponent<SelfVoicing>();
}

void SelfVoicing::ForceOn() { forced_ = true; }

bool SelfVoicing::on() { return forced_ || ReadingPreferences::Current().voicing; }

void SelfVoicing::Toggle() {
    const bool now = !on();
    forced_ = false;
    ReadingPreferences p = ReadingPreferences::Current();
    p.voicing = now;
    ReadingPreferences::Store(p);
    toggled_ = true;
    const Language language;
    const std::string words = language.Word(now ? SpokenTexts::kVoicingOn : SpokenTexts::kVoicingOff);
    platform::Speech::Speak(words, language.VoiceOf(""), platform::Speech::kDefaultPriority,
                            platform::Speech::Interrupt);
    announced_.push_back(words);
    ++lines;
}

void SelfVoicing::ResetState() {
    forced_ = false;
    toggled_ = false;
    announced_.clear();
    voicing = false;
    said.clear();
    lines = 0;
    focus.clear();
    unlabelled = 0;
}

void SelfVoicing::ForgetScene() {
    seen_.clear();
    beatStep_ = -1;
    beatLines_.clear();
    beatCaptions_.clear();
    lastSpeaker_.clear();
    soundSerial_ = AccessibleReading::lastSerial();
    focusMenu_.reset();
    focusElement_.reset();
    focusValue_.clear();
    focusLine_ = {};
    hadFocus_ = false;
}

void SelfVoicing::Say(std::vector<Line>& batch, bool interrupt) {
    if (batch.empty()) {
        if (interrupt) platform::Speech::StopAll();
        return;
    }
    for (Line& l : batch) {
        unsigned flags = platform::Speech::EndsWithScene;
        if (interrupt) flags |= platform::Speech::Interrupt;
        interrupt = false;
        platform::Speech::Speak(l.text, l.voice, platform::Speech::kDefaultPriority, flags);
        said.push_back(l.text);
        ++lines;
    }
}

void SelfVoicing::ReadScreen(const platform::Object* scope, std::vector<Line>& out) {
    platform::Scene* scene = platform::SceneManager::ActiveScene();
    if (!scene) return;
    const std::set<const platform::Object*> elements = MenuElementsOf(*scene);
    const Language language;
    std::vector<Seen> now;
    for (platform::Text* t : scene->FindComponents<platform::Text>()) {
        const platform::Object* o = &t->object();
        if (scope && !Within(o, scope)) {
            // Covered: it keeps what it was, and is read when it shows again if it changed meanwhile.
            for (const Seen& s : seen_)
                if (s.text.get() == t) now.push_back(s);
            continue;
        }
        if (!t->enabled() || Blank(t->text) || t->drawColor().a < kOnScreenAlpha || !t->canvas()) continue;
        // Balloons are read with their speakers on the beat; menu elements as they take the focus.
        if (o->GetComponentInParent<Inkwell::Folio::UIText>() || InsideAny(o, elements)) continue;
        const auto was = std::find_if(seen_.begin(), seen_.end(), [&](const Seen& s) { return s.text.get() == t; });
        if (was == seen_.end() || was->words != t->text) out.push_back({SpokenElement::LabelOf(*o), language.VoiceOf("")});
        now.push_back({platform::Ref<platform::Text>(t), t->text});
    }
    seen_ = std::move(now);
}

void SelfVoicing::AddCaption(const std::string& text, const std::string& speaker, std::vector<Line>& out) {
    const Language language;
    if (!speaker.empty() && speaker != kNarrator && speaker != lastSpeaker_)
        out.push_back({AccessibleReading::SpeakerName(speaker), language.VoiceOf("")});
    if (!speaker.empty()) lastSpeaker_ = speaker;
    out.push_back({text, language.VoiceOf(speaker)});
}

void SelfVoicing::ReadNewSounds(bool speak, std::vector<Line>& out) {
    const std::string& scene = platform::SceneManager::ActiveSceneName();
    const Language language;
    for (const AccessibleReading::SoundCaption& c : AccessibleReading::Showing()) {
        if (c.serial <= soundSerial_ || c.scene != scene || !speak) continue;
        const std::string words = WithoutBrackets(c.text);
        if (!words.empty()) out.push_back({words, language.VoiceOf("")});
    }
    soundSerial_ = AccessibleReading::lastSerial();
}

void SelfVoicing::ReadBeat(int step, std::vector<Line>& out) {
    const std::string verbosity = ReadingPreferences::Current().verbosityInForce();
    const Language language;
    if (verbosity == ReadingPreferences::kEverything) {
        const std::string d = AccessibleReading::ShortDescription(step);
        if (!Blank(d)) out.push_back({d, language.VoiceOf("")});
    }
    ReadNewSounds(verbosity != ReadingPreferences::kDialogue, out);
    // What appears: a caption that was not showing at the last beat, or now says something else.
    std::vector<std::string> showing;
    for (const AccessibleReading::CaptionLine& c : AccessibleReading::CaptionsAt(step)) {
        const std::string id = c.caption->object().path() + "|" + c.text;
        showing.push_back(id);
        if (std::find(beatCaptions_.begin(), beatCaptions_.end(), id) != beatCaptions_.end()) continue;
        AddCaption(c.text, c.speaker, out);
    }
    beatCaptions_ = std::move(showing);
}

void SelfVoicing::CountUnlabelled() {
    unlabelled = 0;
    platform::Scene* scene = platform::SceneManager::ActiveScene();
    if (!scene) return;
    for (const ButtonMenu* m : scene->FindComponents<ButtonMenu>(true)) {
        if (m->writesItsRows()) continue;
        for (const auto& e : m->buttons)
            if (e && Blank(SpokenElement::LabelOf(*e))) ++unlabelled;
    }
}

void SelfVoicing::LateUpdate() {
    if (platform::Input::GetKeyDown(kToggleKey)) Toggle();
    // This frame's lines begin with what a switch (here or in a panel) said.
    said = std::move(announced_);
    announced_.clear();
    const bool toggled = toggled_;
    toggled_ = false;
    voicing = on();
    const std::string& sceneName = platform::SceneManager::ActiveSceneName();
    const bool sceneChanged = sceneName != scene_;
    if (sceneChanged) scene_ = sceneName;
    if (!voicing) {
        wasOn_ = false;
        return;
    }
    // Switched on, or a new scene: what is there now is read afresh.
    if (sceneChanged || !wasOn_) ForgetScene();
    wasOn_ = true;
    platform::Scene* scene = platform::SceneManager::ActiveScene();
    if (!scene) return;
    CountUnlabelled();

    const Language language;
    const SpokenElement::Words words = [&language](const char* english) { return language.Word(english); };
    const Focus f = FocusNow(*scene);
    std::vector<Line> batch;
    bool interrupt = sceneChanged;

    // A menu's own texts (a title, a question) come first; under a panel, nothing else is read.
    ReadScreen(f.modal ? &f.menu->object() : nullptr, batch);

    // The comic, when nothing covers it.
    Inkwell::Folio::FolioScene* chapter = FolioCore::scene.get();
    const bool reading = chapter && chapter->object().scene() == scene && !f.modal;
    if (reading) {
        const int step = FolioCore::targetStep;
        if (step >= 0 && step < chapter->stepCount && step != beatStep_) {
            ReadBeat(step, batch);
            beatStep_ = step;
            beatLines_ = batch;
            interrupt = true;
        } else {
            ReadNewSounds(ReadingPreferences::Current().verbosityInForce() != ReadingPreferences::kDialogue, batch);
        }
        if (platform::Input::GetKeyDown(kRepeatKey) && !beatLines_.empty()) {
            batch = beatLines_;
            interrupt = true;
        }
        if (platform::Input::GetKeyDown(kLongKey) && beatStep_ >= 0) {
            const std::string d = AccessibleReading::LongDescription(beatStep_);
            if (!Blank(d)) {
                batch = {{d, language.VoiceOf("")}};
                interrupt = true;
            }
        }
    } else {
        // Sounds under a panel are not read, then or later.
        soundSerial_ = AccessibleReading::lastSerial();
    }

    // The element with the focus: on a move, and its value as it changes.
    platform::Object* element = f.menu ? f.menu->SelectedButton() : nullptr;
    if (element && !element->activeInHierarchy()) element = nullptr;
    if (element) {
        const SpokenElement e = SpokenElement::Of(*element, *f.menu, words);
        const Line line{e.Line(words), language.VoiceOf("")};
        focus = line.text;
        if (f.menu != focusMenu_.get() || element != focusElement_.get()) {
            // A move in the same menu cuts off the last; a panel that opens or closes does too, but the
            // chapter question, which the comic asks at its end, waits for the beat to be read.
            const bool question = dynamic_cast<QuestionPanel*>(f.menu) && f.menu != focusMenu_.get();
            if (!question) interrupt = true;
            batch.push_back(line);
            focusLine_ = line;
        } else if (e.value != focusValue_) {
            batch.push_back({e.value, line.voice});
            focusLine_ = line;
            interrupt = true;
        } else if (platform::Input::GetKeyDown(kRepeatKey) && !reading) {
            batch = {line};
            interrupt = true;
        }
        focusMenu_.reset(f.menu);
        focusElement_.reset(element);
        focusValue_ = e.value;
        hadFocus_ = true;
    } else {
        focus.clear();
        // The last panel closed over the comic: what it said stops.
        if (hadFocus_) interrupt = true;
        hadFocus_ = false;
        focusMenu_.reset();
        focusElement_.reset();
        focusValue_.clear();
    }
    // "Self-voicing on" is heard before what follows it.
    if (toggled) interrupt = false;
    Say(batch, interrupt);
}

void RegisterSelfVoicing() {
    ::platform::ComponentRegistry::Add(SelfVoicing::Type());
    ::platform::GlobalRegistry::Add(Globals());
}
