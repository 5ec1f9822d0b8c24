#pragma once
// Canvas scenes built in code, run through the engine with the canvas step and scripted input.
#include <gtest/gtest.h>

#include <string>

#include "../render/RenderTestKit.h"
#include "platform/input/InputScript.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/TextStyleSet.h"
#include "platform/core/ProcessState.h"

namespace ui_test {

class UiTest : public render_test::RenderTest {
protected:
    // Starts the fixture again within a test (one row of a table after another), from the process state a new
    // test would have.
    void Restart() {
        TearDown();
        platform::ProcessState::ResetAll();
        SetUp();
    }
    void SetUp() override {
        services.input = true;
        services.events = [this] { return script.EventsFor(platform::Time::frameCount); };
        services.canvases = true;
        render_test::RenderTest::SetUp();
    }
    void TearDown() override {
        render_test::RenderTest::TearDown();
        platform::TextStyleSet::ClearCache();
    }
    void Script(const std::string& text) {
        std::string error;
        ASSERT_TRUE(script.Parse(text, "test.input", error)) << error;
    }

    platform::InputScript script;
};

// A root object with a camera that clears the screen to `background`.
inline void AddBackground(platform::Scene& s, platform::Color background) {
    auto* cam = s.CreateObject("Background Camera")->AddComponent<platform::Camera>();
    cam->backgroundColor = background;
    cam->depth = -10;
}

// A child of `parent` with a rect: anchors, pivot, position and size.
inline platform::Object* RectChild(platform::Scene& s, platform::Object* parent, const std::string& name,
                                   platform::Vector2 anchorMin, platform::Vector2 anchorMax,
                                   platform::Vector2 anchoredPosition, platform::Vector2 sizeDelta,
                                   platform::Vector2 pivot = {0.5f, 0.5f}) {
    platform::Object* o = s.CreateObject(name, parent);
    o->rect.emplace();
    o->rect->anchorMin = anchorMin;
    o->rect->anchorMax = anchorMax;
    o->rect->anchoredPosition = anchoredPosition;
    o->rect->sizeDelta = sizeDelta;
    o->rect->pivot = pivot;
    return o;
}

}  // namespace ui_test
