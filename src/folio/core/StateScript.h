#pragma once
// State scripts: a list of named states and one text entry per step ("walk", "3) walk", "Hold"), looked
// up around the fractional step every frame. Owners (panels, artwork, captions, audio tracks) keep the
// lists and the "Hold" cache as their own named fields; StateScript<State> is a view binding them.
//
//   StateScript<ArtworkState> Script() {
//       return {states, stateScript, scriptIndex, priorHoldStateIndex, priorNonHoldStateIndex, priorNonHoldState};
//   }
//
// A state type needs a text member `id`. The cached state is a StateSlot<State>.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "folio/core/FolioCore.h"
#include "folio/core/FolioScene.h"
#include "platform/reflect/Fields.h"

namespace Inkwell::Folio {

inline constexpr std::string_view kHoldCommand = "Hold";
inline constexpr std::string_view kEndCommand = "End";

// How authoring tools classify an entry; nothing at run time reads it.
enum class StateType { Key = 0, Hold = 1, End = 2 };
PLATFORM_ENUM(StateType, {"Key", StateType::Key}, {"Hold", StateType::Hold}, {"End", StateType::End})

// The entry without its display prefix: everything after the first ") ", or the entry itself.
inline std::string_view CleanId(std::string_view id) {
    const size_t cut = id.find(") ");
    return cut == std::string_view::npos ? id : id.substr(cut + 2);
}
inline std::string GetCleanIdFromId(const std::string& id) { return std::string(CleanId(id)); }

inline bool IsHoldEntry(std::string_view entry) { return entry == kHoldCommand; }

// Where the fractional step puts an owner this frame.
struct StepPosition {
    int baseStep = 0;
    int scriptIndex = 0;
    float crossfade = 0;  // interpolated step minus base step, in (-1, 1)
};

// The base step is the whole step the reader is heading for: ceil(t) moving forward, floor(t) moving
// back, t itself at rest.
inline StepPosition CalculateStepPosition(float interpolatedStep, int targetStep, int startIndex) {
    StepPosition p;
    const double t = interpolatedStep;
    double base = std::max(std::floor(t), std::min(std::ceil(t), static_cast<double>(targetStep)));
    if (!std::isfinite(base)) base = targetStep;  // keeps the cast below defined
    base = std::clamp(base, -1.0e9, 1.0e9);
    p.baseStep = static_cast<int>(base);
    p.scriptIndex = p.baseStep - startIndex;
    p.crossfade = static_cast<float>(t - base);
    return p;
}
inline StepPosition CalculateStepPosition(int startIndex) {
    return CalculateStepPosition(FolioCore::interpolatedStep, FolioCore::targetStep, startIndex);
}

// A state chosen at run time from an owner's list ("state or none"). A copied owner (a template copy)
// must not point into the original's lists, so copy construction leaves the slot empty; assignment
// copies.
template <class State>
class StateSlot {
public:
    StateSlot() = default;
    StateSlot(State* state) : state_(state) {}
    StateSlot(const StateSlot&) {}
    StateSlot& operator=(const StateSlot& other) = default;
    StateSlot& operator=(State* state) {
        state_ = state;
        return *this;
    }
    State* get() const { return state_; }
    operator State*() const { return state_; }
    State* operator->() const { return state_; }

private:
    State* state_ = nullptr;
};

// The two states blended this frame and the weight from A to B (not clamped).
template <class State>
struct StatePair {
    State* a = nullptr;
    State* b = nullptr;
    float progress = 0;
};

template <class State>
class StateScript {
public:
    using StateList = std::vector<State>;
    using Script = std::vector<std::string>;

    StateScript(StateList& states, Script& script, int& scriptIndex, int& priorHoldStateIndex,
                int& priorNonHoldStateIndex, StateSlot<State>& priorNonHoldState)
        : states_(states),
          script_(script),
          scriptIndex_(scriptIndex),
          priorHold_(priorHoldStateIndex),
          priorNonHoldIndex_(priorNonHoldStateIndex),
          priorNonHold_(priorNonHoldState) {}

    int length() const { return static_cast<int>(script_.size()); }

    State* GetStateForId(std::string_view id) const {
        const std::string_view clean = CleanId(id);
        for (State& s : states_)
            if (s.id == clean) return &s;
        return nullptr;
    }

    int GetStateIndexForId(std::string_view id) const {
        const State* s = GetStateForId(id);
        return s ? static_cast<int>(s - states_.data()) : -1;
    }

    State* GetKeyStateAtScriptIndex(int index) const {
        if (index < 0 || index >= length() || IsHoldEntry(script_[index])) return nullptr;
        return GetStateForId(script_[index]);
    }

    // The nearest earlier entry that names a state; remembered in the cache when found.
    State* GetPriorNonHoldState(int index) const {
        for (int i = std::min(index, length()) - 1; i >= 0; --i) {
            if (IsHoldEntry(script_[i])) continue;
            if (State* s = GetStateForId(script_[i])) {
                priorNonHold_ = s;
                priorNonHoldIndex_ = i;
                return s;
            }
        }
        return nullptr;
    }

    // A run of "Hold" entries stepped through one at a time costs one backward search; a jump out of the
    // cached run searches again.
    State* GetStateAtScriptIndex(int index) const {
        if (index < 0 || index >= length()) return nullptr;
        if (!IsHoldEntry(script_[index])) return GetStateForId(script_[index]);
        State* s;
        if (priorHold_ + 1 < index || index < priorNonHoldIndex_ || !CacheUsable())
            s = GetPriorNonHoldState(index);
        else
            s = priorNonHold_;
        priorHold_ = index;
        return s;
    }

    // Around scriptIndex, clamped to the chapter's steps (not the script's): the next state past the end
    // of the script is none.
    State* PreviousState() const { return Around(-1); }
    State* CurrentState() const { return Around(0); }
    State* NextState() const { return Around(+1); }

    // A = previous and B = current while gliding forward (crossfade < 0), else A = current and B = next.
    StatePair<State> PairFor(float crossfade) const {
        if (crossfade < 0) return {PreviousState(), CurrentState(), crossfade + 1};
        return {CurrentState(), NextState(), crossfade};
    }

    // Authoring operations.
    void PushState(const std::string& id, bool deleteFuture) {
        if (deleteFuture && scriptIndex_ < length() - 1)
            script_.erase(script_.begin() + std::max(scriptIndex_ + 1, 0), script_.end());
        if (const State* s = GetStateForId(id)) script_.push_back(s->id);
    }
    void SetCurrentState(const std::string& id) {
        const State* s = GetStateForId(id);
        if (!s) return;
        if (script_.empty())
            PushState(s->id, false);
        else if (scriptIndex_ >= 0 && scriptIndex_ < length())
            script_[scriptIndex_] = s->id;
    }
    void IncrementState() {
        if (scriptIndex_ < length() - 1) ++scriptIndex_;
    }
    void DecrementState() {
        if (scriptIndex_ > 1) --scriptIndex_;
    }

private:
    State* Around(int offset) const {
        const FolioScene* scene = FolioCore::scene.get();
        if (!scene || script_.empty() || scriptIndex_ < 0 || scriptIndex_ > length() - 1) return nullptr;
        const int last = scene->stepCount - 1;
        const int index = scriptIndex_ + offset;
        if (offset == 0) return GetStateAtScriptIndex(std::min(index, last));
        // Lower bound first, so a chapter without steps (last -1) resolves to none.
        return GetStateAtScriptIndex(index < 0 ? 0 : (index > last ? last : index));
    }
    // The cached state must still live in the list (reallocating it drops the cache), and an index
    // without its state (a copied owner) is no cache at all.
    bool CacheUsable() const {
        const State* s = priorNonHold_.get();
        if (!s) return priorNonHoldIndex_ < 0;
        return std::less_equal<const State*>()(states_.data(), s) &&
               std::less<const State*>()(s, states_.data() + states_.size());
    }

    StateList& states_;
    Script& script_;
    int& scriptIndex_;
    int& priorHold_;
    int& priorNonHoldIndex_;
    StateSlot<State>& priorNonHold_;
};

// Field type of a "state or none" chosen at run time: traced as the state's record or null; content
// cannot set it.
class StatePointerType final : public platform::TypeInfo {
public:
    using Get = const void* (*)(const void* field);
    StatePointerType(const platform::FieldTable& (*fields)(), Get get) : fields_(fields), get_(get) {}
    std::string Describe() const override;
    bool Load(const platform::ContentNode& node, void* value, platform::LoadContext& ctx,
              const platform::FieldPath& field) const override;
    nlohmann::json ToJson(const void* value) const override;

private:
    const platform::FieldTable& (*fields_)();
    Get get_;
};

template <class State>
const platform::TypeInfo& StatePointerTypeOf() {
    static const StatePointerType type(
        &State::Fields, [](const void* f) -> const void* { return static_cast<const StateSlot<State>*>(f)->get(); });
    return type;
}

}  // namespace Inkwell::Folio

// After a state record's declaration, at global scope: lets StateSlot<State> members appear in field tables.
#define FOLIO_STATE_SLOT_FIELD(State)                                       \
    namespace platform {                                                    \
    template <>                                                             \
    inline const TypeInfo& TypeOf<::Inkwell::Folio::StateSlot<State>>() {   \
        return ::Inkwell::Folio::StatePointerTypeOf<State>();               \
    }                                                                       \
    }
