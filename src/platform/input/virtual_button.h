// VirtualButton / VirtualAxis: one named input fed by several sources at once.
#pragma once

#include <cmath>
#include <map>
#include <set>

namespace platform {

// Who feeds an input. Touch controls use their own ids from kTouchBase up.
enum InputSource : int { kSourceKeyboard = 1, kSourcePad = 2, kSourceScript = 3, kSourceMouse = 4, kTouchBase = 100 };

// Held while any source holds it; the edges are kept until the next frame begins.
class VirtualButton {
public:
    // Sets one source's state and records a press or release edge of the merged state.
    void set(int source, bool held) {
        sources_[source] = held;
        if (!held) carried_.erase(source);
        merge();
    }
    // The sources holding it now count as up until each lets go: a press carried over from
    // before a scene change is no press in the new scene. No release edge is recorded.
    void dropHeld() {
        for (const auto& [id, h] : sources_)
            if (h) carried_.insert(id);
        held_ = down_ = up_ = false;
    }
    bool source(int id) const {
        auto it = sources_.find(id);
        return it != sources_.end() && it->second;
    }
    bool held() const { return held_; }
    bool wentDown() const { return down_; }
    bool wentUp() const { return up_; }
    void clearEdges() { down_ = up_ = false; }

    // Every source's state and which of them are carried, and setting them back all at once
    // with no edge (checkpoints).
    const std::map<int, bool>& sources() const { return sources_; }
    const std::set<int>& carried() const { return carried_; }
    void restore(std::map<int, bool> sources, std::set<int> carried = {}) {
        sources_ = std::move(sources);
        carried_ = std::move(carried);
        held_ = false;
        for (const auto& [id, h] : sources_) held_ = held_ || (h && !carried_.count(id));
        down_ = up_ = false;
    }

private:
    std::map<int, bool> sources_;
    std::set<int> carried_;  // holding, but since before the drop
    bool held_ = false, down_ = false, up_ = false;

    void merge() {
        bool now = false;
        for (const auto& [id, h] : sources_) now = now || (h && !carried_.count(id));
        if (now && !held_) down_ = true;
        if (!now && held_) up_ = true;
        held_ = now;
    }
};

// Per source a value in -1..1; the one with the largest magnitude wins.
class VirtualAxis {
public:
    void set(int source, float value) { sources_[source] = value; }
    float source(int id) const {
        auto it = sources_.find(id);
        return it == sources_.end() ? 0.0f : it->second;
    }
    float value() const {
        float best = 0.0f;
        for (const auto& [id, v] : sources_)
            if (std::fabs(v) > std::fabs(best)) best = v;
        return best;
    }
    const std::map<int, float>& sources() const { return sources_; }
    void restore(std::map<int, float> sources) { sources_ = std::move(sources); }

private:
    std::map<int, float> sources_;
};

}  // namespace platform
