#pragma once
// The per-frame trace (JSON Lines): a header naming the watches, then one line per frame.
#include <string>
#include <vector>

#include "main/Watch.h"
#include "platform/system/OutputFile.h"

namespace cli {

class Trace {
public:
    // False when the file cannot be opened or its header not written (see error()).
    bool Open(const std::string& path, const std::vector<std::string>& specs);
    bool isOpen() const { return out_.isOpen(); }
    // Writes the line of the frame that has just ended; `presented`: whether it drew and presented. A line
    // that cannot be written is logged once, naming the file, and ends the trace.
    void WriteFrame(bool presented);
    // Closes the file: false when any of the trace did not reach it.
    bool Close();
    bool ok() const { return out_.ok(); }
    const std::string& error() const { return out_.error(); }

private:
    platform::OutputFile out_;
    std::vector<Watch> watches_;
};

}  // namespace cli
