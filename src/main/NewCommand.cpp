/*
 * Checks the target, then writes the embedded starter files beneath it. NewComic turns down an
 * unsuitable DIR with code 2 before anything is made. From there on, each folder it makes and each
 * file is noted in one Undo, whose destructor clears up on any failed return. Commit, reached
 * after the last write, empties that list so the comic stays.
 */
#include "main/NewCommand.h"

#include <filesystem>
#include <iostream>
#include <system_error>
#include <vector>

#include "main/StarterFiles.h"
#include "platform/system/OutputFile.h"

namespace cli {
namespace {

namespace fs = std::filesystem;

// What a failed write leaves behind is taken away again, newest first, so DIR is as it was: gone when it
// was made here, empty when it was an empty folder already.
class Undo {
public:
    void Made(fs::path p) { made_.push_back(std::move(p)); }
    void Commit() { made_.clear(); }
    ~Undo() {
        // Files must go before the folders that hold them, since remove takes a folder only when
        // it is empty.
        for (auto it = made_.rbegin(); it != made_.rend(); ++it) {
            std::error_code ec;
            fs::remove(*it, ec);
        }
    }

private:
    std::vector<fs::path> made_;
};

// Makes `dir` and the parents it lacks, noting each one made.
bool MakeFolders(const fs::path& dir, Undo& undo, std::string& error) {
    std::error_code ec;
    if (fs::is_directory(dir, ec)) return true;
    // Parents come first; the comparison with dir ends the recursion at a root such as "/", which
    // is its own parent.
    if (dir.has_parent_path() && dir.parent_path() != dir && !MakeFolders(dir.parent_path(), undo, error)) return false;
    // For "a/b/" the parent is "a/b", which the recursion has just made, so create_directory
    // returns false without an error; a folder found there counts as success.
    if (!fs::create_directory(dir, ec) && !fs::is_directory(dir)) {
        error = dir.string() + ": " + (ec ? ec.message() : "not a folder");
        return false;
    }
    undo.Made(dir);
    return true;
}

}  // namespace

int NewComic(const std::string& dir) {
    if (dir.empty()) {
        std::cerr << "folio new: expects the folder to write the comic into, got an empty name\n";
        return 2;
    }
    const fs::path root(dir);
    std::error_code ec;
    const fs::file_status status = fs::status(root, ec);
    if (fs::exists(status)) {
        if (!fs::is_directory(status)) {
            std::cerr << "folio new: " << dir << " exists and is not a folder; name a new folder or an empty one\n";
            return 2;
        }
        // A folder that cannot be read gives the end iterator and would pass for empty, so ec is
        // tested too.
        if (fs::directory_iterator(root, ec) != fs::directory_iterator() || ec) {
            std::cerr << "folio new: " << dir << (ec ? " cannot be read (" + ec.message() + ")" : " is not empty")
                      << "; name a new folder or an empty one, so nothing of yours is overwritten\n";
            return 2;
        }
    }

    Undo undo;
    std::string error;
    const auto fail = [&dir](const std::string& what) {
        std::cerr << "folio new: cannot write the comic into " << dir << ": " << what << "\n";
        return 1;
    };
    if (!MakeFolders(root, undo, error)) return fail("cannot make the folder " + error);
    const auto files = StarterFiles();
    for (const EmbeddedFile& f : files) {
        const fs::path file = root / fs::path(std::string(f.path));
        if (!MakeFolders(file.parent_path(), undo, error)) return fail("cannot make the folder " + error);
        // Noted before the write, so a half-written file is removed as well.
        undo.Made(file);
        if (!platform::OutputFile::WriteWhole(file.string(), f.bytes, error)) return fail(error);
    }
    undo.Commit();
    std::cout << "folio new: wrote a starter comic to " << dir << " (" << files.size() << " files)\n"
              << "next: folio validate " << dir << "; folio run " << dir << "; then read " << dir << "/README.md\n";
    return 0;
}

}  // namespace cli
