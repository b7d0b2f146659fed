// Replayer: plays a recording back (--replay FILE): the run's options from the recorded command
// line, then per frame the recorded seconds, screen size and input.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/recording.h"

namespace app {

class Replayer {
public:
    // Reads the recording; false with the reason.
    bool load(const std::filesystem::path& file, std::string* error);
    const Recording& recording() const { return rec_; }

    // The options of the replayed run: the replay's own command line (window or headless, the
    // trace, the data and content folders, a screenshot, a frame limit) with the recorded one's
    // scene, level, character and adverts, and the recorded seed. Nothing else of the recorded
    // command line is taken: it never names a file this run reads or writes. False when the
    // replay's command line also names what the recording decides, or the recorded one is bad.
    bool options(const Options& replay, Options& out, std::string* error) const;

    bool finished() const { return frame_ >= rec_.frames; }
    // Before a frame: its real seconds, and the UI's screen size in *screen.
    double beginFrame(glm::vec2* screen);
    // During its input phase: the frame's events (InputSystem::setEventFeed).
    void feed(std::vector<platform::InputEvent>& out);
    void endFrame() { ++frame_; }
    std::uint64_t frame() const { return frame_; }

private:
    Recording rec_;
    std::uint64_t frame_ = 0;
    std::size_t nextDt_ = 0, nextScreen_ = 0, nextEvent_ = 0;
    double dt_ = 0.0;
    glm::vec2 screen_{0.0f};
};

}  // namespace app
