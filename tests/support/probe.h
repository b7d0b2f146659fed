// Probe: a behaviour that writes every callback it receives into one shared log.
#pragma once

#include <string>
#include <vector>

#include "platform/content/registry.h"
#include "platform/core/component.h"
#include "platform/core/scene_object.h"

namespace testsupport {

// Callbacks and operations of a component become lines of text in one list, so a test can check
// their order even across several objects. Every line is the component's label, a colon and the
// event, such as "probe:started". The list lives as long as the process and nothing here empties
// it, so a test that needs a fresh start must clear it. The types have to be registered before a
// scene can name them.
inline std::vector<std::string>& probeLog() {
    static std::vector<std::string> log;
    return log;
}

class Probe : public platform::Component {
public:
    std::string label = "probe";
    int counter = 0;
    float number = 0.0f;
    std::vector<int> list;
    platform::ObjectRef other;
    platform::Ref<Probe> peer;
    // When false, the three per-step callbacks write nothing, while creation, start and the other
    // events are still logged.
    bool stepHooks = true;

    void note(const std::string& what) { probeLog().push_back(label + ":" + what); }
    void onCreate() override { note("created"); }
    void onEnable() override { note("enabled"); }
    void onStart() override { note("started"); }
    void onFrame() override {
        if (stepHooks) note("frame");
    }
    void onPhysics() override {
        if (stepHooks) note("physics");
    }
    void onLateFrame() override {
        if (stepHooks) note("late");
    }
    void onDisable() override { note("disabled"); }
    void onDestroy() override { note("destroyed"); }

    void Ping() { note("Ping"); }
    void PingInt(int v) { note("PingInt " + std::to_string(v)); }
    void PingText(std::string s) { note("PingText " + s); }

    // Never finishes by itself: it logs "tick 0", waits for the next frame, logs "tick 1" and so
    // on, which shows how long a routine was kept running.
    platform::Routine Ticker() {
        for (int i = 0;; ++i) {
            note("tick " + std::to_string(i));
            co_await platform::nextFrame();
        }
    }
};

// A component that uses no per-step hooks at all.
class Quiet : public platform::Component {};

// May be called from any number of tests; the flag makes sure the shared registry gets each type
// once.
inline void registerProbeTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    platform::Registry::instance()
        .add<Probe>("Probe")
        .field("label", &Probe::label)
        .field("counter", &Probe::counter)
        .field("number", &Probe::number)
        .field("list", &Probe::list)
        .field("other", &Probe::other)
        .field("peer", &Probe::peer)
        .field("stepHooks", &Probe::stepHooks)
        .op("Ping", &Probe::Ping)
        .op("PingInt", &Probe::PingInt)
        .op("PingText", &Probe::PingText)
        .op("Ticker", &Probe::Ticker);
    platform::Registry::instance().add<Quiet>("Quiet");
}

// The entries of the log that start with a prefix, in order.
inline std::vector<std::string> logged(const std::string& prefix = "") {
    std::vector<std::string> out;
    // An empty prefix matches every line, so the default returns a copy of the whole log.
    for (const auto& l : probeLog())
        if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
}

}  // namespace testsupport
