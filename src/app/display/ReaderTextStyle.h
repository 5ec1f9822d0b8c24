#pragma once
// The reader's text settings on the shell's own words: every menu, options, dialog and title text of the
// running scene takes the reader's face and grows with the reader's text size as far as its box holds it
// (a menu row keeps its size, so a label grows until it would wrap or be cut, and no further); in high
// contrast the texts turn solid black or white and the menus' dimming layers become solid. Captions and
// balloons follow the same settings through the comic engine. It lives in the persistent scene, made by
// the run, and changes a text only when the settings, the text or its box changed.
#include <string>
#include <unordered_map>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/reflect/ValueTypes.h"

namespace platform {
class Image;
class Scene;
class Text;
class Texture;
}  // namespace platform

class ReaderTextStyle : public platform::Component {
    PLATFORM_COMPONENT(ReaderTextStyle)
public:
    static constexpr const char* kObjectName = "Reader Text Style";
    // A menu's solid background in high contrast.
    static constexpr platform::Color kSolidBackground{0.118f, 0.106f, 0.18f, 1};

    // Makes the object in the persistent scene (once a run).
    static ReaderTextStyle* Install();

    // The size a text authored at `authored` takes at `scale` in `font`: the scaled size, or the largest
    // below it at which its words still fit its box (down to kSmallest of the authored size, for a face
    // that needs more room than the comic's).
    static constexpr float kSmallest = 0.6f;
    static int FittedSize(const platform::Text& text, int authored, float scale, const std::string& font);

    void LateUpdate() override;

private:
    struct Words {
        platform::Ref<platform::Text> text;
        std::string font;
        int size = 0;
        platform::Color color;
        std::string appliedFor;
    };
    struct Backdrop {
        platform::Ref<platform::Image> image;
        platform::Color color;
        std::shared_ptr<platform::Texture> sprite;
        bool solid = false;
    };
    void Restyle(platform::Scene& scene);
    std::unordered_map<const platform::Text*, Words> words_;
    std::unordered_map<const platform::Image*, Backdrop> backdrops_;
    const platform::Scene* scene_ = nullptr;
    std::string sceneName_;
};
