#pragma once
// Every scene of a comic and every way between them: comic.yaml's first scene, the chapters' neighbours,
// the ways the shell takes by name (ShellRoad.h), the buttons and input events whose handlers take them,
// and the web pages they open. `folio validate` checks the road on it (StoryRoadCheck.cpp) and draws it
// (--map), so the picture shows exactly what the checks judged.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/content/Comic.h"
#include "platform/content/SceneChecks.h"

namespace ShellRoad {
struct Way;
}

struct StoryGraph {
    enum class NodeKind {
        Start,    // comic.yaml, where the reader comes in
        Scene,    // a scene of the comic
        Missing,  // a name something leads to, with no scene
        Saved,    // the chapter of the save game (Continue)
        Web,      // an address opened in the browser
    };
    // Why a chapter with a neighbour cannot ask the chapter question, if it cannot.
    enum class QuestionGap {
        None,
        NoMenu,       // no InGameMenu in the scene
        NoPanel,      // its _QuestionPanel names no object with a QuestionPanel
        NoYesButton,  // none of the question panel's buttons calls QuestionPanel.Yes on it
    };
    struct Node {
        NodeKind kind = NodeKind::Scene;
        std::string name;  // scene name, address, or what the node stands for
        std::string file;  // as shown in messages (scenes only)
        const platform::Scene* scene = nullptr;
        bool chapter = false;  // carries FolioScene
        int steps = 0;         // its stepCount, for chapters
        QuestionGap gap = QuestionGap::None;
        const platform::Component* gapAt = nullptr;  // what to change for the gap (null: the scene)
    };
    enum class EdgeKind {
        FirstScene,  // comic.yaml's firstScene
        Next,        // FolioScene.nextSceneName
        Previous,    // FolioScene.previousSceneName
        Shell,       // a way of ShellRoad
    };
    struct Edge {
        size_t from = 0, to = 0;
        EdgeKind kind = EdgeKind::Shell;
        std::string label;
        // Why the way leads nowhere ("is missing", "comic.yaml names no storeUrl"); empty when it leads on.
        std::string broken;
        // The chapter question cannot be asked, so the way is never taken.
        bool unasked = false;
        // Where the way is written: a component and a field of it ("onClick[0].handler"; empty: the
        // component itself). Null for comic.yaml's firstScene.
        const platform::Component* at = nullptr;
        std::string field;
        const ShellRoad::Way* way = nullptr;  // for Shell edges
        std::string handler;                  // the handler connected there, for ways taken by one
    };

    std::vector<Node> nodes;
    std::vector<Edge> edges;

    // Node 0 is the start.
    static constexpr size_t kStart = 0;
};

// Builds the graph of `comic` (every scene built, as validate holds them); `info` gives the first scene
// and the addresses of comic.yaml.
StoryGraph BuildStoryGraph(const platform::ComicScenes& comic, const platform::ComicInfo& info);
