#include "platform/ui/text/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <fontconfig/fontconfig.h>
#include <fontconfig/fcfreetype.h>
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <unordered_map>

#include "platform/content/Comic.h"
#include "platform/render/Texture.h"
#include "platform/system/Display.h"
#include "platform/base/ContentFiles.h"
#include "platform/base/InsideFolder.h"
#include "platform/base/Log.h"
#include "platform/reflect/NearestName.h"

namespace platform {
namespace fs = std::filesystem;

namespace {

constexpr uint32_t kBoxGlyph = 0xFFFFFFFFu;  // our own replacement box, for fonts without U+FFFD
constexpr int kFirstPageSize = 512;  // the bundled comic at 1280 x 720 fills under half of it
constexpr int kLastPageSize = 4096;
constexpr size_t kMaxComicFontFiles = 256;  // a comic brings a few families, not a font library

FT_Library Library() {
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) {
            Log::Error("fonts: FreeType cannot start; no text will be drawn");
            l = nullptr;
        }
        return l;
    }();
    return lib;
}

// The shared atlas: one page that grows when full.
struct Atlas {
    std::shared_ptr<Texture> texture;
    int size = kFirstPageSize;
    int penX = 1, penY = 1, rowHeight = 0;
    long rasterised = 0;
    unsigned generation = 1;

    void Ensure() {
        if (!texture) {
            texture = std::make_shared<Texture>(size, size);
            texture->filterMode = FilterMode::Bilinear;
        }
    }
    // A place for a w x h block; false when the page is full.
    bool Allocate(int w, int h, int& x, int& y) {
        Ensure();
        if (w + 2 > size || h + 2 > size) return false;
        if (penX + w + 1 > size) {
            penX = 1;
            penY += rowHeight + 1;
            rowHeight = 0;
        }
        if (penY + h + 1 > size) return false;
        x = penX;
        y = penY;
        penX += w + 1;
        rowHeight = std::max(rowHeight, h);
        return true;
    }
    // The screen area the page last grew at (text is sized by the screen).
    long grownAtArea = 0;

    // Empties the page to make room, growing it while it may.
    void Reset() {
        if (size < kLastPageSize) {
            size *= 2;
            grownAtArea = ScreenArea();
        }
        Empty();
        Ensure();
    }
    // A page grown for a larger screen's text goes back to the first size once the screen is smaller:
    // otherwise a moment at 4096 x 4096 keeps a page of that size (and its copy on the device) for good.
    // The text of the smaller screen grows it again as far as it needs.
    void FollowScreen() {
        if (size == kFirstPageSize) return;
        const long area = ScreenArea();
        if (area >= grownAtArea) return;
        size = kFirstPageSize;
        grownAtArea = area;
        Empty();
    }
    void Empty() {
        texture.reset();
        penX = penY = 1;
        rowHeight = 0;
        ++generation;
    }
    static long ScreenArea() { return static_cast<long>(Display::screenWidth()) * Display::screenHeight(); }
};
Atlas& TheAtlas() {
    static Atlas a;
    return a;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return std::tolower(x) == std::tolower(y); });
}

bool HasFontExtension(const fs::path& file) {
    const std::string ext = file.extension().string();
    return EqualsNoCase(ext, ".ttf") || EqualsNoCase(ext, ".otf") || EqualsNoCase(ext, ".ttc");
}

bool LooksLikeFile(const std::string& name) {
    if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos) return true;
    return HasFontExtension(name);
}

std::set<std::string>& Said() {
    static std::set<std::string> said;
    return said;
}
void WarnOnce(const std::string& key, const std::string& line) {
    if (Said().insert(key).second) Log::Warning(line);
}

// The bytes of a font inside a comic archive, read once and kept while any face may use them: FreeType
// reads a memory face from them for as long as it lives. None when it cannot be read.
std::shared_ptr<const std::string> ArchivedFontBytes(const std::string& file) {
    static std::mutex lock;
    static std::map<std::string, std::shared_ptr<const std::string>> kept;
    std::lock_guard hold(lock);
    if (auto it = kept.find(file); it != kept.end()) return it->second;
    std::optional<std::string> bytes = ContentFiles::Read(file, Font::kMaxFontFileBytes);
    if (!bytes) return nullptr;
    return kept[file] = std::make_shared<const std::string>(std::move(*bytes));
}

// A face of a font file: from disk by its path, or from memory when the file lies inside an archive
// (fonts are never unpacked to disk).
FT_Error NewFace(FT_Library lib, const std::string& file, int index, FT_Face* face) {
    if (!ContentFiles::ArchiveOf(file, nullptr)) return FT_New_Face(lib, file.c_str(), index, face);
    const std::shared_ptr<const std::string> bytes = ArchivedFontBytes(file);
    if (!bytes) return FT_Err_Cannot_Open_Resource;
    return FT_New_Memory_Face(lib, reinterpret_cast<const FT_Byte*>(bytes->data()), static_cast<FT_Long>(bytes->size()),
                              index, face);
}

// fontconfig knows files by path and cannot read inside an archive: each face of an archived font is
// described by fontconfig from the face FreeType read from memory, under its archive path, and added to
// the application's fonts, so that families match exactly as they do for a folder.
void AddArchivedFont(const std::string& file) {
    FT_Library lib = Library();
    FT_Face face = nullptr;
    if (!lib || NewFace(lib, file, 0, &face) != 0) return;
    const FT_Long faces = face->num_faces;
    FT_Done_Face(face);
    // The application set exists once any application font was asked for; "" adds nothing but makes it.
    if (!FcConfigGetFonts(nullptr, FcSetApplication)) FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(""));
    FcFontSet* set = FcConfigGetFonts(nullptr, FcSetApplication);
    for (FT_Long i = 0; set && i < faces && i < 64; ++i) {
        if (NewFace(lib, file, static_cast<int>(i), &face) != 0) continue;
        if (FcPattern* pattern = FcFreeTypeQueryFace(face, reinterpret_cast<const FcChar8*>(file.c_str()),
                                                     static_cast<unsigned>(i), nullptr))
            if (!FcFontSetAdd(set, pattern)) FcPatternDestroy(pattern);
        FT_Done_Face(face);
    }
}

// Makes the comic's own fonts known to fontconfig, once per comic. File by file, each checked first:
// fontconfig's own scan of a folder opens whatever it finds, and a FIFO there would block it for ever.
void AddComicFonts() {
    static fs::path added;
    if (!Comic::isOpen()) return;
    const fs::path& root = Comic::current().root;
    if (root == added) return;
    added = root;
    const FolderListing fonts = ListInsideFolder(root, "fonts", "", /*recursive=*/true, kMaxComicFontFiles);
    for (const auto& [file, problem] : fonts.refused)
        WarnOnce(file.string(), "font file " + fs::relative(file, root).string() + " " + problem + "; it is not read");
    for (const auto& f : fonts.files) {
        // A file fontconfig would index but the reader cannot draw with (cut off, not a font) is never
        // matched: its family then falls back like any family not installed.
        // Only fonts by name (a folder of fonts holds their licences too).
        const std::string problem = Font::IsFontFileName(f.listed) ? Font::FileProblem(f.resolved) : "";
        if (!problem.empty()) {
            WarnOnce(f.resolved.string(), "font file " + fs::relative(f.listed, root).string() + " " + problem +
                                              "; it is not read");
            continue;
        }
        if (ContentFiles::ArchiveOf(f.resolved, nullptr))
            AddArchivedFont(f.resolved.string());
        else
            FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(f.resolved.string().c_str()));
    }
}

struct Match {
    std::string file;
    int index = 0;
    bool familyMatches = false;
    bool bold = false, italic = false;
};

// fontconfig's best match for a family and style.
Match MatchFamily(const std::string& family, FontStyle style) {
    Match m;
    if (!FcInit()) return m;
    AddComicFonts();
    FcPattern* pat = FcPatternCreate();
    FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pat, FC_WEIGHT, IsBold(style) ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pat, FC_SLANT, IsItalic(style) ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    FcPattern* found = FcFontMatch(nullptr, pat, &result);
    if (found) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch && file) m.file = reinterpret_cast<char*>(file);
        FcPatternGetInteger(found, FC_INDEX, 0, &m.index);
        FcChar8* fam = nullptr;
        for (int i = 0; FcPatternGetString(found, FC_FAMILY, i, &fam) == FcResultMatch; ++i)
            if (fam && EqualsNoCase(reinterpret_cast<char*>(fam), family)) m.familyMatches = true;
        int weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
        FcPatternGetInteger(found, FC_WEIGHT, 0, &weight);
        FcPatternGetInteger(found, FC_SLANT, 0, &slant);
        m.bold = weight >= FC_WEIGHT_DEMIBOLD;
        m.italic = slant != FC_SLANT_ROMAN;
        FcPatternDestroy(found);
    }
    FcPatternDestroy(pat);
    return m;
}

bool Readable(const std::string& file) {
    FT_Library lib = Library();
    if (!lib || file.empty()) return false;
    FT_Face face = nullptr;
    if (NewFace(lib, file, 0, &face) != 0) return false;
    const bool scalable = FT_IS_SCALABLE(face);
    FT_Done_Face(face);
    return scalable;
}

std::string DefaultSansFile() {
    static const std::string file = [] {
        Match m = MatchFamily("sans-serif", FontStyle::Normal);
        if (Readable(m.file)) return m.file;
        for (const char* known : {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"})
            if (Readable(known)) return std::string(known);
        Log::Error("fonts: no sans font is installed (fonts-dejavu-core); texts will be empty");
        return std::string();
    }();
    return file;
}

// A content font file: inside the comic folder, else nothing (with why in `problem`).
std::string ContentFontFile(const std::string& name, std::string& problem) {
    if (!Comic::isOpen()) return name;
    const FolderFile f = ResolveInsideFolder(Comic::current().root, name);
    problem = f.problem;
    return f.ok() ? f.resolved.string() : std::string();
}

}  // namespace

// One font file at one pixel size and style: FreeType face, HarfBuzz font, and its glyphs in the atlas.
class FontFace {
public:
    FontFace(const std::string& file, int faceIndex, int px, bool synthBold, bool synthItalic)
        : px_(px), synthBold_(synthBold), synthItalic_(synthItalic) {
        FT_Library lib = Library();
        if (!lib || file.empty() || NewFace(lib, file, faceIndex, &face_) != 0) {
            face_ = nullptr;
            return;
        }
        FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(px));
        hb_ = hb_ft_font_create_referenced(face_);
        hb_ft_font_set_load_flags(hb_, FT_LOAD_DEFAULT | FT_LOAD_NO_HINTING);
        ascender_ = face_->size->metrics.ascender / 64.0f;
        descender_ = face_->size->metrics.descender / 64.0f;
        lineHeight_ = std::max(face_->size->metrics.height / 64.0f, ascender_ - descender_);
        replacement_ = FT_Get_Char_Index(face_, 0xFFFD);
        boldStrength_ = synthBold_ ? std::max(1.0f, px / 24.0f) : 0.0f;
    }
    ~FontFace() {
        if (hb_) hb_font_destroy(hb_);  // the HarfBuzz font holds its own reference to the face
        if (face_) FT_Done_Face(face_);
    }
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    bool ok() const { return face_ != nullptr; }
    float ascender() const { return ascender_; }
    float descender() const { return descender_; }
    float lineHeight() const { return lineHeight_; }

    void Shape(std::string_view text, std::vector<ShapedGlyph>& out) {
        if (!hb_ || text.empty()) return;
        static hb_buffer_t* buffer = hb_buffer_create();
        hb_buffer_clear_contents(buffer);
        hb_buffer_add_utf8(buffer, text.data(), static_cast<int>(text.size()), 0, static_cast<int>(text.size()));
        hb_buffer_guess_segment_properties(buffer);
        hb_shape(hb_, buffer, nullptr, 0);
        unsigned count = 0;
        const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
        const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
        out.reserve(out.size() + count);
        for (unsigned i = 0; i < count; ++i) {
            ShapedGlyph g;
            g.cluster = info[i].cluster;
            uint32_t gid = info[i].codepoint;
            float advance = pos[i].x_advance / 64.0f;
            if (gid == 0) {
                // A character the font lacks: its replacement character, or our box.
                gid = replacement_ ? replacement_ : kBoxGlyph;
                advance = gid == kBoxGlyph ? BoxWidth() + 2.0f : AdvanceOf(gid);
            }
            g.glyph = Glyph(gid);
            g.advance = advance + (boldStrength_ > 0 ? boldStrength_ * 0.5f : 0);
            g.offset = {pos[i].x_offset / 64.0f, pos[i].y_offset / 64.0f};
            out.push_back(g);
        }
    }

private:
    float BoxWidth() const { return std::max(2.0f, std::round(px_ * 0.5f)); }

    float AdvanceOf(uint32_t gid) {
        if (FT_Load_Glyph(face_, gid, FT_LOAD_DEFAULT | FT_LOAD_NO_HINTING) != 0) return BoxWidth();
        return face_->glyph->advance.x / 64.0f;
    }

    AtlasGlyph Glyph(uint32_t gid) {
        Atlas& atlas = TheAtlas();
        if (generation_ != atlas.generation) {
            glyphs_.clear();
            generation_ = atlas.generation;
        }
        auto it = glyphs_.find(gid);
        if (it != glyphs_.end()) return it->second;
        AtlasGlyph g = Rasterise(gid);
        if (generation_ != atlas.generation) {  // the atlas was emptied to make room
            glyphs_.clear();
            generation_ = atlas.generation;
        }
        glyphs_.emplace(gid, g);
        return g;
    }

    AtlasGlyph Rasterise(uint32_t gid) {
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        AtlasGlyph g;
        if (gid == kBoxGlyph) {
            w = static_cast<int>(BoxWidth());
            h = std::max(2, static_cast<int>(std::round(ascender_ * 0.8f)));
            const int t = std::max(1, px_ / 16);
            rgba.assign(static_cast<size_t>(w) * h * 4, 255);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const bool edge = x < t || y < t || x >= w - t || y >= h - t;
                    rgba[(static_cast<size_t>(y) * w + x) * 4 + 3] = edge ? 255 : 0;
                }
            g.offset = {1, 0};
        } else {
            if (FT_Load_Glyph(face_, gid, FT_LOAD_DEFAULT | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return g;
            FT_GlyphSlot slot = face_->glyph;
            if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
                if (synthItalic_) {
                    FT_Matrix shear{0x10000, 0x0366A, 0, 0x10000};  // about 12 degrees
                    FT_Outline_Transform(&slot->outline, &shear);
                }
                if (synthBold_) FT_Outline_Embolden(&slot->outline, static_cast<FT_Pos>(boldStrength_ * 64));
            }
            if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return g;
            const FT_Bitmap& bm = slot->bitmap;
            w = static_cast<int>(bm.width);
            h = static_cast<int>(bm.rows);
            if (w == 0 || h == 0) return g;  // a space: nothing to draw
            rgba.resize(static_cast<size_t>(w) * h * 4);
            // FreeType rows run top-down; the atlas's bottom-up.
            for (int y = 0; y < h; ++y) {
                const uint8_t* src = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
                uint8_t* dst = rgba.data() + static_cast<size_t>(h - 1 - y) * w * 4;
                for (int x = 0; x < w; ++x) {
                    dst[x * 4 + 0] = dst[x * 4 + 1] = dst[x * 4 + 2] = 255;
                    dst[x * 4 + 3] = bm.pixel_mode == FT_PIXEL_MODE_MONO ? ((src[x >> 3] >> (7 - (x & 7))) & 1) * 255 : src[x];
                }
            }
            g.offset = {static_cast<float>(slot->bitmap_left), static_cast<float>(slot->bitmap_top - h)};
        }
        Atlas& atlas = TheAtlas();
        int ax = 0, ay = 0;
        if (!atlas.Allocate(w, h, ax, ay)) {
            atlas.Reset();
            if (!atlas.Allocate(w, h, ax, ay)) return {};  // larger than a whole page: not drawn
        }
        atlas.texture->WritePixels(ax, ay, w, h, rgba.data());
        ++atlas.rasterised;
        const float s = static_cast<float>(atlas.size);
        g.page = 0;
        g.uv = {ax / s, ay / s, w / s, h / s};
        g.size = {static_cast<float>(w), static_cast<float>(h)};
        return g;
    }

    FT_Face face_ = nullptr;
    hb_font_t* hb_ = nullptr;
    int px_;
    bool synthBold_, synthItalic_;
    float boldStrength_ = 0;
    float ascender_ = 0, descender_ = 0, lineHeight_ = 0;
    uint32_t replacement_ = 0;
    std::unordered_map<uint32_t, AtlasGlyph> glyphs_;
    unsigned generation_ = 0;
};

struct Font::Faces {
    struct Open {
        std::unique_ptr<FontFace> face;
        uint64_t lastUse = 0;
    };
    std::map<std::pair<int, int>, Open> bySizeAndStyle;
    uint64_t uses = 0;
    bool isFamily = false;
};

namespace {
std::map<std::string, std::shared_ptr<Font>>& FontCache() {
    static std::map<std::string, std::shared_ptr<Font>> cache;
    return cache;
}
}  // namespace

Font::Font(std::string name, std::string file, bool fallback)
    : name_(std::move(name)), file_(std::move(file)), fallback_(fallback), faces_(std::make_unique<Faces>()) {}

Font::~Font() = default;

std::shared_ptr<Font> Font::Default() {
    auto& cache = FontCache();
    auto it = cache.find("");
    if (it != cache.end()) return it->second;
    auto font = std::make_shared<Font>("", DefaultSansFile(), false);
    font->faces_->isFamily = false;
    cache[""] = font;
    return font;
}

std::shared_ptr<Font> Font::Find(const std::string& name) {
    if (name.empty()) return Default();
    auto& cache = FontCache();
    // A file name means a file of the comic being read.
    const std::string key = LooksLikeFile(name) && Comic::isOpen() ? Comic::current().root.string() + "|" + name : name;
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    std::shared_ptr<Font> font;
    if (LooksLikeFile(name)) {
        std::string problem;
        const std::string file = ContentFontFile(name, problem);
        if (!file.empty()) problem = FileProblem(file);
        if (file.empty() || !problem.empty())
            WarnOnce(name, "font \"" + name + "\" " + problem + "; using the default sans");
        else
            font = std::make_shared<Font>(name, file, false);
    } else {
        Match m = MatchFamily(name, FontStyle::Normal);
        if (m.familyMatches && Readable(m.file)) {
            font = std::make_shared<Font>(name, m.file, false);
            font->faces_->isFamily = true;
        } else {
            WarnOnce(name, "font family \"" + name + "\" is not installed; using the default sans");
        }
    }
    if (!font) {
        font = std::make_shared<Font>(name, DefaultSansFile(), true);
        font->faces_->isFamily = false;
    }
    cache[key] = font;
    return font;
}

namespace {

uint32_t Be32(const unsigned char* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
uint16_t Be16(const unsigned char* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }

std::string TagText(uint32_t tag) {
    std::string t;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const char c = static_cast<char>((tag >> shift) & 0xFF);
        t += c >= 0x20 && c < 0x7F ? c : '?';
    }
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t;
}

// The sfnt table directory (of the first face of a collection) against the file's length: FreeType
// leaves out a table that runs past the end, so a cut-off file opens and draws wrongly without a word.
// "" when every table lies inside the file or the file is not an sfnt (FreeType judges those).
std::string CutOffTables(const std::string& file) {
    const std::uintmax_t bytes = file.size();
    const auto read = [&](std::uintmax_t at, size_t n, unsigned char* out) {
        if (at + n > bytes) return false;
        std::copy_n(file.data() + at, n, out);
        return true;
    };
    unsigned char head[12];
    if (!read(0, 12, head)) return "";  // too short to say; FreeType refuses it
    std::uintmax_t at = 0;
    uint32_t version = Be32(head);
    if (version == 0x74746366u) {  // 'ttcf': a collection; its first face is the one read
        unsigned char first[4];
        if (!read(12, 4, first)) return "is cut off inside its collection header";
        at = Be32(first);
        if (!read(at, 12, head)) return "is cut off: its first face starts past the end of the file";
        version = Be32(head);
    }
    if (version != 0x00010000u && version != 0x4F54544Fu && version != 0x74727565u) return "";  // not an sfnt
    const uint16_t tables = Be16(head + 4);
    std::vector<unsigned char> dir(static_cast<size_t>(tables) * 16);
    if (!dir.empty() && !read(at + 12, dir.size(), dir.data()))
        return "is cut off inside its table directory (" + std::to_string(bytes) + " bytes)";
    for (uint16_t i = 0; i < tables; ++i) {
        const unsigned char* e = dir.data() + static_cast<size_t>(i) * 16;
        const std::uintmax_t end = std::uintmax_t{Be32(e + 8)} + Be32(e + 12);
        if (end > bytes)
            return "is cut off: its " + TagText(Be32(e)) + " table runs to byte " + std::to_string(end) +
                   " but the file ends at byte " + std::to_string(bytes);
    }
    return "";
}

std::string OpenedProblem(const fs::path& file) {
    FT_Library lib = Library();
    if (!lib) return "cannot be opened: FreeType did not start";
    FT_Face face = nullptr;
    if (const FT_Error e = NewFace(lib, file.string(), 0, &face); e != 0)
        return e == FT_Err_Unknown_File_Format ? "is not a font file (FreeType knows no font format like it)"
                                               : "is a font file FreeType cannot open (FreeType error " +
                                                     std::to_string(e) + ")";
    std::string problem;
    if (!FT_IS_SCALABLE(face)) {
        problem = "is a bitmap font, which cannot be drawn at every size";
    } else if (const FT_Error e = FT_Set_Pixel_Sizes(face, 0, 32); e != 0) {
        problem = "cannot be sized (FreeType error " + std::to_string(e) + ")";
    } else {
        // As a text does: shaped by HarfBuzz (which takes its own reference to the face), then rendered.
        hb_font_t* hb = hb_ft_font_create_referenced(face);
        hb_ft_font_set_load_flags(hb, FT_LOAD_DEFAULT | FT_LOAD_NO_HINTING);
        hb_buffer_t* buffer = hb_buffer_create();
        hb_buffer_add_utf8(buffer, "A", 1, 0, 1);
        hb_buffer_guess_segment_properties(buffer);
        hb_shape(hb, buffer, nullptr, 0);
        unsigned count = 0;
        const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
        const uint32_t gid = count > 0 ? info[0].codepoint : 0;
        hb_buffer_destroy(buffer);
        hb_font_destroy(hb);
        if (gid != 0) {
            FT_Error e = FT_Load_Glyph(face, gid, FT_LOAD_DEFAULT | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP);
            if (e == 0) e = FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL);
            if (e != 0) problem = "has glyphs FreeType cannot draw (glyph " + std::to_string(gid) + ": FreeType error " +
                                  std::to_string(e) + ")";
        }
    }
    FT_Done_Face(face);
    return problem;
}

}  // namespace

bool Font::IsFontFileName(const fs::path& file) { return HasFontExtension(file); }

std::string Font::FileProblem(const fs::path& file) {
    std::error_code ec;
    const ContentFiles::Info info = ContentFiles::Stat(file);
    if (info.kind == ContentFiles::Kind::Missing) return "is missing";
    // Never opened: a FIFO blocks whoever opens it, a device reads for ever.
    if (info.kind != ContentFiles::Kind::Regular) return "is not a regular file (a FIFO, a device or a folder)";
    const std::uintmax_t bytes = info.bytes;
    // An archive's entry does not change while it is open; a file on disk may be edited.
    const bool archived = ContentFiles::ArchiveOf(file, nullptr) != nullptr;
    const auto written = archived ? fs::file_time_type() : fs::last_write_time(file, ec);
    struct Known {
        std::uintmax_t bytes;
        fs::file_time_type written;
        std::string problem;
    };
    static std::map<std::string, Known> known;
    const std::string key = file.string();
    if (auto it = known.find(key); it != known.end() && it->second.bytes == bytes && it->second.written == written)
        return it->second.problem;
    std::string problem;
    if (bytes == 0) {
        problem = "is empty (0 bytes)";
    } else if (bytes > kMaxFontFileBytes) {
        problem = "is " + std::to_string(bytes >> 20) + " MB, more than a font file can be (" +
                  std::to_string(kMaxFontFileBytes >> 20) + " MB)";
    } else {
        const std::optional<std::string> whole = ContentFiles::Read(file, kMaxFontFileBytes);
        problem = whole ? CutOffTables(*whole) : "cannot be read";
        if (problem.empty()) problem = OpenedProblem(file);
    }
    if (known.size() >= kMaxComicFontFiles * 4) known.clear();
    known[key] = {bytes, written, problem};
    return problem;
}

std::string Font::NameProblem(const std::string& name, const fs::path& comicRoot, bool& error) {
    error = false;
    if (name.empty()) return "";
    // The content check that asked has reported it with its place: Find falls back without a second line.
    std::string problem = NameProblemOf(name, comicRoot, error);
    if (!problem.empty()) Said().insert(name);
    return problem;
}

std::string Font::NameProblemOf(const std::string& name, const fs::path& comicRoot, bool& error) {
    if (LooksLikeFile(name)) {
        const FolderFile f = ResolveInsideFolder(comicRoot, name);
        std::string problem = f.ok() ? FileProblem(f.resolved) : f.problem;
        if (problem.empty()) return "";
        error = true;
        std::string fix;
        switch (f.kind) {
            case FolderFile::Problem::Absolute:
            case FolderFile::Problem::LeavesFolder:
            case FolderFile::Problem::LeadsOutside:
                fix = "copy the font into the comic's fonts/ folder and name it as fonts/" +
                      fs::path(name).filename().string();
                break;
            case FolderFile::Problem::Missing: fix = "put the font file there or correct the name"; break;
            default: fix = "put a whole TrueType or OpenType file there (copied again from its source)"; break;
        }
        return "expected a font file the reader can draw with, got \"" + name + "\", which " + problem +
               "; its texts fall back to the default sans: " + fix;
    }
    if (!FcInit()) return "";
    const Match m = MatchFamily(name, FontStyle::Normal);
    if (m.familyMatches && Readable(m.file)) return "";
    // The families there are (installed and the comic's own), for the nearest name.
    std::vector<std::string> families;
    if (FcObjectSet* os = FcObjectSetBuild(FC_FAMILY, nullptr)) {
        FcPattern* any = FcPatternCreate();
        if (FcFontSet* set = FcFontList(nullptr, any, os)) {
            for (int i = 0; i < set->nfont; ++i) {
                FcChar8* fam = nullptr;
                if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &fam) == FcResultMatch && fam)
                    families.emplace_back(reinterpret_cast<char*>(fam));
            }
            FcFontSetDestroy(set);
        }
        FcPatternDestroy(any);
        FcObjectSetDestroy(os);
    }
    return "expected an installed font family or a font file under fonts/, got \"" + name +
           "\", which is neither" + DidYouMean(name, families) +
           "; its texts fall back to the default sans: install the family, add its font file under fonts/, "
           "or name the file (fonts/NAME.ttf)";
}

void Font::ClearCache() {
    FontCache().clear();
    Atlas& a = TheAtlas();
    a.size = kFirstPageSize;
    a.grownAtArea = 0;
    a.Empty();
}

FontFace& Font::Face(int px, FontStyle style) const {
    px = std::clamp(px, kMinPixelSize, kMaxPixelSize);
    auto key = std::make_pair(px, static_cast<int>(style));
    auto& faces = faces_->bySizeAndStyle;
    const uint64_t use = ++faces_->uses;
    if (auto it = faces.find(key); it != faces.end()) {
        it->second.lastUse = use;
        return *it->second.face;
    }
    // A face is only used within the call that asked for it, so closing one here leaves nothing dangling;
    // its glyphs stay in the atlas until the page is next emptied.
    if (faces.size() >= kMaxOpenFaces)
        faces.erase(std::min_element(faces.begin(), faces.end(), [](const auto& a, const auto& b) {
            return a.second.lastUse < b.second.lastUse;
        }));
    std::string file = file_;
    int index = 0;
    bool synthBold = IsBold(style), synthItalic = IsItalic(style);
    if (faces_->isFamily && style != FontStyle::Normal) {
        // The family's own bold or italic face when it has one; otherwise drawn from the regular one.
        Match m = MatchFamily(name_, style);
        if (m.familyMatches && !m.file.empty()) {
            file = m.file;
            index = m.index;
            synthBold = IsBold(style) && !m.bold;
            synthItalic = IsItalic(style) && !m.italic;
        }
    }
    auto face = std::make_unique<FontFace>(file, index, px, synthBold, synthItalic);
    FontFace& ref = *face;
    faces.emplace(key, Faces::Open{std::move(face), use});
    return ref;
}

size_t Font::openFaces() const { return faces_->bySizeAndStyle.size(); }

float Font::Ascender(int px, FontStyle style) const { return Face(px, style).ascender(); }
float Font::Descender(int px, FontStyle style) const { return Face(px, style).descender(); }
float Font::LineHeight(int px, FontStyle style) const { return Face(px, style).lineHeight(); }

void Font::Shape(std::string_view utf8, int px, FontStyle style, std::vector<ShapedGlyph>& out) const {
    Face(px, style).Shape(utf8, out);
}

Texture* GlyphAtlas::Page(int page) {
    if (page != 0) return nullptr;
    TheAtlas().Ensure();
    return TheAtlas().texture.get();
}
int GlyphAtlas::pageCount() { return 1; }
long GlyphAtlas::rasterisations() { return TheAtlas().rasterised; }
unsigned GlyphAtlas::generation() { return TheAtlas().generation; }
int GlyphAtlas::pageSize() { return TheAtlas().size; }
void GlyphAtlas::FollowScreen() { TheAtlas().FollowScreen(); }

}  // namespace platform
