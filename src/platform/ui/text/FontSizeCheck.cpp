// Text is rasterised at sizes from Font::kMinPixelSize to Font::kMaxPixelSize: a size of 0 or less
// draws nothing (the words are lost), and one beyond the largest is drawn at the largest, so a text set
// huge shows no bigger than that. Captions take their size from their style set's label.
#include "platform/RegisterTypes.h"
#include "platform/reflect/ContentChecks.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/Text.h"
#include "platform/ui/text/TextStyleSet.h"

namespace platform {
namespace {

void CheckFontSize(int size, CheckContext& check) {
    const std::string range = "from " + std::to_string(Font::kMinPixelSize) + " to " + std::to_string(Font::kMaxPixelSize);
    if (size < Font::kMinPixelSize)
        check.Error("fontSize", "expected a font size " + range + ", got " + std::to_string(size) +
                                    ", which draws nothing; use a size in that range");
    else if (size > Font::kMaxPixelSize)
        check.Warning("fontSize", "expected a font size " + range + ", got " + std::to_string(size) +
                                      ", which is drawn at " + std::to_string(Font::kMaxPixelSize) +
                                      "; use a size in that range");
}

void CheckText(const void* self, CheckContext& check) {
    // A size left out keeps the default, which is in range.
    if (check.fields().Find("fontSize")) CheckFontSize(static_cast<const Text*>(self)->fontSize, check);
}

void CheckTextStyle(const void* self, CheckContext& check) {
    if (check.fields().Find("fontSize")) CheckFontSize(static_cast<const TextStyle*>(self)->fontSize, check);
}

}  // namespace
}  // namespace platform

void platform::RegisterFontSizeCheck() {
    ContentChecks::Add("Text", CheckText);
    ContentChecks::Add("TextStyle", CheckTextStyle);
}
