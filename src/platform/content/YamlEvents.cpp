#include "platform/content/YamlEvents.h"

#include <yaml.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/reflect/LoadContext.h"

namespace platform::content {
namespace {

// libyaml counts lines and columns from 0, content marks from 1.
ContentMark MarkOf(const yaml_mark_t& at) { return {static_cast<int>(at.line) + 1, static_cast<int>(at.column) + 1}; }

std::string_view ScalarText(const yaml_event_t& e) {
    return {reinterpret_cast<const char*>(e.data.scalar.value), e.data.scalar.length};
}

// YAML 1.1's merge key: a plain, untagged "<<" (a quoted one is an ordinary key).
bool IsMergeKey(const yaml_event_t& e) {
    return e.data.scalar.style == YAML_PLAIN_SCALAR_STYLE && !e.data.scalar.tag && ScalarText(e) == "<<";
}

// Only a plain, untagged scalar can be null: ~ is null, while "~" in quotes is text.
bool IsNullScalar(const yaml_event_t& e) {
    if (e.data.scalar.style != YAML_PLAIN_SCALAR_STYLE || e.data.scalar.tag) return false;
    const std::string_view v = ScalarText(e);
    return v.empty() || v == "~" || v == "null" || v == "Null" || v == "NULL";
}

struct Parser {
    yaml_parser_t p;
    Parser() { yaml_parser_initialize(&p); }
    ~Parser() { yaml_parser_delete(&p); }
};
// Frees the event at the end of each loop round. The live flag is set only after a successful
// parse, so a failed one leaves nothing to delete.
struct Event {
    yaml_event_t e{};
    bool live = false;
    ~Event() {
        if (live) yaml_event_delete(&e);
    }
};

// What a finished node weighs once aliases are expanded.
struct Weight {
    // The node itself counts as one, and height counts container levels, with 0 for a scalar. For
    // example [1, [2]] ends with 4 nodes and height 2.
    size_t nodes = 1;
    int height = 0;
};

class Builder {
public:
    Builder(YamlDocuments& docs, const YamlLimits& limits, YamlParseError& error, std::string_view source)
        : docs_(docs), arena_(docs.arena()), limits_(limits), error_(error), source_(source) {}

    // The comment right after an empty value on its line (`key: #102030`), or "".
    std::string_view CommentAfter(const yaml_mark_t& at) const {
        size_t i = at.index;
        while (i < source_.size() && (source_[i] == ' ' || source_[i] == '\t')) ++i;
        if (i >= source_.size() || source_[i] != '#') return {};
        size_t end = source_.find('\n', i);
        if (end == std::string_view::npos) end = source_.size();
        while (end > i && (source_[end - 1] == '\r' || source_[end - 1] == ' ')) --end;
        return source_.substr(i, std::min<size_t>(end - i, 200));
    }

    bool Scalar(const yaml_event_t& e) {
        ContentNode* n;
        if (IsNullScalar(e)) {
            const std::string_view comment = ScalarText(e).empty() ? CommentAfter(e.start_mark) : std::string_view();
            n = arena_.Make<ContentNode>(
                comment.empty() ? ContentNode::MakeNull(MarkOf(e.start_mark))
                                : ContentNode::MakeNull(MarkOf(e.start_mark), arena_.CopyText(comment), comment.size()));
        } else {
            const std::string_view text = ScalarText(e);
            n = arena_.Make<ContentNode>(ContentNode::MakeScalar(MarkOf(e.start_mark), arena_.CopyText(text), text.size()));
        }
        if (e.data.scalar.anchor) Anchor(reinterpret_cast<const char*>(e.data.scalar.anchor), *n, {1, 0});
        bool mergeKey = false;
        if (!stack_.empty() && stack_.back().isMap && stack_.back().expectKey && n->IsScalar()) {
            const std::string_view key = n->Scalar();
            Open& map = stack_.back();
            // A short mapping is searched; a long one (a locale file of thousands of keys) keeps a set, so
            // reading it does not grow with the square of its length.
            bool again = false;
            if (keys_.size() - map.firstKey < kKeysSearched) {
                for (size_t i = map.firstKey; i < keys_.size() && !again; ++i) again = keys_[i] == key;
            } else {
                if (map.keySet.empty()) map.keySet.insert(keys_.begin() + static_cast<std::ptrdiff_t>(map.firstKey), keys_.end());
                again = !map.keySet.insert(key).second;
            }
            if (again) return Fail(e.start_mark, "each key once in a mapping, got \"" + std::string(key) + "\" again");
            keys_.push_back(key);  // the arena keeps the text for the document's lifetime
            mergeKey = IsMergeKey(e);
        }
        if (!Attach(*n, {1, 0}, e.start_mark)) return false;
        if (mergeKey) stack_.back().mergeNext = true;
        return true;
    }

    bool Alias(const yaml_event_t& e) {
        const std::string name = reinterpret_cast<const char*>(e.data.alias.anchor);
        // A container's anchor is registered only when it ends, so open nodes are searched first.
        // Otherwise &x [*x] would be reported as an unknown anchor, or would bind to an earlier
        // node that used the same name.
        for (auto& open : stack_)
            if (open.anchor == name) return Fail(e.start_mark, "an alias outside the node it names, got *" + name);
        auto it = anchors_.find(name);
        if (it == anchors_.end()) return Fail(e.start_mark, "an alias to a known anchor, got *" + name);
        if (stack_.empty()) return Fail(e.start_mark, "a document that is more than an alias");
        // The alias shares the anchored node itself, so it keeps the anchor's position.
        return Attach(*it->second.node, it->second.weight, e.start_mark);
    }

    bool Start(const yaml_event_t& e, bool isMap) {
        if (stack_.size() >= static_cast<size_t>(limits_.maxDepth))
            return Fail(e.start_mark, "at most " + std::to_string(limits_.maxDepth) + " levels of nesting");
        ContentNode* n = arena_.Make<ContentNode>(ContentNode::MakeContainer(
            isMap ? ContentNode::Kind::Map : ContentNode::Kind::Sequence, MarkOf(e.start_mark)));
        const yaml_char_t* anchor = isMap ? e.data.mapping_start.anchor : e.data.sequence_start.anchor;
        const bool mergeList = !isMap && MergeValueNext();
        // Attached before its children exist; its weight reaches the parent when it ends.
        if (!Attach(*n, {0, 0}, e.start_mark)) return false;
        stack_.push_back({n, isMap, true, pending_.size(), keys_.size(),
                          anchor ? reinterpret_cast<const char*>(anchor) : "", {1, 0}, false, mergeList, {}, {}});
        return true;
    }

    bool End(const yaml_event_t& e) {
        Open done = std::move(stack_.back());
        stack_.pop_back();
        // The children were collected in file order on one shared stack; they move to the arena together.
        if (done.isMap && !done.merges.empty()) Merge(done);
        const size_t count = pending_.size() - done.firstChild;
        done.node->SetChildren(arena_.Copy(pending_.data() + done.firstChild, count), done.isMap ? count / 2 : count);
        pending_.resize(done.firstChild);
        keys_.resize(done.firstKey);
        done.weight.height += 1;
        if (!done.anchor.empty()) Anchor(done.anchor, *done.node, done.weight);
        return Count(done.weight, e.start_mark);
    }

    // Resets everything that belongs to one document. Anchors cannot be used by a later document,
    // and the node limit applies to each document separately.
    void EndDocument() {
        docs_.Add(root_ ? *root_ : ContentNode::None());
        root_ = nullptr;
        anchors_.clear();
        stack_.clear();
        pending_.clear();
        keys_.clear();
        total_ = 0;
    }

private:
    struct Open {
        ContentNode* node;
        bool isMap;
        bool expectKey;     // mappings: the next child is a key
        size_t firstChild;  // in pending_
        size_t firstKey;    // in keys_
        std::string anchor;
        Weight weight;
        bool mergeNext = false;      // mappings: the key just read is <<
        bool mergeList = false;      // a list after <<: its items are mappings to merge
        std::vector<size_t> merges;  // mappings: which entries are << ones, in order
        std::unordered_set<std::string_view> keySet;  // a long mapping's keys so far
    };
    static constexpr size_t kKeysSearched = 32;
    struct Anchored {
        const ContentNode* node;
        Weight weight;
    };

    bool Fail(const yaml_mark_t& at, const std::string& what) { return FailAt(MarkOf(at), what); }
    bool FailAt(ContentMark at, const std::string& what) {
        error_.line = at.line;
        error_.column = at.column;
        error_.message = "expected " + what;
        return false;
    }

    // An anchor name used again replaces the earlier one, so later aliases get the newest node, as
    // YAML defines it.
    void Anchor(const std::string& name, const ContentNode& node, Weight w) { anchors_[name] = {&node, w}; }

    // Adds a finished child to the innermost open container. The depth test adds the child's own
    // height to the open levels, which is how nesting hidden behind an alias is found: 126 open
    // levels and an alias of height 3 make 129, over a limit of 128.
    bool Count(Weight w, const yaml_mark_t& at) {
        if (stack_.empty()) return true;
        Weight& parent = stack_.back().weight;
        parent.nodes += w.nodes;
        parent.height = std::max(parent.height, w.height);
        if (static_cast<int>(stack_.size()) + w.height > limits_.maxDepth)
            return Fail(at, "at most " + std::to_string(limits_.maxDepth) + " levels of nesting");
        return true;
    }

    bool MergeValueNext() const {
        return !stack_.empty() && stack_.back().isMap && !stack_.back().expectKey && stack_.back().mergeNext;
    }

    // What follows << must be a mapping or a list of mappings, told where it is written (an alias's own
    // place, not its anchor's).
    bool CheckMerge(const ContentNode& node, const yaml_mark_t& at) {
        Open& top = stack_.back();
        if (top.mergeList) {
            if (!node.IsMap())
                return Fail(at, "a mapping to merge in the list after <<, got " + ShownInError(node));
            return true;
        }
        if (!(top.isMap && !top.expectKey && top.mergeNext)) return true;
        top.mergeNext = false;
        top.merges.push_back((pending_.size() - top.firstChild) / 2);
        if (node.IsSequence()) {  // an alias to a finished list; a list written here is checked item by item
            for (size_t i = 0; i < node.size(); ++i)
                if (!node[i].IsMap())
                    return Fail(at, "a list of mappings to merge after <<, got a list holding " + ShownInError(node[i]));
            return true;
        }
        if (node.IsMap()) return true;
        const std::string what = "a mapping to merge after << (<<: *anchor or <<: [*a, *b]), got " + ShownInError(node);
        // An empty value has no place of its own worth showing: the << has.
        if (node.IsNull()) return FailAt(pending_.back()->Mark(), what);
        return Fail(at, what);
    }

    // The mapping gets the entries of the mappings it merges that it does not write itself; of those, the
    // first merged wins. They come where the << was written and share the merged nodes, so they keep
    // the place they were written. Their weight was counted when the merged value was attached.
    void Merge(const Open& map) {
        const size_t pairs = (pending_.size() - map.firstChild) / 2;
        std::unordered_set<std::string_view> taken;
        std::vector<bool> isMerge(pairs, false);
        for (size_t m : map.merges) isMerge[m] = true;
        for (size_t i = 0; i < pairs; ++i)
            if (!isMerge[i] && pending_[map.firstChild + 2 * i]->IsScalar())
                taken.insert(pending_[map.firstChild + 2 * i]->Scalar());
        std::vector<const ContentNode*> out;
        out.reserve(2 * pairs);
        const auto take = [&](const ContentNode& from) {
            for (const auto [key, value] : from)
                if (!key.IsScalar() || taken.insert(key.Scalar()).second) out.insert(out.end(), {&key, &value});
        };
        for (size_t i = 0; i < pairs; ++i) {
            const ContentNode* key = pending_[map.firstChild + 2 * i];
            const ContentNode* value = pending_[map.firstChild + 2 * i + 1];
            if (!isMerge[i]) {
                out.insert(out.end(), {key, value});
            } else if (value->IsMap()) {
                take(*value);
            } else {
                for (size_t j = 0; j < value->size(); ++j) take((*value)[j]);
            }
        }
        pending_.resize(map.firstChild);
        pending_.insert(pending_.end(), out.begin(), out.end());
    }

    bool Attach(const ContentNode& node, Weight w, const yaml_mark_t& at) {
        if (!stack_.empty() && !CheckMerge(node, at)) return false;
        total_ += w.nodes;
        if (total_ > limits_.maxExpandedNodes)
            return Fail(at, "at most " + std::to_string(limits_.maxExpandedNodes) + " values once aliases are expanded");
        if (stack_.empty()) {
            root_ = &node;
            return true;
        }
        Open& top = stack_.back();
        pending_.push_back(&node);
        if (top.isMap) top.expectKey = !top.expectKey;
        return w.nodes == 0 || Count(w, at);
    }

    YamlDocuments& docs_;
    ContentArena& arena_;
    const YamlLimits& limits_;
    YamlParseError& error_;
    const ContentNode* root_ = nullptr;
    std::vector<Open> stack_;
    std::vector<const ContentNode*> pending_;  // children of the open nodes, innermost last
    std::string_view source_;
    std::vector<std::string_view> keys_;       // scalar keys of the open mappings, innermost last
    std::map<std::string, Anchored> anchors_;
    size_t total_ = 0;
};

// `{ color: #102030 }`: the comment swallows the rest of the line, closing brackets included, and YAML
// fails further down. The nearest such value at or above the failing line is most likely why.
void PointAtUnquotedColour(std::string_view text, YamlParseError& error) {
    const int failedLine = error.line;
    int line = 1;
    int found = 0, column = 0;
    std::string written;
    size_t start = 0;
    while (start <= text.size() && line <= failedLine) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view row = text.substr(start, end - start);
        for (size_t at = row.find(": #"); at != std::string_view::npos; at = row.find(": #", at + 1)) {
            size_t digits = 0;
            while (at + 3 + digits < row.size() && std::isxdigit(static_cast<unsigned char>(row[at + 3 + digits]))) ++digits;
            // Before the value, the line must not sit inside a quoted text.
            const std::string_view before = row.substr(0, at);
            const bool quoted = std::count(before.begin(), before.end(), '"') % 2 == 1 ||
                                std::count(before.begin(), before.end(), '\'') % 2 == 1;
            if ((digits == 6 || digits == 8) && !quoted) {
                found = line;
                column = static_cast<int>(at) + 3;
                written = std::string(row.substr(at + 2, digits + 1));
                break;
            }
        }
        start = end + 1;
        ++line;
    }
    if (!found) return;
    error.message += " at line " + std::to_string(error.line) + ", after " + written + " here, unquoted: `#` starts a "
                     "YAML comment, which hides the rest of this line; quote it: \"" + written + "\"";
    error.line = found;
    error.column = column;
}

}  // namespace

std::optional<YamlDocuments> ParseYamlDocuments(const std::string& text, YamlParseError& error,
                                                const YamlLimits& limits) {
    Parser parser;
    yaml_parser_set_input_string(&parser.p, reinterpret_cast<const unsigned char*>(text.data()), text.size());
    YamlDocuments docs;
    Builder b(docs, limits, error, text);
    for (;;) {
        Event ev;
        if (!yaml_parser_parse(&parser.p, &ev.e)) {
            const yaml_mark_t& m = parser.p.problem_mark;
            error.line = static_cast<int>(m.line) + 1;
            error.column = static_cast<int>(m.column) + 1;
            error.message = std::string("expected valid YAML: ") +
                            (parser.p.context ? std::string(parser.p.context) + ", " : std::string()) +
                            (parser.p.problem ? parser.p.problem : "malformed text");
            PointAtUnquotedColour(text, error);
            return std::nullopt;
        }
        ev.live = true;
        const yaml_event_t& e = ev.e;
        bool ok = true;
        switch (e.type) {
            case YAML_STREAM_END_EVENT: return docs;
            case YAML_DOCUMENT_END_EVENT: b.EndDocument(); break;
            case YAML_SCALAR_EVENT: ok = b.Scalar(e); break;
            case YAML_ALIAS_EVENT: ok = b.Alias(e); break;
            case YAML_SEQUENCE_START_EVENT: ok = b.Start(e, false); break;
            case YAML_MAPPING_START_EVENT: ok = b.Start(e, true); break;
            case YAML_SEQUENCE_END_EVENT:
            case YAML_MAPPING_END_EVENT: ok = b.End(e); break;
            default: break;
        }
        if (!ok) return std::nullopt;
    }
}

}  // namespace platform::content
