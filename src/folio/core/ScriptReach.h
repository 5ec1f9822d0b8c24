#pragma once
// Which steps of a state script hold a state, worked out from the content alone (no live scene), as the
// per-frame lookups will resolve them: an entry names a state after its display prefix, "Hold" keeps the
// nearest earlier entry that names one, and "End" or an unknown id is none. Checks of script lengths
// against the chapter's step count read it.
#include <string>
#include <vector>

namespace Inkwell::Folio {

// Per entry, the index into `ids` of the state it resolves to, or -1.
std::vector<int> ResolveScript(const std::vector<std::string>& script, const std::vector<std::string>& ids);

// The last step (startIndex + entry) whose entry resolves to a state, or startIndex - 1 when none does.
int LastStepWithState(const std::vector<int>& resolved, int startIndex);

// The last step at which a panel with this frame script is drawn while the reader rests there: it blends
// the current entry toward the next one, so both must hold a state, except on the chapter's last step,
// where the next one is the current one. startIndex - 1 when it is drawn nowhere.
int LastStepDrawnAtRest(const std::vector<int>& resolved, int startIndex, int stepCount);

// The last step that counts as written: trailing "End" entries say "nothing here" and are no content.
int LastWrittenStep(const std::vector<std::string>& script, int startIndex);

}  // namespace Inkwell::Folio
