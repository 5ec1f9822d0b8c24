#pragma once
// Where a value sits in content, for messages: "Panel.frameStates[2].widthVal". Loading walks a chain of
// these on the stack (parent, then a name or an index) and renders the text only when it reports an
// error, so well-formed content builds no path strings at all. A path refers to its parent and to the
// text it was made from: it lives only while the call that made it runs.
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

class FieldPath {
public:
    FieldPath(const char* text) : text_(text) {}
    FieldPath(const std::string& text) : text_(text) {}
    // `parent.name`, or just `name` under an empty parent.
    FieldPath(const FieldPath& parent, std::string_view name) : parent_(&parent), text_(name), kind_(Kind::Member) {}
    // `parent[index]`.
    FieldPath(const FieldPath& parent, size_t index) : parent_(&parent), index_(index), kind_(Kind::Index) {}

    std::string str() const {
        std::string out;
        AppendTo(out);
        return out;
    }
    void AppendTo(std::string& out) const {
        switch (kind_) {
            case Kind::Text: out += text_; break;
            case Kind::Member:
                parent_->AppendTo(out);
                if (!out.empty()) out += '.';
                out += text_;
                break;
            case Kind::Index:
                parent_->AppendTo(out);
                out += '[';
                out += std::to_string(index_);
                out += ']';
                break;
        }
    }

private:
    enum class Kind : unsigned char { Text, Member, Index };
    const FieldPath* parent_ = nullptr;
    std::string_view text_;
    size_t index_ = 0;
    Kind kind_ = Kind::Text;
};

}  // namespace platform
