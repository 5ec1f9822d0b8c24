// Post passes after a camera, shader lookup and failures, material arrays, and the pipeline hooks, drawn
// headless through GL.
#include <filesystem>
#include <functional>

#include "RenderTestKit.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderImage.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/base/Log.h"
#include "FolioRun.h"

using namespace platform;
using namespace render_test;

namespace {
// The vertex half of each test shader. It passes the position straight through as clip coordinates
// and hands the texture coordinates to the fragment half.
const char* kBlitVertex = R"(#ifdef VERTEX
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUV;
out vec2 vUV;
void main() { vUV = aUV; gl_Position = vec4(aPosition.xy, 0.0, 1.0); }
#endif
)";

std::string BlitShader(const std::string& fragmentBody) {
    return std::string("#version 330 core\n") + kBlitVertex +
           "#ifdef FRAGMENT\nuniform sampler2D _MainTex;\nin vec2 vUV;\nout vec4 fragColor;\n" + fragmentBody +
           "\n#endif\n";
}

// Runs its material over the camera's picture.
class ShaderPass : public Component, public CameraPostPass {
public:
    std::shared_ptr<Material> material;
    void OnRenderImage(RenderImage& src, RenderImage& dst) override { Graphics::Blit(src, dst, material.get()); }
};

// Gives each test its own folder as the comic's root and collects what is logged, so that tests
// can check messages as well as pixels.
class PostPassTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        Shader::SetSearchRoot(dir.path());
        lines.clear();
        // The observer holds a pointer to this fixture, so TearDown has to remove it before the
        // fixture and its lines are destroyed.
        Log::SetObserver([this](Log::Level, const std::string& l) { lines.push_back(l); });
    }
    void TearDown() override {
        Log::SetObserver(nullptr);
        RenderTest::TearDown();
    }
    void WriteShader(const std::string& name, const std::string& text) {
        // A slash in the name becomes a subfolder: "Test/Invert" is written to
        // shaders/Test/Invert.glsl below the search root.
        support_test::WriteFile(dir.path() / "shaders" / (name + ".glsl"), text);
    }
    // A grey full-screen camera with one pass running `shader`.
    ShaderPass* GreyCameraWithPass(Scene& s, const std::string& shader, Rect normalised = {0, 0, 1, 1}) {
        Object* o = s.CreateObject("Cam");
        auto* cam = o->AddComponent<Camera>();
        // Half grey reads back as 128, a value that neither a cleared screen nor the colours
        // painted by a working pass are likely to be mistaken for. Tests of failing shaders look
        // for it to show that the picture survived.
        cam->backgroundColor = {0.5f, 0.5f, 0.5f, 1};
        cam->rect = normalised;
        auto* pass = o->AddComponent<ShaderPass>();
        // The shader is looked up by name here, so WriteShader has to come first when the test
        // brings its own file.
        pass->material = Material::FromShaderName(shader);
        return pass;
    }
    // Searches the lines gathered since the last clear, so a test with several cases clears them
    // before each one whose messages it checks.
    bool Logged(const std::string& part) const {
        for (auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    support_test::TempDir dir;
    std::vector<std::string> lines;
};
}  // namespace

TEST_F(PostPassTest, PassSeesTheCameraPictureAndWritesItsScreenRegion) {
    WriteShader("Test/Invert", BlitShader("void main() { vec4 c = texture(_MainTex, vUV); fragColor = vec4(1.0 - c.rgb, 1); }"));
    Run([&](Scene& s) {
        // The lower depth draws this camera first. It fills the screen, so the left half has a
        // known colour that the pass must leave alone.
        s.CreateObject("Back")->AddComponent<Camera>()->depth = -1;  // black
        Object* o = s.CreateObject("Cam");
        auto* cam = o->AddComponent<Camera>();
        cam->backgroundColor = {0.2f, 0.4f, 1, 1};
        cam->rect = {0.5f, 0, 0.5f, 1};
        o->AddComponent<ShaderPass>()->material = Material::FromShaderName("Test/Invert");
    });
    // Inverting 0.2, 0.4 and 1 gives 0.8, 0.6 and 0, which are 204, 153 and 0 in bytes. The second
    // camera starts at x 100, so x 150 is inside its region and x 50 is not.
    EXPECT_TRUE(Near(At(150, 50), 204, 153, 0)) << At(150, 50);
    EXPECT_TRUE(Near(At(50, 50), 0, 0, 0)) << At(50, 50);
}

TEST_F(PostPassTest, ShaderFromTheComicGetsMaterialArraysAndScreenPixels) {
    // Left half takes colour 1 of the array, right half colour 2, by screen x.
    WriteShader("Test/Arrays", BlitShader(R"(uniform vec4 _Colors[3];
uniform float _Split[2];
uniform vec2 _PixelOffset;
void main() { vec2 p = gl_FragCoord.xy + _PixelOffset; fragColor = p.x < _Split[1] ? _Colors[1] : _Colors[2]; fragColor.a = 1.0; })"));
    ShaderPass* pass = nullptr;
    // The viewport starts a quarter of the way across, at x 50, so coordinates within it differ
    // from screen coordinates. Counted from the viewport's edge, screen x 140 would be 90, below
    // the split at 100, and would come out red instead of green.
    Run([&](Scene& s) { pass = GreyCameraWithPass(s, "Test/Arrays", {0.25f, 0, 0.75f, 1}); }, 0);
    Frames(1);
    ASSERT_TRUE(pass && pass->material->shader());
    // Element 0 is black and unused by the shader, so arrays shifted by one element would show up
    // as a wrong colour.
    pass->material->SetColorArray("_Colors", {{0, 0, 0, 1}, {1, 0, 0, 1}, {0, 1, 0, 1}});
    pass->material->SetFloatArray("_Split", {0, 100});
    Frames(1);
    EXPECT_TRUE(Near(At(60, 50), 255, 0, 0)) << At(60, 50);
    EXPECT_TRUE(Near(At(140, 50), 0, 255, 0)) << At(140, 50);
    EXPECT_TRUE(Near(At(10, 50), 0, 0, 0)) << At(10, 50);  // outside the viewport: the cleared screen
}

// Each shader paints the screen from one uniform: its declared default, or what the material sets.
TEST_F(PostPassTest, UniformsOfEveryTypeTheEngineSetsTakeTheirDefaultsAndMaterialValues) {
    struct Case {
        const char* name;
        const char* declarations;  // pragmas and the uniform
        const char* colour;        // the fragment colour's expression
        std::function<void(Material&)> set;
        int r, g, b;
    };
    // Expected colours follow from how values are packed. Six floats fill two vec3s, so _Tints[1]
    // is 0, 1, 0 and paints green. A vec2 array takes the first two components of each colour, so
    // _Pairs[1] is 0, 1 and, with blue fixed at 1, paints cyan. Cases with both a default and a
    // set value use different colours, so a default that is not replaced is noticed.
    const Case cases[] = {
        {"Vec3Default", "#pragma property _Tint 1 0 0\nuniform vec3 _Tint;", "vec4(_Tint, 1)", nullptr, 255, 0, 0},
        {"Vec4Default", "#pragma property _Tint 1 0 0 1\nuniform vec4 _Tint;", "_Tint", nullptr, 255, 0, 0},
        {"Vec2Default", "#pragma property _Pair 0 1\nuniform vec2 _Pair;", "vec4(_Pair, 0, 1)", nullptr, 0, 255, 0},
        {"FloatDefault", "#pragma property _Grey 0.5\nuniform float _Grey;", "vec4(vec3(_Grey), 1)", nullptr, 128, 128,
         128},
        {"Vec3FromAVector", "#pragma property _Tint 1 0 0\nuniform vec3 _Tint;", "vec4(_Tint, 1)",
         [](Material& m) { m.SetVector("_Tint", {0, 0, 1, 0}); }, 0, 0, 255},
        {"Vec2FromAColour", "uniform vec2 _Pair;", "vec4(_Pair, 0, 1)",
         [](Material& m) { m.SetColor("_Pair", {1, 1, 0, 1}); }, 255, 255, 0},
        {"Vec3ArrayFromFloats", "uniform vec3 _Tints[2];", "vec4(_Tints[1], 1)",
         [](Material& m) { m.SetFloatArray("_Tints", {1, 0, 0, 0, 1, 0}); }, 0, 255, 0},
        {"Vec2ArrayFromColours", "uniform vec2 _Pairs[2];", "vec4(_Pairs[1], 1, 1)",
         [](Material& m) { m.SetColorArray("_Pairs", {{1, 1, 1, 1}, {0, 1, 0, 1}}); }, 0, 255, 255},
        {"IntFromAFloat", "uniform int _Pick;", "_Pick == 2 ? vec4(0, 1, 0, 1) : vec4(1, 0, 0, 1)",
         [](Material& m) { m.SetFloat("_Pick", 2); }, 0, 255, 0},
        {"Mat4FromAMatrix", "uniform mat4 _M;", "_M * vec4(0, 0, 1, 1)",
         [](Material& m) { m.SetMatrix("_M", Matrix4(1)); }, 0, 0, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = std::string("Test/") + c.name;
        WriteShader(name, BlitShader(std::string(c.declarations) + "\nvoid main() { fragColor = " + c.colour + "; }"));
        ShaderPass* pass = nullptr;
        Run([&](Scene& s) { pass = GreyCameraWithPass(s, name); });
        ASSERT_TRUE(pass && pass->material->shader());
        // Set after Run and followed by another frame, so the check reads a picture drawn with the
        // new value.
        if (c.set) c.set(*pass->material);
        Frames(1);
        EXPECT_TRUE(Near(At(100, 50), c.r, c.g, c.b)) << At(100, 50);
        // The pass belongs to the scene, so its pointer is dead after this. Unloading also keeps
        // one case's camera from drawing in the next.
        SceneManager::UnloadAll();
    }
    EXPECT_FALSE(Logged("refused")) << (lines.empty() ? "" : lines.back());
}

// A program that uses a uniform the engine cannot set is not used; the log names its file and the uniform.
TEST_F(PostPassTest, AShaderUsingAUniformTheEngineCannotSetIsRefusedNamingItsFileAndTheUniform) {
    struct Case {
        const char* name;
        const char* declarations;
        const char* colour;
        const char* logged;
    };
    // Each colour expression really uses its uniform, because a GLSL compiler may drop an unused
    // one and there would then be nothing to refuse. The last case has a type that materials can
    // set, but its name is one the engine fills itself, with a vec2.
    const Case cases[] = {
        {"Mat3", "uniform mat3 _Turn;", "vec4(_Turn[0] + 0.5, 1)", "uniform \"_Turn\" has type mat3"},
        {"Bool", "uniform bool _On;", "_On ? vec4(1) : vec4(0, 0, 0, 1)", "uniform \"_On\" has type bool"},
        {"IntVector", "uniform ivec2 _Cell;", "vec4(vec2(_Cell), 0, 1)", "uniform \"_Cell\" has type ivec2"},
        {"Cube", "uniform samplerCube _Sky;", "texture(_Sky, vec3(vUV, 1))", "uniform \"_Sky\" has type samplerCube"},
        {"Block", "uniform Lights { vec4 _Sun; };", "_Sun + vec4(0, 0, 0, 1)", "uniform block \"Lights\""},
        {"EngineValueOfAnotherType", "uniform vec4 _PixelOffset;", "vec4(_PixelOffset.xyz, 1)",
         "uniform \"_PixelOffset\" has type vec4; the engine sets it as vec2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = std::string("Test/Refused") + c.name;
        WriteShader(name, BlitShader(std::string(c.declarations) + "\nvoid main() { fragColor = " + c.colour + "; }"));
        lines.clear();
        Run([&](Scene& s) { GreyCameraWithPass(s, name); });
        // The same grey the camera cleared to, so the refused pass neither blanks the screen nor
        // leaves its own colour.
        EXPECT_TRUE(Near(At(100, 50), 128, 128, 128)) << "the picture goes through untouched: " << At(100, 50);
        const auto file = (dir.path() / "shaders" / (name + ".glsl")).string();
        EXPECT_TRUE(Logged(file + ": " + c.logged)) << (lines.empty() ? "" : lines.back());
        // These shaders are valid GLSL. A compile error here would mean the refusal was reached
        // for the wrong reason.
        EXPECT_FALSE(Logged("failed to compile")) << lines.back();
        SceneManager::UnloadAll();
    }
}

TEST_F(PostPassTest, BrokenOrMissingShaderLogsAndThePictureStillGoesThrough) {
    WriteShader("Test/Broken", BlitShader("void main() { fragColor = nonsense; }"));
    Run([&](Scene& s) { GreyCameraWithPass(s, "Test/Broken"); });
    EXPECT_TRUE(Near(At(100, 50), 128, 128, 128)) << At(100, 50);
    const auto file = (dir.path() / "shaders" / "Test/Broken.glsl").string();
    // The compiler's message, placed at the file's line and column; the source's own words stay out.
    EXPECT_TRUE(Logged(file + ":12:")) << (lines.empty() ? "" : lines.back());
    EXPECT_TRUE(Logged("undeclared")) << (lines.empty() ? "" : lines.back());
    // The name of the undeclared variable comes from the source, so the logged message must have
    // it removed while keeping the position and the kind of error.
    EXPECT_FALSE(Logged("nonsense")) << lines.back();

    SceneManager::UnloadAll();
    lines.clear();
    Run([&](Scene& s) { GreyCameraWithPass(s, "Test/NoSuchShader"); });
    EXPECT_TRUE(Near(At(100, 50), 128, 128, 128)) << At(100, 50);
    EXPECT_TRUE(Logged("Test/NoSuchShader"));
}

TEST_F(PostPassTest, CompilerMessagesLeaveTheSourceTextOut) {
    // Each body fails to compile; its words (here "hunter2") must not reach the log, the failure must.
    const char* bodies[] = {
        "void main() { fragColor = vec4(hunter2); }",
        "#error hunter2 is the password\nvoid main() {}",
        "void main() { hunter2 x; }",
        "hunter2 hunter2 hunter2",
    };
    for (size_t i = 0; i < std::size(bodies); ++i) {
        const std::string name = "Test/Leak" + std::to_string(i);
        WriteShader(name, BlitShader(bodies[i]));
        lines.clear();
        Run([&](Scene& s) { GreyCameraWithPass(s, name); });
        SceneManager::UnloadAll();
        EXPECT_TRUE(Logged("failed to compile")) << bodies[i];
        // The file's path must still be there, so that dropping the message altogether does not
        // pass.
        EXPECT_TRUE(Logged((dir.path() / "shaders" / (name + ".glsl")).string() + ":")) << bodies[i];
        EXPECT_FALSE(Logged("hunter2")) << bodies[i] << ": " << (lines.empty() ? "" : lines.back());
    }
}

TEST_F(PostPassTest, ShaderFilesMustStayInsideTheComicFolder) {
    // A link out of the folder is refused even though the name itself stays inside shaders/.
    support_test::TempDir outside;
    // The target is a working shader, so a failed lookup can only come from where the link leads,
    // not from what the file contains.
    support_test::WriteFile(outside.path() / "elsewhere.glsl", BlitShader("void main() { fragColor = vec4(1); }"));
    std::filesystem::create_directories(dir.path() / "shaders" / "Test");
    std::filesystem::create_symlink(outside.path() / "elsewhere.glsl", dir.path() / "shaders" / "Test" / "Out.glsl");
    EXPECT_EQ(Shader::Find("Test/Out"), nullptr);
    EXPECT_TRUE(Logged("leads outside the comic folder"));
    // Problem() reports the trouble as text and takes the folder as an argument; an empty string
    // means the shader is usable, as the test of the built-in shaders expects.
    EXPECT_NE(Shader::Problem("Test/Out", dir.path()), "");
    // A FIFO would block the reader forever.
    ASSERT_EQ(mkfifo((dir.path() / "shaders" / "Test" / "Pipe.glsl").c_str(), 0600), 0);
    // Opening a FIFO for reading waits for a writer, so the kind of file has to be checked before
    // it is opened. Otherwise this test would hang instead of failing.
    EXPECT_EQ(Shader::Find("Test/Pipe"), nullptr);
    EXPECT_TRUE(Logged("is not a regular file"));
}

TEST_F(PostPassTest, ReaderPanelShadersAreBuiltInAndAComicMayReplaceThem) {
    for (const char* name : {"Hidden/PanelShader", "Hidden/PipelinePanelShader"}) {
        Shader::SetSearchRoot(dir.path());
        auto builtin = Shader::Find(name);
        ASSERT_NE(builtin, nullptr) << name;
        // The origin tells the two sources apart: "builtin:" and the name for the engine's own
        // text, the full file path once the comic brings a file of that name.
        EXPECT_EQ(builtin->origin(), std::string("builtin:") + name);
        EXPECT_EQ(Shader::Problem(name, dir.path()), "");
        WriteShader(name, BlitShader("void main() { fragColor = vec4(1, 0, 1, 1); }"));
        Shader::SetSearchRoot(dir.path());
        auto own = Shader::Find(name);
        ASSERT_NE(own, nullptr) << name;
        EXPECT_EQ(own->origin(), (dir.path() / "shaders" / (std::string(name) + ".glsl")).string());
    }
    // The engine's own passes keep their shaders whatever the comic brings.
    WriteShader("Hidden/BlitCopy", BlitShader("void main() { fragColor = vec4(1, 0, 1, 1); }"));
    Shader::SetSearchRoot(dir.path());
    // The comic's file exists and would compile, so this shows that the name itself is reserved,
    // unlike the two panel shaders above.
    EXPECT_EQ(Shader::Find("Hidden/BlitCopy")->origin(), "builtin:Hidden/BlitCopy");
}

TEST_F(PostPassTest, ShaderNamesCannotLeaveTheShadersFolder) {
    // Placed just above shaders/, exactly where "../secret" would lead, and valid as a shader. A
    // null result therefore means the name was turned down, not that the file was missing or
    // broken.
    support_test::WriteFile(dir.path() / "secret.glsl", BlitShader("void main() { fragColor = vec4(1); }"));
    EXPECT_EQ(Shader::Find("../secret"), nullptr);
    EXPECT_EQ(Shader::Find("/etc/passwd"), nullptr);
}

TEST_F(PostPassTest, ZeroSizeViewportAndOneByOneScreenDrawWithoutTrouble) {
    Run([&](Scene& s) {
        // A viewport with no width or height still has a post pass attached, so the code that
        // prepares the pass's images meets a size of zero.
        GreyCameraWithPass(s, "Hidden/BlitCopy", {0.5f, 0.5f, 0, 0});
        s.CreateObject("Layer")->AddComponent<SpriteRenderer>()->SetTexture(Solid(4, 4, {1, 0, 0, 1}));
    });
    EXPECT_TRUE(Near(At(100, 50), 0, 0, 0));
    // Two frames at the smallest screen, then back to the usual size, so that anything sized to
    // the screen has to shrink and grow again.
    Display::SetResolution(1, 1, false);
    Frames(2);
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    ASSERT_TRUE(Graphics::ReadScreen(px, w, h));
    EXPECT_EQ(w, 1);
    EXPECT_EQ(h, 1);
    Display::SetResolution(200, 100, false);
    Frames(1);
    ASSERT_TRUE(Graphics::ReadScreen(px, w, h));
    EXPECT_EQ(w, 200);
}

// Two cameras make top and bottom differ: blue everywhere, then red over the upper half, drawn
// later because of its higher depth. With a single colour, a picture saved upside down would pass.
TEST_F(PostPassTest, ScreenshotIsThePngOfTheScreenTopRowFirst) {
    Run([&](Scene& s) {
        s.CreateObject("Back")->AddComponent<Camera>()->backgroundColor = {0, 0, 1, 1};
        auto* top = s.CreateObject("Top")->AddComponent<Camera>();
        top->depth = 1;
        top->backgroundColor = {1, 0, 0, 1};
        top->rect = {0, 0.5f, 1, 0.5f};
    });
    const auto file = dir.path() / "shot.png";
    ASSERT_TRUE(Graphics::SaveScreenshot(file.string()));
    auto t = Texture::Load(file);
    // A placeholder here would mean that the file could not be read back as an image.
    ASSERT_FALSE(t->isPlaceholder());
    EXPECT_EQ(t->width(), 200);
    EXPECT_EQ(t->height(), 100);
    // Texture rows run bottom-up: the red top half is at high y.
    EXPECT_TRUE(SameColor(t->GetPixel(10, 90), {1, 0, 0, 1}));
    EXPECT_TRUE(SameColor(t->GetPixel(10, 10), {0, 0, 1, 1}));
}

TEST_F(PostPassTest, SvgIsRasterisedAtTheSizeTheScreenNeeds) {
    support_test::WriteFile(dir.path() / "art.svg",
                           "<svg xmlns='http://www.w3.org/2000/svg' width='20' height='10'>"
                           "<rect width='20' height='10' fill='#00ff00'/></svg>");
    SpriteRenderer* sprite = nullptr;
    Run([&](Scene& s) {
        Object* c = s.CreateObject("Cam");
        c->transform.localPosition = {0, 0, -1};
        c->AddComponent<Camera>();
        sprite = s.CreateObject("Layer")->AddComponent<SpriteRenderer>();
        // Only the path is given, so loading the document and choosing its raster size are left to
        // the renderer.
        sprite->sprite.path = (dir.path() / "art.svg").string();
    });
    auto t = sprite->texture();
    EXPECT_EQ(t->sourceWidth(), 20);
    // 0.2 units wide at distance 1 with a 100-pixel-high 60-degree view is about 17 pixels: the 20-pixel
    // raster is enough. Closer, it needs more.
    EXPECT_EQ(t->width(), 20);
    // The layer is now 0.2 * 20 = 4 units wide. At distance 1 the view is 2 * tan(30°), about
    // 1.155 units high over 100 pixels, so the layer spans about 346 pixels and the 20-pixel
    // raster is far too coarse.
    sprite->transform().localScale = {20, 20, 1};
    Frames(1);
    // `t` was fetched before the scaling, so the larger raster has to appear in the same texture
    // object that holders already have.
    EXPECT_GE(t->width(), 320);
    EXPECT_NEAR(t->width(), 2 * t->height(), 1);  // the document's aspect, to the pixel
    EXPECT_TRUE(Near(At(100, 50), 0, 255, 0)) << At(100, 50);
    // 20 document pixels make 0.2 units. Neither the sharper raster nor the transform's scale may
    // change this, or layers would shift in size as the camera approaches.
    EXPECT_NEAR(sprite->size().x, 0.2f, 1e-6);  // world size stays that of the document
}

namespace {
// A feature whose pass tints the camera target through a material, as pipeline features do.
class TintPass : public ScriptableRenderPass {
public:
    std::shared_ptr<Material> material;
    void Execute(RenderContext& ctx, RenderingData&) override {
        CommandList* cmd = CommandList::Get("tint");
        RenderTargetHandle tmp;
        tmp.Init("_Tmp");
        cmd->GetTemporaryRT(tmp, {}, FilterMode::Point);
        // Goes through a temporary target because a GL draw that samples the target it is writing
        // to has undefined results. The material is applied on the way out, and the second blit is
        // a plain copy back.
        cmd->Blit(RenderTargetHandle::CameraTarget(), tmp, material.get());
        cmd->Blit(tmp, RenderTargetHandle::CameraTarget());
        cmd->ReleaseTemporaryRT(tmp);
        ctx.ExecuteCommandList(*cmd);
        // Released only after the context has executed it, since the recorded blits are still
        // needed until then.
        CommandList::Release(cmd);
    }
};
class TintFeature : public RendererFeature {
public:
    std::shared_ptr<Material> material;
    int creates = 0;
    // Held by value, and the renderer is handed its address, so the feature must outlive the
    // frames in which the pass is queued.
    TintPass pass;
    void Create() override {
        ++creates;
        // The pass gets its material here and not when the feature is built, so `material` has to
        // be set before Create() runs.
        pass.material = material;
    }
    void AddRenderPasses(ScriptableRenderer& r, RenderingData&) override { r.EnqueuePass(&pass); }
    const char* typeName() const override { return "TintFeature"; }
};
}  // namespace

TEST_F(PostPassTest, PipelineFeaturePassRunsAfterTheCameraAndIsCreatedPerScene) {
    WriteShader("Test/Red", BlitShader("void main() { fragColor = texture(_MainTex, vUV) * vec4(1, 0, 0, 1); }"));
    auto config = std::make_shared<PipelineConfig>();
    auto feature = std::make_unique<TintFeature>();
    feature->material = Material::FromShaderName("Test/Red");
    // The feature's ownership moves into the config on the next line. This pointer stays valid
    // because `config` lives until the end of the test.
    TintFeature* f = feature.get();
    config->features.push_back(std::move(feature));
    RenderPipeline::Configure(config);
    Run([&](Scene& s) {
        auto* cam = s.CreateObject("Cam")->AddComponent<Camera>();
        cam->backgroundColor = {1, 1, 1, 1};
        cam->rect = {0, 0, 0.5f, 1};
        // Post passes belong to the built-in path: ignored under a pipeline.
        s.CreateObject("Cam")->AddComponent<ShaderPass>();
    }, 2);
    // White times the red tint leaves red inside the camera's left half. The right half staying
    // black shows that the pass kept to the camera's region.
    EXPECT_TRUE(Near(At(50, 50), 255, 0, 0)) << At(50, 50);
    EXPECT_TRUE(Near(At(150, 50), 0, 0, 0)) << At(150, 50);
    EXPECT_EQ(f->creates, 1);
    // Loading a scene again has to raise the count from 1 to 2, so what a feature builds in
    // Create() is made anew for the new scene.
    SceneManager::LoadSceneAsync("Test");
    Frames(1);
    EXPECT_EQ(f->creates, 2);
}
