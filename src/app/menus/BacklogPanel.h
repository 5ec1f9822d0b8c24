#pragma once
// The backlog: every line read so far, oldest first, with who says it, opened over the comic by its key
// (B, the pad's select), the wheel turned up while reading, or the pause menu's row. Typing filters the lines;
// choosing one puts the comic back on its beat, in another chapter too.
#include <vector>

#include "app/menus/ReaderPanel.h"
#include "platform/input/actions/CallbackContext.h"

class BacklogPanel : public ReaderPanel {
    PLATFORM_COMPONENT(BacklogPanel)
public:
    // Input handlers of the Player map while reading.
    void OpenWhileReading(const platform::CallbackContext& context);
    void WheelWhileReading(const platform::CallbackContext& context);
    // The Back button's click.
    void Close() { Back(); }

    // The lines shown now (indices into the backlog), filtered by the field.
    const std::vector<int>& shownLines() const { return shown_; }

    static platform::Ref<BacklogPanel>& instance();

    void Awake() override;
    void OnDestroy() override;

protected:
    int ItemCount() const override { return static_cast<int>(shown_.size()); }
    void FillRow(platform::Object& row, int item) override;
    void Choose(int item) override;
    bool TakesText() const override { return true; }
    void FieldChanged() override;
    void Opened() override;

private:
    bool MayOpenFromReading() const;
    void Filter();
    std::vector<int> shown_;
};
