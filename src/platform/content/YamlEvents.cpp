#include "platform/content/YamlEvents.h"

#include <yaml.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

namespace platform::content {
namespace {

// yaml-cpp builds a document's nodes through private parts of YAML::Node (its own builder is a friend).
// Building the same way, straight into one document's memory, costs half the allocations of the public
// API, which makes every node its own document and merges them. An explicit instantiation may name
// private members; that gives this file the two it needs.
template <class Tag, typename Tag::type Member>
struct Expose {
    friend typename Tag::type Access(Tag) { return Member; }
};
struct NodePointer {
    using type = YAML::detail::node* YAML::Node::*;
};
struct NodeMemory {
    using type = YAML::detail::shared_memory_holder YAML::Node::*;
};
NodePointer::type Access(NodePointer);
NodeMemory::type Access(NodeMemory);
template struct Expose<NodePointer, &YAML::Node::m_pNode>;
template struct Expose<NodeMemory, &YAML::Node::m_pMemory>;

using DetailNode = YAML::detail::node;

void SetMark(DetailNode& node, const yaml_mark_t& at) {
    YAML::Mark mark;
    mark.pos = static_cast<int>(at.index);
    mark.line = static_cast<int>(at.line);
    mark.column = static_cast<int>(at.column);
    node.set_mark(mark);
}

std::string_view ScalarText(const yaml_event_t& e) {
    return {reinterpret_cast<const char*>(e.data.scalar.value), e.data.scalar.length};
}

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
struct Event {
    yaml_event_t e{};
    bool live = false;
    ~Event() {
        if (live) yaml_event_delete(&e);
    }
};

// What a finished node weighs once aliases are expanded.
struct Weight {
    size_t nodes = 1;
    int height = 0;
};

class Builder {
public:
    Builder(const YamlLimits& limits, YamlParseError& error) : limits_(limits), error_(error) { NewDocument(); }

    bool Scalar(const yaml_event_t& e) {
        DetailNode& n = Create();
        if (IsNullScalar(e))
            n.set_null();
        else
            n.set_scalar(std::string(ScalarText(e)));
        SetMark(n, e.start_mark);
        if (e.data.scalar.anchor) Anchor(reinterpret_cast<const char*>(e.data.scalar.anchor), n, {1, 0});
        if (!stack_.empty() && stack_.back().isMap && !stack_.back().key && n.type() == YAML::NodeType::Scalar) {
            auto& keys = stack_.back().scalarKeys;
            for (const std::string* k : keys)
                if (*k == n.scalar())
                    return Fail(e.start_mark, "each key once in a mapping, got \"" + n.scalar() + "\" again");
            keys.push_back(&n.scalar());  // the node keeps its text for the document's lifetime
        }
        return Attach(n, {1, 0}, e.start_mark);
    }

    bool Alias(const yaml_event_t& e) {
        const std::string name = reinterpret_cast<const char*>(e.data.alias.anchor);
        for (auto& open : stack_)
            if (open.anchor == name) return Fail(e.start_mark, "an alias outside the node it names, got *" + name);
        auto it = anchors_.find(name);
        if (it == anchors_.end()) return Fail(e.start_mark, "an alias to a known anchor, got *" + name);
        if (stack_.empty()) return Fail(e.start_mark, "a document that is more than an alias");
        return Attach(*it->second.node, it->second.weight, e.start_mark);
    }

    bool Start(const yaml_event_t& e, bool isMap) {
        if (stack_.size() >= static_cast<size_t>(limits_.maxDepth))
            return Fail(e.start_mark, "at most " + std::to_string(limits_.maxDepth) + " levels of nesting");
        DetailNode& n = Create();
        n.set_type(isMap ? YAML::NodeType::Map : YAML::NodeType::Sequence);
        SetMark(n, e.start_mark);
        const yaml_char_t* anchor = isMap ? e.data.mapping_start.anchor : e.data.sequence_start.anchor;
        // Attached before its children exist; its weight reaches the parent when it ends.
        if (!Attach(n, {0, 0}, e.start_mark)) return false;
        stack_.push_back({&n, isMap, nullptr, anchor ? reinterpret_cast<const char*>(anchor) : "", {1, 0}, {}});
        return true;
    }

    bool End(const yaml_event_t& e) {
        Open done = std::move(stack_.back());
        stack_.pop_back();
        done.weight.height += 1;
        if (!done.anchor.empty()) Anchor(done.anchor, *done.node, done.weight);
        return Count(done.weight, e.start_mark);
    }

    YAML::Node TakeDocument() {
        YAML::Node out = doc_;
        NewDocument();
        return out;
    }

private:
    struct Open {
        DetailNode* node;
        bool isMap;
        DetailNode* key;
        std::string anchor;
        Weight weight;
        std::vector<const std::string*> scalarKeys;
    };
    struct Anchored {
        DetailNode* node;
        Weight weight;
    };

    void NewDocument() {
        doc_.reset(YAML::Node(YAML::NodeType::Null));  // reset rebinds; assigning would write into the old one
        memory_ = doc_.*Access(NodeMemory{});
        rootTaken_ = false;
        anchors_.clear();
        stack_.clear();
        total_ = 0;
    }

    // The document's own node is its root; every other node is created in its memory.
    DetailNode& Create() {
        if (!rootTaken_) {
            rootTaken_ = true;
            return *(doc_.*Access(NodePointer{}));
        }
        return memory_->create_node();
    }

    bool Fail(const yaml_mark_t& at, const std::string& what) {
        error_.line = static_cast<int>(at.line) + 1;
        error_.column = static_cast<int>(at.column) + 1;
        error_.message = "expected " + what;
        return false;
    }

    void Anchor(const std::string& name, DetailNode& node, Weight w) { anchors_[name] = {&node, w}; }

    bool Count(Weight w, const yaml_mark_t& at) {
        if (stack_.empty()) return true;
        Weight& parent = stack_.back().weight;
        parent.nodes += w.nodes;
        parent.height = std::max(parent.height, w.height);
        if (static_cast<int>(stack_.size()) + w.height > limits_.maxDepth)
            return Fail(at, "at most " + std::to_string(limits_.maxDepth) + " levels of nesting");
        return true;
    }

    bool Attach(DetailNode& node, Weight w, const yaml_mark_t& at) {
        total_ += w.nodes;
        if (total_ > limits_.maxExpandedNodes)
            return Fail(at, "at most " + std::to_string(limits_.maxExpandedNodes) + " values once aliases are expanded");
        if (stack_.empty()) return true;  // the root
        Open& top = stack_.back();
        if (!top.isMap) {
            top.node->push_back(node, memory_);
        } else if (!top.key) {
            top.key = &node;
        } else {
            top.node->insert(*top.key, node, memory_);
            top.key = nullptr;
        }
        return w.nodes == 0 || Count(w, at);
    }

    const YamlLimits& limits_;
    YamlParseError& error_;
    YAML::Node doc_;
    YAML::detail::shared_memory_holder memory_;
    bool rootTaken_ = false;
    std::vector<Open> stack_;
    std::map<std::string, Anchored> anchors_;
    size_t total_ = 0;
};

}  // namespace

std::optional<std::vector<YAML::Node>> ParseYamlDocuments(const std::string& text, YamlParseError& error,
                                                          const YamlLimits& limits) {
    Parser parser;
    yaml_parser_set_input_string(&parser.p, reinterpret_cast<const unsigned char*>(text.data()), text.size());
    std::vector<YAML::Node> docs;
    Builder b(limits, error);
    for (;;) {
        Event ev;
        if (!yaml_parser_parse(&parser.p, &ev.e)) {
            const yaml_mark_t& m = parser.p.problem_mark;
            error.line = static_cast<int>(m.line) + 1;
            error.column = static_cast<int>(m.column) + 1;
            error.message = std::string("expected valid YAML: ") +
                            (parser.p.context ? std::string(parser.p.context) + ", " : std::string()) +
                            (parser.p.problem ? parser.p.problem : "malformed text");
            return std::nullopt;
        }
        ev.live = true;
        const yaml_event_t& e = ev.e;
        bool ok = true;
        switch (e.type) {
            case YAML_STREAM_END_EVENT: return docs;
            case YAML_DOCUMENT_END_EVENT: docs.push_back(b.TakeDocument()); break;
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
