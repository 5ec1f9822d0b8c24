#pragma once
// `folio thumbnails --contact-sheet FILE.png`: every step's picture of the walked chapters on one PNG, in
// reading order, each labelled with its scene and step, so an author sees whole chapters at a glance.
// Eight cells to a row; each chapter starts a row of its own.
#include <cstdint>
#include <string>
#include <vector>

namespace cli {

struct SheetLayout {
    static constexpr int kColumns = 8;
    static constexpr int kGutter = 8;          // around and between the cells
    static constexpr int kLabelHeight = 20;    // the label's strip under each picture
    static constexpr int kMinCellWidth = 160;  // room for a label beside a small picture
    static constexpr int kMaxPictureSide = 480;
    static constexpr int kMaxSheetSide = 16384;

    int width = 0, height = 0;                // the sheet
    int columns = 0;
    int cellWidth = 0, cellHeight = 0;        // picture and label
    int pictureWidth = 0, pictureHeight = 0;  // the picture in its cell
    struct Cell {
        int x, y;  // the cell's top-left corner, y down
    };
    std::vector<Cell> cells;  // chapter by chapter, step by step
};

// Lays out chapters of `stepCounts` steps with pictures of pictureWidth x pictureHeight: a picture is
// shown at its own size, reduced (keeping its shape) to at most kMaxPictureSide a side, and further
// while the sheet would pass kMaxSheetSide.
SheetLayout LayOutSheet(int pictureWidth, int pictureHeight, const std::vector<int>& stepCounts);

class ContactSheet {
public:
    ContactSheet(int pictureWidth, int pictureHeight) : width_(pictureWidth), height_(pictureHeight) {}
    // The next step's picture (RGBA rows bottom-up, pictureWidth x pictureHeight); a chapter's steps in
    // order, the chapters in reading order. Only a reduced copy is kept.
    void Add(const std::string& scene, int step, const std::vector<uint8_t>& picture);
    // Draws the sheet; false (logged, naming the file) when it did not reach its file.
    bool Write(const std::string& path) const;
    // The sheet as drawn (RGBA rows bottom-up) and its layout.
    std::vector<uint8_t> Draw(SheetLayout& layout) const;

private:
    struct Entry {
        std::string scene;
        int step;
        std::vector<uint8_t> picture;  // keptWidth_ x keptHeight_
    };
    std::vector<int> StepCounts() const;
    int width_, height_;
    int keptWidth_ = 0, keptHeight_ = 0;
    std::vector<Entry> entries_;
};

// The label under a step's picture: "SCENE · step N" (steps count from 0, as the files do).
std::string SheetLabel(const std::string& scene, int step);

}  // namespace cli
