/*
 * Answers two questions about the host, its device type and its language, from one shared state
 * that callers may override. The type is simply what was last set, with desktop as the start
 * value. The language is looked up on first request by walking SDL's preferred locales through a
 * table of codes, then cached until it is replaced or cleared.
 */
#include "platform/system/Device.h"

#include <SDL.h>

#include <cctype>
#include <optional>
#include <string_view>

namespace platform {
namespace {

struct DeviceState {
    DeviceType type = DeviceType::Desktop;
    std::optional<std::string> language;  // resolved on first use
};
// A function-local static is built on the first call, so other static initialisers can use it
// whatever their order.
DeviceState& State() {
    static DeviceState state;
    return state;
}

struct LanguageName {
    std::string_view code;  // ISO 639-1
    std::string_view name;
};
// NameOf compares against lower-case codes, so new entries must be lower case too. Several codes
// may share one name: "he" and "iw" both give Hebrew.
constexpr LanguageName kLanguages[] = {
    {"af", "Afrikaans"},  {"ar", "Arabic"},    {"eu", "Basque"},     {"be", "Belarusian"}, {"bg", "Bulgarian"},
    {"ca", "Catalan"},    {"zh", "Chinese"},   {"cs", "Czech"},      {"da", "Danish"},     {"nl", "Dutch"},
    {"en", "English"},    {"et", "Estonian"},  {"fo", "Faroese"},    {"fi", "Finnish"},    {"fr", "French"},
    {"de", "German"},     {"el", "Greek"},     {"he", "Hebrew"},     {"iw", "Hebrew"},     {"hi", "Hindi"},
    {"hu", "Hungarian"},  {"is", "Icelandic"}, {"id", "Indonesian"}, {"in", "Indonesian"}, {"it", "Italian"},
    {"ja", "Japanese"},   {"ko", "Korean"},    {"lv", "Latvian"},    {"lt", "Lithuanian"}, {"nb", "Norwegian"},
    {"nn", "Norwegian"},  {"no", "Norwegian"}, {"pl", "Polish"},     {"pt", "Portuguese"}, {"ro", "Romanian"},
    {"ru", "Russian"},    {"sr", "SerboCroatian"}, {"hr", "SerboCroatian"}, {"bs", "SerboCroatian"},
    {"sk", "Slovak"},     {"sl", "Slovenian"}, {"es", "Spanish"},    {"sv", "Swedish"},    {"th", "Thai"},
    {"tr", "Turkish"},    {"uk", "Ukrainian"}, {"vi", "Vietnamese"},
};

// Reads letters up to the first other character, so "pt_BR" is looked up as "pt" and gives
// Portuguese. Null, empty and unlisted codes give no name.
std::optional<std::string> NameOf(const char* code) {
    if (!code) return std::nullopt;
    std::string lower;
    for (const char* p = code; *p && std::isalpha(static_cast<unsigned char>(*p)); ++p)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
    for (const auto& l : kLanguages)
        if (l.code == lower) return std::string(l.name);
    return std::nullopt;
}

std::string QuerySystemLanguage() {
    // Works without SDL_Init; the first preferred locale that we can name wins.
    SDL_Locale* locales = SDL_GetPreferredLocales();
    // This stays the answer when SDL returns no list or when no entry in it has a name in the
    // table.
    std::string result = "English";
    if (locales) {
        // SDL ends the array with an entry whose language is null.
        for (SDL_Locale* l = locales; l->language; ++l) {
            if (auto name = NameOf(l->language)) {
                result = *name;
                break;
            }
        }
        // The list is a single allocation, so one free releases the strings as well. The result is
        // already a copy, and the break above also arrives here.
        SDL_free(locales);
    }
    return result;
}

}  // namespace

DeviceType Device::type() { return State().type; }

void Device::SetType(DeviceType type) { State().type = type; }

// The whole name must match after lower-casing: "HandHeld" is accepted, "hand" is not.
std::optional<DeviceType> Device::TypeFromName(std::string_view name) {
    std::string lower;
    for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "desktop") return DeviceType::Desktop;
    if (lower == "handheld") return DeviceType::Handheld;
    if (lower == "console") return DeviceType::Console;
    if (lower == "unknown") return DeviceType::Unknown;
    return std::nullopt;
}

std::string Device::systemLanguage() {
    DeviceState& s = State();
    // The query runs once, so a change of system preferences goes unnoticed until the cached value
    // is cleared.
    if (!s.language) s.language = QuerySystemLanguage();
    return *s.language;
}

// The name is stored as given, without a check against the table, and systemLanguage then returns
// it unchanged.
void Device::SetSystemLanguage(const std::string& name) {
    // An empty name asks the system again.
    if (name.empty())
        State().language.reset();
    else
        State().language = name;
}

}  // namespace platform
