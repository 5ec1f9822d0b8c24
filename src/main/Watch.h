#pragma once
// One `--watch SPEC`, read through the field tables:
//   Type.field[.member...]                    process-wide state (FolioCore.targetStep, SaveSystem.saveGame.sceneName)
//   Object/Path:Component.field[.member...]   a component field of the running scene (Panel 1:Panel.frameRect)
//   Object/Path:activeSelf | activeInHierarchy
//   Object/Path:Transform.position | localPosition | eulerAngles | localEulerAngles | localScale
//   Object/Path:RectTransform.anchorMin | anchorMax | pivot | anchoredPosition | sizeDelta | rect | screenRect
// Members may index lists: `Panel 1:Panel.frameStates[2].id`. A spec that names nothing reads as null.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace platform {
class FieldTable;
}

namespace cli {

class Watch {
public:
    explicit Watch(std::string spec);
    const std::string& spec() const { return spec_; }
    nlohmann::json Read() const;
    // Why this spec can never name a value (malformed, no such type or field), or "" when it may. Object
    // paths are not judged: the object may come with a later scene.
    std::string Problem() const;

private:
    std::string FieldProblem(const platform::FieldTable& table) const;
    std::string spec_;
    std::string objectPath_;  // empty for process-wide state
    std::string head_;        // type or component name, or a pseudo-field
    std::string field_;
    std::vector<std::string> members_;  // the rest of the path: names and "[n]"
    bool valid_ = false;
};

}  // namespace cli
