#pragma once
// The reader's own files beside the save (bindings, bookmarks, backlog, reading preferences): each JSON
// with a version, written atomically. Reading one goes the same way for all: what a write cut short left
// beside it is cleared, a missing file is nothing, and a file that cannot be read or is not the record gives
// nothing with one log line ("PATH: WHY; WHAT THE READER GETS INSTEAD").
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "platform/base/Log.h"
#include "platform/system/Files.h"

// `decode` gives the record, or none with why in its second argument (left empty: `notTheRecord` is said).
template <class Record>
std::optional<Record> ReadReaderFile(const std::string& path, size_t maxBytes,
                                     const std::function<std::optional<Record>(const std::string&, std::string&)>& decode,
                                     const std::string& notTheRecord, const std::string& instead) {
    platform::Files::RemoveStaleTemporaries(path);
    if (!platform::Files::FileExists(path)) return std::nullopt;
    std::string why;
    const auto text = platform::Files::ReadFile(path, maxBytes, &why);
    std::optional<Record> record;
    if (text) {
        why.clear();
        record = decode(*text, why);
        if (!record && why.empty()) why = notTheRecord;
    }
    if (!record) platform::Log::Warning(path + ": " + why + "; " + instead);
    return record;
}
