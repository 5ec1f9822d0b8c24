/*
 * Keeps the process-wide text record and the balloons' report, and mirrors both into plain
 * variables that the trace table points at. The mirrors do not follow by themselves: after a
 * change to either one, SyncTrace has to run, as it does at the end of ResetState.
 */
#include "folio/core/ReaderText.h"

#include <vector>

#include "folio/RegisterTypes.h"
#include "platform/reflect/Registry.h"

namespace Inkwell::Folio {

namespace {
// The traced copies: sets and the record's members as the trace reads them.
float tracedScale = 1;
bool tracedContrast = false;
std::string tracedFont;
std::vector<std::string> tracedFontsInUse, tracedLaidOut, tracedMisfits;

const platform::FieldTable& Globals() {
    static const platform::FieldTable table("ReaderText", {
        {"scale", &tracedScale},
        {"highContrast", &tracedContrast},
        {"font", &tracedFont},
        {"fontsInUse", &tracedFontsInUse},
        {"laidOut", &tracedLaidOut},
        {"misfits", &tracedMisfits},
    });
    return table;
}
}  // namespace

// Built on first use and handed out by reference, so a caller's write changes the one shared
// record.
ReaderText& ReaderText::Current() {
    static ReaderText record;
    return record;
}

ReaderText::Report& ReaderText::Reported() {
    static Report report;
    return report;
}

void ReaderText::ResetState() {
    Current() = {};
    Reported() = {};
    SyncTrace();
}

void ReaderText::SyncTrace() {
    const ReaderText& r = Current();
    tracedScale = r.scale;
    tracedContrast = r.highContrast;
    tracedFont = r.font;
    const Report& report = Reported();
    // The sets are ordered, so the traced lists come out sorted and without duplicates; assign
    // replaces what an earlier sync left.
    tracedFontsInUse.assign(report.fontsInUse.begin(), report.fontsInUse.end());
    tracedLaidOut.assign(report.laidOut.begin(), report.laidOut.end());
    tracedMisfits.assign(report.misfits.begin(), report.misfits.end());
}

}  // namespace Inkwell::Folio

void Inkwell::Folio::RegisterReaderText() { ::platform::GlobalRegistry::Add(Globals()); }
