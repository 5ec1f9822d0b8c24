/*
 * Keeps the reader's bookmarks in memory and mirrors them to a JSON list with one picture file
 * each. The list is read on first use through All(); Add, Rename and Remove then change a copy and
 * hand it to Write, which replaces the list in memory only once the file is written, so a failed
 * write leaves both as they were. CaptureScreen has to run before Add for a bookmark to get a
 * picture, and its pixels stay until the next capture or ResetState. Ids come from a counter saved
 * with the list, so removing a bookmark does not free its id.
 */
#include "app/save/Bookmarks.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>

#include "app/save/ReaderFile.h"
#include "app/RegisterTypes.h"
#include "app/save/SaveSystem.h"
#include "platform/base/Log.h"
#include "platform/core/FrameDemand.h"
#include "platform/reflect/Registry.h"
#include "platform/render/Graphics.h"
#include "platform/render/PngFile.h"
#include "platform/system/Files.h"

namespace {
// Leaves about 4 KB for each of kMaxBookmarks entries.
constexpr size_t kMaxFileBytes = 4 * 1024 * 1024;

// The table points at the static members themselves, so count has to be updated wherever the list
// is replaced.
const platform::FieldTable& Globals() {
    static const platform::FieldTable table("Bookmarks", {
        {"count", &Bookmarks::count},
        {"bookmarks", &Bookmarks::bookmarks},
    });
    return table;
}

std::string Now() {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    char out[32];
    std::strftime(out, sizeof out, "%Y-%m-%d %H:%M", &local);
    return out;
}

// The middle of the screen at the thumbnail's shape (16:9), so a 4:3 screen is not squeezed.
std::vector<uint8_t> Crop(const std::vector<uint8_t>& px, int w, int h, int& cw, int& ch) {
    // The longer side is cut and the rest centred. 1024x768: 1024*90 is less than 768*160, so the
    // width stays, the height becomes 576 and 96 rows are skipped at each end. 2560x1080: the
    // width becomes 1920 and 320 columns are skipped at each side.
    cw = w;
    ch = h;
    if (static_cast<long>(w) * Bookmarks::kThumbHeight > static_cast<long>(h) * Bookmarks::kThumbWidth)
        cw = static_cast<int>(static_cast<long>(h) * Bookmarks::kThumbWidth / Bookmarks::kThumbHeight);
    else
        ch = static_cast<int>(static_cast<long>(w) * Bookmarks::kThumbHeight / Bookmarks::kThumbWidth);
    // Integer division can give 0 on a tiny screen (1x1 gives a height of 90/160 = 0); one pixel
    // is the least the resize gets.
    cw = std::max(cw, 1);
    ch = std::max(ch, 1);
    const int x0 = (w - cw) / 2, y0 = (h - ch) / 2;
    std::vector<uint8_t> out(static_cast<size_t>(cw) * ch * 4);
    // Row by row, because a source row is w pixels long and a cropped row only cw.
    for (int y = 0; y < ch; ++y)
        std::copy_n(px.begin() + (static_cast<size_t>(y0 + y) * w + x0) * 4, static_cast<size_t>(cw) * 4,
                    out.begin() + static_cast<size_t>(y) * cw * 4);
    return out;
}
}  // namespace

// Encode and Decode name the members by hand and do not use this table, so a new member has to be
// added in all three.
const platform::FieldTable& Bookmark::Fields() {
    static const platform::FieldTable table("Bookmark", {
        {"id", &Bookmark::id},
        {"name", &Bookmark::name},
        {"scene", &Bookmark::scene},
        {"step", &Bookmark::step},
        {"created", &Bookmark::created},
        {"thumbnail", &Bookmark::thumbnail},
    });
    return table;
}

std::string Bookmarks::FilePath() { return SaveSystem::saveDir() + "/" + kFileName; }

std::string Bookmarks::ThumbnailPath(const Bookmark& b) {
    // Without a picture the path is empty, which Remove takes as nothing to delete.
    return b.thumbnail.empty() ? std::string() : SaveSystem::saveDir() + "/" + b.thumbnail;
}

std::string Bookmarks::CleanName(const std::string& name) {
    // Control characters go first, so that spaces hidden behind a tab or line break are trimmed as
    // well.
    std::string out;
    for (char c : name)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) out += c;
    const size_t first = out.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    out = out.substr(first, out.find_last_not_of(' ') - first + 1);
    if (out.size() > kMaxNameBytes) {
        // Bytes of the form 10xxxxxx continue a UTF-8 character, so the cut moves back to that
        // character's first byte. With a three-byte character at bytes 59 to 61, out[60] is a
        // continuation, the cut becomes 59 and the whole character is dropped.
        size_t cut = kMaxNameBytes;
        while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;
        out.resize(cut);
    }
    return out;
}

std::string Bookmarks::Encode(const std::vector<Bookmark>& list, int nextId) {
    nlohmann::ordered_json out;
    out["version"] = kVersion;
    out["nextId"] = nextId;
    out["bookmarks"] = nlohmann::ordered_json::array();
    for (const Bookmark& b : list)
        out["bookmarks"].push_back({{"id", b.id}, {"name", b.name}, {"scene", b.scene}, {"step", b.step},
                                    {"created", b.created}, {"thumbnail", b.thumbnail}});
    // A byte that is not valid UTF-8 is written as the replacement character; the default handler
    // would throw instead.
    return out.dump(1, '\t', false, nlohmann::json::error_handler_t::replace) + "\n";
}

std::optional<Bookmarks::Decoded> Bookmarks::Decode(const std::string& text) {
    // With exceptions off, bad JSON comes back as a discarded value.
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return std::nullopt;
    const auto version = json.find("version");
    const auto next = json.find("nextId");
    const auto list = json.find("bookmarks");
    if (version == json.end() || !version->is_number_integer() || version->get<int>() < 1) return std::nullopt;
    if (next == json.end() || !next->is_number_integer() || list == json.end() || !list->is_array())
        return std::nullopt;
    Decoded d;
    d.nextId = next->get<int>();
    // Any entry that fails a check below refuses the whole list, not just itself.
    if (list->size() > static_cast<size_t>(kMaxBookmarks) || d.nextId < 1) return std::nullopt;
    for (const auto& e : *list) {
        if (!e.is_object()) return std::nullopt;
        Bookmark b;
        // The types are checked before the reads below, since get throws on a value of the wrong
        // kind.
        for (const char* k : {"id", "step"})
            if (!e.contains(k) || !e[k].is_number_integer()) return std::nullopt;
        for (const char* k : {"name", "scene", "created", "thumbnail"})
            if (!e.contains(k) || !e[k].is_string()) return std::nullopt;
        b.id = e["id"].get<int>();
        b.step = e["step"].get<int>();
        b.name = e["name"].get<std::string>();
        b.scene = e["scene"].get<std::string>();
        b.created = e["created"].get<std::string>();
        b.thumbnail = e["thumbnail"].get<std::string>();
        // A picture is a plain file name beside the list, never a path elsewhere.
        if (b.thumbnail.find('/') != std::string::npos || b.thumbnail.find('\\') != std::string::npos ||
            b.thumbnail == "." || b.thumbnail == "..")
            return std::nullopt;
        // An id at or above nextId could be handed out a second time by Add.
        if (b.scene.empty() || b.id < 1 || b.id >= d.nextId) return std::nullopt;
        d.bookmarks.push_back(std::move(b));
    }
    return d;
}

void Bookmarks::Load() {
    // Set before reading, so a missing or refused file is not read and logged again at each All().
    loaded_ = true;
    // Stays an empty list with nextId 1 when the file gives nothing.
    Decoded d;
    if (auto read = ReadReaderFile<Decoded>(
            FilePath(), kMaxFileBytes, [](const std::string& text, std::string&) { return Decode(text); },
            "not a list of bookmarks", "reading with no bookmarks"))
        d = std::move(*read);
    bookmarks = std::move(d.bookmarks);
    nextId_ = d.nextId;
    count = static_cast<int>(bookmarks.size());
}

const std::vector<Bookmark>& Bookmarks::All() {
    if (!loaded_) Load();
    return bookmarks;
}

// The pointer goes into the live list: do not keep it across a Load, Add, Rename, Remove or
// ResetState.
const Bookmark* Bookmarks::Find(int id) {
    for (const Bookmark& b : All())
        if (b.id == id) return &b;
    return nullptr;
}

// The file comes first and memory second. `next` must be a separate copy, never the live list
// edited in place, or a failed write could not leave the old list standing.
bool Bookmarks::Write(const std::vector<Bookmark>& next, int nextId) {
    SaveSystem::CheckForDirectory();
    if (!platform::Files::WriteFileAtomic(FilePath(), Encode(next, nextId))) {
        platform::Log::Error(FilePath() + ": the bookmarks could not be written");
        return false;
    }
    bookmarks = next;
    nextId_ = nextId;
    count = static_cast<int>(bookmarks.size());
    platform::FrameDemand::Redraw();
    return true;
}

bool Bookmarks::CaptureScreen() {
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    if (!platform::Graphics::ReadScreen(px, w, h) || w < 1 || h < 1) {
        // Drops the earlier picture too, so the next Add does not show a screen from another
        // moment.
        captured_.clear();
        return false;
    }
    int cw = 0, ch = 0;
    const std::vector<uint8_t> cropped = Crop(px, w, h, cw, ch);
    captured_ = platform::ResizeImage(cropped, cw, ch, kThumbWidth, kThumbHeight);
    // The picture is of the comic, opaque whatever the screen's alpha says.
    for (size_t i = 3; i < captured_.size(); i += 4) captured_[i] = 255;
    return true;
}

std::optional<int> Bookmarks::Add(const std::string& scene, int step, const std::string& name) {
    // Called for its effect: the list and nextId_ must come from the file before they are used
    // here.
    All();
    // The second test keeps b.id + 1 below from overflowing.
    if (bookmarks.size() >= static_cast<size_t>(kMaxBookmarks) || nextId_ == std::numeric_limits<int>::max()) {
        platform::Log::Warning("bookmarks: " + std::to_string(bookmarks.size()) + " bookmarks are kept, the most there " +
                               "can be (" + std::to_string(kMaxBookmarks) + "); remove one to add another");
        return std::nullopt;
    }
    Bookmark b;
    b.id = nextId_;
    b.name = CleanName(name);
    b.scene = scene;
    b.step = step;
    b.created = Now();
    SaveSystem::CheckForDirectory();
    // The picture first: a list that names it only ever names a whole file.
    if (!captured_.empty()) {
        b.thumbnail = "bookmark-" + std::to_string(b.id) + ".png";
        // A picture that cannot be written does not stop the bookmark; it is kept without one.
        if (!platform::WritePngFile(captured_, kThumbWidth, kThumbHeight, ThumbnailPath(b))) b.thumbnail.clear();
    }
    std::vector<Bookmark> next = bookmarks;
    next.push_back(b);
    if (!Write(next, b.id + 1)) {
        // The list on disk does not name this picture, so it is taken away again.
        if (!b.thumbnail.empty()) std::filesystem::remove(ThumbnailPath(b));
        return std::nullopt;
    }
    return b.id;
}

bool Bookmarks::Rename(int id, const std::string& name) {
    All();
    std::vector<Bookmark> next = bookmarks;
    for (Bookmark& b : next)
        if (b.id == id) {
            b.name = CleanName(name);
            // Writes even when the cleaned name equals the old one; the counter stays as it is.
            return Write(next, nextId_);
        }
    return false;
}

bool Bookmarks::Remove(int id) {
    All();
    std::vector<Bookmark> next = bookmarks;
    const auto it = std::find_if(next.begin(), next.end(), [id](const Bookmark& b) { return b.id == id; });
    if (it == next.end()) return false;
    // Taken before the erase, which invalidates the iterator.
    const std::string picture = ThumbnailPath(*it);
    next.erase(it);
    if (!Write(next, nextId_)) return false;
    // The list no longer names it: a kill before this leaves only a picture nobody shows.
    if (!picture.empty()) {
        // With an error code, remove reports a failure instead of throwing; the bookmark is gone
        // either way, so the result is still true.
        std::error_code ignored;
        std::filesystem::remove(picture, ignored);
    }
    return true;
}

// Forgets only what is in memory; the next All() reads the file again.
void Bookmarks::ResetState() {
    loaded_ = false;
    nextId_ = 1;
    captured_.clear();
    bookmarks.clear();
    count = 0;
}

void RegisterBookmarks() { ::platform::GlobalRegistry::Add(Globals()); }
