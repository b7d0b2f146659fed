// Recorder: checkpoints, the kept frames, --record and the F9 file.
#include "app/recorder.h"

#include <cassert>
#include <cstdio>
#include <ctime>

namespace app {

namespace fs = std::filesystem;

// Keeps a run replayable from memory: checkpoints hold the state to start from, and the frames and
// network answers after them hold the rest. Frame numbers, times and question numbers count from
// the run's start, and saveRecent() shifts them to the checkpoint it picks. start() has to come
// first, because endFrame() trims against the oldest checkpoint and takes it without looking
// whether there is one. While the --record writer is open, the same frames and answers also go to
// its file as they happen.
void Recorder::start(nlohmann::json state) {
    checkpoints_.clear();
    checkpoints_.push_back({frame_, time_, "run", "", std::move(state), asked_});
}

// Only frames ended and answers changed after this call reach the file, so it belongs before the
// first frame. The header is a copy, which leaves base_ clean for saveRecent().
bool Recorder::recordTo(const fs::path& file, std::string* error) {
    assert(!checkpoints_.empty() && "start() first: the file begins with the run's start state");
    RecordingHeader h = base_;
    const Checkpoint& run = checkpoints_.front();
    h.start = run.start;
    h.state = run.state;
    return writer_.open(file, h, error);
}

// A null state adds no checkpoint, so a later save reaches back to an earlier one and plays
// through this scene change.
void Recorder::sceneStart(const std::string& scene, nlohmann::json state) {
    if (state.is_null() || checkpoints_.empty()) return;
    // Built during this frame: the first frame played from it is the next one, and its time
    // is known when this frame ends.
    checkpoints_.push_back({frame_ + 1, time_, "scene", scene, std::move(state), asked_});
}

void Recorder::event(const platform::InputEvent& e) { current_.events.push_back(e); }

// Every question is counted but only changes are kept: none, none, lan for questions 0, 1, 2
// stores {0, none} and {2, lan}.
void Recorder::networkQuestion(platform::Reachability answer) {
    const std::uint64_t q = asked_++;
    if (!answers_.empty() && answers_.back().answer.value == answer) return;
    answers_.push_back({frame_, {q, answer}});
    if (writer_.isOpen()) writer_.network(frame_, {q, answer});
}

void Recorder::endFrame(double dt, glm::vec2 screen) {
    current_.dt = dt;
    current_.screen = screen;
    if (writer_.isOpen()) writer_.frame(frame_, current_);
    // Moved only after the writer has used it; the reset below is needed because a moved-from
    // frame has no dependable content.
    frames_.push_back(std::move(current_));
    current_ = RecordedFrame{};
    ++frame_;
    time_ += dt;
    // Checkpoints made during the frame just ended carry a time without its dt. A scene built in
    // frame 99 has frame 100, which frame_ now equals, and several built in one frame are all
    // corrected.
    for (auto it = checkpoints_.rbegin(); it != checkpoints_.rend() && it->frame == frame_; ++it) it->time = time_;
    forgetOld();
}

void Recorder::forgetOld() {
    // Only the latest checkpoint at least kRecentSeconds back is needed, and what follows it.
    while (checkpoints_.size() >= 2 && checkpoints_[1].time <= time_ - kRecentSeconds) checkpoints_.pop_front();
    const Checkpoint& oldest = checkpoints_.front();
    // firstKept_ rises with each frame dropped, so that frames_[f - firstKept_] stays frame f.
    while (firstKept_ < oldest.frame && !frames_.empty()) {
        frames_.pop_front();
        ++firstKept_;
    }
    // The answer in force at the oldest checkpoint stays.
    while (answers_.size() >= 2 && answers_[1].answer.query <= oldest.question) answers_.pop_front();
}

bool Recorder::finish(std::string* error) {
    if (!writer_.isOpen()) return true;
    if (writer_.finish(frame_)) return true;
    if (error) *error = "the recording could not be written completely (disk full?)";
    return false;
}

// Times never fall along the deque, so the last match is the latest checkpoint old enough. With
// checkpoints at 0, 50 and 100 s and time_ at 115, the limit is 55 and the one at 50 is taken.
// Needs at least one checkpoint.
const Recorder::Checkpoint& Recorder::recent() const {
    const Checkpoint* best = &checkpoints_.front();
    for (const Checkpoint& c : checkpoints_)
        if (c.time <= time_ - kRecentSeconds) best = &c;
    return *best;
}

std::uint64_t Recorder::recentStartFrame() const { return checkpoints_.empty() ? 0 : recent().frame; }

fs::path Recorder::saveRecent(const fs::path& folder, std::string* error) const {
    if (checkpoints_.empty()) {
        if (error) *error = "nothing recorded yet";
        return {};
    }
    const Checkpoint& from = recent();
    // recording-YYYYMMDD-HHMMSS.jsonl, numbered when taken.
    char stamp[32];
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    fs::path file = folder / ("recording-" + std::string(stamp) + ".jsonl");
    std::error_code ec;
    for (int n = 2; fs::exists(file, ec); ++n) file = folder / ("recording-" + std::string(stamp) + "-" + std::to_string(n) + ".jsonl");

    RecordingHeader h = base_;
    h.start = from.start;
    h.scene = from.scene;
    h.state = from.state;
    RecordingWriter w;
    if (!w.open(file, h, error)) return {};
    // Answers numbered from the checkpoint: the one in force there is question 0's.
    std::size_t a = 0;
    // With answers at questions 0, 5 and 9 and a checkpoint at question 7, this stops at the one
    // from 5. It is written as question 0, and the one from 9 becomes question 2.
    for (; a + 1 < answers_.size() && answers_[a + 1].answer.query <= from.question; ++a) {
    }
    if (a < answers_.size() && answers_[a].answer.query <= from.question) {
        w.network(0, {0, answers_[a].answer.value});
        ++a;
    }
    for (std::uint64_t f = from.frame; f < frame_; ++f) {
        const std::uint64_t index = f - from.frame;
        // Answers go before their frame's own lines to keep frame numbers ascending for the
        // reader. One given after the checkpoint, but still in the frame that built the scene, is
        // a frame early; <= places it at index 0.
        for (; a < answers_.size() && answers_[a].frame <= f; ++a)
            w.network(index, {answers_[a].answer.query - from.question, answers_[a].answer.value});
        w.frame(index, frames_[static_cast<std::size_t>(f - firstKept_)]);
    }
    if (!w.finish(frame_ - from.frame)) {
        if (error) *error = "cannot write " + file.string() + " completely (disk full?)";
        return {};
    }
    return file;
}

}  // namespace app
