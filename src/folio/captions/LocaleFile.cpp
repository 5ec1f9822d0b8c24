#include "folio/captions/LocaleFile.h"

#include <algorithm>

#include <optional>

#include "platform/content/YamlFile.h"

namespace Inkwell::Folio {
namespace {

using platform::ContentMark;
using platform::ContentNode;
using platform::LoadContext;

// Past this many entries that do not read, one line says how many more there are.
constexpr size_t kMaxReported = 10;

struct Target {
    LoadContext& ctx;
    LocaleTexts& out;
    LocaleMarks* marks;
    LocaleMarks seen;  // the keys of this file so far
};

void ErrorAt(LoadContext& ctx, ContentMark at, int lineOffset, const std::string& field, const std::string& message) {
    ctx.ErrorAt(at.line + lineOffset, at.column, field, message);
}

// The entries of one parsed document; its text began `lineOffset` lines into the file.
void ReadEntries(const ContentNode& doc, int lineOffset, Target& t) {
    if (doc.IsNull()) return;  // an empty file: a language without texts yet
    if (!doc.IsMap()) {
        ErrorAt(t.ctx, doc.Mark(), lineOffset, "", "expected a mapping of text keys to texts");
        return;
    }
    for (auto entry : doc) {
        const ContentNode& key = entry.first;
        const ContentNode& value = entry.second;
        if (!key.IsScalar() || key.Scalar().empty()) {
            ErrorAt(t.ctx, key.Mark(), lineOffset, "",
                    "expected a text key (a plain word or phrase), got a list, a mapping or nothing");
            continue;
        }
        const std::string name(key.Scalar());
        if (!value.IsScalar()) {
            ErrorAt(t.ctx, (value.IsNull() ? key : value).Mark(), lineOffset, name,
                    value.IsNull() ? "expected a text, got nothing (write \"\" for an empty text)"
                                   : "expected a text, got a list or a mapping");
            continue;
        }
        const std::string_view text = value.Scalar();
        const size_t characters = static_cast<size_t>(std::count_if(
            text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
        if (characters > kMaxLocaleTextCharacters) {
            ErrorAt(t.ctx, value.Mark(), lineOffset, name,
                    "expected a text of at most " + std::to_string(kMaxLocaleTextCharacters) + " characters, got " +
                        std::to_string(characters) + "; split it into shorter texts (one per caption or beat)");
            continue;
        }
        ContentMark at = key.Mark();
        at.line += lineOffset;
        // Only entries read apart can repeat a key (the YAML reader refuses it within one mapping).
        if (auto seen = t.seen.find(name); seen != t.seen.end()) {
            t.ctx.ErrorAt(at.line, at.column, name,
                          "expected each key once, got \"" + name + "\" again (first on line " +
                              std::to_string(seen->second.line) + "); the first text is kept, remove this one");
            continue;
        }
        t.seen.emplace(name, at);
        t.out.emplace(name, std::string(value.Scalar()));
        if (t.marks) (*t.marks)[name] = at;
    }
}

// One top-level entry of the file: its key line and whatever belongs to it (indented lines, comments,
// the rest of a quoted text that runs over lines).
struct Chunk {
    size_t begin = 0, end = 0;  // bytes
    int line = 1;               // of `begin`, 1-based
    int lastLine = 1;           // the last line with content
};

// Where the text of an entry line's value opens a quote, the quote; 0 otherwise. `from` is set to the
// byte after it.
char OpensQuote(std::string_view line, size_t& from) {
    size_t i = 0;
    if (!line.empty() && (line[0] == '"' || line[0] == '\'')) {
        // A quoted key: its closing quote first.
        const char q = line[0];
        for (i = 1; i < line.size() && line[i] != q; i += (q == '"' && line[i] == '\\') ? 2 : 1) {}
        ++i;
    }
    for (; i < line.size(); ++i)
        if (line[i] == ':' && (i + 1 == line.size() || line[i + 1] == ' ' || line[i + 1] == '\t')) break;
    if (i >= line.size()) return 0;
    for (++i; i < line.size() && (line[i] == ' ' || line[i] == '\t'); ++i) {}
    if (i < line.size() && (line[i] == '"' || line[i] == '\'')) {
        from = i + 1;
        return line[i];
    }
    return 0;
}

// Scans `line` from `from` for the end of a text opened by `quote`; 0 once it is closed.
char StillOpen(std::string_view line, size_t from, char quote) {
    for (size_t i = from; i < line.size(); ++i) {
        if (quote == '"' && line[i] == '\\') {
            ++i;
        } else if (line[i] == quote) {
            if (quote == '\'' && i + 1 < line.size() && line[i + 1] == '\'') {
                ++i;  // '' is a quote inside a single-quoted text
                continue;
            }
            return 0;
        }
    }
    return quote;
}

// A line at the left edge that reads as `key: ...` (the colon right after the key, as authors write it;
// French text puts a space before its colons, so a text running over lines does not look like a key).
bool LooksLikeEntry(std::string_view line) {
    for (size_t i = 1; i < line.size(); ++i)
        if (line[i] == ':' && line[i - 1] != ' ' && (i + 1 == line.size() || line[i + 1] == ' ' || line[i + 1] == '\t'))
            return true;
    return false;
}

std::vector<Chunk> SplitEntries(const std::string& text) {
    std::vector<Chunk> chunks;
    Chunk current;
    bool started = false;  // the current chunk has a line at the left edge
    char open = 0;
    int line = 1;
    for (size_t at = 0; at < text.size(); ++line) {
        size_t next = text.find('\n', at);
        next = next == std::string::npos ? text.size() : next + 1;
        std::string_view l(text.data() + at, next - at);
        while (!l.empty() && (l.back() == '\n' || l.back() == '\r')) l.remove_suffix(1);
        const bool blank = l.find_first_not_of(" \t") == std::string_view::npos;
        const bool edge = !blank && l[0] != ' ' && l[0] != '\t' && l[0] != '#';
        const bool starts = edge && started && (!open || LooksLikeEntry(l));
        if (starts) {
            current.end = at;
            chunks.push_back(current);
            current = Chunk{at, at, line, line};
        }
        if (edge && (!started || starts)) {
            started = true;
            size_t from = 0;
            open = OpensQuote(l, from);
            if (open) open = StillOpen(l, from, open);
        } else if (open) {
            open = StillOpen(l, 0, open);
        }
        if (!blank) current.lastLine = line;
        at = next;
    }
    current.end = text.size();
    chunks.push_back(current);
    return chunks;
}

// Reads a file whose YAML does not parse whole: entry by entry, so one bad line costs one entry. Runs of
// entries are parsed together and halved where they fail, so a large file with one bad line is read in
// a few passes, not one parse per line.
class Recovery {
public:
    Recovery(const std::string& text, Target& t) : text_(text), t_(t), chunks_(SplitEntries(text)) {}

    void Run() {
        Read(0, chunks_.size());
        if (unreported_ > 0)
            t_.ctx.ErrorAt(lastLine_, 1, "",
                           "and " + std::to_string(unreported_) + " more entries that do not read (fix the ones above first)");
    }

private:
    void Read(size_t lo, size_t hi) {
        const Chunk& first = chunks_[lo];
        const size_t end = chunks_[hi - 1].end;
        LoadContext part;
        part.file = t_.ctx.file;
        const std::optional<platform::content::YamlDocument> doc =
            platform::content::ParseYaml(text_.substr(first.begin, end - first.begin), part);
        const int offset = first.line - 1;
        if (doc && (doc->IsMap() || doc->IsNull())) {
            ReadEntries(*doc, offset, t_);
            return;
        }
        if (hi - lo > 1) {
            const size_t mid = lo + (hi - lo) / 2;
            Read(lo, mid);
            Read(mid, hi);
            return;
        }
        if (doc) {
            const std::string shown = platform::ShownInError(*doc);
            Report(first.line, 1, "expected `key: \"text\"`, got " + shown +
                                      (doc->IsScalar() ? " (no colon after a key)" : "") + "; the line is left out");
            return;
        }
        // The reader's own place when it lies in the entry; an unclosed quote is found only at the end.
        const platform::ContentError& e = part.errors.front();
        const int line = e.line + offset;
        const bool inside = e.line > 0 && line >= first.line && line <= first.lastLine;
        Report(inside ? line : first.line, inside ? e.column : 1,
               e.message + "; the entry is left out (write it as `key: \"text\"`, the text in double quotes)");
    }

    void Report(int line, int column, const std::string& message) {
        lastLine_ = line;
        if (reported_ == kMaxReported) {
            ++unreported_;
            return;
        }
        ++reported_;
        t_.ctx.ErrorAt(line, column, "", message);
    }

    const std::string& text_;
    Target& t_;
    std::vector<Chunk> chunks_;
    size_t reported_ = 0, unreported_ = 0;
    int lastLine_ = 0;
};

bool ReadText(const std::optional<std::string>& text, LoadContext& ctx, LocaleTexts& out, LocaleMarks* marks) {
    if (!text) return false;
    Target t{ctx, out, marks, {}};
    LoadContext whole;
    whole.file = ctx.file;
    const std::optional<platform::content::YamlDocument> doc = platform::content::ParseYaml(*text, whole);
    if (doc) {
        ReadEntries(*doc, 0, t);
        return true;
    }
    // Bytes that are not text at all hold no entries worth saving, and a file past the reader's limits
    // (nesting, aliases that multiply, too many values) is refused whole, as any content file is.
    const bool overLimits = !whole.errors.empty() && whole.errors.front().message.starts_with("at most ");
    if (overLimits || text->find('\0') != std::string::npos) {
        ctx.errors.insert(ctx.errors.end(), whole.errors.begin(), whole.errors.end());
        return false;
    }
    const size_t before = ctx.errors.size();
    Recovery(*text, t).Run();
    // Every entry reads on its own, yet not all together: the reader's own message says why.
    if (ctx.errors.size() == before) ctx.errors.insert(ctx.errors.end(), whole.errors.begin(), whole.errors.end());
    return true;
}

}  // namespace

bool ReadLocaleFile(const std::filesystem::path& file, const std::filesystem::path& comicRoot, LocaleTexts& out,
                    std::vector<platform::ContentError>& errors, LocaleMarks* marks) {
    LoadContext ctx;
    ctx.file = platform::content::DisplayName(file, comicRoot);
    ctx.comicRoot = comicRoot;
    const bool ok = ReadText(platform::content::ReadContentText(file, ctx), ctx, out, marks);
    errors.insert(errors.end(), ctx.errors.begin(), ctx.errors.end());
    return ok;
}

bool ParseLocaleText(const std::string& text, const std::string& name, LocaleTexts& out,
                     std::vector<platform::ContentError>& errors, LocaleMarks* marks) {
    LoadContext ctx;
    ctx.file = name;
    const bool ok = ReadText(text, ctx, out, marks);
    errors.insert(errors.end(), ctx.errors.begin(), ctx.errors.end());
    return ok;
}

bool IsPlainLanguageName(std::string_view name) {
    if (name.empty() || name.size() > 64) return false;
    for (char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '_';
        if (!plain) return false;
    }
    return true;
}

bool IsPlainFolderName(std::string_view name) {
    if (name.empty() || name.size() > 255 || name == "." || name == "..") return false;
    return name.find_first_of(std::string_view("/\\:\0", 4)) == std::string_view::npos;
}

}  // namespace Inkwell::Folio
