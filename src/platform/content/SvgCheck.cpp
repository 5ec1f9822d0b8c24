/*
 * Reads an SVG document once and lists what the rasteriser would drop, misread or leave undrawn,
 * along with anything that stops the file from being XML. The value checkers (lengths, opacities,
 * colours, points, transforms, path data) take one piece of text and return the first problem they
 * meet with its offset in that text. DocumentCheck tokenises the file, sends each element's
 * attributes to those checkers, and turns their results into findings at document offsets. Paints
 * that refer to gradients wait until the file has been read, since a gradient may follow its use.
 * At the end the findings are sorted by offset and given lines and columns.
 */
#include "platform/content/SvgCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <unordered_map>

#include "platform/reflect/NearestName.h"

// Every grammar below mirrors nanosvg's parser (the one SDL2_image rasterises with): its number scanner,
// its unit, colour, transform and path readers, its style splitting, its tag reader that ends a tag at
// the first '>', and its element handling (only gradients are read inside <defs>). Where SVG allows
// more than it reads, the finding says what it draws instead.
namespace platform::svg {
namespace {

// Spelled out instead of calling isspace, so the answer depends neither on the locale nor on the
// sign of char.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHex(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool IsAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Quotes text for a message, cut to its first 40 bytes with dots after it, so that a long path or
// style does not swamp the message.
std::string Quote(std::string_view s) {
    constexpr size_t kLongest = 40;
    std::string out = "\"";
    if (s.size() > kLongest) {
        out.append(s.substr(0, kLongest));
        out += "...";
    } else {
        out.append(s);
    }
    return out + "\"";
}

// Returns a copy that owns its text, so a view taken of the result must not outlive it.
std::string Trim(std::string_view s) {
    size_t a = 0, b = s.size();
    while (a < b && IsSpace(s[a])) ++a;
    while (b > a && IsSpace(s[b - 1])) --b;
    return std::string(s.substr(a, b - a));
}

// True for empty text as well, which callers use to accept a value with nothing after its number.
bool OnlySpace(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return IsSpace(c); });
}

// Changes ASCII letters and leaves other bytes alone, so UTF-8 text comes through whole.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// nanosvg's number: sign, digits, a fraction, an exponent (an 'e' before 'm' or 'x' is a unit). It is a
// number only with a digit before or after the point.
struct Number {
    // Index just past what was taken, counted from the start of the whole text and not from where
    // the scan began.
    size_t end = 0;
    // False for a lone sign or point such as "-" or ".", which are taken but have no value.
    bool digits = false;
    bool bareExponent = false;  // "1e": the 'e' is taken and means nothing
};
// Scans from `i` without skipping spaces, so the caller decides whether a leading space is
// allowed. If nothing fits, `end` stays at `i`. From 0, "-.5" ends at 3 with digits, "." ends at 1
// without, and "1.5.5" ends at 3, leaving ".5" to be read as the next number.
Number ScanNumber(std::string_view s, size_t i) {
    Number n;
    size_t j = i;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    while (j < s.size() && IsDigit(s[j])) ++j, n.digits = true;
    if (j < s.size() && s[j] == '.') {
        ++j;
        while (j < s.size() && IsDigit(s[j])) ++j, n.digits = true;
    }
    // Looks one character past the 'e' to tell an exponent from a unit: "2em" ends at 1 and leaves
    // "em", while "2e3" is taken whole and ends at 3.
    if (j < s.size() && (s[j] == 'e' || s[j] == 'E') &&
        !(j + 1 < s.size() && (s[j + 1] == 'm' || s[j + 1] == 'x'))) {
        size_t k = j + 1;
        if (k < s.size() && (s[k] == '+' || s[k] == '-')) ++k;
        const size_t first = k;
        while (k < s.size() && IsDigit(s[k])) ++k;
        // No digit came after the 'e' and its optional sign. "1e-" is taken to its end at 3 and
        // marked here.
        n.bareExponent = k == first;
        j = k;
    }
    n.end = j;
    return n;
}

// The two grades of problem. Dropped means the value is lost or comes out wrong as a whole; Partly
// means something usable is still read, though not what was written. DocumentCheck::Value uses the
// difference to choose between error and warning. `at` counts from the start of the checked text.
ValueCheck Dropped(std::string problem, size_t at = 0) { return {std::move(problem), true, at}; }
ValueCheck Partly(std::string problem, size_t at = 0) { return {std::move(problem), false, at}; }

// ---- lengths and opacities --------------------------------------------------------------------------

constexpr std::string_view kUnits[] = {"px", "pt", "pc", "mm", "cm", "in", "em", "ex"};

}  // namespace

// Checks a number with an optional unit. The number must stand at the very start and the unit
// directly after it: "10px" passes, while "10 px" is reported at offset 2, where the space begins.
ValueCheck CheckLength(std::string_view v) {
    const Number n = ScanNumber(v, 0);
    if (!n.digits) {
        // Scans again without the surrounding spaces to tell " 10", whose only trouble is the
        // space, from text that holds no number, so the advice fits the case.
        if (!v.empty() && IsSpace(v[0]) && ScanNumber(Trim(v), 0).digits)
            return Dropped("expected the number first, got " + Quote(v) +
                           ": the rasteriser reads no space before it and takes 0; remove the space");
        return Dropped("expected a number (with px, pt, pc, mm, cm, in, %, em, ex or no unit), got " + Quote(v) +
                       ": the rasteriser takes 0; write a number such as 10 or 10px");
    }
    const std::string number(v.substr(0, n.end));
    // Tested before the unit, since the 'e' has been taken into the number and what follows would
    // be judged without it.
    if (n.bareExponent)
        return Partly("expected digits after the exponent of " + Quote(number) + ": write it without the e", 0);
    std::string_view rest = v.substr(n.end);
    if (rest.empty() || OnlySpace(rest)) return {};
    if (rest[0] == '%' && OnlySpace(rest.substr(1))) return {};
    // The unit has to match before the text behind it is looked at, so substr(2) runs only when
    // there are at least two characters. Spaces may follow the unit; "10pxx" fails because of the
    // second x.
    for (std::string_view unit : kUnits)
        if (rest.substr(0, 2) == unit && OnlySpace(rest.substr(2))) return {};
    return Partly("expected a unit (px, pt, pc, mm, cm, in, %, em or ex) or nothing after " + Quote(number) +
                      ", got " + Quote(rest) + ": the rasteriser reads " + number + " in user units; " +
                      "write " + Quote(number) + " or a unit it knows",
                  n.end);
}

// Checks an opacity, which has no units. The steps are those of CheckLength, but a value that
// cannot be read counts as 0 here, and that hides what it applies to.
ValueCheck CheckOpacity(std::string_view v) {
    const Number n = ScanNumber(v, 0);
    if (!n.digits) {
        if (!v.empty() && IsSpace(v[0]) && ScanNumber(Trim(v), 0).digits)
            return Dropped("expected the number first, got " + Quote(v) +
                           ": the rasteriser reads no space before it and takes 0, which is invisible; "
                           "remove the space");
        return Dropped("expected a number from 0 to 1, got " + Quote(v) +
                       ": the rasteriser takes 0, which is invisible; write a number such as 0.5");
    }
    const std::string number(v.substr(0, n.end));
    std::string_view rest = v.substr(n.end);
    // A percentage gets a message of its own with the fraction worked out. For "50%" the
    // rasteriser takes 50, which is fully opaque, and the message suggests 0.5; for "0%" it takes
    // 0, and the result is invisible either way.
    if (!rest.empty() && rest[0] == '%') {
        char fraction[32];
        std::snprintf(fraction, sizeof fraction, "%g", std::strtod(number.c_str(), nullptr) / 100.0);
        return Partly("expected a number from 0 to 1, got the percentage " + Quote(v) + ": the rasteriser reads " +
                          number + " (" + (std::strtod(number.c_str(), nullptr) > 0 ? "fully opaque" : "invisible") +
                          "); write " + fraction,
                      n.end);
    }
    // Spaces after the number pass; anything else, such as the px in "0.5px", is ignored by the
    // rasteriser and reported where it starts.
    if (!OnlySpace(rest))
        return Partly("expected only a number from 0 to 1, got " + Quote(v) + ": the rasteriser reads " + number +
                          " and ignores " + Quote(rest) + "; remove it",
                      n.end);
    return {};
}

// ---- colours ----------------------------------------------------------------------------------------

namespace {

// The names nanosvg knows as SDL2_image builds it (without its long table); any other name is grey.
constexpr std::string_view kKnownNames[] = {"red",   "green", "blue", "yellow", "cyan",
                                            "magenta", "black", "grey", "gray",  "white"};

// The name is in lower case because CheckColour compares it with lowered text; the hex value goes
// into the message as the replacement to write.
struct NamedColour {
    const char* name;
    const char* hex;
};
// The other CSS colour names, so a message can give the value to write instead.
constexpr NamedColour kCssNames[] = {
    {"aliceblue", "#f0f8ff"}, {"antiquewhite", "#faebd7"}, {"aqua", "#00ffff"}, {"aquamarine", "#7fffd4"},
    {"azure", "#f0ffff"}, {"beige", "#f5f5dc"}, {"bisque", "#ffe4c4"}, {"blanchedalmond", "#ffebcd"},
    {"blueviolet", "#8a2be2"}, {"brown", "#a52a2a"}, {"burlywood", "#deb887"}, {"cadetblue", "#5f9ea0"},
    {"chartreuse", "#7fff00"}, {"chocolate", "#d2691e"}, {"coral", "#ff7f50"}, {"cornflowerblue", "#6495ed"},
    {"cornsilk", "#fff8dc"}, {"crimson", "#dc143c"}, {"darkblue", "#00008b"}, {"darkcyan", "#008b8b"},
    {"darkgoldenrod", "#b8860b"}, {"darkgray", "#a9a9a9"}, {"darkgreen", "#006400"}, {"darkgrey", "#a9a9a9"},
    {"darkkhaki", "#bdb76b"}, {"darkmagenta", "#8b008b"}, {"darkolivegreen", "#556b2f"}, {"darkorange", "#ff8c00"},
    {"darkorchid", "#9932cc"}, {"darkred", "#8b0000"}, {"darksalmon", "#e9967a"}, {"darkseagreen", "#8fbc8f"},
    {"darkslateblue", "#483d8b"}, {"darkslategray", "#2f4f4f"}, {"darkslategrey", "#2f4f4f"},
    {"darkturquoise", "#00ced1"}, {"darkviolet", "#9400d3"}, {"deeppink", "#ff1493"}, {"deepskyblue", "#00bfff"},
    {"dimgray", "#696969"}, {"dimgrey", "#696969"}, {"dodgerblue", "#1e90ff"}, {"firebrick", "#b22222"},
    {"floralwhite", "#fffaf0"}, {"forestgreen", "#228b22"}, {"fuchsia", "#ff00ff"}, {"gainsboro", "#dcdcdc"},
    {"ghostwhite", "#f8f8ff"}, {"gold", "#ffd700"}, {"goldenrod", "#daa520"}, {"greenyellow", "#adff2f"},
    {"honeydew", "#f0fff0"}, {"hotpink", "#ff69b4"}, {"indianred", "#cd5c5c"}, {"indigo", "#4b0082"},
    {"ivory", "#fffff0"}, {"khaki", "#f0e68c"}, {"lavender", "#e6e6fa"}, {"lavenderblush", "#fff0f5"},
    {"lawngreen", "#7cfc00"}, {"lemonchiffon", "#fffacd"}, {"lightblue", "#add8e6"}, {"lightcoral", "#f08080"},
    {"lightcyan", "#e0ffff"}, {"lightgoldenrodyellow", "#fafad2"}, {"lightgray", "#d3d3d3"},
    {"lightgreen", "#90ee90"}, {"lightgrey", "#d3d3d3"}, {"lightpink", "#ffb6c1"}, {"lightsalmon", "#ffa07a"},
    {"lightseagreen", "#20b2aa"}, {"lightskyblue", "#87cefa"}, {"lightslategray", "#778899"},
    {"lightslategrey", "#778899"}, {"lightsteelblue", "#b0c4de"}, {"lightyellow", "#ffffe0"}, {"lime", "#00ff00"},
    {"limegreen", "#32cd32"}, {"linen", "#faf0e6"}, {"maroon", "#800000"}, {"mediumaquamarine", "#66cdaa"},
    {"mediumblue", "#0000cd"}, {"mediumorchid", "#ba55d3"}, {"mediumpurple", "#9370db"},
    {"mediumseagreen", "#3cb371"}, {"mediumslateblue", "#7b68ee"}, {"mediumspringgreen", "#00fa9a"},
    {"mediumturquoise", "#48d1cc"}, {"mediumvioletred", "#c71585"}, {"midnightblue", "#191970"},
    {"mintcream", "#f5fffa"}, {"mistyrose", "#ffe4e1"}, {"moccasin", "#ffe4b5"}, {"navajowhite", "#ffdead"},
    {"navy", "#000080"}, {"oldlace", "#fdf5e6"}, {"olive", "#808000"}, {"olivedrab", "#6b8e23"},
    {"orange", "#ffa500"}, {"orangered", "#ff4500"}, {"orchid", "#da70d6"}, {"palegoldenrod", "#eee8aa"},
    {"palegreen", "#98fb98"}, {"paleturquoise", "#afeeee"}, {"palevioletred", "#db7093"}, {"papayawhip", "#ffefd5"},
    {"peachpuff", "#ffdab9"}, {"peru", "#cd853f"}, {"pink", "#ffc0cb"}, {"plum", "#dda0dd"},
    {"powderblue", "#b0e0e6"}, {"purple", "#800080"}, {"rebeccapurple", "#663399"}, {"rosybrown", "#bc8f8f"},
    {"royalblue", "#4169e1"}, {"saddlebrown", "#8b4513"}, {"salmon", "#fa8072"}, {"sandybrown", "#f4a460"},
    {"seagreen", "#2e8b57"}, {"seashell", "#fff5ee"}, {"sienna", "#a0522d"}, {"silver", "#c0c0c0"},
    {"skyblue", "#87ceeb"}, {"slateblue", "#6a5acd"}, {"slategray", "#708090"}, {"slategrey", "#708090"},
    {"snow", "#fffafa"}, {"springgreen", "#00ff7f"}, {"steelblue", "#4682b4"}, {"tan", "#d2b48c"},
    {"teal", "#008080"}, {"thistle", "#d8bfd8"}, {"tomato", "#ff6347"}, {"turquoise", "#40e0d0"},
    {"violet", "#ee82ee"}, {"wheat", "#f5deb3"}, {"whitesmoke", "#f5f5f5"}, {"yellowgreen", "#9acd32"},
};

// Reads on from "expected " in the messages, which is why it begins with an article. It lists what
// the checks below accept and has to change along with them.
const std::string kColourForms =
    "a colour (#rgb, #rrggbb, rgb(r, g, b), rgb(r%, g%, b%), or red, green, blue, yellow, cyan, magenta, black, "
    "grey, gray, white)";

// nanosvg's rgb(): whole numbers with a comma right after each (sscanf "rgb(%u, %u, %u)"), or else
// percentages, each followed by its comma or the closing parenthesis.
bool ReadsRgbIntegers(std::string_view s) {
    // Starts behind "rgb(", which the caller has already matched; on other text the index would be
    // meaningless.
    size_t i = 4;
    for (int k = 0; k < 3; ++k) {
        while (i < s.size() && IsSpace(s[i])) ++i;
        if (i < s.size() && s[i] == '+') ++i;
        if (i >= s.size() || !IsDigit(s[i])) return false;
        while (i < s.size() && IsDigit(s[i])) ++i;
        // The comma must touch the number: "rgb(255, 128, 0)" passes and "rgb(255 , 128, 0)" does
        // not. Spaces before a number are fine. After the third number nothing more is looked at,
        // as the sscanf pattern has nothing left to match.
        if (k < 2) {
            if (i >= s.size() || s[i] != ',') return false;
            ++i;
        }
    }
    return true;
}
bool ReadsRgbPercentages(std::string_view s) {
    // Behind "rgb(" again, under the same condition on the caller.
    size_t i = 4;
    // What must follow each of the three percentages in turn. The closing parenthesis is required
    // here, unlike in the whole-number form.
    const char delimiter[3] = {',', ',', ')'};
    for (int k = 0; k < 3; ++k) {
        while (i < s.size() && IsSpace(s[i])) ++i;
        if (i < s.size() && s[i] == '+') ++i;
        const size_t first = i;
        while (i < s.size() && IsDigit(s[i])) ++i;
        if (i < s.size() && s[i] == '.') {
            ++i;
            // A point needs a digit after it, so "5.%" fails, while ".5%" passes because no digit
            // is asked for before the point.
            if (i >= s.size() || !IsDigit(s[i])) return false;
            while (i < s.size() && IsDigit(s[i])) ++i;
        }
        // No movement since `first` means there was no number at all. A number without its percent
        // sign fails too, so whole numbers and percentages cannot be mixed.
        if (i == first || i >= s.size() || s[i] != '%') return false;
        ++i;
        while (i < s.size() && IsSpace(s[i])) ++i;
        if (i >= s.size() || s[i] != delimiter[k]) return false;
        ++i;
    }
    return true;
}

// The candidates for a spelling hint: the names the rasteriser reads plus the other CSS names.
std::vector<std::string> AllNames() {
    std::vector<std::string> names(std::begin(kKnownNames), std::end(kKnownNames));
    for (const NamedColour& c : kCssNames) names.emplace_back(c.name);
    return names;
}

}  // namespace

// Tries the accepted forms first and then the near misses, from the most specific to the general.
// The order matters: the later tests take it that the text is none of the forms above them, and
// the last return catches whatever remains.
ValueCheck CheckColour(std::string_view v) {
    // Leading blanks are skipped here and are no problem in themselves. `lead` is passed on as the
    // offset, so a finding points at the colour and not at the blank before it.
    size_t lead = 0;
    while (lead < v.size() && v[lead] == ' ') ++lead;
    const std::string_view s = v.substr(lead);
    const std::string grey = ": the rasteriser draws it grey";
    if (!s.empty() && s[0] == '#') {
        // Starts at 1 to step over the '#' and is lowered by one afterwards, so it ends as the
        // number of hex digits. "#ff8000" runs to 7 and gives 6; "#12x" gives 2 and is refused.
        size_t digits = 1;
        while (digits < s.size() && IsHex(s[digits])) ++digits;
        --digits;
        if (digits == 3 || digits == 6) return {};
        const std::string got = std::string(s.substr(0, digits + 1));
        // Four or eight digits are a colour with alpha. The colour is cut out of the text with its
        // '#': "#f80c" gives "#f80" from 4 characters, and "#ff8000cc" gives "#ff8000" from 7. The
        // colour itself survives, so this is a partial loss.
        if (digits == 4 || digits == 8) {
            const std::string colour = got.substr(0, digits == 4 ? 4 : 7);
            return Partly("expected #rgb or #rrggbb, got " + Quote(got) + ": the rasteriser reads " + colour +
                              " and leaves the alpha out; write " + colour +
                              " and give the alpha as fill-opacity, stroke-opacity or stop-opacity",
                          lead);
        }
        return Dropped("expected #rgb or #rrggbb (3 or 6 hex digits), got " + Quote(got) + " (" +
                           std::to_string(digits) + " digits)" + (digits == 5 || digits == 7 ? ": the rasteriser misreads it" : grey) + "; write #rrggbb",
                       lead);
    }
    // Both readers need this prefix. Any other text in rgb( ends here and does not reach the name
    // checks.
    if (s.substr(0, 4) == "rgb(") {
        if (ReadsRgbIntegers(s) || ReadsRgbPercentages(s)) return {};
        return Dropped("expected rgb(r, g, b) with whole numbers from 0 to 255, each followed at once by its comma, "
                       "or rgb(r%, g%, b%), got " + Quote(s) + grey + "; write it as rgb(255, 128, 0) or #ff8000",
                       lead);
    }
    // An exact match, case and trailing spaces included; the tests below explain the names that
    // fail for one of those two reasons.
    for (std::string_view known : kKnownNames)
        if (s == known) return {};
    // Two forms for the near misses: `trimmed` shows a stray space, `lower` shows wrong capitals.
    const std::string trimmed = Trim(s);
    const std::string lower = Lower(trimmed);
    if (trimmed == "none")
        return Dropped("expected none alone, got " + Quote(v) +
                       ": with a space the rasteriser reads a colour name it does not know and draws grey; remove the space");
    // "red " ends up here: the trimmed text is a known name, so the spaces are the whole problem.
    if (trimmed != s)
        for (std::string_view known : kKnownNames)
            if (trimmed == known)
                return Dropped("expected " + Quote(known) + " alone, got " + Quote(v) + grey + "; remove the spaces");
    // "Red" ends up here, with or without spaces around it, since `lower` was made from the
    // trimmed text.
    for (std::string_view known : kKnownNames)
        if (lower == known)
            return Dropped("expected the colour name in lower case, got " + Quote(trimmed) + grey + "; write " +
                           std::string(known));
    // A proper CSS name that the rasteriser lacks, in any capitals: "Orange" is answered with
    // #ffa500.
    for (const NamedColour& c : kCssNames)
        if (lower == c.name)
            return Dropped("expected " + kColourForms + ", got the name " + Quote(trimmed) + ", which the rasteriser " +
                           "does not know, so it draws it grey; write " + c.hex);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // It works on the lowered text, so "RGBA(" is recognised too.
    const auto starts = [&](std::string_view p) { return lower.rfind(p, 0) == 0; };
    if (starts("rgba(") || starts("hsl(") || starts("hsla("))
        return Dropped("expected " + kColourForms + ", got " + Quote(trimmed) + grey +
                       "; write #rrggbb and give any alpha as fill-opacity, stroke-opacity or stop-opacity");
    if (lower == "transparent") return Dropped("expected none for no paint, got \"transparent\"" + grey + "; write none");
    if (lower == "currentcolor" || lower == "inherit")
        return Dropped("expected " + kColourForms + ", got " + Quote(trimmed) + grey + "; write the colour itself");
    if (starts("url("))
        return Dropped("expected " + kColourForms + ", got " + Quote(trimmed) + ": a gradient cannot be a stop's colour" + grey);
    // Empty text gets no spelling hint, as there is nothing to compare.
    std::string hint = trimmed.empty() ? "" : DidYouMean(lower, AllNames());
    return Dropped("expected " + kColourForms + ", got " + Quote(v) + hint + grey + "; write one of these");
}

// ---- points -----------------------------------------------------------------------------------------

ValueCheck CheckPoints(std::string_view v) {
    // Counts the numbers and stops at the first thing that is not one. Commas and spaces separate
    // in any mix, and an empty list passes with a count of 0.
    size_t i = 0, count = 0;
    while (i < v.size()) {
        while (i < v.size() && (IsSpace(v[i]) || v[i] == ',')) ++i;
        if (i >= v.size()) break;
        const size_t at = i;
        const char c = v[i];
        // Each of these characters is one ScanNumber takes, so the index moves on at least one
        // place and the loop comes to an end. A sign or point without digits is then reported with
        // the text taken.
        if (c == '-' || c == '+' || c == '.' || IsDigit(c)) {
            const Number n = ScanNumber(v, i);
            i = n.end;
            if (!n.digits)
                return Dropped("expected a number, got " + Quote(v.substr(at, i - at)) +
                                   ": the rasteriser reads 0 there and the shape is drawn wrong; write the number",
                               at);
        } else {
            return Dropped("expected numbers, got " + Quote(v.substr(at, 1)) +
                               ": the rasteriser reads it as 0 and the shape is drawn wrong; write x,y pairs",
                           at);
        }
        ++count;
    }
    // Checked last, once each item is known to be a number. "0,0 10,5 20" holds 5, so the last
    // point has no y.
    if (count % 2)
        return Dropped("expected pairs of numbers (x,y x,y ...), got " + std::to_string(count) +
                       " numbers: the last point has no y, and the rasteriser leaves it out (or takes 0 for it); "
                       "give every point its x and y");
    return {};
}

// ---- transforms -------------------------------------------------------------------------------------

ValueCheck CheckTransform(std::string_view v) {
    // One transform function and how many numbers it takes. `takes` is worded to fit both after
    // "with" and after "give it" in the same message.
    struct Kind {
        std::string_view name;
        size_t least, most;
        const char* takes;
    };
    // rotate spans 1 to 3 here although 2 is not allowed; the count check further down leaves out
    // that one case.
    static const Kind kinds[] = {{"matrix", 6, 6, "6 numbers (a b c d e f)"},
                                 {"translate", 1, 2, "1 or 2 numbers (x, or x y)"},
                                 {"scale", 1, 2, "1 or 2 numbers (both, or x y)"},
                                 {"rotate", 1, 3, "1 or 3 numbers (the angle, or the angle and the centre x y)"},
                                 {"skewX", 1, 1, "1 number (the angle)"},
                                 {"skewY", 1, 1, "1 number (the angle)"}};
    // The same names as in the table, as strings for the spelling hint; a new transform has to be
    // added to both.
    static const std::vector<std::string> names = {"matrix", "translate", "scale", "rotate", "skewX", "skewY"};
    const std::string lost = ": the rasteriser draws the element (and what it holds) without it, or not at all";
    size_t i = 0;
    // Each turn reads one name(numbers) group, so "translate(5 5) rotate(45)" takes two turns. The
    // clean way out is at the top, when nothing but separators is left.
    while (true) {
        while (i < v.size() && (IsSpace(v[i]) || v[i] == ',')) ++i;
        if (i >= v.size()) return {};
        const size_t at = i;
        while (i < v.size() && IsAlpha(v[i])) ++i;
        const std::string_view name = v.substr(at, i - at);
        if (name.empty())
            return Dropped("expected a transform (matrix, translate, scale, rotate, skewX or skewY), got " +
                               Quote(v.substr(at, 1)) + lost + "; write name(numbers)",
                           at);
        // Points into the static table. The comparison is exact, so "skewx" is not found and gets
        // a hint instead.
        const Kind* kind = nullptr;
        for (const Kind& k : kinds)
            if (k.name == name) kind = &k;
        if (!kind)
            return Dropped("expected a transform (matrix, translate, scale, rotate, skewX or skewY), got " +
                               Quote(name) + DidYouMean(name, names) + lost + "; write one of these",
                           at);
        while (i < v.size() && IsSpace(v[i])) ++i;
        // Spaces between the name and its parenthesis have been skipped by now, so "rotate (45)"
        // is accepted.
        if (i >= v.size() || v[i] != '(')
            return Dropped("expected ( after " + std::string(name) + lost + "; write " + std::string(name) + "(numbers)", i);
        ++i;
        size_t count = 0;
        bool closed = false;
        // Remembers the first unit in this group. It is returned only after the parenthesis and
        // the count have been checked, so that a problem that loses the whole transform is
        // reported ahead of one that does not.
        ValueCheck unit;
        while (i < v.size()) {
            while (i < v.size() && (IsSpace(v[i]) || v[i] == ',')) ++i;
            if (i >= v.size()) break;
            if (v[i] == ')') {
                closed = true;
                ++i;
                break;
            }
            const size_t item = i;
            const char c = v[i];
            if (!(c == '-' || c == '+' || c == '.' || IsDigit(c)))
                return Dropped("expected numbers in " + std::string(name) + "(), got " + Quote(v.substr(item, 1)) + lost +
                                   "; write numbers separated by spaces or commas",
                               item);
            const Number n = ScanNumber(v, i);
            // Moves on before the digits are checked, so the message can quote exactly the
            // characters taken.
            i = n.end;
            if (!n.digits)
                return Dropped("expected a number in " + std::string(name) + "(), got " +
                                   Quote(v.substr(item, i - item)) + lost + "; write the number",
                               item);
            ++count;
            // Letters or a percent sign right behind a number are its unit: in "rotate(45deg)" the
            // number ends after 45 and "deg" is reported at the d. They are stepped over, so the
            // count stays right.
            const size_t letters = i;
            while (i < v.size() && (IsAlpha(v[i]) || v[i] == '%')) ++i;
            if (i > letters && unit.ok())
                unit = Partly("expected plain numbers in " + std::string(name) + "(), got the unit " +
                                  Quote(v.substr(letters, i - letters)) +
                                  ": the rasteriser reads the number alone, other tools refuse the transform; "
                                  "remove the unit",
                              letters);
        }
        // The text ran out before the parenthesis, so the finding is placed at the end of the
        // value, where it belongs.
        if (!closed) return Dropped("expected ) to end " + std::string(name) + "(" + lost + "; add the )", v.size());
        // The offset is that of the name, because the fault lies in the group as a whole.
        // rotate(45 10) is caught by the extra test for 2.
        if (count < kind->least || count > kind->most || (name == "rotate" && count == 2))
            return Dropped("expected " + std::string(name) + "() with " + kind->takes + ", got " + std::to_string(count) +
                               lost + "; give it " + kind->takes, at);
        if (!unit.ok()) return unit;
    }
}

// ---- path data --------------------------------------------------------------------------------------

namespace {
// How many numbers one segment of a command takes. 0 and -1 differ: Z is a command without
// numbers, while -1 marks a character that is no command at all.
int ArgsOf(char c) {
    switch (c) {
        case 'M': case 'm': case 'L': case 'l': case 'T': case 't': return 2;
        case 'H': case 'h': case 'V': case 'v': return 1;
        case 'Q': case 'q': case 'S': case 's': return 4;
        case 'C': case 'c': return 6;
        case 'A': case 'a': return 7;
        case 'Z': case 'z': return 0;
        default: return -1;
    }
}
// Offsets count from 0, but people count from 1, so offset 0 is shown as character 1.
std::string Char(size_t at) { return "character " + std::to_string(at + 1); }
}  // namespace

// Follows the path one command or number at a time, counting numbers against what the command in
// force needs, and returns at the first problem. Empty data passes, as there is no command to find
// incomplete.
ValueCheck CheckPathData(std::string_view d) {
    const std::string rest = ": the rasteriser leaves out the path from there on";
    char cmd = 0, written = 0;  // the command in force (M turns to L after its first pair), and as written
    // `need` is the count for one segment, `have` the numbers of the segment under way, and
    // `segments` the segments completed since the command letter.
    int need = 0, have = 0, segments = 0;
    // Set by the first M or m; until then a number or any other command is an error.
    bool started = false;
    // Where the command in force was written, so that a shortage noticed later is reported at the
    // command and not at the place where it came to light.
    size_t cmdAt = 0;
    // Judges the command in force at the two points where it can end: at the next command letter
    // and at the end of the data. It captures by reference and so sees the counters as they stand
    // at that moment.
    const auto unfinished = [&]() -> ValueCheck {
        // A segment was begun and not completed. "M 10 20 30" has one full pair and a leftover, so
        // `have` is 1 and the message says M takes 2.
        if (written != 0 && have != 0)
            return Dropped(std::string(1, written) + " at " + Char(cmdAt) + " takes " + std::to_string(need) +
                               " numbers a segment, and its last segment has " + std::to_string(have) +
                               ": the rasteriser leaves it out or mixes its numbers into the next command; "
                               "give every segment all its numbers",
                           cmdAt);
        // A command with no numbers at all. Z passes because its need is 0.
        if (written != 0 && need > 0 && segments == 0)
            return Dropped(std::string(1, written) + " at " + Char(cmdAt) + " has no numbers" +
                               ": the rasteriser leaves it out; give it its " + std::to_string(need) +
                               " numbers or remove it",
                           cmdAt);
        return {};
    };
    size_t i = 0;
    while (true) {
        while (i < d.size() && (IsSpace(d[i]) || d[i] == ',')) ++i;
        if (i >= d.size()) break;
        const size_t at = i;
        const char c = d[i];
        // The fourth and fifth numbers of an arc are flags. `have` counts the numbers already
        // taken, so it is 3 or 4 when a flag is due.
        const bool flag = (cmd == 'A' || cmd == 'a') && (have == 3 || have == 4);
        // A flag is a single character and may touch what follows. In "a5 5 0 01 10 10" the "01"
        // is two flags, so this has to come before the number scan, which would take it as one
        // number. With at most 5 numbers counted here the segment's 7 are not yet reached, so no
        // segment ends in this branch.
        if (flag && (c == '0' || c == '1')) {
            ++i;
            ++have;
            continue;
        }
        if (c == '-' || c == '+' || c == '.' || IsDigit(c)) {
            const Number n = ScanNumber(d, i);
            i = n.end;
            const std::string item(d.substr(at, i - at));
            if (!started)
                return Dropped("expected the path to start with M or m (a move), got " + Quote(item) + rest +
                               "; begin it with M x y", at);
            if (!n.digits)
                return Dropped("expected a number at " + Char(at) + ", got " + Quote(item) + rest + "; write the number", at);
            // A need of 0 here means Z is in force, since `started` has been checked above and the
            // other commands take numbers.
            if (need == 0)
                return Dropped("expected a command after " + std::string(1, written) + " at " + Char(cmdAt) +
                                   ", got the number " + Quote(item) + " (Z takes none)" + rest + "; put the command before it",
                               at);
            // Reached for a flag that does not begin with 0 or 1, such as 2 or -1, because those
            // two were taken above.
            if (flag)
                return Partly("expected the arc flag 0 or 1 at " + Char(at) + ", got " + Quote(item) +
                                  ": the rasteriser reads any other number as 1; write 0 or 1",
                              at);
            if (n.bareExponent)
                return Partly("expected digits after the exponent of " + Quote(item) + " at " + Char(at) +
                                  ": write the number without the e",
                              at);
            // The last number of a segment closes it, and the same command goes on with the next.
            // "L 1 2 3 4" gives two segments and leaves `have` at 0.
            if (++have == need) {
                have = 0;
                ++segments;
                // Pairs after the first one of an M are lines. The case is kept, so relative stays
                // relative; `need` stays 2 because both commands take a pair, and `written` keeps
                // the M for messages.
                if (cmd == 'M' || cmd == 'm') cmd = cmd == 'm' ? 'l' : 'L';
            }
            continue;
        }
        // What is left is a letter or a stray character, taken one at a time.
        ++i;
        const int args = ArgsOf(c);
        if (args < 0)
            return Dropped("expected a path command (M, L, H, V, C, S, Q, T, A or Z, or the same in lower case) at " +
                               Char(at) + ", got " + Quote(d.substr(at, 1)) + rest + "; write the command meant",
                           at);
        // The previous command is judged before its counters are overwritten below.
        if (ValueCheck u = unfinished(); !u.ok()) return u;
        // A move later in the path passes here as well and begins a new subpath.
        if (c == 'M' || c == 'm') {
            started = true;
        } else if (!started) {
            return Dropped("expected the path to start with M or m (a move), got " + Quote(d.substr(at, 1)) + rest +
                               "; begin it with M x y", at);
        }
        // Both are set to the letter as written; they differ again only after the first pair of an
        // M.
        cmd = written = c;
        need = args;
        have = segments = 0;
        cmdAt = at;
    }
    // The last command has no letter after it to trigger the check, so it is judged here.
    return unfinished();
}

// ---- the document -----------------------------------------------------------------------------------

namespace {

// Bytes from 0x80 up belong to multi-byte UTF-8 characters and are accepted, so names in other
// scripts are read whole. The cast is needed because char may be signed, and such bytes would then
// compare as negative.
bool IsNameStart(char c) { return IsAlpha(c) || c == '_' || c == ':' || static_cast<unsigned char>(c) >= 0x80; }
// A name may go on with digits, '-' and '.', but not begin with them.
bool IsNameChar(char c) { return IsNameStart(c) || IsDigit(c) || c == '-' || c == '.'; }

// The views point into the document and own nothing. Both offsets count from the start of the
// document; `valueAt` is the first character behind the opening quote.
struct Attribute {
    std::string_view name, value;
    size_t nameAt = 0, valueAt = 0;
};

struct Tag {
    std::string_view name;
    // Offset of the '<', where findings about the element as a whole are placed.
    size_t at = 0;
    std::vector<Attribute> attributes;
    // The pointer leads into `attributes` and holds until that vector grows. Names are compared
    // exactly, prefix included.
    const Attribute* Find(std::string_view n) const {
        for (const Attribute& a : attributes)
            if (a.name == n) return &a;
        return nullptr;
    }
};

// What each drawing element reads as its geometry, and whether a value it cannot read loses the shape.
struct Geometry {
    // Slots left over in the two arrays are empty views, which Start skips for the attributes; no
    // real attribute name equals them among the sizes.
    std::string_view element;
    std::string_view attributes[4];
    std::string_view sizes[2];  // the ones whose 0 means nothing is drawn
};
// rx and ry of a rect are absent because Start checks them apart, with a milder result.
constexpr Geometry kGeometry[] = {
    {"rect", {"x", "y", "width", "height"}, {"width", "height"}},
    {"circle", {"cx", "cy", "r"}, {"r"}},
    {"ellipse", {"cx", "cy", "rx", "ry"}, {"rx", "ry"}},
    {"line", {"x1", "y1", "x2", "y2"}, {}},
};

// Checks one document in one pass and is then used up. Tokens drives the work, calling Start and
// End for the elements; these send values to the checkers and gather gradients and paints, and
// ResolvePaints matches the two afterwards. Findings are kept with byte offsets until Run turns
// them into lines and columns.
class DocumentCheck {
    // One gradient element: its id, the id it borrows stops from, whether it has a plain href, and
    // whether a stop was seen for it. `plainHref` serves the message alone.
    struct Gradients {
        std::string id, href;
        bool plainHref = false;
        bool stops = false;
    };
    // A fill or stroke written as url(...), kept with its position until the gradients are known.
    // `fill` picks the word in the message and the severity.
    struct Paint {
        std::string value, where;
        size_t at;
        bool fill;
    };

public:
    explicit DocumentCheck(std::string_view doc) : doc_(doc) {
        // The first line starts at 0 even in an empty document, so Place can count on an entry at
        // or before any offset.
        lineStarts_.push_back(0);
        for (size_t i = 0; i < doc.size(); ++i)
            if (doc[i] == '\n') lineStarts_.push_back(i + 1);
    }

    std::vector<Finding> Run() {
        // The result is not needed here: a fatal problem is already among the findings, and the
        // paints gathered up to it are still resolved.
        Tokens();
        ResolvePaints();
        // ResolvePaints adds its findings late, so they have to be sorted into place. Only offsets
        // are compared, and the stable sort keeps findings at the same offset in the order they
        // were added.
        std::stable_sort(found_.begin(), found_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<Finding> out;
        for (auto& [at, f] : found_) {
            const auto [line, column] = Place(at);
            f.line = line;
            f.column = column;
            out.push_back(std::move(f));
        }
        return out;
    }

private:
    std::pair<int, int> Place(size_t at) const {
        // Findings may lie at the end of the file or past it, as for an element left open, so the
        // offset is brought back into range.
        at = std::min(at, doc_.size());
        const auto it = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), at);
        const size_t start = *(it - 1);
        int column = 1;
        // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted, so the column
        // counts characters: a '<' behind a single two-byte letter is in column 2.
        for (size_t i = start; i < at; ++i)
            if ((static_cast<unsigned char>(doc_[i]) & 0xC0) != 0x80) ++column;
        return {static_cast<int>(it - lineStarts_.begin()), column};
    }
    std::string LineOf(size_t at) const { return "line " + std::to_string(Place(at).first); }

    // Line and column stay 0 until Run fills them in from the offset.
    void Add(size_t at, std::string where, std::string message, bool warning) {
        found_.push_back({at, Finding{0, 0, std::move(where), std::move(message), warning}});
    }
    // Where the file stops being XML: nothing after it is read.
    bool Fatal(size_t at, std::string_view where, std::string message) {
        Add(at, std::string(where), std::move(message), false);
        // Returning false lets callers report and stop in one statement.
        return false;
    }

    // ---- well-formedness ----

    size_t Name(size_t i) const {
        // Returns the end of the name that begins at `i`, or `i` itself when none begins there;
        // callers compare the two, or test for an empty name.
        if (i >= doc_.size() || !IsNameStart(doc_[i])) return i;
        while (i < doc_.size() && IsNameChar(doc_[i])) ++i;
        return i;
    }

    // Checks the references in a piece of text that begins at document offset `base`. It returns
    // false after reporting the first bad one, which ends the reading of the file.
    bool Entities(std::string_view text, size_t base, std::string_view where) {
        for (size_t i = text.find('&'); i != std::string_view::npos; i = text.find('&', i + 1)) {
            const size_t semi = text.find(';', i);
            // Without a semicolon within 40 characters the '&' is taken to stand alone, and the
            // reference stays empty. This keeps a lone '&' from being joined to a semicolon far
            // along in the text.
            const std::string_view ref =
                semi == std::string_view::npos || semi - i > 40 ? std::string_view() : text.substr(i + 1, semi - i - 1);
            bool ok = false;
            if (!ref.empty() && ref[0] == '#') {
                // Hexadecimal is marked by a lower-case x, so "&#x41;" and "&#65;" both mean the
                // letter A.
                const bool hex = ref.size() > 1 && ref[1] == 'x';
                const std::string_view digits = ref.substr(hex ? 2 : 1);
                // The digits are checked before strtol, which would otherwise accept signs and
                // spaces. Their number is limited as well, so the conversion cannot overflow.
                ok = !digits.empty() && digits.size() <= 6 &&
                     std::all_of(digits.begin(), digits.end(), [&](char c) { return hex ? IsHex(c) : IsDigit(c); });
                if (ok) {
                    const long code = std::strtol(std::string(digits).c_str(), nullptr, hex ? 16 : 10);
                    // Leaves out 0, anything above the last Unicode code point, and the surrogate
                    // range, none of which XML allows as a character.
                    ok = code > 0 && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF);
                }
            } else if (!ref.empty()) {
                // Besides the five names built into XML, those gathered from the document's own
                // DOCTYPE count as known.
                ok = ref == "lt" || ref == "gt" || ref == "amp" || ref == "quot" || ref == "apos" ||
                     declared_.count(std::string(ref));
            }
            if (ok) continue;
            if (ref.empty())
                return Fatal(base + i, where, "expected an entity such as &amp; after &, got " +
                                                  Quote(text.substr(i, 12)) + ": the file is not XML; write &amp; for a lone &");
            return Fatal(base + i, where,
                         "expected a known entity, got &" + std::string(ref) +
                             "; (XML knows &lt; &gt; &amp; &quot; &apos; and &#NNN;): the file is not XML; "
                             "write the character itself or its &#NNN; number");
        }
        return true;
    }

    // Walks the document from one piece of markup to the next. A branch either moves `i` behind
    // what it has read or returns, so the loop always gets further. False means reading stopped at
    // a fatal problem; findings that leave the file valid XML are added along the way.
    bool Tokens() {
        // A UTF-8 byte order mark is 3 bytes long and would otherwise count as text before the
        // root.
        size_t i = doc_.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
        // The elements now open, outermost first, with the offset of their '<'. It is empty before
        // the root starts and after it ends.
        std::vector<std::pair<std::string_view, size_t>> open;
        bool rootSeen = false;
        while (i < doc_.size()) {
            if (doc_[i] != '<') {
                size_t j = doc_.find('<', i);
                if (j == std::string_view::npos) j = doc_.size();
                const std::string_view text = doc_.substr(i, j - i);
                if (open.empty()) {
                    if (!OnlySpace(text)) {
                        // The text is known to hold something other than space, so the search
                        // stops inside it, and the finding points at that character instead of the
                        // blank lines before it.
                        size_t k = 0;
                        while (IsSpace(text[k])) ++k;
                        return Fatal(i + k, "", "expected only markup " + std::string(rootSeen ? "after" : "before") +
                                                    " the <svg> element, got the text " + Quote(Trim(text)) +
                                                    ": the file is not XML; remove it");
                    }
                } else if (!Entities(text, i, open.back().first)) {
                    return false;
                }
                i = j;
                continue;
            }
            const std::string_view at = doc_.substr(i);
            // The more specific forms that begin with "<!" are tried first; the plain "<!" test
            // further down takes what none of them matched.
            if (at.substr(0, 4) == "<!--") {
                const size_t end = doc_.find("-->", i + 4);
                if (end == std::string_view::npos)
                    return Fatal(i, "", "the file ends inside the comment begun here: it is cut off, or --> is missing");
                const std::string_view body = doc_.substr(i + 4, end - i - 4);
                // A '>' matters only when a '<' comes after it. "<!-- <g> <path/> -->" is
                // reported, because the rasteriser would draw the path; "<!-- a > b -->" is not.
                // The comment is valid XML, so reading goes on behind its real end.
                const size_t gt = body.find('>');
                if (gt != std::string_view::npos && body.find('<', gt) != std::string_view::npos)
                    Add(i + 4 + gt, "", "expected a comment without >, got one that holds markup after a >: the "
                                        "rasteriser ends the comment at its first > and draws what follows; "
                                        "remove the > or the commented-out markup", false);
                i = end + 3;
                continue;
            }
            // The content is skipped without looking for entities, because '&' has no special
            // meaning in CDATA.
            if (at.substr(0, 9) == "<![CDATA[") {
                const size_t end = doc_.find("]]>", i);
                if (open.empty()) return Fatal(i, "", "expected CDATA only inside the <svg> element: the file is not XML");
                if (end == std::string_view::npos)
                    return Fatal(i, open.back().first, "the file ends inside the CDATA section begun here: it is cut off");
                i = end + 3;
                continue;
            }
            if (at.substr(0, 2) == "<?") {
                const size_t end = doc_.find("?>", i);
                if (end == std::string_view::npos)
                    return Fatal(i, "", "the file ends inside the <? ... ?> begun here: it is cut off, or ?> is missing");
                i = end + 2;
                continue;
            }
            if (at.substr(0, 9) == "<!DOCTYPE") {
                // Looks for the '>' that ends the declaration, which need not be the first: quoted
                // text and the part in square brackets can hold others.
                size_t j = i + 9;
                bool subset = false;
                for (; j < doc_.size(); ++j) {
                    const char c = doc_[j];
                    if (c == '"' || c == '\'') {
                        const size_t close = doc_.find(c, j + 1);
                        if (close == std::string_view::npos) break;
                        // Jumps to the closing quote, so brackets and '>' inside quoted text are
                        // not seen.
                        j = close;
                    } else if (c == '[') {
                        subset = true;
                    } else if (c == ']') {
                        subset = false;
                    } else if (c == '>' && !subset) {
                        break;
                    } else if (subset && doc_.substr(j, 8) == "<!ENTITY") {
                        // Takes the name of a declared entity, so that Entities accepts references
                        // to it later. The scan then simply goes on through the declaration, and
                        // its quoted value is stepped over like other quoted text.
                        size_t k = j + 8;
                        while (k < doc_.size() && IsSpace(doc_[k])) ++k;
                        declared_.insert(std::string(doc_.substr(k, Name(k) - k)));
                    }
                }
                if (j >= doc_.size())
                    return Fatal(i, "", "the file ends inside the <!DOCTYPE begun here: it is cut off");
                i = j + 1;
                continue;
            }
            if (at.substr(0, 2) == "<!")
                return Fatal(i, "", "expected <!-- for a comment, got " + Quote(at.substr(0, 9)) + ": the file is not XML");
            if (at.substr(0, 2) == "</") {
                const size_t nameEnd = Name(i + 2);
                const std::string_view name = doc_.substr(i + 2, nameEnd - i - 2);
                if (name.empty()) {
                    if (i + 2 >= doc_.size()) return Fatal(i, "", "the file ends inside a closing tag: it is cut off");
                    return Fatal(i, "", "expected an element name after </, got " + Quote(at.substr(2, 1)));
                }
                // XML allows space between the name and the '>' of a closing tag, though not
                // before the name.
                size_t j = nameEnd;
                while (j < doc_.size() && IsSpace(doc_[j])) ++j;
                if (j >= doc_.size())
                    return Fatal(i, name, "the file ends inside the closing tag </" + std::string(name) +
                                              "> begun here: it is cut off");
                if (doc_[j] != '>')
                    return Fatal(j, name, "expected > to end </" + std::string(name) + ", got " + Quote(doc_.substr(j, 1)));
                // Tested before the comparison below, which needs an element on the stack.
                if (open.empty())
                    return Fatal(i, name, "</" + std::string(name) + "> closes nothing: every element is closed before it; remove it");
                // Closing tags have to come in reverse order of opening. In "<g><path></g>" the
                // path is still open, so it is named in the message with the line it began on.
                if (open.back().first != name)
                    return Fatal(i, name,
                                 "expected </" + std::string(open.back().first) + "> to close the <" +
                                     std::string(open.back().first) + "> begun at " + LineOf(open.back().second) +
                                     ", got </" + std::string(name) + ">: the rasteriser keeps the <" +
                                     std::string(open.back().first) + ">'s properties for everything after it; " +
                                     "close the <" + std::string(open.back().first) + "> first (or remove this tag)");
                // Popped before End is told, and both come after the tag has been found complete
                // and matching.
                open.pop_back();
                End(name);
                i = j + 1;
                continue;
            }
            // A start tag.
            const size_t nameEnd = Name(i + 1);
            // Filled piece by piece and handed to Start once the tag has been read to its end, so
            // a tag that is cut off is not checked.
            Tag tag;
            tag.name = doc_.substr(i + 1, nameEnd - i - 1);
            tag.at = i;
            if (tag.name.empty()) {
                if (i + 1 >= doc_.size()) return Fatal(i, "", "the file ends with a lone <: it is cut off");
                return Fatal(i, open.empty() ? "" : open.back().first,
                             "expected an element name after <, got " + Quote(at.substr(1, 1)) +
                                 ": the file is not XML; write &lt; for a < in text");
            }
            // The stack is empty again after the root has closed, so another start tag at this
            // point would be a second root.
            if (open.empty() && rootSeen)
                return Fatal(i, tag.name, "expected the file to end after </svg>, got a second root element <" +
                                              std::string(tag.name) + ">: move it inside the <svg>");
            const std::string el(tag.name);
            // Prepared once because the file can end at several points inside the tag, with the
            // same message for each.
            const std::string cut = "the file ends inside the <" + el + "> tag begun here: it is cut off, and the "
                                    "rasteriser draws neither it nor anything after it";
            size_t j = nameEnd;
            bool selfClosing = false;
            while (true) {
                // Where the previous part of the tag ended. If an attribute begins right here no
                // space came between, as in x="1"y="2".
                const size_t gap = j;
                while (j < doc_.size() && IsSpace(doc_[j])) ++j;
                if (j >= doc_.size()) return Fatal(i, el, cut);
                if (doc_[j] == '>') {
                    ++j;
                    break;
                }
                if (doc_[j] == '/') {
                    // The file may end right after the '/', so this comes before the look at the
                    // next character.
                    if (j + 1 >= doc_.size()) return Fatal(i, el, cut);
                    if (doc_[j + 1] != '>')
                        return Fatal(j, el, "expected /> or > to end <" + el + ">, got " + Quote(doc_.substr(j, 2)));
                    j += 2;
                    selfClosing = true;
                    break;
                }
                // No movement means the character cannot begin a name, for example a stray quote
                // or digit.
                const size_t attrEnd = Name(j);
                if (attrEnd == j)
                    return Fatal(j, el, "expected an attribute name, /> or > in <" + el + ">, got " +
                                            Quote(doc_.substr(j, 1)) + ": the file is not XML");
                const std::string attr(doc_.substr(j, attrEnd - j));
                if (gap == j)
                    return Fatal(j, el + "." + attr, "expected a space before the attribute " + attr + " of <" + el +
                                                         ">: the file is not XML; add the space");
                size_t k = attrEnd;
                while (k < doc_.size() && IsSpace(doc_[k])) ++k;
                if (k >= doc_.size()) return Fatal(i, el, cut);
                if (doc_[k] != '=')
                    return Fatal(k, el + "." + attr, "expected = and a quoted value after " + attr + ", got " +
                                                         Quote(doc_.substr(k, 1)) + ": write " + attr + "=\"...\"");
                ++k;
                while (k < doc_.size() && IsSpace(doc_[k])) ++k;
                if (k >= doc_.size()) return Fatal(i, el, cut);
                const char quote = doc_[k];
                if (quote != '"' && quote != '\'')
                    return Fatal(k, el + "." + attr, "expected a quoted value for " + attr + ", got " +
                                                         Quote(doc_.substr(k, std::min<size_t>(8, doc_.size() - k))) +
                                                         ": write " + attr + "=\"...\"");
                const size_t valueAt = k + 1;
                // Only the same kind of quote ends the value, so the other kind may stand inside
                // it.
                const size_t close = doc_.find(quote, valueAt);
                const std::string_view value =
                    doc_.substr(valueAt, close == std::string_view::npos ? std::string_view::npos : close - valueAt);
                // XML forbids '<' in a value, and its presence is the best sign of a missing
                // quote: the value then runs on into the next tag until that one's first quote.
                // The finding is placed at the opening quote, where the trouble begins.
                const size_t lt = value.find('<');
                if (lt != std::string_view::npos || close == std::string_view::npos) {
                    // With neither a closing quote nor another tag, the file simply ends inside
                    // the value, so it is reported as cut off.
                    if (close == std::string_view::npos && lt == std::string_view::npos) return Fatal(i, el, cut);
                    return Fatal(k, el + "." + attr, "expected the value of " + attr + " to end with its " +
                                                         std::string(1, quote) + " before the next tag, got a < in it: "
                                                         "its closing quote is missing (or write &lt;)");
                }
                // Runs before the attribute is added, so a match means an earlier one of the same
                // name.
                if (tag.Find(attr))
                    return Fatal(j, el + "." + attr, "expected each attribute once, got " + attr + " twice on <" + el +
                                                         ">: the file is not XML; keep one");
                if (!Entities(value, valueAt, el + "." + attr)) return false;
                // A '>' is legal XML in a value, so reading goes on, but it is still an error
                // because the shape is lost when drawn.
                if (const size_t gt = value.find('>'); gt != std::string_view::npos)
                    Add(valueAt + gt, el + "." + attr,
                        "expected no > in the value, got one: the rasteriser ends the tag there and loses the rest of "
                        "<" + el + "> (its later attributes, and the shape with them); remove the >",
                        false);
                // The view of the name is taken from the document and not from the local string,
                // which is gone at the end of this turn.
                tag.attributes.push_back({doc_.substr(j, attrEnd - j), value, j, valueAt});
                j = close + 1;
            }
            rootSeen = true;
            Start(tag);
            // A self-closing element gets its End at once and does not go on the stack. Without
            // it, an empty <defs/> would leave the rest of the file treated as definitions.
            if (selfClosing) {
                End(tag.name);
            } else {
                open.push_back({tag.name, i});
            }
            i = j;
        }
        if (!open.empty()) {
            std::string still;
            // Counts down from the innermost element, testing before lowering because the index is
            // unsigned. With svg and g open, the missing tags come out as "</g></svg>", in the
            // order they have to be written.
            for (size_t k = open.size(); k-- > 0;)
                still += (still.empty() ? "<" : ", <") + std::string(open[k].first) + "> (" + LineOf(open[k].second) + ")";
            std::string closing;
            for (size_t k = open.size(); k-- > 0;) closing += "</" + std::string(open[k].first) + ">";
            return Fatal(doc_.size(), open.back().first,
                         "expected every element closed, but the file ends with " + still +
                             " still open: it is cut off, or " + closing + " is missing at its end");
        }
        // Reached for a file that is empty or holds nothing but comments and declarations.
        if (!rootSeen) return Fatal(0, "", "expected an <svg> element, got none: the file draws nothing");
        return true;
    }

    // ---- what the rasteriser reads ----

    void Start(const Tag& tag) {
        const std::string_view el = tag.name;
        // Recorded for any element, in defs or not, before the early returns. The first element
        // with an id keeps it; the map helps a message say what a wrongly used id belongs to.
        if (const Attribute* id = tag.Find("id")) idElements_.emplace(std::string(id->value), std::string(el));
        const bool gradient = el == "linearGradient" || el == "radialGradient";
        // Gradients and stops are handled ahead of the defs test, because they are the elements
        // the rasteriser reads there.
        if (gradient) return Gradient(tag);
        if (el == "stop") return Stop(tag);
        // Other things inside defs are not drawn, so their values are not checked.
        if (inDefs_) return;
        if (el == "defs") {
            inDefs_ = true;
            return;
        }
        // These would simply be absent from the drawing, so they are errors, and the advice
        // depends on the element.
        if (el == "text" || el == "use" || el == "image" || el == "foreignObject") {
            const std::string what = el == "text"  ? "convert the text to paths in the drawing program"
                                     : el == "use" ? "put a copy of what it uses in its place"
                                                   : "draw it with shapes, or use a PNG for the whole art";
            Add(tag.at, std::string(el), "expected shapes (path, rect, circle, ellipse, line, polyline, polygon), got <" +
                                             std::string(el) + ">, which the rasteriser does not draw; " + what,
                false);
            return;
        }
        if (el == "style") {
            Add(tag.at, "style", "expected properties on the elements, got a <style> sheet, which the rasteriser does not "
                                 "read: what it gives is lost; write the properties as attributes (fill=\"#...\") or "
                                 "in style=\"...\"",
                true);
            return;
        }
        static const std::set<std::string_view> drawn = {"svg",     "g",    "path",     "rect",   "circle",
                                                         "ellipse", "line", "polyline", "polygon"};
        // Other elements, such as title or metadata, have nothing to draw and pass without a
        // finding.
        if (!drawn.count(el)) return;
        // Done for groups and the svg element too, since they can carry a fill or a transform for
        // what they hold.
        Presentation(tag);
        if (el == "path") {
            if (const Attribute* d = tag.Find("d")) Value(*d, "path.d", CheckPathData(d->value), true, "");
        } else if (el == "polyline" || el == "polygon") {
            if (const Attribute* p = tag.Find("points"))
                Value(*p, std::string(el) + ".points", CheckPoints(p->value), true, "");
        }
        for (const Geometry& g : kGeometry) {
            if (g.element != el) continue;
            for (std::string_view name : g.attributes) {
                // An attribute that is not written is no problem here; a checker sees a value only
                // if there is one.
                const Attribute* a = name.empty() ? nullptr : tag.Find(name);
                if (!a) continue;
                // Decides the wording: a width that reads as 0 means no rect is drawn, while an x
                // that reads as 0 means the rect is in the wrong place.
                const bool size = std::find(std::begin(g.sizes), std::end(g.sizes), name) != std::end(g.sizes);
                Value(*a, std::string(el) + "." + std::string(name), CheckLength(a->value), true,
                      size ? ", so the " + std::string(el) + " is not drawn" : ", so the " + std::string(el) + " is drawn out of place");
            }
        }
        // A corner radius that cannot be read leaves the rect itself in place, so it stays a
        // warning.
        if (el == "rect")
            for (std::string_view corner : {"rx", "ry"})
                if (const Attribute* a = tag.Find(corner))
                    Value(*a, "rect." + std::string(corner), CheckLength(a->value), false, "");
    }

    void End(std::string_view el) {
        // A flag and not a depth, so the first closing defs ends the section.
        if (el == "defs") inDefs_ = false;
    }

    // A finding for one value: an error when `errorWhenDropped` and the value is not read at all (the
    // shape is lost or misplaced), else a warning.
    void Value(const Attribute& a, const std::string& where, const ValueCheck& check, bool errorWhenDropped,
               const std::string& consequence, size_t at = std::string_view::npos, std::string_view value = {}) {
        // Callers pass the checker's result straight in, so a value without a problem ends here.
        if (check.ok()) return;
        // For a declaration inside a style, `value` is the part that was checked; otherwise, or
        // when that part is empty, the whole attribute is used for the entity test below.
        if (value.empty()) value = a.value;
        // The consequence goes before the fix, which every problem gives last, after its "; ".
        std::string message = check.problem;
        if (check.dropped && !consequence.empty()) {
            // Puts the consequence between problem and advice. "the rasteriser takes 0; write a
            // number" for a width becomes "the rasteriser takes 0, so the rect is not drawn; write
            // a number". Without a "; " it goes at the end, so a new problem text should keep that
            // form.
            const size_t fix = message.rfind("; ");
            message.insert(fix == std::string::npos ? message.size() : fix, consequence);
        }
        // An entity can be the reason a value that looks right is refused, so the message says how
        // it was read.
        if (value.find('&') != std::string_view::npos)
            message += " (the rasteriser reads entities such as &#...; as they are written, undecoded)";
        // The checker's offset counts from the start of the text it was given, so it is added to
        // where that text begins in the document.
        Add((at == std::string_view::npos ? a.valueAt : at) + check.at, where, message,
            !(check.dropped && errorWhenDropped));
    }

    // fill, stroke, opacities, the stroke's width and the transform, as attributes or in style="...".
    void Presentation(const Tag& tag) {
        const std::string el(tag.name);
        // Goes through what is written instead of asking for names, so Property decides in one
        // place which properties matter.
        for (const Attribute& a : tag.attributes) {
            if (a.name == "style") {
                Style(el, a);
            } else {
                Property(el, a, a.name, a.value, a.valueAt, el + "." + std::string(a.name));
            }
        }
    }

    // Splits the value at its semicolons and sends each name and value on to Property. The parts
    // are views into the document, which lets their offsets be worked out by adding up positions.
    void Style(const std::string& el, const Attribute& a) {
        const std::string_view v = a.value;
        size_t i = 0;
        while (i < v.size()) {
            while (i < v.size() && IsSpace(v[i])) ++i;
            const size_t start = i;
            while (i < v.size() && v[i] != ';') ++i;
            size_t end = i;
            while (end > start && IsSpace(v[end - 1])) --end;
            const std::string_view decl = v.substr(start, end - start);
            // Steps over the semicolon; the last declaration may have none.
            if (i < v.size()) ++i;
            const size_t colon = decl.find(':');
            // An empty piece, as between two semicolons, has no colon and is passed over without a
            // finding.
            if (colon == std::string_view::npos) continue;
            size_t nameEnd = colon;
            while (nameEnd > 0 && IsSpace(decl[nameEnd - 1])) --nameEnd;
            // Skips the colon and any further colons and spaces, as far as the value's first
            // character or the end of the declaration.
            size_t valueStart = colon;
            while (valueStart < decl.size() && (decl[valueStart] == ':' || IsSpace(decl[valueStart]))) ++valueStart;
            const std::string_view name = decl.substr(0, nameEnd);
            // In "fill:red; stroke:blu" the second declaration starts at 10 and its value 7
            // further on, so a finding is placed 17 behind the start of the attribute's value.
            Property(el, a, name, decl.substr(valueStart), a.valueAt + start + valueStart,
                     el + ".style." + std::string(name));
        }
    }

    // Picks the checker for one property, whether it came as an attribute or from a style. Names
    // not listed here are ignored, so geometry passing through Presentation is not checked twice.
    void Property(const std::string& el, const Attribute& a, std::string_view name, std::string_view value, size_t at,
                  const std::string& where) {
        if (name == "fill" || name == "stroke") {
            // Exactly "none" means no paint and is not a colour, so it must not reach CheckColour.
            // With a space beside it the text goes on and is reported there.
            if (value == "none") return;
            if (value.substr(0, 4) == "url(") {
                // Cannot be judged yet, since the gradient may stand further down in the file.
                paints_.push_back({std::string(value), where, at, name == "fill"});
                return;
            }
            // A colour that cannot be read still leaves something drawn in grey, so it is a
            // warning.
            Value(a, where, CheckColour(value), false, "", at, value);
        } else if (name == "stop-color") {
            Value(a, where, CheckColour(value), false, "", at, value);
        } else if (name == "opacity" || name == "fill-opacity") {
            // Opacity taken as 0 hides the element or its fill, which makes it an error; for a
            // stroke or a stop, below, the same problem is a warning.
            Value(a, where, CheckOpacity(value), true,
                  name == "opacity" ? ", so the " + el + " is not seen" : ", so the fill is not seen", at, value);
        } else if (name == "stroke-opacity" || name == "stop-opacity") {
            Value(a, where, CheckOpacity(value), false, "", at, value);
        } else if (name == "stroke-width") {
            Value(a, where, CheckLength(value), false, ", so the stroke is not drawn", at, value);
        } else if (name == "transform") {
            Value(a, where, CheckTransform(value), true, "", at, value);
        }
    }

    // Records the gradient and checks its numbers, all as warnings. It is recorded before its
    // stops arrive, and Stop then marks the last one recorded.
    void Gradient(const Tag& tag) {
        const std::string el(tag.name);
        Gradients g;
        if (const Attribute* id = tag.Find("id")) g.id = std::string(id->value);
        // Drops the leading '#', so "#base" is kept as "base" and can be compared with ids. The
        // test for an empty value is needed because substr(1) on empty text throws.
        if (const Attribute* href = tag.Find("xlink:href")) g.href = std::string(href->value.substr(href->value.empty() ? 0 : 1));
        g.plainHref = tag.Find("href") != nullptr;
        gradients_.push_back(g);
        for (std::string_view name : {"x1", "y1", "x2", "y2", "cx", "cy", "r", "fx", "fy"})
            if (const Attribute* a = tag.Find(name))
                Value(*a, el + "." + std::string(name), CheckLength(a->value), false, "");
        if (const Attribute* t = tag.Find("gradientTransform"))
            Value(*t, el + ".gradientTransform", CheckTransform(t->value), false, "");
    }

    void Stop(const Tag& tag) {
        // The stop is credited to the gradient begun last, without looking at nesting. One that
        // comes before any gradient is still checked for its values.
        if (!gradients_.empty()) gradients_.back().stops = true;
        for (const Attribute& a : tag.attributes) {
            if (a.name == "style") {
                Style("stop", a);
            } else if (a.name == "offset") {
                // An offset is a plain number or a percentage, and CheckLength accepts both.
                Value(a, "stop.offset", CheckLength(a.value), false, "");
            } else {
                Property("stop", a, a.name, a.value, a.valueAt, "stop." + std::string(a.name));
            }
        }
    }

    // Gradients are looked up once the whole file is read, as the rasteriser does: the last one of a
    // name wins, and one without stops takes them through xlink:href.
    const Gradients* FindGradient(const std::string& id) const {
        // Searches from the end, so that of two gradients with the same id the later one is found.
        for (size_t k = gradients_.size(); k-- > 0;)
            if (gradients_[k].id == id) return &gradients_[k];
        return nullptr;
    }

    // Looks up the gradient behind each saved paint. What cannot be painted is an error for a fill
    // and a warning for a stroke.
    void ResolvePaints() {
        for (const Paint& p : paints_) {
            std::string id;
            // Starts behind "url(", which Property has matched, and takes the id up to the ')' or
            // to 63 characters. "url(#sky) red" gives "sky", and whatever follows the parenthesis
            // is not looked at.
            size_t k = 4;
            if (k < p.value.size() && p.value[k] == '#') ++k;
            while (k < p.value.size() && p.value[k] != ')' && id.size() < 63) id += p.value[k++];
            const std::string part = p.fill ? "fill" : "stroke";
            const std::string lost = ": the rasteriser leaves the " + part + " out";
            // Tested before the lookup, so the message can name the quotes instead of calling the
            // gradient unknown.
            if (!id.empty() && (id[0] == '\'' || id[0] == '"')) {
                Add(p.at, p.where, "expected url(#id), got " + Quote(p.value) + lost + ", since it reads the quotes as "
                                   "part of the name; remove the quotes", !p.fill);
                continue;
            }
            const Gradients* g = FindGradient(id);
            if (!g) {
                // Gathers the ids that are there for the spelling hint, leaving out gradients
                // without one, as nothing can refer to them.
                std::vector<std::string> ids;
                for (const Gradients& each : gradients_)
                    if (!each.id.empty()) ids.push_back(each.id);
                // Tells an id that belongs to another kind of element, such as a pattern, from one
                // that does not occur at all.
                const auto other = idElements_.find(id);
                std::string why = other != idElements_.end()
                                      ? ", which names a <" + other->second + ">, not a gradient (the rasteriser paints "
                                        "with linearGradient and radialGradient only)"
                                      : ", which names no gradient in this file" + DidYouMean(id, ids);
                Add(p.at, p.where, "expected url(#id) of a gradient, got " + Quote(p.value) + why + lost +
                                       "; name a gradient of the file or give a colour", !p.fill);
                continue;
            }
            const Gradients* with = g;
            // Follows the borrowed stops from gradient to gradient until one has its own. The walk
            // ends with null when a link leads nowhere or back to the same gradient. A longer
            // ring, a to b and back to a, is ended by the limit of 32 hops.
            for (int hops = 0; with && !with->stops && hops < 32; ++hops) {
                const Gradients* next = with->href.empty() ? nullptr : FindGradient(with->href);
                with = next == with ? nullptr : next;
            }
            // After 32 hops the pointer may still be set without any stops found, so both parts
            // are tested.
            if (with && with->stops) continue;
            Add(p.at, p.where, "expected the gradient #" + id + " to have stops, but it has no <stop> (nor has any "
                               "gradient its xlink:href leads to" + (g->plainHref ? "; the rasteriser follows xlink:href, not href" : "") +
                               ")" + lost + "; add <stop offset=\"0\" stop-color=\"#...\"/> elements to it",
                !p.fill);
        }
    }

    // A view, not a copy: the text has to stay alive until Run has returned. The findings hold
    // strings of their own.
    std::string_view doc_;
    // Offsets at which lines begin, in rising order, as the binary search in Place requires.
    std::vector<size_t> lineStarts_;
    // Findings with their byte offsets, unsorted until Run.
    std::vector<std::pair<size_t, Finding>> found_;
    // Names of entities declared in the DOCTYPE, known before any text that could use them is
    // read.
    std::set<std::string> declared_;
    std::unordered_map<std::string, std::string> idElements_;
    // In document order, on which FindGradient relies for the last one to win. It no longer grows
    // once ResolvePaints runs, so pointers into it hold there.
    std::vector<Gradients> gradients_;
    std::vector<Paint> paints_;
    bool inDefs_ = false;
};

}  // namespace

// Each call makes a new checker, so nothing carries over from one document to the next.
std::vector<Finding> Check(std::string_view document) { return DocumentCheck(document).Run(); }

}  // namespace platform::svg
