// Recorder: keeps what a run needs to be played again. Every run has one: it keeps the frames
// since the latest scene start at least a minute back, so F9 can save the last minute for a bug
// report; with --record FILE it also writes every frame to FILE from the run's start.
//
// The app tells it, in this order: start() before the first scene, then per frame the input
// events and network answers as they happen and endFrame() after the engine's step; and
// sceneStart() whenever a scene is about to be built.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/recording.h"

namespace app {

class Recorder {
public:
    // How far back F9 reaches: at least this much real time, from a scene start.
    static constexpr double kRecentSeconds = 60.0;

    // `base`: the seed, command line and content hash every recording of this run carries.
    explicit Recorder(RecordingHeader base) : base_(std::move(base)) {}

    // The run's start state (run_state.h), before the command line's level and character
    // are written.
    void start(nlohmann::json state);
    // With --record FILE: writes the run from its start to file. After start().
    bool recordTo(const std::filesystem::path& file, std::string* error);
    // A scene is about to be built: the state there (null when it cannot be started from).
    void sceneStart(const std::string& scene, nlohmann::json state);
    void event(const platform::InputEvent& event);
    void networkQuestion(platform::Reachability answer);
    void endFrame(double dt, glm::vec2 screen);
    // Ends the --record file with the frames played; false when a write failed.
    bool finish(std::string* error);

    // The last kRecentSeconds or more, from the latest scene start that far back (the run's
    // start when there is none), as a new file in folder. Its path, or empty with *error.
    std::filesystem::path saveRecent(const std::filesystem::path& folder, std::string* error) const;

    std::uint64_t framesPlayed() const { return frame_; }
    // The frame the next saveRecent() would start from, and how many checkpoints are kept.
    std::uint64_t recentStartFrame() const;
    std::size_t checkpointsKept() const { return checkpoints_.size(); }

private:
    struct Checkpoint {
        std::uint64_t frame = 0;  // the first frame played from it
        double time = 0.0;        // real seconds played before it
        std::string start;        // "run" or "scene"
        std::string scene;
        nlohmann::json state;
        std::uint64_t question = 0;  // network questions asked before it
    };
    struct TimedAnswer {
        std::uint64_t frame = 0;
        NetworkAnswer answer;  // question numbered from the run's start
    };

    RecordingHeader base_;
    std::deque<Checkpoint> checkpoints_;
    std::deque<RecordedFrame> frames_;  // frames_[0] is frame firstKept_
    std::uint64_t firstKept_ = 0;
    std::uint64_t frame_ = 0;           // the frame being played
    double time_ = 0.0;                 // real seconds of the frames ended
    RecordedFrame current_;
    std::deque<TimedAnswer> answers_;  // changes of answer, oldest first
    std::uint64_t asked_ = 0;
    RecordingWriter writer_;

    const Checkpoint& recent() const;
    void forgetOld();
};

}  // namespace app
