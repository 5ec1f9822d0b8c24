// Content read at run time: errors are logged with FILE:LINE:COL and the run goes on with defaults;
// templates, process-wide watches and validate over a whole comic.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <cmath>
#include <filesystem>

#include "FolioRun.h"
#include "platform/render/Texture.h"

namespace {

using support_test::ComicWriter;
using support_test::RunFolio;
using support_test::RunFolioArgs;
using support_test::RunOptions;
using support_test::TempDir;
using nlohmann::json;

// One scene carries three bad entries among good ones, so the run has to report each and still
// build the rest. The unknown component comes after a known one and before a second object, which
// shows that loading does not stop at either kind of error.
TEST(ContentTest, BrokenFieldsAreLoggedAndKeepTheirDefaults) {
    TempDir dir;
    ComicWriter(dir.path())
        .Comic("Start")
        .Scene("Start", "objects:\n"
                        "  - name: Cam\n"
                        "    components:\n"
                        "      - Camera: { depth: 3, fieldOfView: wide, clearFlags: Skybox }\n"
                        "      - Kamera: {}\n"
                        "  - name: After\n");
    // Two frames are enough, since the watches are read on frame 2, after the scene has loaded. A
    // component field is watched as object:Component.field and an object's own property as
    // object:property.
    RunOptions run;
    run.comic = dir.path();
    run.frames = 2;
    run.watch = {"Cam:Camera.depth", "Cam:Camera.fieldOfView", "Cam:Camera.clearFlags", "After:activeSelf"};
    auto r = RunFolio(run);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string file = (dir.path() / "scenes" / "Start.yaml").string();
    EXPECT_NE(r.err.find(file + ":4:42: Camera.fieldOfView: expected a finite number, got \"wide\""), std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find(file + ":4:60: Camera.clearFlags: expected one of"), std::string::npos) << r.err;
    // With no known type there is no value to blame, so the position is that of the key: column 9,
    // after six spaces and "- ". The index in components[1] counts from 0, so the Camera is
    // components[0].
    EXPECT_NE(r.err.find(file + ":5:9: Cam.components[1]: expected a known component type"), std::string::npos)
        << r.err;
    // The depth of 3 survives although two other fields of the same Camera are rejected: errors
    // are handled field by field. The 60 and SolidColor are not in the scene text; they are the
    // defaults left in place.
    EXPECT_EQ(r.Value(2, "Cam:Camera.depth"), 3.0);
    EXPECT_EQ(r.Value(2, "Cam:Camera.fieldOfView"), 60.0);
    EXPECT_EQ(r.Value(2, "Cam:Camera.clearFlags"), "SolidColor");
    EXPECT_EQ(r.Value(2, "After:activeSelf"), true);
}

// A start scene that does not parse would open on a black screen: the comic cannot be opened (exit 1).
TEST(ContentTest, UnreadableStartSceneRefusesToOpen) {
    TempDir dir;
    ComicWriter(dir.path()).Comic("Start").Scene("Start", "objects: [ { name: A\n");
    RunOptions run;
    run.comic = dir.path();
    run.frames = 2;
    run.watch = {"A:activeSelf"};
    auto r = RunFolio(run);
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.err.find("Start.yaml:2:1: expected valid YAML"), std::string::npos) << r.err;
    EXPECT_TRUE(r.frames.empty()) << "no frame runs";
}

TEST(ContentTest, ProcessWideStateIsWatchedThroughItsTable) {
    RunOptions run;
    run.comic = support_test::Fixture("basic");
    run.frames = 1;
    // One name that resolves and three that fail in different ways: an unknown field of a known
    // table, a path that goes deeper into a plain number, and an unknown table. Each failure must
    // read as null and leave the exit code at 0.
    run.watch = {"FolioCore.targetStep", "FolioCore.nothing", "FolioCore.targetStep.deeper", "Nobody.targetStep"};
    auto r = RunFolio(run);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(r.Value(1, "FolioCore.targetStep").is_number_integer()) << r.Frame(1).dump();
    EXPECT_EQ(r.Value(1, "FolioCore.nothing"), nullptr);
    EXPECT_EQ(r.Value(1, "FolioCore.targetStep.deeper"), nullptr);
    EXPECT_EQ(r.Value(1, "Nobody.targetStep"), nullptr);
}

TEST(ContentTest, ValidateListsEveryErrorOfTheComic) {
    TempDir dir;
    // One error goes into each kind of file: the comic's settings, the start scene, a scene that
    // nothing here leads to, and a template that no scene here uses. Finding all four shows that
    // validate walks the whole folder rather than following references from the start scene.
    ComicWriter(dir.path())
        .Comic("Start", "renderPath: fancy\n")
        .Scene("Start", "objects:\n  - name: A\n    components: [ Camera: { depth: x } ]\n")
        .Scene("Other", "objects:\n  - name: B\n    active: perhaps\n")
        .Template("bubble", "objects:\n  - name: Bubble\n    components: [ Nope: {} ]\n");
    auto r = RunFolioArgs({"validate", dir.path().string()});
    EXPECT_EQ(r.exitCode, 1);
    const std::string root = dir.path().string();
    // Each part is searched for on its own, so the order of the report is free. The count closes
    // the gap this leaves: an extra, unexpected error would change "4 errors".
    for (const std::string& part :
         {root + "/comic.yaml:5:13: renderPath: expected builtin or pipeline", root + "/scenes/Start.yaml:3:36: Camera.depth",
          root + "/scenes/Other.yaml:3:13: B.active", root + "/templates/bubble.yaml:3:19: Bubble.components[0]",
          std::string("4 errors")})
        EXPECT_NE(r.out.find(part), std::string::npos) << part << "\n" << r.out;
}

// Images that would fail a run: each an error at the field that names it. A run with the same comic
// goes on (the FIFO is never opened) and shows placeholders.
TEST(ContentTest, ValidateDecodesEveryImageAndTheRunRefusesTheSameOnes) {
    TempDir dir;
    const std::string sprites[] = {"art/ok.png", "art/text.png", "art/fifo.png", "art/wide.png"};
    std::string objects = "objects:\n  - name: Cam\n    transform: { position: [0, 0, -10] }\n"
                          "    components: [ Camera: {} ]\n";
    // Each sprite adds two lines after the four of the header, so its components line is 6, 8, 10
    // or 12; the positions expected below depend on this order. The object's name is the path
    // without the four characters of "art/" and the four of ".png", as in "art/text.png" giving
    // "text".
    for (const std::string& sprite : sprites)
        objects += "  - name: " + sprite.substr(4, sprite.size() - 8) + "\n    components: [ SpriteRenderer: { sprite: " +
                   sprite + " } ]\n";
    ComicWriter(dir.path())
        .Comic("Start")
        .Scene("Start", objects)
        .File("art/ok.png", support_test::BlackPng(2, 2))
        .File("art/text.png", "hello")
        .File("art/wide.png", support_test::BlackPng(20000, 1));
    // mkfifo does not create parent directories, so it has to follow the writer, whose other
    // images bring art/ into being. Opening a FIFO for reading blocks until something opens it for
    // writing, so a program that tried to load this one would hang rather than fail.
    ASSERT_EQ(::mkfifo((dir.path() / "art/fifo.png").c_str(), 0600), 0);
    auto r = RunFolioArgs({"validate", dir.path().string()});
    EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
    const std::string file = (dir.path() / "scenes/Start.yaml").string();
    // ok.png is the control: with it accepted, the total stays at three. The wide image has just
    // 20000 pixels in all, fewer than a small screenshot, so it is its width that is refused and
    // not its total size.
    for (const std::string& part :
         {file + ":8:45: SpriteRenderer.sprite: expected an image, but \"art/text.png\" does not decode",
          file + ":10:45: SpriteRenderer.sprite: expected an asset file, but \"art/fifo.png\" is not a regular file",
          file + ":12:45: SpriteRenderer.sprite: expected an image, but \"art/wide.png\" is 20000 x 1 pixels",
          std::string("3 errors")})
        EXPECT_NE(r.out.find(part), std::string::npos) << part << "\n" << r.out;

    // The run meets the same images but exits with 0, and its messages are on the error stream
    // where validate prints to standard output. The FIFO is refused at its field, while the wide
    // image is reported by file name.
    RunOptions run;
    run.comic = dir.path();
    run.frames = 2;
    auto ran = RunFolio(run);
    EXPECT_EQ(ran.exitCode, 0) << ran.err;
    EXPECT_NE(ran.err.find(file + ":10:45: SpriteRenderer.sprite: expected an asset file"), std::string::npos) << ran.err;
    EXPECT_NE(ran.err.find("wide.png: it is 20000 x 1 pixels"), std::string::npos) << ran.err;
}

// Every file under fonts/ is handed to fontconfig, which would wait for ever on a FIFO there.
TEST(ContentTest, ValidateNamesEveryFileUnderFontsThatIsNotARegularOne) {
    TempDir dir;
    // The Readme is a regular file, so it must not be reported even though it holds no font.
    // Writing it also creates fonts/deeper, which the second mkfifo needs.
    ComicWriter(dir.path()).Comic("Start").Scene("Start", "objects: []\n").File("fonts/deeper/Readme.txt", "fine");
    for (const char* fifo : {"fonts/pipe.ttf", "fonts/deeper/pipe"})
        ASSERT_EQ(::mkfifo((dir.path() / fifo).c_str(), 0600), 0) << fifo;
    auto r = RunFolioArgs({"validate", dir.path().string()});
    EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
    for (const char* fifo : {"fonts/pipe.ttf", "fonts/deeper/pipe"}) {
        // The fault lies in a file and not in a field of some YAML text, so the position is 0:0.
        // The pipe without an extension shows that files are picked by being under fonts/, at any
        // depth, and not by their suffix.
        const std::string line = (dir.path() / fifo).string() + ":0:0: expected a font file, but it is not a regular file";
        EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
    }
    EXPECT_NE(r.out.find("2 errors"), std::string::npos) << r.out;
}

// A comic whose one sprite fills the screen and is drawn by shaders/Test/<name>.glsl.
void WriteShaderComic(const std::filesystem::path& root, const std::string& name, const std::string& uniforms,
                      const std::string& colour) {
    const std::string shader = "#version 330 core\n" + uniforms +
                               "\n#ifdef VERTEX\n"
                               "layout(location = 0) in vec3 aPosition;\n"
                               "uniform mat4 _ObjectToWorld;\nuniform mat4 _MatrixV;\nuniform mat4 _MatrixP;\n"
                               "void main() { gl_Position = _MatrixP * _MatrixV * _ObjectToWorld * vec4(aPosition, 1); }\n"
                               "#endif\n#ifdef FRAGMENT\nout vec4 fragColor;\n"
                               "void main() { fragColor = " + colour + "; }\n#endif\n";
    // The sprite is black, the camera clears to black, and the colour expressions passed in do not
    // sample the sprite. Any other colour at the centre of the screen therefore comes from the
    // shader under test.
    ComicWriter(root)
        .Comic("Start")
        .Scene("Start", "objects:\n  - name: Cam\n    transform: { position: [0, 0, -10] }\n"
                        "    components: [ Camera: { backgroundColor: \"#000000\" } ]\n"
                        "  - name: Layer\n    transform: { scale: [2000, 2000, 1] }\n"
                        "    components: [ SpriteRenderer: { sprite: art/dot.png, shader: Test/" + name + " } ]\n")
        .File("art/dot.png", support_test::BlackPng(2, 2))
        .File("shaders/Test/" + name + ".glsl", shader);
}

// The centre pixel of the screenshot of frame 2, in 0..255.
std::array<int, 3> CentreOfARun(const std::filesystem::path& comic, std::string& err) {
    RunOptions run;
    run.comic = comic;
    run.frames = 2;
    run.screen = "320x240";
    const auto png = comic / "shot.png";
    run.screenshots = {"2:" + png.string()};
    auto r = RunFolio(run);
    err = r.err;
    // A non-fatal check, because the fatal ASSERT macros return without a value and cannot be used
    // in a function that returns one. The error text is handed out first so that the caller can
    // print it with its own failure.
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const platform::Color c = platform::Texture::Load(png)->GetPixel(160, 120);
    // Rounding rather than truncating keeps a channel that falls a hair short of full, such as
    // 0.9999 (254.97), at 255.
    return {static_cast<int>(std::lround(c.r * 255)), static_cast<int>(std::lround(c.g * 255)),
            static_cast<int>(std::lround(c.b * 255))};
}

// A shader's tint of any width the engine sets is drawn in its default colour, and validates.
TEST(ContentTest, AShaderTintOfEachWidthIsDrawnInItsDefaultColourAndValidates) {
    struct Case {
        const char* name;
        const char* uniforms;
        const char* colour;
    };
    // Every case gives red as the default and fills the missing channels in the colour expression,
    // so one expected pixel serves all widths. Tint2, for example, turns (1, 0) into (1, 0, 0, 1).
    const Case cases[] = {
        {"Tint3", "#pragma property _Tint 1 0 0\nuniform vec3 _Tint;", "vec4(_Tint, 1)"},
        {"Tint4", "#pragma property _Tint 1 0 0 1\nuniform vec4 _Tint;", "_Tint"},
        {"Tint2", "#pragma property _Tint 1 0\nuniform vec2 _Tint;", "vec4(_Tint, 0, 1)"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        WriteShaderComic(dir.path(), c.name, c.uniforms, c.colour);
        auto v = RunFolioArgs({"validate", dir.path().string()});
        EXPECT_EQ(v.exitCode, 0) << c.name << "\n" << v.out << v.err;
        std::string err;
        // The extra parentheses keep the commas of the array type and its braces from being read
        // as separate macro arguments.
        EXPECT_EQ(CentreOfARun(dir.path(), err), (std::array<int, 3>{255, 0, 0})) << c.name << "\n" << err;
    }
}

// Validate names every declaration the engine cannot set, at its line and column, used or not; a run
// refuses the shader with the same words, and the layer is not drawn.
TEST(ContentTest, ValidateNamesEachShaderUniformTheEngineCannotSetAndTheRunRefusesTheShader) {
    TempDir dir;
    // The first two lines only look like declarations, and a vec3 array is one the engine accepts.
    // The other four lines hold five faults, as the bool line declares two names. _PixelOffset is
    // faulted for its width: vec4 is a type the engine sets, but not for that name.
    WriteShaderComic(dir.path(), "Odd",
                     "// uniform mat3 _InAComment;\n"
                     "#define UNUSED uniform mat2 _InADirective;\n"
                     "uniform highp mat3 _Turn;\n"
                     "uniform bool _On, _Off;\n"
                     "uniform Lights { vec4 _Sun; };\n"
                     "uniform vec4 _PixelOffset;\n"
                     "uniform vec3 _Fine[2];",
                     "vec4(_Turn[0], 1) + _Sun + _PixelOffset + vec4(_Fine[1], 0) + (_On ? vec4(1) : vec4(0))");
    const std::string file = (dir.path() / "shaders/Test/Odd.glsl").string();
    auto v = RunFolioArgs({"validate", dir.path().string()});
    EXPECT_EQ(v.exitCode, 1) << v.out << v.err;
    for (const std::string& part : {
             file + ":4:20: _Turn: uniform \"_Turn\" has type mat3; the engine sets uniforms of type float, vec2, "
                    "vec3, vec4, mat4, int and sampler2D only",
             file + ":5:14: _On: uniform \"_On\" has type bool",
             file + ":5:19: _Off: uniform \"_Off\" has type bool",
             file + ":6:9: Lights: uniform block \"Lights\"",
             file + ":7:14: _PixelOffset: uniform \"_PixelOffset\" has type vec4; the engine sets it as vec2",
             std::string("5 errors"),
         })
        EXPECT_NE(v.out.find(part), std::string::npos) << part << "\n" << v.out;
    for (const char* absent : {"_InAComment", "_InADirective", "_Fine"})
        EXPECT_EQ(v.out.find(absent), std::string::npos) << absent << "\n" << v.out;

    std::string err;
    EXPECT_EQ(CentreOfARun(dir.path(), err), (std::array<int, 3>{0, 0, 0})) << err;
    // _Off is the one fault of the five not looked for here: the fragment expression does not read
    // it, and a GLSL linker may drop a uniform that is not used.
    for (const std::string& part : {file + ": ", std::string("uniform \"_Turn\" has type mat3"),
                                    std::string("uniform \"_On\" has type bool"), std::string("uniform block \"Lights\""),
                                    std::string("uniform \"_PixelOffset\" has type vec4")})
        EXPECT_NE(err.find(part), std::string::npos) << part << "\n" << err;
}

TEST(ContentTest, ValidatePassesAWellFormedComic) {
    auto r = RunFolioArgs({"validate", support_test::Fixture("basic").string()});
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    // The whole output is compared, so a warning or any other extra line on standard output fails
    // this test too.
    EXPECT_EQ(r.out, "ok\n");
}

}  // namespace
