// `folio validate` on a small comic whose menu has one element of each kind: an element the keys reach must
// show words, which the reader's voice reads when it takes the focus; one without any is named, at the line
// that lists it, with its fix.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "FolioRun.h"

namespace {

using support_test::ComicWriter;
using support_test::RunFolioArgs;
using support_test::TempDir;

struct LabelCase {
    const char* name;
    std::string element;  // the components and children of the menu's one element, "Canvas/Back"
    bool found;           // validate names it
};

// A scene with the credits' button row, whose one element is `element`.
std::string Scene(const std::string& element) {
    return "objects:\n"
           "  - name: Canvas\n"
           "    rect: {}\n"
           "    components: [ Canvas: {} ]\n"
           "    children:\n"
           "      - name: Back\n"
           "        rect: {}\n" +
           element +
           "  - name: Row\n"
           "    components:\n"
           "      - CreditsMenu:\n"
           "          buttons:\n"
           "            - Canvas/Back\n"
           "          currentSelectionImage: Canvas\n";
}

const char* kMessage = "expected the element Canvas/Back to show words, which the reader's voice reads";

class MenuLabels : public testing::TestWithParam<LabelCase> {};

TEST_P(MenuLabels, AnElementTheKeysReachWithoutWordsIsNamedWithItsFixAtTheLineThatListsIt) {
    const LabelCase& c = GetParam();
    TempDir dir;
    const std::string scene = Scene(c.element);
    ComicWriter(dir.path()).Comic("Row").Scene("Row", scene);
    const auto r = RunFolioArgs({"validate", dir.path().string()});
    EXPECT_EQ(r.exitCode, 0) << r.out << "a warning: the comic runs, heard less well";
    const size_t at = r.out.find(kMessage);
    EXPECT_EQ(at != std::string::npos, c.found) << r.out;
    if (!c.found) return;
    std::istringstream in(scene);
    std::string line;
    int n = 1;
    for (; std::getline(in, line); ++n)
        if (line.find("- Canvas/Back") != std::string::npos) break;
    const std::string place = (dir / "scenes/Row.yaml").string() + ":" + std::to_string(n) + ":";
    const size_t start = r.out.rfind('\n', at) == std::string::npos ? 0 : r.out.rfind('\n', at) + 1;
    const std::string finding = r.out.substr(start, r.out.find('\n', at) - start);
    EXPECT_EQ(finding.rfind(place, 0), 0u) << place << "\n" << finding;
    EXPECT_NE(finding.find(": warning: CreditsMenu.buttons[0]: "), std::string::npos) << finding;
    EXPECT_NE(finding.find("add a child with `Text: { text: ... }`"), std::string::npos) << finding;
    EXPECT_EQ(r.out.find(kMessage), r.out.rfind(kMessage)) << "once";
}

INSTANTIATE_TEST_SUITE_P(
    Elements, MenuLabels,
    testing::Values(
        LabelCase{"AnImageButtonAlone", "        components: [ Button: {} ]\n", true},
        LabelCase{"AButtonWithAnEmptyText",
                  "        components: [ Button: {} ]\n"
                  "        children:\n"
                  "          - name: Label\n"
                  "            rect: {}\n"
                  "            components: [ Text: { text: \"\" } ]\n",
                  true},
        LabelCase{"AButtonWithWords",
                  "        components: [ Button: {} ]\n"
                  "        children:\n"
                  "          - name: Label\n"
                  "            rect: {}\n"
                  "            components: [ Text: { text: Back } ]\n",
                  false},
        LabelCase{"ASliderWithAKeyForItsWords",
                  "        components: [ Slider: {} ]\n"
                  "        children:\n"
                  "          - name: Label\n"
                  "            rect: {}\n"
                  "            components: [ Text: {}, LocalizedText: { key: ui.back } ]\n",
                  false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
