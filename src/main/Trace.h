#pragma once
// The per-frame trace (JSON Lines): a header naming the watches, then one line per frame.
#include <fstream>
#include <string>
#include <vector>

#include "main/Watch.h"

namespace folio {

class Trace {
public:
    // False when the file cannot be written.
    bool Open(const std::string& path, const std::vector<std::string>& specs);
    bool isOpen() const { return out_.is_open(); }
    // Writes the line of the frame that has just ended; `presented`: whether it drew and presented.
    void WriteFrame(bool presented);

private:
    std::ofstream out_;
    std::vector<Watch> watches_;
};

}  // namespace folio
