#pragma once
// The text sequence of the intro scene: paragraphs fade in one after another, each fading out on its own
// clock so they may overlap, then the scene fades out and the first chapter loads. All on real time.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/reflect/Fields.h"

namespace platform {
class Text;
}
class FadeIn;

struct paragraph {
    platform::Ref<platform::Text> text;          // the paragraph as normally laid out
    platform::Ref<platform::Text> wierdResText;  // laid out for the higher rendering resolution, or none
    float duration = 0;     // from the start of this paragraph's fade-in to the start of the next paragraph
    float maxDuration = 0;  // from the end of `duration` to the start of this paragraph's fade-out

    paragraph() = default;
    paragraph(platform::Ref<platform::Text> _text, platform::Ref<platform::Text> _wierdResText, float _duration,
              float _maxDuration)
        : text(std::move(_text)), wierdResText(std::move(_wierdResText)), duration(_duration), maxDuration(_maxDuration) {}

    static const platform::FieldTable& Fields();
};

class IntroSceneScript : public platform::Component {
    PLATFORM_COMPONENT(IntroSceneScript)
public:
    // Content.
    platform::Ref<FadeIn> fade;
    std::vector<paragraph> paragraphs;
    float fadeoutTimer = 3.0f;
    float textFadeInSpeed = 2.0f;
    float textFadeOutSpeed = 2.0f;
    // State: copied from the settings' fullHD at start.
    bool screenResWierd = false;

    // The text a paragraph shows: its alternative while screenResWierd, when it has one.
    platform::Text* Shown(const paragraph& p) const;

    void Start() override;

private:
    platform::Routine Sequence();
    platform::Routine FadeOutParagraph(size_t index);
};
