/*
 * Reports each script entry that names none of the owner's states, as an error on that entry's
 * index. The message lists the ids that would have been accepted and may suggest a close one.
 */
#include "folio/core/StateScriptCheck.h"

#include <algorithm>

#include "folio/core/StateScript.h"
#include "platform/reflect/NearestName.h"

namespace Inkwell::Folio {

void CheckScriptEntries(platform::CheckContext& check, std::string_view scriptField,
                        const std::vector<std::string>& script, const std::vector<std::string>& ids,
                        std::string_view statesField, bool endAllowed) {
    for (size_t i = 0; i < script.size(); ++i) {
        const std::string& entry = script[i];
        // Commands are matched against the raw entry, before the display prefix is cut off. With
        // endAllowed false, "End" is looked up like any other id.
        if (IsHoldEntry(entry) || (endAllowed && entry == kEndCommand)) continue;
        const std::string_view id = CleanId(entry);
        if (std::find(ids.begin(), ids.end(), id) != ids.end()) continue;
        std::string known;
        // Long lists are cut to keep the message readable: 25 ids show the first 20, then ", ...".
        for (size_t k = 0; k < ids.size() && k < 20; ++k) known += (k ? ", " : "") + ids[k];
        if (ids.size() > 20) known += ", ...";
        std::string expected = endAllowed ? "\"Hold\", \"End\" or the id of a state in " : "\"Hold\" or the id of a state in ";
        expected += std::string(statesField) + (known.empty() ? " (there are none)" : " (" + known + ")");
        check.ItemError(scriptField, i,
                        "expected " + expected + ", got \"" + entry + "\", which names no state" +
                            platform::DidYouMean(id, ids));
    }
}

}  // namespace Inkwell::Folio
