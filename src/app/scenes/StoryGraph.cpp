/*
 * Turns the built scenes of a comic into a graph of nodes and labelled edges. Build lays down the
 * start and scene nodes first, then visits the scenes that were built and adds their chapter
 * neighbours and the shell ways their content takes. The edge helpers find or append their target
 * through NodeOf and keep the reason when a way is broken. Nodes are addressed by index, because
 * the vector grows while the scenes are being read.
 */
#include "app/scenes/StoryGraph.h"

#include <functional>

#include "app/menus/InGameMenu.h"
#include "app/menus/QuestionPanel.h"
#include "app/scenes/ShellRoad.h"
#include "folio/core/FolioScene.h"
#include "platform/content/ContentScenes.h"
#include "platform/core/Object.h"
#include "platform/input/actions/PlayerInput.h"
#include "platform/system/Application.h"
#include "platform/ui/events/UiEvent.h"
#include "platform/ui/widgets/Button.h"

namespace {

using Inkwell::Folio::FolioScene;
using platform::Component;
using platform::Object;

// Good for a single Build: that call moves the graph out. The comic and info are held by
// reference, so both must outlive the builder.
class Builder {
public:
    Builder(const platform::ComicScenes& comic, const platform::ComicInfo& info)
        : comic_(comic), info_(info), scenes_(comic.root) {}

    StoryGraph Build() {
        // The start must be the first node pushed, as kStart is index 0; the scene nodes follow in
        // the comic's order.
        g_.nodes.push_back(MakeNode(StoryGraph::NodeKind::Start, "comic.yaml"));
        for (const auto& e : comic_.scenes) {
            StoryGraph::Node n;
            n.name = e.name;
            n.file = e.file;
            n.scene = e.scene;
            g_.nodes.push_back(std::move(n));
        }
        if (!info_.firstScene.empty())
            AddSceneEdge(StoryGraph::kStart, info_.firstScene, StoryGraph::EdgeKind::FirstScene, "first scene", nullptr,
                         "");
        // The count is taken before the loop because AddWaysOut appends targets. With three scenes
        // and a first scene among them it is 4, so i runs from 1 to 3; nodes appended later have
        // no ways out of their own.
        const size_t sceneNodes = g_.nodes.size();
        for (size_t i = 1; i < sceneNodes; ++i)
            if (g_.nodes[i].scene) AddWaysOut(i, *g_.nodes[i].scene);
        return std::move(g_);
    }

private:
    static StoryGraph::Node MakeNode(StoryGraph::NodeKind kind, std::string name) {
        StoryGraph::Node n;
        n.kind = kind;
        n.name = std::move(name);
        return n;
    }

    // Returns the index of the node with this name, appending one if there is none. Scene and
    // Missing match each other: a listed scene whose file cannot be opened already has a Scene
    // node from Build, and an edge asking for Missing lands on it instead of making a twin. So a
    // broken way is told by the edge's `broken`, not by the node's kind. Web and Saved match their
    // own kind only, which keeps an address apart from a scene of the same name.
    size_t NodeOf(StoryGraph::NodeKind kind, const std::string& name) {
        for (size_t i = 0; i < g_.nodes.size(); ++i) {
            const StoryGraph::Node& n = g_.nodes[i];
            const bool sceneLike = n.kind == StoryGraph::NodeKind::Scene || n.kind == StoryGraph::NodeKind::Missing;
            const bool wanted = kind == StoryGraph::NodeKind::Scene || kind == StoryGraph::NodeKind::Missing;
            if (n.name == name && (n.kind == kind || (sceneLike && wanted))) return i;
        }
        g_.nodes.push_back(MakeNode(kind, name));
        return g_.nodes.size() - 1;
    }

    // A scene that is listed but whose file cannot be opened is no scene to go to either.
    size_t AddSceneEdge(size_t from, const std::string& name, StoryGraph::EdgeKind kind, std::string label,
                        const Component* at, std::string field) {
        StoryGraph::Edge e;
        e.from = from;
        const std::string problem = scenes_.Problem(name);
        e.to = NodeOf(problem.empty() ? StoryGraph::NodeKind::Scene : StoryGraph::NodeKind::Missing, name);
        e.kind = kind;
        e.label = std::move(label);
        e.broken = problem;
        e.at = at;
        e.field = std::move(field);
        g_.edges.push_back(std::move(e));
        return g_.edges.size() - 1;
    }

    // The caller decides what counts as broken: a chapter neighbour must be an allowed address, a
    // shell way's address just has to be non-empty. Empty addresses share the node "(no address)".
    void AddWebEdge(size_t from, const std::string& address, StoryGraph::EdgeKind kind, std::string label,
                    std::string broken, const Component* at, std::string field) {
        StoryGraph::Edge e;
        e.from = from;
        e.to = NodeOf(StoryGraph::NodeKind::Web, address.empty() ? "(no address)" : address);
        e.kind = kind;
        e.label = std::move(label);
        e.broken = std::move(broken);
        e.at = at;
        e.field = std::move(field);
        g_.edges.push_back(std::move(e));
    }

    void AddWaysOut(size_t from, const platform::Scene& scene) {
        if (const FolioScene* chapter = scene.FindComponent<FolioScene>(true)) AddNeighbours(from, scene, *chapter);
        for (const ShellRoad::Way& way : ShellRoad::Ways()) AddShellWay(from, scene, way);
    }

    void AddNeighbours(size_t from, const platform::Scene& scene, const FolioScene& chapter) {
        g_.nodes[from].chapter = true;
        g_.nodes[from].steps = chapter.stepCount;
        const struct {
            const char* field;
            const std::string& name;
            bool isUrl;
            StoryGraph::EdgeKind kind;
            const char* label;
        } neighbours[] = {
            {"previousSceneName", chapter.previousSceneName, chapter.previousSceneIsURL, StoryGraph::EdgeKind::Previous,
             "previous"},
            {"nextSceneName", chapter.nextSceneName, chapter.nextSceneIsURL, StoryGraph::EdgeKind::Next, "next"},
        };
        bool asks = false;
        for (const auto& n : neighbours) {
            if (n.name.empty()) continue;
            // The way into the end scene is taken without a question; every other needs a yes.
            const bool needsYes = !(n.kind == StoryGraph::EdgeKind::Next && !n.isUrl && n.name == ShellRoad::kEnd);
            // FindGap runs at most once per chapter, and not at all when no neighbour needs a yes:
            // a chapter whose sole neighbour is the end scene as its next keeps gap None even
            // without a menu.
            if (needsYes && !asks) {
                FindGap(from, scene);
                asks = true;
            }
            const bool unasked = needsYes && g_.nodes[from].gap != StoryGraph::QuestionGap::None;
            if (n.isUrl) {
                AddWebEdge(from, n.name, n.kind, n.label,
                           platform::Application::IsAllowedURL(n.name) ? "" : "no http or https address", &chapter,
                           n.field);
            } else {
                AddSceneEdge(from, n.name, n.kind, n.label, &chapter, n.field);
            }
            g_.edges.back().unasked = unasked;
        }
    }

    // What the chapter question needs: the in-comic menu, its question panel, and a button answering yes.
    void FindGap(size_t node, const platform::Scene& scene) {
        // The pieces are looked for in order, so the first one lacking is the one recorded; gapAt
        // stays null without a menu, as there is no component to point at. Holding this reference
        // works because no node is added here.
        StoryGraph::Node& n = g_.nodes[node];
        const InGameMenu* menu = scene.FindComponent<InGameMenu>(true);
        if (!menu) {
            n.gap = StoryGraph::QuestionGap::NoMenu;
            return;
        }
        const QuestionPanel* panel = menu->questionPanel();
        if (!panel) {
            n.gap = StoryGraph::QuestionGap::NoPanel;
            n.gapAt = menu;
            return;
        }
        for (const auto& b : panel->buttons) {
            const auto* button = b ? b->GetComponent<platform::Button>() : nullptr;
            if (!button) continue;
            // The call must target this very panel's object: a button calling Yes on another one
            // does not count. Returning here leaves the gap at None.
            for (const platform::UiCall& call : button->onClick.calls)
                if (call.handler == "QuestionPanel.Yes" && call.target.get() == &panel->object()) return;
        }
        n.gap = StoryGraph::QuestionGap::NoYesButton;
        n.gapAt = panel;
    }

    // Adds at most one edge for a way, from the first place in the scene that takes it. For New
    // game, a button calling UiManager.StartGame and a later one calling PopupOverrideSave.Yes
    // give one edge, written at the first. Ways with handlers are matched by handler name alone; a
    // scene with no match gets no edge.
    void AddShellWay(size_t from, const platform::Scene& scene, const ShellRoad::Way& way) {
        const Component* at = nullptr;
        std::string field, connected;
        if (way.onItsOwn()) {
            scene.ForEachObject([&](Object& o) {
                if (!at) at = platform::FindComponentNamed(o, way.component);
            });
        } else {
            ForEachConnection(scene, [&](const Component& c, const std::string& f, const std::string& handler) {
                if (at) return;
                for (const char* h : way.handlers)
                    if (h && handler == h) {
                        at = &c;
                        field = f;
                        connected = handler;
                    }
            });
        }
        if (!at) return;
        if (way.scene) {
            AddSceneEdge(from, way.scene, StoryGraph::EdgeKind::Shell, way.label, at, field);
        } else if (way.url) {
            const std::string address = ComicAddress(way.url);
            AddWebEdge(from, address, StoryGraph::EdgeKind::Shell, way.label,
                       address.empty() ? std::string("comic.yaml names no ") + way.url : std::string(), at, field);
        } else {
            StoryGraph::Edge e;
            e.from = from;
            e.to = NodeOf(StoryGraph::NodeKind::Saved, "the saved chapter");
            e.label = way.label;
            e.at = at;
            e.field = field;
            g_.edges.push_back(std::move(e));
        }
        // Each branch above has just pushed one edge, so the last edge is this way's. The stored
        // pointer stays valid because the ways live in the static array behind Ways().
        g_.edges.back().way = &way;
        g_.edges.back().handler = connected;
    }

    // A url field named in ShellRoad but not listed here comes back empty, and its way is then
    // marked broken as if comic.yaml had left it out, so a new field needs its own line here.
    std::string ComicAddress(const std::string& field) const {
        if (field == "storeUrl") return info_.storeUrl;
        if (field == "studioUrl") return info_.studioUrl;
        return {};
    }

    // Every handler a scene's content connects: the calls of each canvas event field and the events of
    // each player input, with the field path of the handler as messages name it.
    using ConnectionFn = std::function<void(const Component&, const std::string&, const std::string&)>;
    static void ForEachConnection(const platform::Scene& scene, const ConnectionFn& fn) {
        const platform::TypeInfo* plain = &platform::TypeOf<platform::UiEvent<>>();
        const platform::TypeInfo* number = &platform::TypeOf<platform::UiEvent<float>>();
        const platform::TypeInfo* flag = &platform::TypeOf<platform::UiEvent<bool>>();
        scene.ForEachObject([&](Object& o) {
            for (const auto& c : o.components()) {
                const platform::ComponentType* type = c->type();
                if (!type) continue;
                if (const auto* input = dynamic_cast<const platform::PlayerInput*>(c.get()))
                    for (size_t i = 0; i < input->events.size(); ++i)
                        fn(*c, "events[" + std::to_string(i) + "].handler", input->events[i].handler);
                // Field access wants a non-const pointer, though nothing is written through it. It
                // yields an untyped address, so the casts below depend on the type comparisons;
                // event fields with other argument types are passed over.
                void* self = const_cast<void*>(type->Self(c.get()));
                for (const platform::Field& f : type->fields().fields()) {
                    const std::vector<platform::UiCall>* calls = nullptr;
                    if (f.type == plain) calls = &static_cast<const platform::UiEvent<>*>(f.access(self))->calls;
                    if (f.type == number) calls = &static_cast<const platform::UiEvent<float>*>(f.access(self))->calls;
                    if (f.type == flag) calls = &static_cast<const platform::UiEvent<bool>*>(f.access(self))->calls;
                    if (!calls) continue;
                    for (size_t i = 0; i < calls->size(); ++i)
                        fn(*c, f.name + "[" + std::to_string(i) + "].handler", (*calls)[i].handler);
                }
            }
        });
    }

    const platform::ComicScenes& comic_;
    const platform::ComicInfo& info_;
    const platform::ContentScenes scenes_;
    StoryGraph g_;
};

}  // namespace

// The graph points into the comic's scenes and components, so the comic must outlive it; the texts
// taken from `info` are copied.
StoryGraph BuildStoryGraph(const platform::ComicScenes& comic, const platform::ComicInfo& info) {
    return Builder(comic, info).Build();
}
