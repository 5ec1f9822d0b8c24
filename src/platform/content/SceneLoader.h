#pragma once
// Builds object trees from content documents:
//
//   objects:
//     - name: Panel 1
//       active: false
//       transform: { position: [0, 0, 0], rotation: [0, 90, 0], scale: [1, 1, 1] }
//       rect: { anchorMin: [0, 0], anchorMax: [1, 1], pivot: [0.5, 0.5], anchoredPosition: [0, 0], sizeDelta: [0, 0] }
//       components:
//         - Camera: { depth: 1 }
//         - Panel: { enabled: false, startIndex: 2 }
//       children: [ ... ]
//
// Component fields are read only through the registered field tables. References between objects are
// resolved once the whole tree exists, by path from the scene root.
//
// An object may instead include a template (platform::Templates::ForInclude: a name as Templates::Find
// takes it, or a path to a template file inside the comic) and say only what differs:
//
//   objects:
//     - template: thumbnail_button      # a copy of the template, as platform::Instantiate makes it
//       name: Chapter 2                 # name, active, transform and rect given here replace the template's
//       rect: { sizeDelta: [200, 112] } # (of a transform or rect, only the members given)
//       components:
//         - Image: { color: "#FF8800" }  # a type the template has: these fields over the template's
//         - Shadow: {}                   # a type it lacks: added
//       children:
//         - name: Picture                # a child the template has by this name: merged into it
//           components: [ RawImage: { texture: art/ch2.png } ]
//         - name: Badge                  # any other: added after the template's children
//
// References inside the template point at the copy's own objects, as when code copies it; references
// written here resolve from the scene root like any other. A template file may include templates too;
// one that includes itself, however indirectly, is an error where it does, and so is nesting deeper than
// Templates::kMaxNesting or more than kMaxObjects objects in one file.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/reflect/LoadContext.h"

namespace platform::content {

// Adds the objects of `doc` (a mapping with an `objects:` list) to `scene` and resolves references
// within it. Errors go to ctx; whatever is well-formed still loads.
void LoadObjects(const ContentNode& doc, Scene& scene, LoadContext& ctx);

// Objects one file may build, templates included (a template that includes others many times over
// would otherwise multiply without end).
constexpr size_t kMaxObjects = 100000;

// Reads a scene or template file into a new, not yet live scene called `sceneName`. Never null: a file
// that cannot be read gives an empty scene and errors. With `marks`, where each object and component
// was written is recorded there.
std::unique_ptr<Scene> LoadSceneFile(const std::filesystem::path& file, const std::string& sceneName,
                                     const std::filesystem::path& comicRoot, std::vector<ContentError>& errors,
                                     ContentMarks* marks = nullptr);

// The same from text (the fuzzer, tests); `displayName` names it in messages.
std::unique_ptr<Scene> LoadSceneText(const std::string& text, const std::string& displayName,
                                     const std::string& sceneName, const std::filesystem::path& comicRoot,
                                     std::vector<ContentError>& errors, ContentMarks* marks = nullptr);

// The files LoadSceneFile is reading right now, outermost first, each as SameFileKey gives it: a file
// among them that is included again would include itself.
const std::vector<std::filesystem::path>& FilesBeingLoaded();
// One spelling per file (absolute, links followed), to tell whether two paths name the same file.
std::filesystem::path SameFileKey(const std::filesystem::path& file);

// The first error of a scene file that cannot be read as a scene at all (missing, broken YAML, a root
// that is no mapping), named as `shownAs`; none when it reads.
std::optional<ContentError> SceneFileFault(const std::filesystem::path& file, const std::filesystem::path& comicRoot,
                                          const std::string& shownAs);

}  // namespace platform::content
