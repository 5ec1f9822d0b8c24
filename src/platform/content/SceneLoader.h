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
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/reflect/LoadContext.h"

namespace platform::content {

// Adds the objects of `doc` (a mapping with an `objects:` list) to `scene` and resolves references
// within it. Errors go to ctx; whatever is well-formed still loads.
void LoadObjects(const ContentNode& doc, Scene& scene, LoadContext& ctx);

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

}  // namespace platform::content
