// Opening web links in the player's browser, with the link checked first.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Empty when url may be opened; otherwise a short reason it is refused. Only http:// and
// https:// links (scheme in any case) with a non-empty host and no whitespace, control,
// non-ASCII or stray characters are allowed.
std::string_view urlRefusal(std::string_view url);
// True when url may be opened.
bool isOpenableUrl(std::string_view url);
// url made safe to print in a log line: non-printable bytes escaped, long ones cut.
std::string printableUrl(std::string_view url);

// Where the game opens links (the shop's "rate us", "more games").
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // Opens url in the browser; false when it was refused (with a diagnostic) or failed to start.
    virtual bool open(std::string_view url) = 0;
};

// Starts the desktop's opener (xdg-open) with the link as its one argument, never through a
// shell, and does not wait for it. Finished openers are reaped on the next open(), on
// reapFinished() and on destruction.
class SystemUrlOpener : public UrlOpener {
public:
    // program is looked up on PATH unless it contains a '/'.
    explicit SystemUrlOpener(std::string program = "xdg-open");
    ~SystemUrlOpener() override;
    SystemUrlOpener(const SystemUrlOpener&) = delete;
    SystemUrlOpener& operator=(const SystemUrlOpener&) = delete;

    bool open(std::string_view url) override;
    // Collects openers that have exited, without waiting for the others.
    void reapFinished();
    // Openers started and not yet reaped.
    std::size_t runningChildren() const { return children_.size(); }

private:
    std::string program_;
    std::vector<int> children_;
};

// Checks links like the real opener and keeps them instead of opening them, for tests.
class RecordingUrlOpener : public UrlOpener {
public:
    bool open(std::string_view url) override;
    // Links that would have been opened, oldest first.
    const std::vector<std::string>& opened() const { return opened_; }
    // Links that were refused, oldest first.
    const std::vector<std::string>& refused() const { return refused_; }

private:
    std::vector<std::string> opened_;
    std::vector<std::string> refused_;
};

}  // namespace platform
