#pragma once
// The reader reading the comic and its menus aloud, for readers who cannot see them (self-voicing). Once a
// frame, after every object's update, it says what a reader would read, in the reader's language:
//   - on each beat of a chapter (a new target step): the step's short description (verbosity "everything"),
//     the captions of the sounds that start with it (verbosity "sounds" and above), then the captions and
//     balloons that appear, in reading order, each in its speaker's voice, with the speaker's name when
//     the speaker changes (narration in the narrator's voice, without a name); sound captions that start
//     later are said as they start;
//   - the texts that come on screen outside the comic's captions (titles, intro paragraphs, credits, a
//     panel's title, a dialog's question), in scene order;
//   - the menu element that takes the focus, with its role and value (SpokenElement), and its value again
//     as it changes.
// While a panel or the pause menu has the keys, only what it shows is read: nothing under it. A new beat,
// a move in a menu, a panel that opens or closes, the scene's end and quitting cut off what is being said
// (the chapter question waits for the beat before it). Keys: V switches it on and off, R reads the beat
// (or the focused element) again, L reads the step's long description.
// It lives in the persistent scene, made by the run; what it said is traced as "SelfVoicing".
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/speech/SpeechBackend.h"

class ButtonMenu;

namespace platform {
class Object;
class Text;
}  // namespace platform

class SelfVoicing : public platform::Component {
    PLATFORM_COMPONENT(SelfVoicing)
public:
    static constexpr const char* kObjectName = "Self-voicing";
    static constexpr const char* kToggleKey = "v";
    static constexpr const char* kRepeatKey = "r";
    static constexpr const char* kLongKey = "l";

    // Makes its object in the persistent scene (once a run).
    static SelfVoicing* Install();
    // `folio run --voice`: on for this run whatever the stored preference says, until the reader switches it.
    static void ForceOn();
    // Whether it reads now.
    static bool on();
    // Switches it on or off and stores the preference (the V key, the reading panel's switch); says so
    // when it goes off (going on, it reads what is there).
    static void Toggle();

    void LateUpdate() override;

    // Traced values.
    static inline bool voicing = false;            // on()
    static inline std::vector<std::string> said;   // what it asked to be said this frame, in order
    static inline long lines = 0;                  // lines asked since the run began
    static inline std::string focus;               // the focused element, as it is read
    static inline int unlabelled = 0;              // elements of the scene's menus that show no words
    static void ResetState();

private:
    struct Line {
        std::string text;
        platform::SpeechVoice voice;
    };
    struct Seen {
        platform::Ref<platform::Text> text;
        std::string words;
    };
    void ForgetScene();
    void Say(std::vector<Line>& lines, bool interrupt);
    void ReadScreen(const platform::Object* scope, std::vector<Line>& out);
    void ReadBeat(int step, std::vector<Line>& out);
    void ReadNewSounds(bool speak, std::vector<Line>& out);
    // The speaker's name first when the speaker changes.
    void AddCaption(const std::string& text, const std::string& speaker, std::vector<Line>& out);
    void CountUnlabelled();

    static inline bool forced_ = false;
    static inline bool toggled_ = false;  // this frame: what Toggle said is not cut off
    static inline std::vector<std::string> announced_;  // what Toggle said, for this frame's trace
    bool wasOn_ = false;
    std::string scene_;
    std::vector<Seen> seen_;
    int beatStep_ = -1;
    std::vector<Line> beatLines_;
    std::vector<std::string> beatCaptions_;  // what the captions said at the last beat ("speaker|words")
    std::string lastSpeaker_;
    int soundSerial_ = 0;
    platform::Ref<ButtonMenu> focusMenu_;
    platform::Ref<platform::Object> focusElement_;
    std::string focusValue_;
    Line focusLine_;
    bool hadFocus_ = false;
};
