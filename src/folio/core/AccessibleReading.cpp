/*
 * Turns the running chapter's state into words: step descriptions, the caption lines of a settled
 * step, speaker names and short-lived sound captions. The lookups reach the chapter through
 * FolioCore::scene. SoundStarted adds to showing_ and Showing drops what has run out; both rebuild
 * the traced soundCaptions when that list changes. Refresh prunes first, then refills the drawn
 * captions, and looks up the descriptions again only when the step or scene has changed.
 */
#include "folio/core/AccessibleReading.h"

#include <algorithm>

#include "folio/RegisterTypes.h"
#include "folio/audio/InstrumentState.h"
#include "folio/captions/AbstractLocalizer.h"
#include "folio/captions/Caption.h"
#include "folio/core/FolioCore.h"
#include "folio/core/FolioScene.h"
#include "platform/base/Time.h"
#include "platform/content/Comic.h"
#include "platform/core/FrameDemand.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/reflect/Registry.h"

namespace Inkwell::Folio {
namespace {
// Sounds longer than this (a long bed that does not loop) keep their caption no longer.
constexpr double kLongestShown = 8.0;

const platform::FieldTable& Globals() {
    static const platform::FieldTable table("AccessibleReading", {
        {"step", &AccessibleReading::step},
        {"shortDescription", &AccessibleReading::shortDescription},
        {"longDescription", &AccessibleReading::longDescription},
        {"soundCaptions", &AccessibleReading::soundCaptions},
        {"onScreen", &AccessibleReading::onScreen},
        {"captions", &AccessibleReading::captions},
    });
    return table;
}
}  // namespace

const platform::FieldTable& AccessibleReading::SoundCaption::Fields() {
    static const platform::FieldTable table("SoundCaption", {
        {"key", &SoundCaption::key},
        {"text", &SoundCaption::text},
        {"shownAt", &SoundCaption::shownAt},
        {"until", &SoundCaption::until},
        {"serial", &SoundCaption::serial},
        {"scene", &SoundCaption::scene},
    });
    return table;
}

// Without a chapter, its localization switched on and a localizer, the key itself serves as the
// text. With all three, a key that has no translation gives an empty string, which callers take as
// "no text".
std::string AccessibleReading::Localized(const std::string& key) {
    if (key.empty()) return {};
    FolioScene* scene = FolioCore::scene.get();
    if (!scene || !scene->useLocalization || !scene->localizer) return key;
    return scene->localizer->GetLocalizedText(key).value_or(std::string());
}

const StepDescription* AccessibleReading::DescriptionOf(int at) {
    const FolioScene* scene = FolioCore::scene.get();
    // A description beyond stepCount is ignored even when the list holds one: with five
    // descriptions and four steps, step 4 gives null. The pointer returned leads into the scene's
    // own list, so it must not be kept past a change to that list.
    if (!scene || at < 0 || at >= static_cast<int>(scene->descriptions.size()) || at >= scene->stepCount) return nullptr;
    return &scene->descriptions[static_cast<size_t>(at)];
}

std::string AccessibleReading::ShortDescription(int at) {
    const StepDescription* d = DescriptionOf(at);
    return d ? Localized(d->shortKey) : std::string();
}

std::string AccessibleReading::LongDescription(int at) {
    const StepDescription* d = DescriptionOf(at);
    return d ? Localized(d->longKey) : std::string();
}

namespace {
// The captions of the running chapter that are switched on, in scene order.
std::vector<Caption*> LiveCaptions() {
    std::vector<Caption*> out;
    const FolioScene* driver = FolioCore::scene.get();
    platform::Scene* scene = driver ? driver->object().scene() : nullptr;
    if (!scene) return out;
    for (Caption* c : scene->FindComponents<Caption>())
        if (c->enabled() && c->object().activeInHierarchy()) out.push_back(c);
    return out;
}
// Drawn at least this opaque, a caption counts as shown.
constexpr float kShownAlpha = 0.5f;
}  // namespace

std::vector<AccessibleReading::CaptionLine> AccessibleReading::CaptionsAt(int at) {
    std::vector<CaptionLine> out;
    const FolioScene* driver = FolioCore::scene.get();
    if (!driver || driver->stepCount <= 0) return out;
    // With 10 steps, -3 reads step 0 and 12 reads step 9. The return above keeps stepCount at 1 or
    // more, because clamp needs an upper bound no lower than its lower one.
    const int settled = std::clamp(at, 0, driver->stepCount - 1);
    for (Caption* c : LiveCaptions()) {
        // A script counts from its caption's own start: at settled step 7, a caption with
        // startIndex 5 is asked for index 2. No state there, no text or zero alpha leaves the
        // caption out.
        const CaptionState* state = c->Script().GetStateAtScriptIndex(settled - c->startIndex);
        if (!state || !state->text || state->color.a <= 0) continue;
        std::string text = *state->text;
        // The caption's own localizer is used here, not the scene's. A missing translation becomes
        // an empty string, which the blank test below then skips.
        if (AbstractLocalizer* l = c->localizer.get(); l && driver->useLocalization)
            text = l->GetLocalizedText(text).value_or(std::string());
        if (text.find_first_not_of(" \t\n") == std::string::npos) continue;
        out.push_back({c, std::move(text), c->SpeakerOf(*state)});
    }
    return out;
}

std::string AccessibleReading::SpeakerOf(const Caption& caption) {
    // The first state found decides, even if the speaker it yields is empty; the caption's own
    // speaker counts only when neither lookup gives a state.
    if (const CaptionState* q = caption.stateQ.get()) return caption.SpeakerOf(*q);
    if (const CaptionState* current = const_cast<Caption&>(caption).CurrentState()) return caption.SpeakerOf(*current);
    return caption.speaker;
}

std::string AccessibleReading::SpeakerName(const std::string& speaker) {
    if (speaker.empty()) return {};
    if (const platform::ComicSpeaker* s = platform::Comic::current().FindSpeaker(speaker); s && !s->name.empty()) {
        // The comic's name for a speaker is itself a locale key, so one without a translation
        // falls through to the id.
        const std::string name = Localized(s->name);
        if (!name.empty()) return name;
    }
    return speaker;
}

// Length is counted in bytes: 30 give 1.5 + 2 = 3.5 seconds, 10 are raised to 2.5 and 90 are cut
// to 7.
double AccessibleReading::ReadingSeconds(const std::string& text) {
    // About fifteen characters a second, with time to notice the line at all.
    return std::clamp(1.5 + static_cast<double>(text.size()) / 15.0, 2.5, 7.0);
}

void AccessibleReading::SoundStarted(const InstrumentState& state, double seconds) {
    if (state.soundCaption.empty()) return;
    std::string text = Localized(state.soundCaption);
    if (text.empty()) return;  // validate names the missing text
    // A 20-second sound with a 30-byte text shows for 8 seconds, the longest allowed; with a
    // length of 0 the same text shows for its 3.5 seconds of reading.
    const double now = platform::Time::time;
    // The same sound started again while its caption shows: it stays, for the longer of the two.
    const double until = now + std::max(std::min(seconds, kLongestShown), ReadingSeconds(text));
    for (SoundCaption& c : showing_)
        if (c.key == state.soundCaption && c.until > now) {
            // The end only ever moves later, and the serial stays, so code polling lastSerial()
            // sees no new caption. An entry already past its end is not revived: the sound gets a
            // fresh one.
            c.until = std::max(c.until, until);
            return;
        }
    // New entries go to the back, so the front one started first. Making room before the push
    // keeps the list within kMaxShown.
    if (showing_.size() >= kMaxShown) showing_.erase(showing_.begin());
    showing_.push_back({state.soundCaption, std::move(text), now, until, ++serial_,
                        platform::SceneManager::ActiveSceneName()});
    soundCaptions.clear();
    for (const SoundCaption& c : showing_) soundCaptions.push_back(c.text);
    platform::FrameDemand::Redraw();
}

const std::vector<AccessibleReading::SoundCaption>& AccessibleReading::Showing() {
    const double now = platform::Time::time;
    // A caption of the last chapter does not outlive it.
    const std::string& scene = platform::SceneManager::ActiveSceneName();
    // remove_if keeps the order of what stays, so the list remains oldest first. A caption ending
    // exactly now is gone, which agrees with the "until > now" test in SoundStarted.
    const auto gone = std::remove_if(showing_.begin(), showing_.end(), [&](const SoundCaption& c) {
        return c.until <= now || c.scene != scene;
    });
    if (gone != showing_.end()) {
        showing_.erase(gone, showing_.end());
        soundCaptions.clear();
        for (const SoundCaption& c : showing_) soundCaptions.push_back(c.text);
    }
    // This is the live list, not a copy: a later SoundStarted or Showing can change it under a
    // caller that still holds the reference.
    return showing_;
}

void AccessibleReading::Refresh() {
    // Called for its pruning alone, so that soundCaptions is up to date even when nobody else asks
    // this frame.
    Showing();
    captions.clear();
    for (Caption* c : LiveCaptions())
        if (c->comp && c->comp->text && c->comp->color.a >= kShownAlpha && c->_uiText && !c->comp->text->empty())
            captions.push_back(*c->comp->text);
    const std::string& scene = platform::SceneManager::ActiveSceneName();
    // Two chapters can stand on the same step number. Going from step 0 of one to step 0 of the
    // next would look like no change, so step is set to -1 to force a new lookup.
    if (scene != describedScene_) {
        describedScene_ = scene;
        step = -1;
    }
    const int at = FolioCore::scene ? FolioCore::targetStep : -1;
    if (at != step) {
        step = at;
        shortDescription = ShortDescription(at);
        longDescription = LongDescription(at);
    }
}

// The serial restarts too, so the next sound caption is number 1 again and a lastSerial()
// remembered from before no longer compares.
void AccessibleReading::ResetState() {
    step = -1;
    shortDescription.clear();
    longDescription.clear();
    soundCaptions.clear();
    onScreen.clear();
    captions.clear();
    showing_.clear();
    serial_ = 0;
    describedScene_.clear();
}

}  // namespace Inkwell::Folio

// Defining the function by its qualified name makes its body look names up in Inkwell::Folio,
// which is how it reaches the Globals() of the unnamed namespace.
void Inkwell::Folio::RegisterAccessibleReading() { ::platform::GlobalRegistry::Add(Globals()); }
