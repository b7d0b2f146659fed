// Game analytics events: kept on this machine only, as JSON lines in the data folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Where the game reports its analytics events.
class AnalyticsLog {
public:
    virtual ~AnalyticsLog() = default;
    // Records one named event.
    virtual void logEvent(std::string_view name) = 0;
};

// Appends {"event": name, "unix_ms": time} lines to a file; nothing leaves the machine.
class FileAnalyticsLog : public AnalyticsLog {
public:
    using Clock = std::function<std::int64_t()>;  // milliseconds since the Unix epoch

    // Opens file for appending (creating its folder); clock defaults to the system clock.
    explicit FileAnalyticsLog(const std::filesystem::path& file, Clock clock = {});
    ~FileAnalyticsLog() override;
    FileAnalyticsLog(const FileAnalyticsLog&) = delete;
    FileAnalyticsLog& operator=(const FileAnalyticsLog&) = delete;

    void logEvent(std::string_view name) override;

    // False when the file could not be opened; events are then dropped.
    bool isOpen() const { return fd_ >= 0; }
    // The usual file: <dataDir>/analytics.jsonl.
    static std::filesystem::path defaultFile(const std::filesystem::path& dataDir);

private:
    int fd_ = -1;
    Clock clock_;
};

// Keeps the event names in order, for tests.
class RecordingAnalytics : public AnalyticsLog {
public:
    void logEvent(std::string_view name) override { events_.emplace_back(name); }
    // Every event name logged so far, oldest first.
    const std::vector<std::string>& events() const { return events_; }

private:
    std::vector<std::string> events_;
};

}  // namespace platform
