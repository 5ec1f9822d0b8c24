#pragma once
// One value of a parsed content file, read-only: null, a scalar (its text), a list or a mapping (its
// entries in file order, keys kept as nodes so messages can point at them). Nodes are plain views into
// storage their parser owns (one arena per document): copying them is cheap and none outlives it.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace platform {

struct ContentMark {
    int line = 0;  // 1-based; 0 when unknown
    int column = 0;
};

class ContentNode {
public:
    enum class Kind : uint8_t { Null, Scalar, Sequence, Map };

    struct Entry {
        const ContentNode& first;   // the key
        const ContentNode& second;  // the value
    };

    // Iterates a mapping's entries in file order.
    class MapIterator {
    public:
        explicit MapIterator(const ContentNode* const* at) : at_(at) {}
        Entry operator*() const { return {*at_[0], *at_[1]}; }
        struct Arrow {
            Entry entry;
            const Entry* operator->() const { return &entry; }
        };
        Arrow operator->() const { return {**this}; }
        MapIterator& operator++() {
            at_ += 2;
            return *this;
        }
        bool operator==(const MapIterator& o) const { return at_ == o.at_; }
        bool operator!=(const MapIterator& o) const { return at_ != o.at_; }

    private:
        const ContentNode* const* at_;
    };

    ContentNode() = default;  // null, no position

    Kind kind() const { return kind_; }
    bool IsNull() const { return kind_ == Kind::Null; }
    bool IsScalar() const { return kind_ == Kind::Scalar; }
    bool IsSequence() const { return kind_ == Kind::Sequence; }
    bool IsMap() const { return kind_ == Kind::Map; }

    // A scalar's text (empty for anything else). The storage keeps a '\0' after it, so data() is a C string.
    std::string_view Scalar() const { return kind_ == Kind::Scalar ? std::string_view(text_, size_) : std::string_view(); }
    const char* CStr() const { return kind_ == Kind::Scalar ? text_ : ""; }

    // Items of a list, entries of a mapping; 0 otherwise.
    size_t size() const { return IsSequence() || IsMap() ? size_ : 0; }
    // The i-th item of a list (i < size()).
    const ContentNode& operator[](size_t i) const { return *items_[i]; }
    // A mapping's value under the scalar key `key`, the first such; null when there is none.
    const ContentNode* Find(std::string_view key) const {
        if (!IsMap()) return nullptr;
        for (size_t i = 0; i < size_; ++i)
            if (items_[2 * i]->IsScalar() && items_[2 * i]->Scalar() == key) return items_[2 * i + 1];
        return nullptr;
    }
    MapIterator begin() const { return MapIterator(IsMap() ? items_ : nullptr); }
    MapIterator end() const { return MapIterator(IsMap() ? items_ + 2 * size_ : nullptr); }

    ContentMark Mark() const { return {line_, column_}; }

    // For a null value written as nothing, the comment that follows it on its line ("#102030" of
    // `color: #102030`, which YAML reads as a comment): messages can say what the author meant. Empty
    // otherwise.
    std::string_view CommentAfter() const { return kind_ == Kind::Null && text_ ? std::string_view(text_, size_) : std::string_view(); }

    // A null node without a position, for values that are absent.
    static const ContentNode& None() {
        static const ContentNode none{};
        return none;
    }

    // For parsers: they fill nodes in place in their own storage.
    static ContentNode MakeNull(ContentMark at) { return ContentNode(Kind::Null, at); }
    static ContentNode MakeNull(ContentMark at, const char* commentAfter, size_t size) {
        ContentNode n(Kind::Null, at);
        n.text_ = commentAfter;
        n.size_ = static_cast<uint32_t>(size);
        return n;
    }
    static ContentNode MakeScalar(ContentMark at, const char* text, size_t size) {
        ContentNode n(Kind::Scalar, at);
        n.text_ = text;
        n.size_ = static_cast<uint32_t>(size);
        return n;
    }
    // Lists: `count` item pointers; mappings: `count` key/value pointer pairs (2 * count pointers).
    static ContentNode MakeContainer(Kind kind, ContentMark at) { return ContentNode(kind, at); }
    void SetChildren(const ContentNode* const* items, size_t count) {
        items_ = items;
        size_ = static_cast<uint32_t>(count);
    }

private:
    ContentNode(Kind kind, ContentMark at) : line_(at.line), column_(at.column), kind_(kind) {}

    union {
        const char* text_ = nullptr;
        const ContentNode* const* items_;
    };
    uint32_t size_ = 0;
    int line_ = 0;
    int column_ = 0;
    Kind kind_ = Kind::Null;
};

}  // namespace platform
