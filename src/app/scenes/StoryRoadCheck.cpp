// The road through the comic, checked on its story graph: every scene the shell opens by name must be
// there (a way that leads nowhere leaves the reader before a covered screen), every button that opens a
// web page must have an address, and a chapter with a neighbour must be able to ask the chapter question
// (without it the chapter can never be left that way). The first scene and the chapters' neighbour names
// are checked where they are written, and are not reported again here.
#include <string>

#include "app/RegisterTypes.h"
#include "app/scenes/ShellRoad.h"
#include "app/scenes/StoryGraph.h"
#include "platform/content/ContentScenes.h"
#include "platform/core/Object.h"
#include "platform/reflect/NearestName.h"

namespace {

using Graph = StoryGraph;

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// Why a scene name finds no scene, and what to do: a file named nearly so is most likely the one meant.
std::string MissingScene(const platform::ContentScenes& scenes, const std::string& name, const std::string& problem) {
    const std::string file = "scenes/" + name + ".yaml";
    if (problem != "is missing") return "but " + file + " " + problem + ": make " + file + " a scene file of the comic";
    const std::string near = platform::NearestName(name, scenes.SceneNames());
    if (!near.empty())
        return "but there is no " + file + ", did you mean " + near + "? The shell opens it by this name only: rename "
               "scenes/" + near + ".yaml to " + file;
    return "but there is no " + file + " (" + scenes.ExistingScenesText() + "): add " + file;
}

void ReportShellWay(const Graph::Edge& e, const platform::ContentScenes& scenes, platform::ContentReport& report) {
    const ShellRoad::Way& way = *e.way;
    const std::string taker = e.handler.empty() ? std::string(way.what) : e.handler + " (" + way.what + ")";
    if (way.scene) {
        report.Error(*e.at, e.field,
                     "expected scene " + Quoted(way.scene) + ", opened by " + taker + ", " +
                         MissingScene(scenes, way.scene, e.broken));
        return;
    }
    // The button logs that it opens nothing; the comic reads on.
    report.Warning(*e.at, e.field,
                   "expected a web address in comic.yaml's " + std::string(way.url) + ", opened by " + taker +
                       ", but comic.yaml names none, so the button does nothing: add `" + way.url +
                       ": https://...` to comic.yaml");
}

const char* kMenuFix =
    "the Menu object of the bundled comic's scenes/FirstScene-Test.yaml shows one, written by "
    "content/tools/menu_content.py";

// One finding per chapter whose question cannot be asked, at what to change.
void ReportQuestionGap(const Graph& g, size_t chapter, platform::ContentReport& report) {
    const Graph::Node& node = g.nodes[chapter];
    std::string ways;
    const Graph::Edge* first = nullptr;
    for (const Graph::Edge& e : g.edges) {
        if (e.from != chapter || !e.unasked) continue;
        if (!first) first = &e;
        ways += std::string(ways.empty() ? "" : " and ") + (e.kind == Graph::EdgeKind::Next ? "on to " : "back to ") +
                Quoted(g.nodes[e.to].name);
    }
    if (!first) return;
    const std::string lead =
        "chapter " + Quoted(node.name) + " leads " + ways + " only once the reader answers the chapter question yes, ";
    const std::string stuck = ", so the reader can never leave the chapter that way: ";
    switch (node.gap) {
        case Graph::QuestionGap::None:
            return;
        case Graph::QuestionGap::NoMenu:
            report.Error(*first->at, first->field,
                         lead + "but nothing in the scene asks the chapter question (no InGameMenu)" + stuck +
                             "add the in-comic menu, an object with InGameMenu whose _QuestionPanel names an object "
                             "carrying QuestionPanel with a button calling QuestionPanel.Yes (" + kMenuFix + ")");
            return;
        case Graph::QuestionGap::NoPanel:
            report.Error(*node.gapAt, "_QuestionPanel",
                         lead + "but InGameMenu._QuestionPanel names no object with a QuestionPanel" + stuck +
                             "point _QuestionPanel at the object carrying QuestionPanel (Menu/Question in " +
                             "the bundled comic; " + kMenuFix + ")");
            return;
        case Graph::QuestionGap::NoYesButton: {
            const std::string panel = node.gapAt->object().path();
            report.Error(*node.gapAt, "buttons",
                         lead + "but none of QuestionPanel.buttons calls QuestionPanel.Yes on " + Quoted(panel) +
                             stuck + "list a button in buttons whose "
                             "Button.onClick is [{ target: " + panel + ", handler: QuestionPanel.Yes }]");
            return;
        }
    }
}

void CheckStoryRoad(const platform::ComicScenes& comic, platform::ContentReport& report) {
    // Outside validate (a comic built by a test) there may be no comic.yaml: its settings are then empty.
    const platform::ComicInfo info = platform::Comic::isOpen() ? platform::Comic::current() : platform::ComicInfo{};
    const Graph g = BuildStoryGraph(comic, info);
    const platform::ContentScenes scenes(comic.root);
    for (const Graph::Edge& e : g.edges)
        if (e.kind == Graph::EdgeKind::Shell && e.way && e.at && !e.broken.empty()) ReportShellWay(e, scenes, report);
    for (size_t i = 0; i < g.nodes.size(); ++i)
        if (g.nodes[i].chapter && g.nodes[i].gap != Graph::QuestionGap::None) ReportQuestionGap(g, i, report);
}

}  // namespace

void RegisterStoryRoadCheck() { ::platform::ComicChecks::Add(CheckStoryRoad); }
