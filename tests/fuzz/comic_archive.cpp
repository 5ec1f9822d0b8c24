// libFuzzer target: the .folio archive reader. Any bytes open as an archive or are refused with a reason;
// what opens yields only entries inside the comic (plain relative names, no "..", nothing absolute), with
// sizes checked against the limits before anything is inflated, and no read gives more or less than an
// entry declares. What it accepts, packed again, reads back the same entries with the same bytes, and
// packing that once more gives the same archive byte for byte: pack(read(x)) is stable.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "platform/base/ComicArchive.h"

namespace {
namespace fs = std::filesystem;
using platform::ComicArchive;

// Small limits, so that the fuzzer reaches them with small inputs.
ComicArchive::Limits TestLimits() {
    ComicArchive::Limits l;
    l.maxEntries = 256;
    l.maxEntryBytes = 1 << 20;
    l.maxTotalBytes = 2 << 20;
    l.ratioFromBytes = 64 << 10;
    return l;
}

fs::path Work() {
    static const fs::path dir = [] {
        const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        const fs::path d = base / ("folio-fuzz-archive-" + std::to_string(::getpid()));
        fs::create_directories(d);
        return d;
    }();
    return dir;
}

void Write(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string Slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every entry and its bytes; traps on anything that breaks the reader's promises.
std::map<std::string, std::string> ReadAll(const ComicArchive& a, const ComicArchive::Limits& limits) {
    std::map<std::string, std::string> out;
    uint64_t total = 0;
    const std::vector<std::string> files = a.Files();
    if (files.size() > limits.maxEntries) __builtin_trap();
    for (const std::string& name : files) {
        if (!ComicArchive::NameProblem(name).empty()) __builtin_trap();
        const fs::path inside = fs::path(name).lexically_normal();
        if (inside.is_absolute() || inside.empty() || *inside.begin() == "..") __builtin_trap();
        if (a.KindOf(name) != ComicArchive::Kind::File) __builtin_trap();
        const uint64_t declared = a.SizeOf(name);
        if (declared > limits.maxEntryBytes) __builtin_trap();
        total += declared;
        std::string why;
        // A limit under the declared size refuses before inflating anything.
        if (declared > 0 && a.Read(name, static_cast<size_t>(declared - 1), &why)) __builtin_trap();
        const auto bytes = a.Read(name, static_cast<size_t>(declared), &why);
        if (!bytes) {
            if (why.empty()) __builtin_trap();
            continue;  // damaged: refused, with why
        }
        if (bytes->size() != declared) __builtin_trap();
        out.emplace(name, *bytes);
    }
    if (total > limits.maxTotalBytes) __builtin_trap();
    return out;
}

std::string Pack(const std::map<std::string, std::string>& entries, const fs::path& out,
                 const ComicArchive::Limits& limits) {
    const fs::path src = Work() / "src";
    fs::remove_all(src);
    std::vector<std::pair<std::string, fs::path>> files;
    int n = 0;
    for (const auto& [name, bytes] : entries) {
        const fs::path file = src / std::to_string(n++);
        Write(file, bytes);
        files.emplace_back(name, file);
    }
    std::string why;
    if (!platform::WriteComicArchive(out, files, why, limits)) __builtin_trap();
    return Slurp(out);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const ComicArchive::Limits limits = TestLimits();
    const fs::path input = Work() / "in.folio";
    Write(input, std::string(reinterpret_cast<const char*>(data), size));
    std::string why;
    std::map<std::string, std::string> entries;
    {
        const auto archive = ComicArchive::Open(input, why, limits);
        if (!archive) {
            if (why.empty()) __builtin_trap();  // a refusal always says why
            return 0;
        }
        entries = ReadAll(*archive, limits);
    }
    if (entries.empty()) return 0;  // an archive of nothing is no file to pack
    const fs::path once = Work() / "once.folio", twice = Work() / "twice.folio";
    const std::string packed = Pack(entries, once, limits);
    const auto again = ComicArchive::Open(once, why, limits);
    if (!again) __builtin_trap();
    if (ReadAll(*again, limits) != entries) __builtin_trap();
    if (Pack(entries, twice, limits) != packed) __builtin_trap();
    return 0;
}
