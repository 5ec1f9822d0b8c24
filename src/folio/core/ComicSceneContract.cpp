// What a comic scene must hold for the reader to show it: the main object with the engine's components
// and the background camera beneath it. Without them the reader draws nothing and
// the author sees a black screen, so a scene that holds any part of a comic but lacks some of this gets
// one warning naming everything missing. New requirements are new rows of kContract.
#include <string>
#include <vector>

#include "platform/content/SceneChecks.h"
#include "platform/core/Object.h"
#include "folio/RegisterTypes.h"

namespace Inkwell::Folio {
namespace {

using platform::FindComponentNamed;
using platform::Object;

// Any of these makes a scene a comic scene.
const char* const kComicParts[] = {"FolioCore",  "FolioScene", "FolioController", "FolioRenderer", "FolioEventManager",
                                   "PageHandler", "Panel",      "SimplePanel",     "Artwork"};

constexpr const char* kMainType = "FolioCore";

// One thing the main object must hold: a component on itself (`child` empty) or on a child found by path.
struct Requirement {
    const char* child;
    const char* component;
};

const Requirement kContract[] = {
    {"", "FolioEventManager"}, {"", "FolioScene"},       {"", "FolioController"},
    {"", "FolioRenderer"},     {"Background Camera", "Camera"},
};

bool Present(const Object& main, const Requirement& r) {
    const Object* holder = *r.child ? main.FindChild(r.child) : &main;
    return holder && FindComponentNamed(*holder, r.component);
}

std::string Describe(const Requirement& r) {
    if (!*r.child) return std::string(r.component) + " on the main object";
    return "a child \"" + std::string(r.child) + "\" with a " + r.component + " under the main object";
}

void CheckComicScene(const platform::Scene& scene, platform::ContentReport& report) {
    const Object* main = nullptr;
    const Object* firstPart = nullptr;
    scene.ForEachObject([&](Object& o) {
        for (const char* part : kComicParts)
            if (!firstPart && FindComponentNamed(o, part)) firstPart = &o;
        if (!main && FindComponentNamed(o, kMainType)) main = &o;
    });
    if (!firstPart) return;
    std::string missing;
    int count = 0;
    if (!main) missing = "an object carrying " + std::string(kMainType) + " (the comic's main object)", ++count;
    for (const Requirement& r : kContract)
        if (!main || !Present(*main, r)) missing += (count++ ? "; " : "") + Describe(r);
    if (!count) return;
    const std::string message = "comic scene \"" + scene.name() + "\" lacks what the reader needs to show it: " + missing;
    report.Warning(main ? *main : *firstPart, message);
}

}  // namespace
}  // namespace Inkwell::Folio

void Inkwell::Folio::RegisterComicSceneContract() {
    ::platform::SceneChecks::Add(CheckComicScene);
}
