/*
 * Turns a StoryGraph into a map of its nodes and the ways between them, as Graphviz DOT or as a
 * finished SVG picture. WriteStoryMap picks the format from the file name, builds the whole text
 * in memory, then writes it. DOT leaves the placing to Graphviz; for SVG, Place first gives nodes
 * their columns, rows and boxes and sorts edges into next-column, further-on and back ways, and
 * the drawing follows that sorting. Edges refer to nodes by index, and Layout's vectors use the
 * same indexes as the graph.
 */
#include "main/StoryMap.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <sstream>

namespace cli {
namespace {

using Kind = StoryGraph::NodeKind;

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// What a broken way says on the map, after its own label.
std::string Trouble(const StoryGraph::Edge& e) {
    if (!e.broken.empty()) return e.broken == "is missing" ? "no such scene" : e.broken;
    if (e.unasked) return "nothing asks the chapter question";
    return {};
}

// True in just the cases where Trouble returns text, so a way drawn red also says why; a new kind
// of trouble belongs in both.
bool Broken(const StoryGraph::Edge& e) { return !e.broken.empty() || e.unasked; }

std::string EdgeText(const StoryGraph::Edge& e) {
    const std::string trouble = Trouble(e);
    return trouble.empty() ? e.label : e.label + ": " + trouble;
}

// The prefixes keep ids apart when nodes of different kinds share a name: "start:x" beside a scene
// "x". DOT edges find their nodes by this text, so both sides must build it here.
std::string NodeId(const StoryGraph::Node& n) {
    switch (n.kind) {
        case Kind::Start: return "start:" + n.name;
        case Kind::Saved: return "saved:" + n.name;
        case Kind::Web: return "web:" + n.name;
        case Kind::Scene:
        case Kind::Missing: break;
    }
    return n.name;
}

// Escapes quotes and backslashes, and turns a real newline into a backslash and an n, which DOT
// reads as a line break in a label.
std::string DotQuoted(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out += c;
    }
    return out + "\"";
}

// Serves both text and attribute values, hence the escaped quotes. A newline is dropped, while
// bytes of 0x80 and up pass through, which keeps UTF-8 intact.
std::string Xml(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            default:
                // Control characters are not allowed in XML 1.0 text.
                if (static_cast<unsigned char>(c) >= 0x20 || c == '\t') out += c;
        }
    }
    return out;
}

// The second line of a node: what it is.
std::string NodeNote(const StoryGraph::Node& n) {
    switch (n.kind) {
        case Kind::Start: return "first scene";
        case Kind::Scene:
            return n.chapter ? "chapter, " + std::to_string(n.steps) + (n.steps == 1 ? " step" : " steps") : "scene";
        case Kind::Missing: return "no such scene";
        case Kind::Saved: return "Continue opens it";
        case Kind::Web: return "web page, opens in the browser";
    }
    return {};
}

std::string Note(const StoryGraph::Node& n, bool reached) {
    return reached || n.kind != Kind::Scene ? NodeNote(n) : NodeNote(n) + "; nothing leads here";
}

// ---- Layout: columns by the longest way from comic.yaml, ways back drawn below everything.

constexpr double kCharWidth = 7.0;  // 12 px DejaVu Sans, on average
constexpr double kNodeHeight = 44.0;
constexpr double kRowGap = 34.0;
constexpr double kMargin = 30.0;
constexpr double kTitle = 60.0;
constexpr double kLane = 30.0;

// An estimate by bytes, not glyphs, so a multi-byte UTF-8 character counts more than once and
// widens its box. The scale follows the font size against 12 px: 1.1 for names at 13 px, 0.85 for
// notes at 10 px.
double TextWidth(const std::string& s, double scale = 1.0) { return static_cast<double>(s.size()) * kCharWidth * scale; }

// column, row, reached, x, y and w are indexed by node, back and over by edge. An edge with
// neither flag leads to the very next column. top and bottom bound the rows of nodes; lanes run
// outside them.
struct Layout {
    std::vector<int> column;
    std::vector<int> row;
    std::vector<bool> reached;
    std::vector<bool> back;  // per edge: leads to a column at or before its own
    std::vector<bool> over;  // per edge: leads on past the next column, so it runs above the nodes
    std::vector<double> x, y, w;
    double width = 0, height = 0, top = 0, bottom = 0;
};

// Columns come from a depth-first walk and then a longest-path pass; rows follow the order in
// which the walk met the nodes. Box sizes and positions come last, as they need the final columns.
Layout Place(const StoryGraph& g) {
    const size_t n = g.nodes.size();
    Layout L;
    L.column.assign(n, 0);
    L.row.assign(n, 0);
    L.reached.assign(n, false);
    L.back.assign(g.edges.size(), false);
    std::vector<std::vector<size_t>> out(n);
    for (size_t i = 0; i < g.edges.size(); ++i) out[g.edges[i].from].push_back(i);

    // Depth first from comic.yaml, then from whatever nothing led to: an edge to a node still on the
    // stack closes a loop and is drawn as a way back; the rest form layers.
    std::vector<int> state(n, 0);  // 0 new, 1 on the stack, 2 done
    std::vector<size_t> order, discovered;
    std::vector<std::pair<size_t, size_t>> stack;
    auto visit = [&](size_t root) {
        state[root] = 1;
        discovered.push_back(root);
        stack.push_back({root, 0});
        while (!stack.empty()) {
            const size_t node = stack.back().first;
            // The cursor is moved on before anything is pushed, since push_back may move the
            // stack's elements. With this explicit stack, a long chain of scenes does not deepen
            // the call stack.
            const size_t next = stack.back().second++;
            if (next == out[node].size()) {
                state[node] = 2;
                order.push_back(node);
                stack.pop_back();
                continue;
            }
            const size_t e = out[node][next];
            const size_t to = g.edges[e].to;
            if (state[to] == 1) {
                L.back[e] = true;
            } else if (state[to] == 0) {
                state[to] = 1;
                discovered.push_back(to);
                stack.push_back({to, 0});
            }
        }
    };
    visit(StoryGraph::kStart);
    // Taken before the walk goes on from other roots, or every node would count as reached.
    for (size_t i = 0; i < n; ++i) L.reached[i] = state[i] != 0;
    for (size_t i = 0; i < n; ++i)
        if (!state[i]) {
            // Roots that comic.yaml does not reach start in column 1, which leaves column 0 to
            // comic.yaml alone.
            L.column[i] = 1;
            visit(i);
        }
    // Reversed finishing order puts each node before those its non-back edges lead to, so a node's
    // column is final when it is read. With ways A-B, B-C and A-C from the start A, the columns
    // are 0, 1 and 2: C sits after the longest way, and A-C becomes a way over.
    std::reverse(order.begin(), order.end());
    // What nothing leads to is laid out among itself: its ways into the rest do not move the rest along.
    for (size_t node : order)
        for (size_t e : out[node])
            if (!L.back[e] && (L.reached[node] || !L.reached[g.edges[e].to]))
                L.column[g.edges[e].to] = std::max(L.column[g.edges[e].to], L.column[node] + 1);
    L.over.assign(g.edges.size(), false);
    size_t overCount = 0;
    for (size_t i = 0; i < g.edges.size(); ++i) {
        const int span = L.column[g.edges[i].to] - L.column[g.edges[i].from];
        // The flags are set again from the final columns, because ways from unreached nodes into
        // the rest moved no column and may point backwards although the walk did not mark them.
        L.back[i] = span <= 0;
        L.over[i] = span > 1;
        overCount += L.over[i] ? 1 : 0;
    }
    // Two ways over give 60 + 2 * 30 + 20 = 140, and StoryMapSvg then puts their lanes at 110 and
    // 80.
    L.top = kTitle + (overCount ? static_cast<double>(overCount) * kLane + 20 : 0);

    const int columns = n ? *std::max_element(L.column.begin(), L.column.end()) + 1 : 0;
    std::vector<int> rows(static_cast<size_t>(columns), 0);
    for (size_t node : discovered) L.row[node] = rows[static_cast<size_t>(L.column[node])]++;

    L.w.assign(n, 0);
    std::vector<double> colWidth(static_cast<size_t>(columns), 0), gap(static_cast<size_t>(columns), 120);
    for (size_t i = 0; i < n; ++i) {
        // At least 110 wide, else the longer of name and note plus 14 on each side: the
        // 30-character web page note gives 30 * 7 * 0.85 + 28 = 206.5.
        L.w[i] = std::max({110.0, TextWidth(g.nodes[i].name, 1.1) + 28, TextWidth(Note(g.nodes[i], L.reached[i]), 0.85) + 28});
        colWidth[static_cast<size_t>(L.column[i])] = std::max(colWidth[static_cast<size_t>(L.column[i])], L.w[i]);
    }
    // A way to the next column is labelled in the gap after its own, the labels of one node side by side:
    // the gap is as wide as the longest such row of labels.
    std::vector<double> labels(n, 0);
    for (size_t i = 0; i < g.edges.size(); ++i)
        if (!L.back[i] && !L.over[i]) labels[g.edges[i].from] += TextWidth(EdgeText(g.edges[i])) + 16;
    // Labels of 10 and 20 characters from one node need 70 + 16 + 140 + 16 = 242, so the gap after
    // its column becomes at least 302 instead of 120.
    for (size_t i = 0; i < n; ++i)
        gap[static_cast<size_t>(L.column[i])] = std::max(gap[static_cast<size_t>(L.column[i])], labels[i] + 60);
    std::vector<double> colX(static_cast<size_t>(columns), kMargin);
    for (size_t c = 1; c < colX.size(); ++c) colX[c] = colX[c - 1] + colWidth[c - 1] + gap[c - 1];
    L.x.assign(n, 0);
    L.y.assign(n, 0);
    int maxRows = 0;
    for (int r : rows) maxRows = std::max(maxRows, r);
    for (size_t i = 0; i < n; ++i) {
        const auto c = static_cast<size_t>(L.column[i]);
        L.x[i] = colX[c] + (colWidth[c] - L.w[i]) / 2;
        L.y[i] = L.top + L.row[i] * (kNodeHeight + kRowGap);
    }
    // The last row has no gap under it: two rows end at top + 2 * 78 - 34 = top + 122.
    L.bottom = L.top + maxRows * (kNodeHeight + kRowGap) - kRowGap;
    L.width = columns ? colX.back() + colWidth.back() + kMargin : 2 * kMargin;
    return L;
}

struct Point {
    double x, y;
};

// A cubic curve: t = 0 gives p[0] and t = 1 gives p[3]. At 0.5 the weights are 1/8, 3/8, 3/8 and
// 1/8, so when both control points share a lane, the middle lies three quarters of the way from
// the ends towards it.
Point Bezier(const Point p[4], double t) {
    const double u = 1 - t;
    return {u * u * u * p[0].x + 3 * u * u * t * p[1].x + 3 * u * t * t * p[2].x + t * t * t * p[3].x,
            u * u * u * p[0].y + 3 * u * u * t * p[1].y + 3 * u * t * t * p[2].y + t * t * t * p[3].y};
}

std::string Num(double v) {
    std::ostringstream s;
    s << std::round(v * 10) / 10;
    return s.str();
}

struct NodeStyle {
    const char* fill;
    const char* stroke;
    const char* text;
    const char* dash;  // "" for solid
    double radius;
};

// An unreached scene is grey and dashed whether or not it is a chapter; the chapter colours apply
// just to reached ones.
NodeStyle StyleOf(const StoryGraph::Node& n, bool reached) {
    switch (n.kind) {
        case Kind::Start: return {"#37474f", "#263238", "#ffffff", "", 22};
        case Kind::Missing: return {"#fff0f0", "#c62828", "#c62828", "6 4", 6};
        case Kind::Saved: return {"#f5f5f5", "#757575", "#424242", "3 3", 22};
        case Kind::Web: return {"#e8f1fb", "#1e63b5", "#174a87", "", 14};
        case Kind::Scene: break;
    }
    if (!reached) return {"#fafafa", "#9e9e9e", "#616161", "3 3", 6};
    return n.chapter ? NodeStyle{"#fff7dc", "#8d6e1f", "#3e2f08", "", 6} : NodeStyle{"#ffffff", "#455a64", "#263238", "", 6};
}

// The first match wins, so a broken way stays red even if it leads to a web page or is of kind
// Next or Previous.
const char* EdgeColour(const StoryGraph& g, const StoryGraph::Edge& e) {
    if (Broken(e)) return "#c62828";
    if (g.nodes[e.to].kind == Kind::Web) return "#1e63b5";
    if (e.kind == StoryGraph::EdgeKind::Next || e.kind == StoryGraph::EdgeKind::Previous) return "#8d6e1f";
    return "#546e7a";
}

}  // namespace

StoryMapFormat StoryMapFormatOf(const std::string& file) {
    const std::string lower = Lower(file);
    // The name must be longer than the ending, so a file called just ".svg" gives None. Lower
    // makes "Map.SVG" count as SVG.
    const auto ends = [&](const std::string& tail) {
        return lower.size() > tail.size() && lower.compare(lower.size() - tail.size(), tail.size(), tail) == 0;
    };
    if (ends(".dot")) return StoryMapFormat::Dot;
    if (ends(".svg")) return StoryMapFormat::Svg;
    return StoryMapFormat::None;
}

// Writes nodes and edges in graph order. It uses NodeNote rather than Note, so scenes that nothing
// leads to are not marked here as they are in the SVG.
std::string StoryMapDot(const StoryGraph& g) {
    std::ostringstream out;
    out << "// The story map of folio validate: every scene and every way between them.\n"
           "// Red dashed ways lead nowhere; blue ones open a web page outside the comic.\n"
           "digraph story {\n"
           "  rankdir=LR;\n"
           "  node [shape=box, style=\"rounded,filled\", fillcolor=white, fontname=\"DejaVu Sans\"];\n"
           "  edge [fontname=\"DejaVu Sans\", fontsize=10];\n";
    for (const StoryGraph::Node& n : g.nodes) {
        out << "  " << DotQuoted(NodeId(n)) << " [label=" << DotQuoted(n.name + "\n" + NodeNote(n));
        switch (n.kind) {
            case Kind::Start: out << ", shape=oval, fillcolor=\"#37474f\", fontcolor=white"; break;
            case Kind::Missing: out << ", color=red, fontcolor=red, style=\"rounded,dashed\""; break;
            case Kind::Saved: out << ", shape=oval, style=dashed"; break;
            case Kind::Web: out << ", shape=note, color=blue, fontcolor=blue, external=true"; break;
            case Kind::Scene:
                if (n.chapter) out << ", fillcolor=\"#fff7dc\"";
                break;
        }
        out << "];\n";
    }
    for (const StoryGraph::Edge& e : g.edges) {
        out << "  " << DotQuoted(NodeId(g.nodes[e.from])) << " -> " << DotQuoted(NodeId(g.nodes[e.to]))
            << " [label=" << DotQuoted(EdgeText(e));
        if (Broken(e))
            out << ", color=red, fontcolor=red, style=dashed";
        else if (g.nodes[e.to].kind == Kind::Web)
            out << ", color=blue, fontcolor=blue";
        out << "];\n";
    }
    out << "}\n";
    return out.str();
}

std::string StoryMapSvg(const StoryGraph& g) {
    const Layout L = Place(g);
    size_t broken = 0, scenes = 0;
    for (const auto& e : g.edges) broken += Broken(e) ? 1 : 0;
    for (const auto& n : g.nodes) scenes += n.kind == Kind::Scene ? 1 : 0;

    // Each node's ways to the next column leave its right side one under another and arrive likewise;
    // ways further on run in lanes above the nodes, ways back in lanes below, one lane each.
    const size_t n = g.nodes.size();
    std::vector<std::vector<size_t>> outs(n), ins(n);
    for (size_t i = 0; i < g.edges.size(); ++i)
        if (!L.back[i] && !L.over[i]) {
            outs[g.edges[i].from].push_back(i);
            ins[g.edges[i].to].push_back(i);
        }
    // Spreads the edges of a list evenly down the side of a box: three of them sit at 11, 22 and
    // 33 of its 44 units. The edge must be in the list, so the lists above are filled under the
    // same test as the branch that calls this.
    const auto port = [](const std::vector<size_t>& list, size_t edge) {
        const auto k = static_cast<double>(std::find(list.begin(), list.end(), edge) - list.begin());
        return kNodeHeight * (k + 1) / (static_cast<double>(list.size()) + 1);
    };
    std::ostringstream edges, labels;  // labels go over the nodes: a way's name is never hidden
    // Each way that takes a lane moves its counter on, so no two share a lane height.
    double laneBelow = L.bottom + 40, laneAbove = L.top - 30;
    std::vector<double> labelX(n, 0);
    double lowest = L.bottom;
    for (size_t i = 0; i < g.edges.size(); ++i) {
        const StoryGraph::Edge& e = g.edges[i];
        const size_t a = e.from, b = e.to;
        const std::string text = EdgeText(e);
        Point p[4];
        Point label;
        // Leaves the bottom side at 60% of the box width and arrives at 40%, so a way from a node
        // to itself still forms a visible loop.
        if (L.back[i]) {
            p[0] = {L.x[a] + L.w[a] * 0.6, L.y[a] + kNodeHeight};
            p[3] = {L.x[b] + L.w[b] * 0.4, L.y[b] + kNodeHeight + 2};
            p[1] = {p[0].x, laneBelow};
            p[2] = {p[3].x, laneBelow};
            label = Bezier(p, 0.5);
            label.y += 14;
            laneBelow += kLane + 4;
        } else if (L.over[i]) {
            p[0] = {L.x[a] + L.w[a] * 0.6, L.y[a]};
            p[3] = {L.x[b] + L.w[b] * 0.4, L.y[b] - 2};
            p[1] = {p[0].x, laneAbove};
            p[2] = {p[3].x, laneAbove};
            label = Bezier(p, 0.5);
            label.y -= 6;
            laneAbove -= kLane;
        } else {
            p[0] = {L.x[a] + L.w[a], L.y[a] + port(outs[a], i)};
            p[3] = {L.x[b] - 2, L.y[b] + port(ins[b], i)};
            const double pull = std::max(50.0, (p[3].x - p[0].x) * 0.5);
            p[1] = {p[0].x + pull, p[0].y};
            p[2] = {p[3].x - pull, p[3].y};
            // Side by side along the way's first stretch, each over its own line.
            const double want = p[0].x + 10 + labelX[a] + TextWidth(text) / 2;
            // Moves past this label plus 16. A first label 70 wide is centred 45 from the box and
            // spans 10 to 80; a second one 140 wide is centred at 10 + 86 + 70 = 166 and starts at
            // 96.
            labelX[a] += TextWidth(text) + 16;
            label = p[0];
            // Walks the curve in 400ths until it reaches the wanted x, to take the line's height
            // there; x is then set exactly.
            for (int step = 1; step <= 400 && label.x < want; ++step) label = Bezier(p, step / 400.0);
            label.x = want;
            label.y -= 5;
        }
        // Labels of back ways hang 14 below the middle of their curves, so they can push the foot
        // of the picture down.
        lowest = std::max(lowest, label.y);
        const char* colour = EdgeColour(g, e);
        edges << "  <g class=\"way" << (Broken(e) ? " broken" : "") << "\">\n"
              << "    <path d=\"M" << Num(p[0].x) << "," << Num(p[0].y) << " C" << Num(p[1].x) << "," << Num(p[1].y)
              << " " << Num(p[2].x) << "," << Num(p[2].y) << " " << Num(p[3].x) << "," << Num(p[3].y)
              << "\" fill=\"none\" stroke=\"" << colour << "\" stroke-width=\"1.6\""
              << (Broken(e) ? " stroke-dasharray=\"7 5\"" : "") << " marker-end=\"url(#"
              << (Broken(e) ? "arrow-broken" : "arrow") << ")\"/>\n"
              << "  </g>\n";
        labels << "  <text x=\"" << Num(label.x) << "\" y=\"" << Num(label.y) << "\" text-anchor=\"middle\" fill=\""
               << colour << "\" class=\"label" << (Broken(e) ? " broken" : "") << "\">" << Xml(text) << "</text>\n";
    }
    const double height = lowest + 60;
    // L.width covers just the nodes and gaps, not the heading and footer text, so a small map
    // still gets 560 units.
    const double width = std::max(L.width, 560.0);

    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << Num(width) << "\" height=\"" << Num(height)
        << "\" viewBox=\"0 0 " << Num(width) << " " << Num(height) << "\" font-family=\"DejaVu Sans, sans-serif\">\n"
        << "  <title>Story map</title>\n"
        << "  <style>.label { font-size: 12px; paint-order: stroke; stroke: #ffffff; stroke-width: 4px; "
           "stroke-linejoin: round; } .name { font-size: 13px; font-weight: bold; } .note { font-size: 10px; }</style>\n"
        << "  <defs>\n";
    for (const auto& [id, colour] : {std::pair{"arrow", "#546e7a"}, std::pair{"arrow-broken", "#c62828"}})
        out << "    <marker id=\"" << id << "\" viewBox=\"0 0 10 10\" refX=\"9\" refY=\"5\" markerWidth=\"8\" "
            << "markerHeight=\"8\" orient=\"auto-start-reverse\"><path d=\"M0,0 L10,5 L0,10 z\" fill=\"" << colour
            << "\"/></marker>\n";
    out << "  </defs>\n"
        << "  <rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n"
        << "  <text x=\"" << kMargin << "\" y=\"30\" font-size=\"16\" font-weight=\"bold\" fill=\"#263238\">Story map: "
        << scenes << (scenes == 1 ? " scene, " : " scenes, ") << g.edges.size()
        << (g.edges.size() == 1 ? " way" : " ways") << (broken ? ", " + std::to_string(broken) + " leading nowhere" : "")
        << "</text>\n"
        << edges.str();
    // SVG paints in document order: the edges came first, these boxes cover them, and the labels
    // follow on top.
    for (size_t i = 0; i < g.nodes.size(); ++i) {
        const StoryGraph::Node& n = g.nodes[i];
        const NodeStyle s = StyleOf(n, L.reached[i]);
        out << "  <g class=\"node\" id=\"" << Xml(NodeId(n)) << "\">\n"
            << "    <rect x=\"" << Num(L.x[i]) << "\" y=\"" << Num(L.y[i]) << "\" width=\"" << Num(L.w[i])
            << "\" height=\"" << Num(kNodeHeight) << "\" rx=\"" << Num(s.radius) << "\" fill=\"" << s.fill
            << "\" stroke=\"" << s.stroke << "\" stroke-width=\"1.5\""
            << (*s.dash ? std::string(" stroke-dasharray=\"") + s.dash + "\"" : std::string()) << "/>\n"
            << "    <text x=\"" << Num(L.x[i] + L.w[i] / 2) << "\" y=\"" << Num(L.y[i] + 19)
            << "\" text-anchor=\"middle\" class=\"name\" fill=\"" << s.text << "\">" << Xml(n.name) << "</text>\n"
            << "    <text x=\"" << Num(L.x[i] + L.w[i] / 2) << "\" y=\"" << Num(L.y[i] + 35)
            << "\" text-anchor=\"middle\" class=\"note\" fill=\"" << s.text << "\">"
            << Xml(Note(n, L.reached[i]))
            << "</text>\n"
            << "  </g>\n";
    }
    out << labels.str();
    out << "  <text x=\"" << kMargin << "\" y=\"" << Num(height - 20)
        << "\" font-size=\"11\" fill=\"#546e7a\">Columns: how far along from comic.yaml. Ways back run below. "
           "Red dashed: leads nowhere. Blue: a web page outside the comic.</text>\n"
        << "</svg>\n";
    return out.str();
}

// why is set just when false is returned. The ending is tested first, so a wrong one leaves the
// file system untouched.
bool WriteStoryMap(const StoryGraph& graph, const std::string& file, std::string& why) {
    const StoryMapFormat format = StoryMapFormatOf(file);
    if (format == StoryMapFormat::None) {
        why = "expected a file ending in .svg or .dot";
        return false;
    }
    const std::string text = format == StoryMapFormat::Dot ? StoryMapDot(graph) : StoryMapSvg(graph);
    std::ofstream f(file, std::ios::binary | std::ios::trunc);
    if (!f) {
        why = "cannot be created";
        return false;
    }
    f << text;
    // Closing flushes the buffer, so a full disk may show up only here; that is why the stream is
    // tested again afterwards.
    f.close();
    if (!f) {
        why = "could not be written whole";
        return false;
    }
    return true;
}

}  // namespace cli
