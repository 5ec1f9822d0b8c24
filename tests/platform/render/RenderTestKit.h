#pragma once
#include "CodeScenes.h"
// Scenes built in code, drawn headless through the real GL device (or the null one) and read back.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/FrameServices.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/base/Time.h"
#include "platform/render/Graphics.h"
#include "platform/render/Material.h"
#include "platform/render/Pipeline.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"
#include "platform/system/Display.h"
#include "platform/window/Window.h"

namespace render_test {


struct Pixel {
    // Int and not byte, so that At can return -1 for a failed read and Near can subtract without
    // wrapping.
    int r = 0, g = 0, b = 0, a = 0;
};

// Opens graphics for each test and resets the process-wide render state around it.
class RenderTest : public ::testing::Test {
protected:
    // SetUp reads this and the screen size, so a derived fixture changes them before calling it.
    bool useGl = true;
    int screenW = 200, screenH = 100;

    void SetUp() override {
        platform::Display::Reset(screenW, screenH);
        platform::RenderPipeline::Configure(nullptr);
        bool ok;
        if (useGl) {
            platform::GraphicsConfig cfg;
            cfg.headless = true;
            cfg.screenWidth = screenW;
            cfg.screenHeight = screenH;
            ok = platform::Window::Open(cfg);
        } else {
            ok = platform::Graphics::OpenNull(screenW, screenH);
        }
        ASSERT_TRUE(ok) << "graphics did not open";
        platform::SceneManager::SetSource(&source);
        engine = std::make_unique<platform::Engine>(1.0 / 60.0);
        platform::WireFrameServices(*engine, services);
    }
    void TearDown() override {
        platform::SceneManager::UnloadAll();
        platform::SceneManager::SetSource(nullptr);
        platform::RenderPipeline::Configure(nullptr);
        platform::Window::Close();
        platform::Material::ClearShared();
        platform::Shader::SetSearchRoot({});
        platform::Texture::ClearCache();
    }

    // Loads a scene built by `fn` and runs `frames` frames.
    void Run(std::function<void(platform::Scene&)> fn, int frames = 1) {
        // The builder stays stored after this call and runs again if "Test" is loaded again, so
        // what it captures by reference must live that long. A later Run replaces it.
        source.builders["Test"] = std::move(fn);
        platform::SceneManager::LoadSceneAsync("Test");
        for (int i = 0; i < frames; ++i) engine->RunFrame();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->RunFrame();
    }

    // The whole screen as RGBA, rows bottom-up; empty when it cannot be read.
    std::vector<uint8_t> ScreenPixels() {
        std::vector<uint8_t> px;
        int w = 0, h = 0;
        if (!platform::Graphics::ReadScreen(px, w, h)) px.clear();
        return px;
    }

    // Screen pixel at (x, y), origin bottom-left.
    Pixel At(int x, int y) {
        std::vector<uint8_t> px;
        int w = 0, h = 0;
        if (!platform::Graphics::ReadScreen(px, w, h) || x < 0 || y < 0 || x >= w || y >= h) return {-1, -1, -1, -1};
        // Four bytes per pixel, rows from the bottom: on a 200-wide screen (150, 50) starts at
        // byte (50 * 200 + 150) * 4 = 40600.
        const uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }

    support_test::CodeScenes source;
    // The cameras and the present; a kit built on this one adds services before SetUp wires them.
    platform::FrameServices services{.cameras = true, .present = true};
    std::unique_ptr<platform::Engine> engine;
};

// Alpha is not compared. The tolerance absorbs rounding, such as 127.5 against 128.
inline bool Near(const Pixel& p, int r, int g, int b, int tol = 3) {
    return std::abs(p.r - r) <= tol && std::abs(p.g - g) <= tol && std::abs(p.b - b) <= tol;
}

inline std::ostream& operator<<(std::ostream& o, const Pixel& p) {
    return o << "(" << p.r << ", " << p.g << ", " << p.b << ", " << p.a << ")";
}

// A texture of one colour.
inline std::shared_ptr<platform::Texture> Solid(int w, int h, platform::Color c) {
    auto t = std::make_shared<platform::Texture>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) t->SetPixel(x, y, c);
    return t;
}

}  // namespace render_test
