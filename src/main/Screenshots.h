#pragma once
// `--screenshot N:FILE.png`: the screen after frame N.
#include <map>
#include <string>
#include <vector>

namespace cli {

class Screenshots {
public:
    // Parses one "N:FILE.png"; false with `error` when malformed.
    bool Add(const std::string& spec, std::string& error);
    // Saves those due after `frame`. False if any could not be written (each failure is logged).
    bool AfterFrame(long frame);
    // Shots whose frame never came (the run ended first).
    std::vector<std::string> Pending() const;
    // The frame of the last shot still to take (0: none).
    long lastFrame() const { return due_.empty() ? 0 : due_.rbegin()->first; }

private:
    std::multimap<long, std::string> due_;
};

}  // namespace cli
