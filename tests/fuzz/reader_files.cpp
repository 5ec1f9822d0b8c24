// libFuzzer target: the reader's own files beside the save (bindings.json, bookmarks.json, backlog.json,
// readingPreferences.json). Any text decodes or is refused; what decodes survives a write and a read
// unchanged, Decode(Encode(d)) == d; and the file read at the start of a run gives what it decodes, or
// the defaults when it decodes to nothing. Records built from the bytes (bindings changed through the
// Controls panel's operations, bookmarks, backlog lines, preferences) must survive the same trip.
#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/input/ReaderBindings.h"
#include "app/save/BacklogFile.h"
#include "app/save/Bookmarks.h"
#include "app/save/ReadingPreferences.h"
#include "app/save/SaveSystem.h"
#include "folio/core/Backlog.h"
#include "main/RegisterAllTypes.h"
#include "platform/input/Input.h"
#include "platform/system/Files.h"

namespace {
namespace fs = std::filesystem;
using Inkwell::Folio::Backlog;
using Inkwell::Folio::BacklogLine;

// The static initialiser runs once, so each call after the first only returns the same path. The
// process id in the name keeps fuzzing processes that run side by side from overwriting each
// other's files.
fs::path DataDir() {
    static const fs::path dir = [] {
        const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        const fs::path d = base / ("folio-fuzz-reader-files-" + std::to_string(::getpid()));
        // Put opens its files with std::ofstream, which creates a file but not the folder it lies
        // in, so the folder has to exist beforehand.
        fs::create_directories(d / "Saves");
        platform::Files::SetDataDirectory(d.string());
        return d;
    }();
    return dir;
}

// Truncation drops what the previous input left, and binary mode keeps the bytes as given. The
// temporary stream closes at the end of the statement, so the text has left its buffer before the
// caller loads the file.
void Put(const std::string& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(text.data(), static_cast<std::streamsize>(text.size()));
}

// The UTF-8 the files hold: JSON cannot carry other bytes, and the writers replace them.
std::string Utf8(FuzzedDataProvider& in, size_t most) {
    std::string s = in.ConsumeRandomLengthString(most);
    std::string out;
    for (unsigned char c : s) out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

void CheckBindings(const std::string& text, FuzzedDataProvider& in) {
    if (auto d = ReaderBindings::Decode(text)) {
        if (!d->Valid()) __builtin_trap();
        // Both sides are optionals, so a refusal of the encoder's own output differs from d and
        // traps as well.
        if (ReaderBindings::Decode(d->Encode()) != d) __builtin_trap();
    }
    Put(ReaderBindings::FilePath(), text);
    ReaderBindings::Load();
    // Current() outlives one input. Refused text must therefore bring back the defaults and not
    // leave the bindings of the run before.
    if (ReaderBindings::Current() != ReaderBindings::Decode(text).value_or(ReaderBindings::Defaults())) __builtin_trap();

    // What the Controls panel can make: any sequence of its operations from the defaults.
    ReaderBindings b = ReaderBindings::Defaults();
    // The last entry names no button, so the operations also meet a control they cannot know.
    static const std::vector<std::string> buttons = {"", "south", "east", "west", "north", "back", "start", "guide",
                                                     "leftstick", "rightstick", "leftshoulder", "rightshoulder",
                                                     "dpad_up", "dpad_down", "dpad_left", "dpad_right", "nonsense"};
    for (int op = in.ConsumeIntegralInRange(0, 12); op > 0; --op) {
        ReaderBindings::Place place;
        place.action = in.ConsumeIntegralInRange(0, ReaderBindings::ActionCount() - 1);
        place.device = in.ConsumeBool() ? ReaderBindings::Device::Keyboard : ReaderBindings::Device::Gamepad;
        // Both ends are included, so the operations also get -1 and kPlaces itself as an index,
        // while the action above stays between 0 and ActionCount() - 1.
        place.index = in.ConsumeIntegralInRange(-1, ReaderBindings::kPlaces);
        const std::string control = place.device == ReaderBindings::Device::Keyboard
                                        ? std::string(platform::KeyFromScancode(in.ConsumeIntegralInRange(0, 300)))
                                        : buttons[in.ConsumeIntegralInRange<size_t>(0, buttons.size() - 1)];
        switch (in.ConsumeIntegralInRange(0, 5)) {
            case 0: b.Bind(place, control); break;
            case 1: b.Swap(place, control); break;
            case 2: b.Replace(place, control); break;
            case 3: b.Unbind(place); break;
            case 4: b.Reset(place.action); break;
            default: b.ResetAll(); break;
        }
        // Checking inside the loop makes the trap fall right after the operation that broke the
        // rules, not after up to twelve of them.
        if (!b.Valid()) __builtin_trap();  // no operation breaks the rules
    }
    if (ReaderBindings::Decode(b.Encode()) != b) __builtin_trap();
}

void CheckBookmarks(const std::string& text, FuzzedDataProvider& in) {
    if (auto d = Bookmarks::Decode(text)) {
        const auto back = Bookmarks::Decode(Bookmarks::Encode(d->bookmarks, d->nextId));
        // The next id is compared as well as the list, since it is stored in its own right and new
        // bookmarks depend on it.
        if (!back || back->bookmarks != d->bookmarks || back->nextId != d->nextId) __builtin_trap();
        if (d->bookmarks.size() > static_cast<size_t>(Bookmarks::kMaxBookmarks)) __builtin_trap();
    }
    Put(Bookmarks::FilePath(), text);
    // The state is static, so the bookmarks of the previous input must go first. No load is called
    // here: All() itself has to answer with what the file holds, or with an empty list when the
    // text is refused.
    Bookmarks::ResetState();
    const auto decoded = Bookmarks::Decode(text);
    if (Bookmarks::All() != (decoded ? decoded->bookmarks : std::vector<Bookmark>{})) __builtin_trap();

    std::vector<Bookmark> list;
    int id = 0;
    for (int n = in.ConsumeIntegralInRange(0, 4); n > 0; --n) {
        Bookmark b;
        // Each step is at least 1, so the ids rise strictly and never repeat: steps of 5 and 3
        // give 5 and 8, and Encode below gets 9 as the next id. An empty list passes 1.
        b.id = id += in.ConsumeIntegralInRange(1, 1000);
        // The name is cleaned before it is stored, so the comparison below asks only that an
        // already clean name comes back unchanged.
        b.name = Bookmarks::CleanName(Utf8(in, 80));
        b.scene = "S" + Utf8(in, 20);
        b.step = in.ConsumeIntegral<int>();
        b.created = Utf8(in, 20);
        b.thumbnail = in.ConsumeBool() ? "bookmark-" + std::to_string(b.id) + ".png" : "";
        list.push_back(b);
    }
    const auto back = Bookmarks::Decode(Bookmarks::Encode(list, id + 1));
    if (!back || back->bookmarks != list) __builtin_trap();
}

void CheckBacklog(const std::string& text, FuzzedDataProvider& in) {
    if (auto d = BacklogFile::Decode(text)) {
        // Encode keeps only the newest lines: of kMaxFileLines + 3 decoded lines the first three
        // are gone after the trip, so the comparison is with the tail.
        const size_t kept = std::min(d->size(), BacklogFile::kMaxFileLines);
        const std::vector<BacklogLine> last(d->end() - static_cast<std::ptrdiff_t>(kept), d->end());
        if (BacklogFile::Decode(BacklogFile::Encode(*d)) != last) __builtin_trap();
    }
    Put(BacklogFile::FilePath(), text);
    BacklogFile::ResetState();
    BacklogFile::Load();
    // The backlog keeps each line once: what it holds is the file's lines without repeats.
    std::vector<BacklogLine> expected;
    // Restore passes the decoded lines through the backlog's own rule on repeats, which gives the
    // expected list. The reset and the second Load then make the final comparison about the file
    // again. With refused text the expected list stays empty.
    if (auto d = BacklogFile::Decode(text)) {
        Backlog::Restore(*d);
        expected = Backlog::Lines();
        BacklogFile::ResetState();
        BacklogFile::Load();
    }
    if (Backlog::Lines() != expected) __builtin_trap();

    std::vector<BacklogLine> lines;
    // The braces fix the order in which the fields take their bytes, from left to right, so an
    // input always builds the same lines. Repeated lines may occur and must come back too, because
    // Encode and Decode are tested here without the backlog.
    for (int n = in.ConsumeIntegralInRange(0, 4); n > 0; --n)
        lines.push_back({"S" + Utf8(in, 20), in.ConsumeIntegral<int>(), Utf8(in, 20), Utf8(in, 20), Utf8(in, 200),
                         Utf8(in, 20)});
    if (BacklogFile::Decode(BacklogFile::Encode(lines)) != lines) __builtin_trap();
}

void CheckPreferences(const std::string& text, FuzzedDataProvider& in) {
    if (auto d = ReadingPreferences::Decode(text)) {
        // A file of a later version is written back as this reader's version, with what it knows of it.
        ReadingPreferences written = *d;
        written.version = ReadingPreferences::kVersion;
        if (ReadingPreferences::Decode(ReadingPreferences::Encode(*d)) != written) __builtin_trap();
    }
    Put(ReadingPreferences::FilePath(), text);
    ReadingPreferences::ResetState();
    ReadingPreferences::Load();
    ReadingPreferences want = ReadingPreferences::Decode(text).value_or(ReadingPreferences{});
    // Both versions are set to the same number, so only the preferences themselves decide the
    // comparison, whichever version Load keeps.
    want.version = ReadingPreferences::kVersion;
    ReadingPreferences got = ReadingPreferences::Current();
    got.version = ReadingPreferences::kVersion;
    if (!(got == want)) __builtin_trap();

    ReadingPreferences p;
    p.soundCaptions = in.ConsumeBool();
    p.motion = in.PickValueInArray({"full", "reduced", "still"});
    p.textSize = in.PickValueInArray(ReadingPreferences::kTextSizes);
    p.highContrast = in.ConsumeBool();
    p.font = in.PickValueInArray({ReadingPreferences::kComicFont, ReadingPreferences::kPlainFont,
                                  ReadingPreferences::kDyslexicFont});
    p.autoRead = in.ConsumeBool();
    // These numbers, like the rates and volumes below, have exact binary forms, so comparing
    // floats with == after the trip through text is not upset by rounding.
    p.autoReadWordsPerMinute = in.PickValueInArray({80.0f, 240.0f, 304.0f, 400.0f});
    p.voicing = in.ConsumeBool();
    p.verbosity = in.PickValueInArray(ReadingPreferences::kVerbosities);
    p.speechRate = in.PickValueInArray({0.5f, 1.0f, 1.25f, 2.5f});
    p.speechVolume = in.PickValueInArray({0.0f, 0.5f, 1.0f});
    if (ReadingPreferences::Decode(ReadingPreferences::Encode(p)) != p) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    cli::RegisterAllTypes();
    // Called for its side effect. Put truncates whatever file FilePath() names, so the data
    // directory must point to the scratch folder before the first input runs.
    DataDir();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    // The provider reads the same bytes as the text, numbers from the end and strings from the
    // front. The four checks share it, so their order decides which bytes each one gets. Once it
    // is empty, ranges give their minimum, so the loops simply build nothing.
    FuzzedDataProvider in(data, size);
    CheckBindings(text, in);
    CheckBookmarks(text, in);
    CheckBacklog(text, in);
    CheckPreferences(text, in);
    return 0;
}
