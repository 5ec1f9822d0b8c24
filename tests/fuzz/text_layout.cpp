// libFuzzer target: any UTF-8 (or not), at any size, in any font, laid out in any rectangle. The layout
// stays bounded: glyphs lie on known atlas pages, line ranges lie inside the text, nothing is NaN.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/ui/text/Font.h"
#include "platform/ui/text/TextLayout.h"
#include "main/RegisterAllTypes.h"

namespace {

using namespace platform;

// Every kind of name content may give: families through fontconfig, files, fallbacks.
const char* const kFonts[] = {"DejaVu Sans", "DejaVu Sans Mono", "DejaVu Serif", "Comic Neue", "",
                              "No Such Family", "fonts/missing.ttf", "/dev/null", "../../etc/passwd"};

// Assumes enumerators numbered from 0 without gaps: a count of 4 gives 0 to 3. Keep the count in
// step with the enum, or its last values are never tried.
template <class E>
E PickEnum(FuzzedDataProvider& in, int count) {
    return static_cast<E>(in.ConsumeIntegralInRange<int>(0, count - 1));
}

// Prints the broken rule before trapping, so the crash report says which check failed.
[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "text layout: %s\n", what);
    __builtin_trap();
}

bool Finite(const Rect& r) {
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    cli::RegisterAllTypes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    TextSettings s;
    s.font = Font::Find(kFonts[in.ConsumeIntegralInRange<size_t>(0, std::size(kFonts) - 1)]);
    // One branch keeps to sizes from 0 to 200, the other takes any int, negative ones included.
    s.fontSize = in.ConsumeBool() ? in.ConsumeIntegralInRange<int>(0, 200) : in.ConsumeIntegral<int>();
    s.fontStyle = PickEnum<FontStyle>(in, 4);
    s.alignment = PickEnum<TextAnchor>(in, 9);
    s.horizontalOverflow = PickEnum<HorizontalWrapMode>(in, 2);
    s.verticalOverflow = PickEnum<VerticalWrapMode>(in, 2);
    // The provider returns finite floats only, here and for the extents and the scale, so a NaN or
    // infinity found below arose in the layout's own arithmetic.
    s.lineSpacing = in.ConsumeFloatingPoint<float>();
    s.extents = {in.ConsumeFloatingPoint<float>(), in.ConsumeFloatingPoint<float>()};
    s.pixelScale = in.ConsumeBool() ? in.ConsumeFloatingPointInRange<float>(0.25f, 4.0f) : in.ConsumeFloatingPoint<float>();
    // Takes all that is left, so every setting must be read before it.
    const std::string text = in.ConsumeRemainingBytesAsString();

    TextLayoutResult out;
    LayoutText(text, s, out);
    // The page count is read after the layout, so pages added by it are counted.
    for (const auto& g : out.glyphs)
        if (g.page < 0 || g.page >= GlyphAtlas::pageCount()) Fail("a glyph on no atlas page");
        else if (!Finite(g.quad) || !Finite(g.uv)) Fail("a glyph at no number");
    // The end is exclusive and a line may be empty: in a text of 5 bytes, 0..5 and 5..5 pass while
    // 3..6 fails.
    for (const auto& line : out.lines)
        if (line.begin > line.end || line.end > text.size()) {
            std::fprintf(stderr, "line %zu..%zu of %zu bytes\n", line.begin, line.end, text.size());
            Fail("a line outside the text");
        }
        else if (!std::isfinite(line.width)) Fail("a line width that is no number");
    if (!std::isfinite(out.size.x) || !std::isfinite(out.size.y)) Fail("a size that is no number");
    // Measuring has its own entry points, so the same text and settings go through them too, the
    // height at the width of the rectangle.
    const float w = PreferredTextWidth(text, s);
    const float h = PreferredTextHeight(text, s, s.extents.x);
    if (!std::isfinite(w) || !std::isfinite(h)) Fail("a preferred size that is no number");
    return 0;
}
