// The --trace file: one JSON line per thing the game did, stamped with frame and times.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace platform {

// The stamps every trace line carries, read from the engine's clock.
struct TraceClock {
    std::uint64_t frame = 0;
    double gameTime = 0.0;
    double realTime = 0.0;
};

// Writes {"kind", "frame", "game_time", "real_time", ...fields} lines. Each line reaches the
// file as it is recorded, so a killed game still leaves a readable trace. Until open() it
// writes nowhere.
class Trace {
public:
    Trace() = default;
    ~Trace();
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;

    // Starts writing to file, replacing its contents; false (with *error set) when it cannot.
    bool open(const std::filesystem::path& file, std::string* error = nullptr);
    // Stops writing.
    void close();
    // True while lines go to a file; callers may skip building fields when false.
    bool isOpen() const;
    // Sets where the stamps come from; without one they are all zero.
    void setClock(std::function<TraceClock()> clock);
    // Writes one line of the given kind. Fields that are not an object go under "value";
    // fields named like the stamps are overwritten by them.
    void record(std::string_view kind, nlohmann::json fields = nlohmann::json::object());
    // Number of lines written since open().
    std::uint64_t linesWritten() const;

private:
    mutable std::mutex mutex_;
    int fd_ = -1;
    std::function<TraceClock()> clock_;
    std::uint64_t lines_ = 0;
};

}  // namespace platform
