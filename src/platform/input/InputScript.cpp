/*
 * Reads a text script in which a line gives a frame number, an event and its arguments, and keeps
 * the resulting events by frame. Parse cuts comments, splits a line into words and checks the
 * frame; LineParser then turns the remaining words into one InputEvent. The first bad line ends
 * the parse with a message that carries the file name, the line number and what was expected. A
 * caller loads with Parse or ReadFile and then asks EventsFor for a frame's events, in the form
 * Input::BeginFrame takes.
 */
#include "platform/input/InputScript.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "platform/input/Input.h"
#include "platform/system/Files.h"

namespace platform {
namespace {

using Kind = InputEvent::Kind;

bool OneOf(const std::string& s, std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (s == n) return true;
    return false;
}

// The end pointer must reach the last character, so "1.5x" is refused; errno is zeroed first
// because strtod sets it on a range error but does not clear it. strtod also reads "inf" and
// "nan", which the finite test turns away. out is written only on success.
bool ParseNumber(const std::string& s, float& out) {
    if (s.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    if (end != s.c_str() + s.size() || errno == ERANGE || !std::isfinite(v) || std::abs(v) > 1e9) return false;
    out = static_cast<float>(v);
    return true;
}

// Base 10 only: "0x10" stops at the x and fails. min and max themselves are allowed, and the value
// is narrowed to long only after the range test.
bool ParseWhole(const std::string& s, long min, long max, long& out) {
    if (s.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(s.c_str(), &end, 10);
    if (end != s.c_str() + s.size() || errno == ERANGE || v < min || v > max) return false;
    out = static_cast<long>(v);
    return true;
}

// Handles the words of one line: t_[0] is the frame, already checked by the caller, and t_[1] the
// event. Parse reads t_[1] without a test, so there must be at least two words. error has a
// meaning only after Parse returned false.
class LineParser {
public:
    explicit LineParser(std::vector<std::string> t) : t_(std::move(t)) {}
    std::string error;

    bool Parse(InputEvent& e) {
        const std::string& ev = t_[1];
        if (ev == "key") {
            if (!Word(2, {"down", "up"}, "down or up")) return false;
            e.kind = t_[2] == "down" ? Kind::KeyDown : Kind::KeyUp;
            // Every key the device layer knows, named by its place on a US layout.
            if (!Has(3, "a key name") || !platform::IsKeyName(t_[3]))
                return Fail("a key name (a-z 0-9 space enter escape backspace tab left right up down f1-f12 "
                            "delete insert home end page_up page_down minus equals comma period slash semicolon "
                            "apostrophe grave left_bracket right_bracket backslash nonus_backslash caps_lock "
                            "kp_0-kp_9 kp_period kp_plus kp_minus kp_multiply kp_divide left_shift right_shift "
                            "left_ctrl right_ctrl left_alt right_alt), got \"" +
                            At(3) + "\"");
            e.name = t_[3];
            return End(4);
        }
        if (ev == "mouse") {
            if (!Word(2, {"move", "down", "up"}, "move, down or up")) return false;
            if (t_[2] == "move") {
                e.kind = Kind::MouseMove;
                // The chain stops at the first failure, so error names the leftmost bad word and
                // later checks do not overwrite it.
                return Num(3, e.x, "X") && Num(4, e.y, "Y") && End(5);
            }
            e.kind = t_[2] == "down" ? Kind::MouseDown : Kind::MouseUp;
            if (!Word(3, {"left", "right", "middle"}, "left, right or middle")) return false;
            e.name = t_[3];
            return End(4);
        }
        if (ev == "wheel") {
            e.kind = Kind::Wheel;
            return Num(2, e.x, "X") && Num(3, e.y, "Y") && End(4);
        }
        if (ev == "touch") {
            if (!Word(2, {"begin", "move", "stationary", "end", "cancel"}, "begin, move, stationary, end or cancel"))
                return false;
            const std::string& p = t_[2];
            // Word has let through only the five listed names, so the last branch can only be
            // "cancel".
            e.kind = p == "begin" ? Kind::TouchBegin
                     : p == "move" ? Kind::TouchMove
                     : p == "stationary" ? Kind::TouchStationary
                     : p == "end" ? Kind::TouchEnd
                                  : Kind::TouchCancel;
            // Id refuses negative numbers, so a script cannot address Input::kMouseFingerId, which
            // is -1.
            return Id(3, e.id) && Num(4, e.x, "X") && Num(5, e.y, "Y") && End(6);
        }
        if (ev == "pad") {
            if (!Word(2, {"down", "up", "stick", "connected", "removed"}, "down, up, stick, connected or removed"))
                return false;
            const std::string& what = t_[2];
            if (what == "stick") {
                e.kind = Kind::PadStick;
                if (!Word(3, {"left", "right"}, "left or right")) return false;
                e.name = t_[3];
                return Unit(4, e.x, "X") && Unit(5, e.y, "Y") && End(6);
            }
            if (what == "connected" || what == "removed") {
                e.kind = what == "connected" ? Kind::PadConnected : Kind::PadRemoved;
                // No controller type is read; the name stays empty, and the device layer treats
                // the pad as Generic.
                return Id(3, e.id) && End(4);
            }
            // Button and stick lines carry no id, so e.id keeps its default: "12 pad down south"
            // means pad 0 in frame 12.
            e.kind = what == "down" ? Kind::PadDown : Kind::PadUp;
            // These names have to match the ones ParsePadButton knows, or Apply would drop the
            // event without a message.
            if (!Word(3, {"south", "east", "west", "north", "dpad_left", "dpad_right", "dpad_up", "dpad_down", "start",
                          "select", "left_shoulder", "right_shoulder"},
                      "a pad button (south east west north dpad_left dpad_right dpad_up dpad_down start select "
                      "left_shoulder right_shoulder)"))
                return false;
            e.name = t_[3];
            return End(4);
        }
        if (ev == "axis") {
            e.kind = Kind::Axis;
            if (!Word(2, {"Horizontal", "Vertical"}, "Horizontal or Vertical")) return false;
            e.name = t_[2];
            return Unit(3, e.x, "the value") && End(4);
        }
        if (ev == "accel" || ev == "gyro") {
            e.kind = ev == "accel" ? Kind::Accel : Kind::Gyro;
            return Num(2, e.x, "X") && Num(3, e.y, "Y") && Num(4, e.z, "Z") && End(5);
        }
        if (ev == "resize") {
            e.kind = Kind::Resize;
            long w = 0, h = 0;
            if (!Has(2, "a width") || !ParseWhole(t_[2], 1, 16384, w))
                return Fail("a width in pixels (1..16384), got \"" + At(2) + "\"");
            if (!Has(3, "a height") || !ParseWhole(t_[3], 1, 16384, h))
                return Fail("a height in pixels (1..16384), got \"" + At(3) + "\"");
            // Whole numbers up to 16384 are exact in a float.
            e.x = static_cast<float>(w);
            e.y = static_cast<float>(h);
            return End(4);
        }
        if (ev == "text") {
            // The rest of the line, its words joined by one space.
            if (!Has(2, "the text typed")) return false;
            e.kind = Kind::Text;
            // The words were split at whitespace, so a run of spaces comes out as one. There is no
            // End call, since the number of words is open.
            for (size_t i = 2; i < t_.size(); ++i) e.name += (i > 2 ? " " : "") + t_[i];
            return true;
        }
        if (ev == "quit") {
            e.kind = Kind::Quit;
            return End(2);
        }
        if (ev == "pause") {
            e.kind = Kind::Pause;
            return End(2);
        }
        return Fail("an event (key text mouse wheel touch pad axis accel gyro resize quit pause), got \"" + ev + "\"");
    }

private:
    // Lets a message quote a word that may be missing; the quotes are then empty.
    std::string At(size_t i) const { return i < t_.size() ? t_[i] : std::string(); }
    // A later call replaces the message: when Has fails on a key name or a size, the caller's
    // fuller text is the one that stays.
    bool Fail(const std::string& what) {
        error = "expected " + what;
        return false;
    }
    // Check positions from left to right: the message quotes the word before i, which has to
    // exist.
    bool Has(size_t i, const std::string& what) {
        if (i < t_.size()) return true;
        return Fail(what + " after \"" + t_[i - 1] + "\"");
    }
    bool Word(size_t i, std::initializer_list<const char*> names, const std::string& what) {
        if (!Has(i, what)) return false;
        if (!OneOf(t_[i], names)) return Fail(what + ", got \"" + t_[i] + "\"");
        return true;
    }
    bool Num(size_t i, float& out, const std::string& what) {
        if (!Has(i, what)) return false;
        if (!ParseNumber(t_[i], out)) return Fail(what + " as a number, got \"" + t_[i] + "\"");
        return true;
    }
    // Both limits are allowed. out already holds the value when the range test fails, so the event
    // must be dropped on false.
    bool Unit(size_t i, float& out, const std::string& what) {
        if (!Num(i, out, what)) return false;
        if (out < -1 || out > 1) return Fail(what + " in -1..1, got \"" + t_[i] + "\"");
        return true;
    }
    // The largest id accepted is 1048576 (1 << 20), which fits an int.
    bool Id(size_t i, int& out) {
        long v = 0;
        if (!Has(i, "an id")) return false;
        if (!ParseWhole(t_[i], 0, 1 << 20, v)) return Fail("an id (a whole number from 0), got \"" + t_[i] + "\"");
        out = static_cast<int>(v);
        return true;
    }
    // n is the number of words the event takes. Callers have already checked that those exist, so
    // a mismatch means a surplus word and t_[n] can be read.
    bool End(size_t n) {
        if (t_.size() == n) return true;
        return Fail("the end of the line, got \"" + t_[n] + "\"");
    }
    std::vector<std::string> t_;
};

}  // namespace

// Earlier events are dropped first, even if the new text then fails; after a failure the events
// before the bad line remain. error is not touched on success.
bool InputScript::Parse(const std::string& text, const std::string& fileName, std::string& error) {
    byFrame_.clear();
    count_ = 0;
    std::istringstream in(text);
    std::string line;
    // Blank and comment lines are counted too, so the number matches the line in the file.
    for (int number = 1; std::getline(in, line); ++number) {
        // A # starts a comment wherever it stands, so a text event cannot type one.
        if (const size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::vector<std::string> t;
        // Splitting at whitespace also drops the carriage return of a Windows line ending.
        for (std::string w; words >> w;) t.push_back(w);
        if (t.empty()) continue;
        const std::string where = fileName + ":" + std::to_string(number) + ": ";
        long frame = 0;
        if (!ParseWhole(t[0], 1, 1L << 40, frame)) {
            error = where + "expected a frame number (1 or more), got \"" + t[0] + "\"";
            return false;
        }
        if (t.size() < 2) {
            error = where + "expected an event after the frame number";
            return false;
        }
        LineParser p(t);
        InputEvent e;
        if (!p.Parse(e)) {
            error = where + p.error;
            return false;
        }
        // Appending keeps file order within a frame, while the frames may come in any order: lines
        // for 5, 3 and 5 give frame 5 two events.
        byFrame_[frame].push_back(std::move(e));
        ++count_;
    }
    return true;
}

bool InputScript::ReadFile(const std::string& path, std::string& error) {
    // A folder, a FIFO or a device is no script; a regular file is read only up to a generous limit.
    std::string why;
    const auto text = platform::Files::ReadFile(path, kMaxFileBytes, &why);
    if (!text) {
        error = path + ": cannot read the input script (" + why + ")";
        return false;
    }
    // The path doubles as the file name in Parse's messages.
    return Parse(*text, path, error);
}

// A frame without events gets a shared empty list, so callers need no null test. A reference into
// byFrame_ is good only until the next Parse, which clears it.
const std::vector<InputEvent>& InputScript::EventsFor(long frame) const {
    static const std::vector<InputEvent> none;
    auto it = byFrame_.find(frame);
    return it == byFrame_.end() ? none : it->second;
}

}  // namespace platform
