// Handles: every reference the game keeps to a scene object or a component.
// A handle reads as empty once its target is destroyed, so no dangling
// pointer can be reached. Targets register in one process-wide slot table;
// a slot's generation moves on when its target dies.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

class Tracked;

// The slot table behind every handle. Main thread only.
class LifetimeTable {
public:
    struct Slot {
        std::uint32_t generation = 1;
        Tracked* target = nullptr;
    };

    static LifetimeTable& instance();  // the one table of the process

    std::uint32_t acquire(Tracked* target);  // a free slot for a new target
    void release(std::uint32_t index);       // the target died: bump the generation
    Tracked* resolve(std::uint32_t index, std::uint32_t generation) const noexcept {
        if (index >= slots_.size()) return nullptr;
        const Slot& s = slots_[index];
        return s.generation == generation ? s.target : nullptr;
    }
    std::uint32_t generationOf(std::uint32_t index) const noexcept { return slots_[index].generation; }
    std::size_t liveCount() const noexcept { return slots_.size() - free_.size(); }

private:
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
};

// Base of everything a handle can point at (scene objects, components).
class Tracked {
public:
    Tracked() : slot_(LifetimeTable::instance().acquire(this)) {}
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;
    virtual ~Tracked() { LifetimeTable::instance().release(slot_); }

    std::uint32_t slotIndex() const noexcept { return slot_; }
    std::uint32_t slotGeneration() const noexcept { return LifetimeTable::instance().generationOf(slot_); }

private:
    std::uint32_t slot_;
};

// A weak reference to a Tracked-derived T. Copyable, cheap, never dangles.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {  // NOLINT: implicit on purpose, like a pointer
        if (target) {
            index_ = static_cast<const Tracked*>(target)->slotIndex();
            generation_ = static_cast<const Tracked*>(target)->slotGeneration();
        }
    }
    template <class U>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}  // upcast

    T* get() const noexcept {
        if (generation_ == 0) return nullptr;
        return static_cast<T*>(LifetimeTable::instance().resolve(index_, generation_));
    }
    T* operator->() const noexcept { return get(); }
    T& operator*() const noexcept { return *get(); }
    explicit operator bool() const noexcept { return get() != nullptr; }
    bool empty() const noexcept { return get() == nullptr; }
    void reset() noexcept { index_ = 0; generation_ = 0; }

    friend bool operator==(const Ref& a, const Ref& b) noexcept { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) noexcept { return a.get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) noexcept { return a.get() == nullptr; }

private:
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;  // 0 never matches a live slot
};

}  // namespace platform
