#pragma once
// The memory of a parsed content file: nodes, child lists and scalar text are bumped out of a few large
// blocks and freed all at once with the document, instead of one allocation per value.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform::content {

class ContentArena {
public:
    ContentArena() = default;
    ContentArena(const ContentArena&) = delete;
    ContentArena& operator=(const ContentArena&) = delete;

    void* Allocate(size_t bytes, size_t align) {
        size_t pad = (align - reinterpret_cast<uintptr_t>(at_) % align) % align;
        if (pad + bytes > left_) {
            NewBlock(bytes + align);
            pad = (align - reinterpret_cast<uintptr_t>(at_) % align) % align;
        }
        std::byte* out = at_ + pad;
        at_ = out + bytes;
        left_ -= pad + bytes;
        return out;
    }

    // Only for types with nothing to destroy: the arena never runs destructors.
    template <class T, class... Args>
    T* Make(Args&&... args) {
        static_assert(std::is_trivially_destructible_v<T>);
        return new (Allocate(sizeof(T), alignof(T))) T(std::forward<Args>(args)...);
    }

    template <class T>
    T* Copy(const T* from, size_t count) {
        static_assert(std::is_trivially_copyable_v<T>);
        if (count == 0) return nullptr;
        T* to = static_cast<T*>(Allocate(sizeof(T) * count, alignof(T)));
        std::memcpy(to, from, sizeof(T) * count);
        return to;
    }

    // A copy of `text` followed by '\0'.
    const char* CopyText(std::string_view text) {
        char* to = static_cast<char*>(Allocate(text.size() + 1, 1));
        if (!text.empty()) std::memcpy(to, text.data(), text.size());
        to[text.size()] = '\0';
        return to;
    }

private:
    static constexpr size_t kBlock = 64 * 1024;

    void NewBlock(size_t atLeast) {
        const size_t size = atLeast > kBlock ? atLeast : kBlock;
        blocks_.emplace_back(new std::byte[size]);
        at_ = blocks_.back().get();
        left_ = size;
    }

    std::vector<std::unique_ptr<std::byte[]>> blocks_;
    std::byte* at_ = nullptr;
    size_t left_ = 0;
};

}  // namespace platform::content
