// The game's debug log (switchable off for good) and the engine's always-on diagnostics.
#include "platform/services/log.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>

namespace platform {
namespace {

// A loader thread may log while the main thread does, so printing and observing share one
// lock. It is recursive so an observer that itself logs does not deadlock; the guard below
// keeps such a nested line from being observed again.
std::recursive_mutex& logMutex() {
    static std::recursive_mutex m;
    return m;
}

thread_local bool insideObserver = false;

// Marks the current thread as running an observer, also when the observer throws.
struct ObserverScope {
    ObserverScope() { insideObserver = true; }
    ~ObserverScope() { insideObserver = false; }
    ObserverScope(const ObserverScope&) = delete;
    ObserverScope& operator=(const ObserverScope&) = delete;
};

std::atomic<bool> debugEnabled{true};
std::atomic<bool> debugEcho{true};

DebugLog::Observer& debugObserver() {
    static DebugLog::Observer o;
    return o;
}

diag::Observer& diagObserver() {
    static diag::Observer o;
    return o;
}

void writeStderr(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

void report(diag::Severity severity, std::string_view tag, std::string_view message) {
    std::string text = "ironshift: [";
    text.append(tag).append("] ").append(message).push_back('\n');
    std::lock_guard lock(logMutex());
    writeStderr(text);
    if (!insideObserver && diagObserver()) {
        ObserverScope scope;
        diagObserver()(severity, tag, message);
    }
}

}  // namespace

void DebugLog::line(std::string_view text) {
    if (!debugEnabled.load(std::memory_order_relaxed)) return;
    std::lock_guard lock(logMutex());
    // Checked again under the lock so no line slips out after disableForGood() returns.
    if (!debugEnabled.load(std::memory_order_relaxed)) return;
    if (debugEcho.load(std::memory_order_relaxed)) {
        std::string out(text);
        out.push_back('\n');
        writeStderr(out);
    }
    if (!insideObserver && debugObserver()) {
        ObserverScope scope;
        debugObserver()(text);
    }
}

void DebugLog::disableForGood() {
    std::lock_guard lock(logMutex());
    debugEnabled.store(false);
}

bool DebugLog::enabled() { return debugEnabled.load(); }

void DebugLog::setObserver(Observer observer) {
    std::lock_guard lock(logMutex());
    debugObserver() = std::move(observer);
}

void DebugLog::setEcho(bool echo) { debugEcho.store(echo); }

namespace diag {

void warn(std::string_view tag, std::string_view message) { report(Severity::Warning, tag, message); }

void error(std::string_view tag, std::string_view message) { report(Severity::Error, tag, message); }

void setObserver(Observer observer) {
    std::lock_guard lock(logMutex());
    diagObserver() = std::move(observer);
}

std::string_view toString(Severity severity) {
    return severity == Severity::Error ? "error" : "warn";
}

}  // namespace diag

std::string oneLine(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 0x20 && c != 0x7f) {
            out.push_back(ch);
            continue;
        }
        static const char* digits = "0123456789abcdef";
        out += "\\x";
        out.push_back(digits[c >> 4]);
        out.push_back(digits[c & 15]);
    }
    return out;
}

}  // namespace platform
