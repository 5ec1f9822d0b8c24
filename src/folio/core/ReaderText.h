#pragma once
// How the reader wants the comic's words drawn: larger, in high contrast, in another face. The shell fills
// it from its reading preferences; captions and balloons read it as they lay themselves out. It also keeps
// what the balloons did with it (the face in use, any caption whose text did not fit its box or whose box
// left the screen), traced as "ReaderText.*".
#include <set>
#include <string>

namespace Inkwell::Folio {

struct ReaderText {
    // Caption, balloon and menu text size, 1 (as authored) to kMaxScale.
    float scale = 1;
    static constexpr float kMinScale = 1, kMaxScale = 2;
    // Opaque boxes, black or white text, thick balloon outlines, solid menu backgrounds.
    bool highContrast = false;
    // The face every caption and menu text is drawn in; "" the comic's own.
    std::string font;

    // The reader's own choices for `font`.
    static constexpr const char* kPlainFont = "DejaVu Sans";
    static constexpr const char* kDyslexicFont = "OpenDyslexic";

    // Balloons laid out at this scale that stay inside the screen keep this far from its edges (pixels
    // of a 720-pixel screen, scaled with it).
    static constexpr float kScreenMargin = 8;
    // A high-contrast balloon's outline, in pixels of a 720-pixel screen.
    static constexpr float kOutlineWidth = 3;

    bool Default() const { return scale == 1 && !highContrast && font.empty(); }

    // The process-wide record.
    static ReaderText& Current();

    // What the balloons report (the trace reads these).
    struct Report {
        std::set<std::string> fontsInUse;  // the font files balloon texts were laid out with this run
        std::set<std::string> laidOut;  // "Scene/Caption" of every caption laid out this run
        std::set<std::string> misfits;  // "Scene/Caption: why" of every one that did not fit
    };
    static Report& Reported();
    // Copies the record and the report to the traced values (after either changes).
    static void SyncTrace();
    static void ResetState();
};

}  // namespace Inkwell::Folio
