#pragma once
// Non-owning references that read as none once their target is gone.
#include <memory>

namespace platform {

// Shared by an object (or component) and every reference to it; cleared when the target is destroyed.
struct Lifetime {
    bool alive = true;
};

class Tracked {
public:
    Tracked() : lifetime_(std::make_shared<Lifetime>()) {}
    Tracked(const Tracked&) : lifetime_(std::make_shared<Lifetime>()) {}
    Tracked& operator=(const Tracked&) { return *this; }
    virtual ~Tracked() { lifetime_->alive = false; }

    const std::shared_ptr<Lifetime>& lifetime() const { return lifetime_; }
    bool alive() const { return lifetime_->alive; }

protected:
    void MarkDead() { lifetime_->alive = false; }

private:
    std::shared_ptr<Lifetime> lifetime_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { reset(target); }
    template <class U>
    Ref(const Ref<U>& other) : ptr_(other.ptr_), life_(other.life_) {}

    void reset(T* target = nullptr) {
        ptr_ = target;
        life_ = target ? target->lifetime() : nullptr;
    }
    T* get() const { return life_ && life_->alive ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* o) const { return get() == o; }

private:
    template <class U>
    friend class Ref;
    T* ptr_ = nullptr;
    std::shared_ptr<Lifetime> life_;
};

}  // namespace platform
