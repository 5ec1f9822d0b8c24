/*
 * Collects one reduced picture per step and composes them into a single labelled RGBA image. Add
 * fills entries_, and StepCounts turns runs of the same scene name back into chapters, so the
 * order of the Add calls decides the layout. Draw passes those counts to LayOutSheet for the sizes
 * and cells, then copies each picture in and has LabelPen blend its label beneath. Layout counts y
 * down from the top while the pixel buffers hold their bottom row first, so the copies flip the
 * row index.
 */
#include "main/ContactSheet.h"

#include <algorithm>
#include <cmath>

#include "platform/render/PngFile.h"
#include "platform/render/Texture.h"
#include "platform/ui/text/Font.h"

namespace cli {
namespace {

constexpr int kLabelPixels = 13;  // the label's font size
constexpr int kMinLabelPixels = 9;
constexpr uint8_t kBackground[3] = {0x26, 0x26, 0x2C};
constexpr uint8_t kLabelColor[3] = {0xF2, 0xF2, 0xF2};

// A picture's size reduced to fit `box` on its longer side, keeping its shape.
void Fit(int width, int height, int box, int& outWidth, int& outHeight) {
    // A picture already within the box is not enlarged. Otherwise the tighter side sets the scale:
    // 1280x720 in a box of 480 takes min(0.375, 0.667) and becomes 480x270.
    if (width <= box && height <= box) {
        outWidth = width;
        outHeight = height;
        return;
    }
    const double scale = std::min(static_cast<double>(box) / width, static_cast<double>(box) / height);
    outWidth = std::max(1, static_cast<int>(std::nearbyint(width * scale)));
    outHeight = std::max(1, static_cast<int>(std::nearbyint(height * scale)));
}

// Rounds each chapter up to whole rows: with 8 columns, 9 steps take (9 + 7) / 8 = 2. columns must
// not be 0.
int Rows(const std::vector<int>& stepCounts, int columns) {
    int rows = 0;
    for (int n : stepCounts) rows += (n + columns - 1) / columns;
    return rows;
}

// A line of text shaped with the engine's fonts, drawn from the glyph atlas onto the sheet (rows
// bottom-up), its left end at x and its baseline at `baseline` (y down from the sheet's top).
class LabelPen {
public:
    LabelPen() : font_(platform::Font::Default()) {}

    float Width(const std::string& text, int pixels) const {
        std::vector<platform::ShapedGlyph> glyphs;
        font_->Shape(text, pixels, platform::FontStyle::Normal, glyphs);
        float w = 0;
        for (auto& g : glyphs) w += g.advance;
        return w;
    }
    float Ascender(int pixels) const { return font_->Ascender(pixels, platform::FontStyle::Normal); }
    float Descender(int pixels) const { return font_->Descender(pixels, platform::FontStyle::Normal); }

    void Draw(const std::string& text, int pixels, float x, float baseline, std::vector<uint8_t>& sheet, int sheetWidth,
              int sheetHeight) const {
        std::vector<platform::ShapedGlyph> glyphs;
        // A shape that made the atlas start over holds places in the atlas before: shape it once more.
        for (int attempt = 0; attempt < 2; ++attempt) {
            // The generation is read before shaping, so a different one afterwards shows that the
            // atlas started over meanwhile. The second result is used whatever the check says.
            const unsigned generation = platform::GlyphAtlas::generation();
            glyphs.clear();
            font_->Shape(text, pixels, platform::FontStyle::Normal, glyphs);
            if (platform::GlyphAtlas::generation() == generation) break;
        }
        float pen = x;
        for (const platform::ShapedGlyph& g : glyphs) {
            const platform::AtlasGlyph& a = g.glyph;
            platform::Texture* page = a.page >= 0 ? platform::GlyphAtlas::Page(a.page) : nullptr;
            if (page) {
                const int size = page->width();
                const int ax = static_cast<int>(std::nearbyint(a.uv.x * size));
                const int ay = static_cast<int>(std::nearbyint(a.uv.y * size));
                const int w = static_cast<int>(a.size.x), h = static_cast<int>(a.size.y);
                const int left = static_cast<int>(std::nearbyint(pen + g.offset.x + a.offset.x));
                // Glyph offsets count up and the sheet's y counts down, hence the subtractions; h
                // leads from the bitmap's bottom edge to its top. With baseline 300, glyph offset
                // 0, atlas offset -3 and h 12, top is 291.
                const int top = static_cast<int>(std::nearbyint(baseline - g.offset.y - a.offset.y - h));
                for (int r = 0; r < h; ++r) {
                    const int sy = top + r;
                    if (sy < 0 || sy >= sheetHeight) continue;
                    for (int c = 0; c < w; ++c) {
                        const int sx = left + c;
                        if (sx < 0 || sx >= sheetWidth) continue;
                        // Atlas rows run bottom-up: the bitmap's top row is its highest.
                        const float alpha = page->GetPixel(ax + c, ay + h - 1 - r).a;
                        uint8_t* p = &sheet[(static_cast<size_t>(sheetHeight - 1 - sy) * sheetWidth + sx) * 4];
                        // Moves each colour channel toward the label's by the coverage: 38 at
                        // alpha 0.5 becomes 38 + 204 * 0.5 = 140. The fourth byte keeps the
                        // opacity already there.
                        for (int k = 0; k < 3; ++k)
                            p[k] = static_cast<uint8_t>(std::nearbyint(p[k] + (kLabelColor[k] - p[k]) * alpha));
                    }
                }
            }
            pen += g.advance;
        }
    }

private:
    std::shared_ptr<platform::Font> font_;
};

// The label as it fits `width`: a smaller size first, then the scene's name cut short (the step stays).
std::string FittedLabel(const LabelPen& pen, const std::string& scene, int step, int width, int& pixels) {
    for (pixels = kLabelPixels; pixels >= kMinLabelPixels; --pixels)
        if (pen.Width(SheetLabel(scene, step), pixels) <= width) return SheetLabel(scene, step);
    // The loop ends one below the minimum, and the caller draws with this value, so it is set
    // back.
    pixels = kMinLabelPixels;
    std::string name = scene;
    while (!name.empty()) {
        // Cut whole UTF-8 characters.
        do name.pop_back();
        while (!name.empty() && (static_cast<unsigned char>(name.back()) & 0xC0) == 0x80);
        const std::string label = SheetLabel(name + "…", step);
        if (pen.Width(label, pixels) <= width) return label;
    }
    return SheetLabel("…", step);
}

}  // namespace

std::string SheetLabel(const std::string& scene, int step) { return scene + " · step " + std::to_string(step); }

SheetLayout LayOutSheet(int pictureWidth, int pictureHeight, const std::vector<int>& stepCounts) {
    SheetLayout l;
    int most = 0;
    for (int n : stepCounts) most = std::max(most, n);
    // At least one column, so the divisions by it hold with no steps at all. A longest chapter of
    // 3 steps gives 3 columns, not 8.
    l.columns = std::clamp(most, 1, SheetLayout::kColumns);
    const int rows = Rows(stepCounts, l.columns);
    const int g = SheetLayout::kGutter;
    // Shrinks the box by a quarter until the height fits: 60 rows of 1280x720 pictures need 8 + 60
    // * 298 = 17888 at box 480, then 8 + 60 * 230 = 13808 at 360. Only height is tested, as eight
    // columns reach 3912 at most. Box 1 cannot shrink further, so it ends the loop.
    for (int box = SheetLayout::kMaxPictureSide;; box = std::max(1, box * 3 / 4)) {
        Fit(pictureWidth, pictureHeight, box, l.pictureWidth, l.pictureHeight);
        l.cellWidth = std::max(l.pictureWidth, SheetLayout::kMinCellWidth);
        l.cellHeight = l.pictureHeight + SheetLayout::kLabelHeight;
        l.width = g + l.columns * (l.cellWidth + g);
        l.height = g + std::max(rows, 1) * (l.cellHeight + g);
        if (l.height <= SheetLayout::kMaxSheetSide || box == 1) break;
    }
    int row = 0;
    for (int n : stepCounts) {
        // With counts 10 and 3 in 8 columns, step 9 sits in column 1 of row 1, and the next
        // chapter starts at row 2.
        for (int i = 0; i < n; ++i)
            l.cells.push_back({g + (i % l.columns) * (l.cellWidth + g), g + (row + i / l.columns) * (l.cellHeight + g)});
        row += (n + l.columns - 1) / l.columns;
    }
    return l;
}

void ContactSheet::Add(const std::string& scene, int step, const std::vector<uint8_t>& picture) {
    // Zero marks the kept size as not yet worked out. It uses the box LayOutSheet starts from, so
    // Draw scales a picture again only when a tall sheet forced a smaller box.
    if (keptWidth_ == 0) Fit(width_, height_, SheetLayout::kMaxPictureSide, keptWidth_, keptHeight_);
    Entry e{scene, step, {}};
    e.picture = keptWidth_ == width_ && keptHeight_ == height_
                    ? picture
                    : platform::ResizeImage(picture, width_, height_, keptWidth_, keptHeight_);
    entries_.push_back(std::move(e));
}

std::vector<int> ContactSheet::StepCounts() const {
    std::vector<int> counts;
    for (size_t i = 0; i < entries_.size(); ++i) {
        // A scene that came back after another would count as a new chapter. The i == 0 test also
        // keeps back() off an empty vector.
        if (i == 0 || entries_[i].scene != entries_[i - 1].scene) counts.push_back(0);
        ++counts.back();
    }
    return counts;
}

std::vector<uint8_t> ContactSheet::Draw(SheetLayout& l) const {
    l = LayOutSheet(width_, height_, StepCounts());
    std::vector<uint8_t> sheet(static_cast<size_t>(l.width) * static_cast<size_t>(l.height) * 4, 255);
    for (size_t i = 0; i < sheet.size(); i += 4) std::copy(kBackground, kBackground + 3, sheet.begin() + i);
    const LabelPen pen;
    for (size_t i = 0; i < entries_.size() && i < l.cells.size(); ++i) {
        const Entry& e = entries_[i];
        const SheetLayout::Cell& cell = l.cells[i];
        const std::vector<uint8_t> picture =
            l.pictureWidth == keptWidth_ && l.pictureHeight == keptHeight_
                ? e.picture
                : platform::ResizeImage(e.picture, keptWidth_, keptHeight_, l.pictureWidth, l.pictureHeight);
        // The picture centred over its label, opaque as the screen it was taken from.
        const int left = cell.x + (l.cellWidth - l.pictureWidth) / 2;
        for (int r = 0; r < l.pictureHeight; ++r) {  // r from the picture's top
            const uint8_t* src = &picture[static_cast<size_t>(l.pictureHeight - 1 - r) * l.pictureWidth * 4];
            uint8_t* dst = &sheet[(static_cast<size_t>(l.height - 1 - (cell.y + r)) * l.width + left) * 4];
            for (int c = 0; c < l.pictureWidth; ++c) {
                std::copy(src + c * 4, src + c * 4 + 3, dst + c * 4);
                dst[c * 4 + 3] = 255;
            }
        }
        int pixels = kLabelPixels;
        // The 4 leaves two pixels free on each side once centred. pixels comes back as the size
        // that was chosen, and the measuring and drawing below must use it.
        const std::string label = FittedLabel(pen, e.scene, e.step, l.cellWidth - 4, pixels);
        const float textHeight = pen.Ascender(pixels) - pen.Descender(pixels);
        // Centres the text in the strip, then goes down by the ascender to the baseline: strip 20,
        // ascender 12 and descender -4 give 2 + 12 = 14 below the picture.
        const float baseline =
            cell.y + l.pictureHeight + (SheetLayout::kLabelHeight - textHeight) / 2 + pen.Ascender(pixels);
        const float x = cell.x + (l.cellWidth - pen.Width(label, pixels)) / 2;
        pen.Draw(label, pixels, std::nearbyint(x), std::nearbyint(baseline), sheet, l.width, l.height);
    }
    return sheet;
}

bool ContactSheet::Write(const std::string& path) const {
    SheetLayout layout;
    const std::vector<uint8_t> sheet = Draw(layout);
    return platform::WritePngFile(sheet, layout.width, layout.height, path);
}

}  // namespace cli
