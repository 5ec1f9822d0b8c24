// A chapter's step count against the scripts that fill its steps. Scripts run one entry per step from
// their startIndex; past its last entry an owner finds no state, and each kind of owner then does its own
// thing: a panel is not drawn (at rest it blends toward the next entry, so it goes one step early), an
// artwork layer and a caption stay where they were, a track or an instrument keeps its voice as it is.
// So: steps after the last drawn panel are blank (an error), entries after the chapter's last step are
// never shown, and an owner that stops long before the rest is most likely missing its tail (warnings).
#include <algorithm>
#include <string>
#include <vector>

#include "folio/artwork/Artwork.h"
#include "folio/audio/AudioTrack.h"
#include "folio/audio/FolioSequencer.h"
#include "folio/captions/Caption.h"
#include "folio/core/FolioScene.h"
#include "folio/core/ScriptReach.h"
#include "folio/core/StateScriptCheck.h"
#include "folio/panels/Panel.h"
#include "platform/content/SceneChecks.h"
#include "platform/core/Object.h"
#include "platform/data/JsonWriter.h"
#include "folio/RegisterTypes.h"

namespace Inkwell::Folio {
namespace {

using platform::Component;
using platform::ContentReport;
using platform::Object;

// Both ends are included: (7, 7) reads "step 7" and (7, 9) reads "steps 7 to 9".
std::string Steps(int from, int to) {
    return from == to ? "step " + std::to_string(from) : "steps " + std::to_string(from) + " to " + std::to_string(to);
}
std::string StepsAre(int from, int to) { return Steps(from, to) + (from == to ? " is" : " are"); }

// A script that goes on past the chapter's last step.
struct LongScript {
    std::string where;  // "Panel 1's Panel.frameStateScript"
    int lastStep;
};

// Takes the list by value because it sorts its own copy. The furthest-reaching scripts come first,
// so they are the ones named, and equal ones keep the order the scene walk found them in. Five
// scripts give three names and " and 2 more".
std::string ListLong(std::vector<LongScript> scripts) {
    std::stable_sort(scripts.begin(), scripts.end(),
                     [](const LongScript& a, const LongScript& b) { return a.lastStep > b.lastStep; });
    std::string out;
    const size_t shown = std::min<size_t>(scripts.size(), 3);
    for (size_t i = 0; i < shown; ++i) out += (i ? ", " : "") + scripts[i].where;
    if (scripts.size() > shown) out += " and " + std::to_string(scripts.size() - shown) + " more";
    return out;
}

// What the scene walk gathers about the chapter. Overlong scripts are collected here instead of
// being reported one by one, so that the end of the check can put them into a single warning with
// one suggested step count.
struct Chapter {
    const FolioScene* scene = nullptr;
    int stepCount = 0;
    // Steps count from 0, so a chapter of 10 steps ends at step 9.
    int last() const { return stepCount - 1; }
    std::vector<LongScript> tooLong;

    // Records the script when its written part passes the last step. In a chapter of 10 steps, 12
    // entries from startIndex 0 end at step 11 and are recorded; if the last three of them are
    // "End", the written part ends at step 8 and nothing is recorded.
    void Script(const Object& o, const char* type, const char* field, const std::vector<std::string>& script,
                int startIndex) {
        const int written = LastWrittenStep(script, startIndex);
        if (written > last()) tooLong.push_back({o.path() + "'s " + type + "." + field, written});
    }
};

// Layers of one panel (or of one parent object, when they name no panel) are compared with each other.
struct Layer {
    const Artwork* artwork;
    // Null when the artwork names no panel and its object has no parent. Such layers share the
    // null group and are compared with each other as layers of "the scene".
    const Object* group;
    int lastStep;
};

// Looks for layers that stop far earlier than their neighbours, which hints at a forgotten tail.
// It needs the whole list, as the yardstick for a layer is the median reach of the others in its
// group.
void CheckLayers(const std::vector<Layer>& layers, const Chapter& chapter, ContentReport& report) {
    for (const Layer& layer : layers) {
        // A layer that reaches the chapter's last step has no missing tail, however far the others
        // run.
        if (layer.lastStep >= chapter.last()) continue;
        // The layer itself is left out, by address, so that its own short reach does not pull down
        // the value it is measured against.
        std::vector<int> others;
        for (const Layer& other : layers)
            if (&other != &layer && other.group == layer.group) others.push_back(other.lastStep);
        // One other layer is not enough to say what is typical, so a group needs at least three
        // layers before this rule applies.
        if (others.size() < 2) continue;
        std::sort(others.begin(), others.end());
        // With an even number of others this is the upper of the two middle values: {3, 9} gives
        // 9. A single very long or very short layer among several has little effect on it.
        const int typical = others[others.size() / 2];
        // "Much shorter": it covers fewer than half the steps the others typically cover.
        if (2 * (layer.lastStep + 1) >= typical + 1) continue;
        const std::string group = layer.group ? layer.group->path() : std::string("the scene");
        report.Warning(*layer.artwork, "stateScript",
                       "expected a script as long as the other layers of " + group + ", which run to step " +
                           std::to_string(typical) + ", but this one ends at step " + std::to_string(layer.lastStep) +
                           ": from step " + std::to_string(layer.lastStep + 1) +
                           " on the layer stays where it was; add entries up to step " + std::to_string(typical) +
                           " (\"Hold\" keeps a state)");
    }
}

// Walks the scene twice: first for the chapter's step count, which every comparison needs, then
// over the owners of scripts. Captions, tracks and instruments are judged on the spot; layers,
// blank steps and overlong scripts have to wait until the second walk has seen every object.
void CheckStepCounts(const platform::Scene& scene, ContentReport& report) {
    Chapter chapter;
    scene.ForEachObject([&](Object& o) {
        // The first FolioScene found counts; later ones are not looked at.
        if (!chapter.scene) chapter.scene = o.GetComponent<FolioScene>();
    });
    // Without a step count in range there is nothing to measure scripts against. Past this line
    // last() is at least 0.
    if (!chapter.scene || chapter.scene->stepCount < 1 || chapter.scene->stepCount > FolioScene::kMaxStepCount) return;
    chapter.stepCount = chapter.scene->stepCount;

    int panels = 0;
    // Starting one before step 0 makes the blank range begin at step 0 when no panel raises the
    // value.
    int lastDrawn = -1, lastWithState = -1;
    const Object* longestPanel = nullptr;
    std::vector<Layer> layers;
    scene.ForEachObject([&](Object& o) {
        for (const Panel* p : o.GetComponents<Panel>()) {
            // A panel without a frame script is never drawn, by design; the rule is about scripts that stop.
            if (!p->frameStateScript.empty()) ++panels;
            const std::vector<int> frames = ResolveScript(p->frameStateScript, StateIds(p->frameStates));
            // Only the frame script decides whether a panel is drawn. The camera and passive
            // motion scripts below are just checked for running too long.
            lastDrawn = std::max(lastDrawn, LastStepDrawnAtRest(frames, p->startIndex, chapter.stepCount));
            const int reach = LastStepWithState(frames, p->startIndex);
            // The first panel is taken whatever its reach, so longestPanel is set once any panel
            // has been seen. After that only a strictly longer reach replaces it, and ties keep
            // the earlier panel.
            if (!longestPanel || reach > lastWithState) {
                lastWithState = std::max(lastWithState, reach);
                longestPanel = &o;
            }
            chapter.Script(o, "Panel", "frameStateScript", p->frameStateScript, p->startIndex);
            chapter.Script(o, "Panel", "cameraStateScript", p->cameraStateScript, p->startIndex);
            chapter.Script(o, "Panel", "passiveMotionStateScript", p->passiveMotionStateScript, p->startIndex);
        }
        for (const Artwork* a : o.GetComponents<Artwork>()) {
            chapter.Script(o, "Artwork", "stateScript", a->stateScript, a->startIndex);
            // A panel named by the artwork wins over the parent object, so layers placed under
            // different parents still compare as one group.
            const Object* group = a->panel ? &a->panel->object() : o.parent();
            layers.push_back({a, group, LastStepWithState(ResolveScript(a->stateScript, StateIds(a->states)), a->startIndex)});
        }
        for (const Caption* c : o.GetComponents<Caption>()) {
            chapter.Script(o, "Caption", "stateScript", c->stateScript, c->startIndex);
            // Holds are resolved before the ending is judged, so the state looked at is the one
            // being held: {"show", "Hold", "End"} from step 0 ends at step 1 on "show".
            const std::vector<int> resolved = ResolveScript(c->stateScript, StateIds(c->states));
            const int end = LastStepWithState(resolved, c->startIndex);
            if (end < 0 || end >= chapter.last()) continue;
            const CaptionState& state = c->states[static_cast<size_t>(resolved[static_cast<size_t>(end - c->startIndex)])];
            if (state.color.a <= 0) continue;
            report.Warning(*c, "stateScript",
                           "expected the caption to end on a state it fades out in (color alpha 0) or to run to the "
                           "chapter's last step " + std::to_string(chapter.last()) + ", but its script ends at step " +
                               std::to_string(end) + " on \"" + state.id + "\", which is seen: the caption stays on "
                               "screen, frozen, from there to the end of the chapter; add a state with color alpha 0 "
                               "after it, or entries up to step " + std::to_string(chapter.last()));
        }
        for (const AudioTrack* t : o.GetComponents<AudioTrack>()) {
            chapter.Script(o, "AudioTrack", "stateScript", t->stateScript, t->startIndex);
            const std::vector<int> resolved = ResolveScript(t->stateScript, StateIds(t->states));
            const int end = LastStepWithState(resolved, t->startIndex);
            if (end < 0 || end >= chapter.last()) continue;
            const InstrumentState& state = t->states[static_cast<size_t>(resolved[static_cast<size_t>(end - t->startIndex)])];
            // The volume judged is that of the state the script ends on, even when its last
            // entries are "Hold". A silent ending may come at any step without a warning.
            if (state.volume <= 0) continue;
            report.Warning(*t, "stateScript",
                           "expected the track to end on a silent state (volume 0) or to run to the chapter's last "
                           "step " + std::to_string(chapter.last()) + ", but its script ends at step " +
                               std::to_string(end) + " on \"" + state.id + "\" at volume " +
                               platform::Json::FormatFloat(state.volume) + ": from step " + std::to_string(end + 1) +
                               " it follows no state and its voice plays on as it was; add entries up to step " +
                               std::to_string(chapter.last()) + " (\"Hold\" keeps a state) or end on volume 0");
        }
        for (const FolioSequencer* s : o.GetComponents<FolioSequencer>()) {
            for (size_t i = 0; i < s->instruments.size(); ++i) {
                const Instrument& in = s->instruments[i];
                // Instruments have no script and no startIndex here: state i belongs to step i, so
                // the last covered step is count - 1.
                const int count = static_cast<int>(in.states.size());
                const std::string field = "instruments[" + std::to_string(i) + "].states";
                if (count > chapter.stepCount) chapter.tooLong.push_back({o.path() + "'s FolioSequencer." + field, count - 1});
                // With 10 steps and 6 states, steps 6 to 9 have none. That is reported only for a
                // looping instrument whose last state is audible. The count test comes before
                // back(), which needs a list that is not empty.
                if (count == 0 || count >= chapter.stepCount || !in.doesLoop || in.states.back().volume <= 0) continue;
                report.Warning(*s, field,
                               "expected one state per step of the chapter (" + std::to_string(chapter.stepCount) +
                                   "), got " + std::to_string(count) + ": from step " + std::to_string(count) +
                                   " the looping \"" + in.name + "\" has no state and plays on at volume " +
                                   platform::Json::FormatFloat(in.states.back().volume) + "; add states up to step " +
                                   std::to_string(chapter.last()));
            }
        }
    });
    CheckLayers(layers, chapter, report);

    const FolioScene& fs = *chapter.scene;
    // Only the tail after the last drawn step is judged. With 10 steps and one frame script of 8
    // states from step 0, step 6 is the last one drawn at rest, so steps 7 to 9 are reported.
    if (panels > 0 && lastDrawn < chapter.last()) {
        const int from = lastDrawn + 1;
        std::string fix;
        // Lowering the count works because the last state then falls on the chapter's last step,
        // where it needs no next entry: with states up to step 7, a stepCount of 8 draws step 7
        // too. When no panel holds a state, or states reach the last step or beyond, that advice
        // does not fit and the general one is given.
        if (lastWithState >= 0 && lastWithState < chapter.last())
            fix = "lower stepCount to " + std::to_string(lastWithState + 1) + ", or give " + longestPanel->path() +
                  "'s frameStateScript entries up to step " + std::to_string(chapter.last()) + " (\"Hold\" keeps a state)";
        else
            fix = "give a panel's frameStateScript states at those steps and at the step after each";
        report.Error(fs, "stepCount",
                     "expected every step to draw a panel, but no panel is drawn at " + Steps(from, chapter.last()) +
                         " of " + std::to_string(chapter.stepCount) +
                         " (a panel at rest blends toward its next entry, so it goes from its last entry on unless that "
                         "is the chapter's last step): the reader sees an empty screen there; " + fix);
    }
    if (!chapter.tooLong.empty()) {
        // Each recorded script ends past last(), so starting from 0 cannot hide a value. With 10
        // steps and a furthest step of 11, steps 10 to 11 are named as not shown and 12 is the
        // suggested count.
        int furthest = 0;
        for (const LongScript& s : chapter.tooLong) furthest = std::max(furthest, s.lastStep);
        report.Warning(fs, "stepCount",
                       "expected the scripts to end by the chapter's last step " + std::to_string(chapter.last()) +
                           ", but " + ListLong(chapter.tooLong) + " go on to step " + std::to_string(furthest) + ": " +
                           StepsAre(chapter.stepCount, furthest) + " never shown; raise stepCount to " +
                           std::to_string(furthest + 1) + " or end those scripts at step " + std::to_string(chapter.last()));
    }
}

}  // namespace
}  // namespace Inkwell::Folio

// CheckStepCounts is local to this source, so this call is what makes it known to the scene
// checks; until it has run, step counts are not checked.
void Inkwell::Folio::RegisterStepCountCheck() {
    ::platform::SceneChecks::Add(CheckStepCounts);
}
