// Recordings (--record FILE, --replay FILE, F9): what a run was started from and every frame's
// input, as JSON lines.
//
//   {"ironshift_recording": 1, "seed": 7, "command_line": [...], "content_hash": "fnv1a64:...",
//    "start": "run" | "scene", "scene": "gameplay", "state": {...}}     the header (run_state.h)
//   {"f": 0, "dt": 0.016666666666666666}       the frame's real seconds, when they change
//   {"f": 0, "screen": [1280, 720]}            the UI's screen size, when it changes
//   {"f": 12, "input": {"key": "w", "down": true}}   an input event applied in frame 12
//   {"f": 40, "network": "lan", "query": 3}    the network service answers "lan" from its 4th question
//   {"end": 1200}                               frames played (absent when the game was killed)
//
// Frames count from 0, the first frame after the start state. "run" starts before the command
// line's --level / --character are written and the first scene is built; "scene" starts
// between two scenes, before `scene` is built.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "platform/input/input_event.h"
#include "platform/services/network.h"

namespace app {

// One frame as the game played it.
struct RecordedFrame {
    double dt = 0.0;
    glm::vec2 screen{0.0f};
    std::vector<platform::InputEvent> events;
};

// From its `query`th question on (0 = the first), the network service answered `value`.
struct NetworkAnswer {
    std::uint64_t query = 0;
    platform::Reachability value = platform::Reachability::None;
};

struct RecordingHeader {
    std::uint64_t seed = 0;
    std::vector<std::string> commandLine;
    std::string contentHash;
    std::string start = "run";  // "run" or "scene"
    std::string scene;          // "scene" starts: the scene built first
    nlohmann::json state;
};

// A recording as read back: the header and the frames, sparse as in the file.
struct Recording {
    RecordingHeader header;
    std::uint64_t frames = 0;                                  // frames to play
    bool ended = false;                                        // it had its "end" line
    std::vector<std::pair<std::uint64_t, double>> dts;         // (first frame, seconds), ascending
    std::vector<std::pair<std::uint64_t, glm::vec2>> screens;  // (first frame, size), ascending
    std::vector<std::pair<std::uint64_t, platform::InputEvent>> events;  // in order
    std::vector<NetworkAnswer> network;                         // ascending by query
};

// Writes a recording line by line, each on disk as it comes, so a killed game leaves every
// frame it finished.
class RecordingWriter {
public:
    bool open(const std::filesystem::path& file, const RecordingHeader& header, std::string* error);
    bool isOpen() const { return out_.is_open(); }
    void frame(std::uint64_t index, const RecordedFrame& frame);
    void network(std::uint64_t frame, const NetworkAnswer& answer);
    // The "end" line with the frames played; closes the file. False when a write failed.
    bool finish(std::uint64_t frames);

private:
    std::ofstream out_;
    std::optional<double> dt_;
    std::optional<glm::vec2> screen_;
    void line(const nlohmann::json& j);
};

// Reads a recording strictly: anything malformed is refused with one line naming the line.
bool readRecording(const std::filesystem::path& file, Recording& out, std::string* error);

}  // namespace app
