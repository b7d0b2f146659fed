// The game's debug log (switchable off for good) and the engine's always-on diagnostics.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform {

// The game's debug log lines. Off for the rest of the process once disableForGood() is called
// (the splash does it): after that, lines are neither printed nor observed.
class DebugLog {
public:
    using Observer = std::function<void(std::string_view line)>;

    // Logs one line: printed to stderr (when echo is on) and handed to the observer.
    static void line(std::string_view text);
    // Turns the debug log off for the rest of the process; there is no way back.
    static void disableForGood();
    // False once disableForGood() has been called.
    static bool enabled();
    // Sets the observer told of every line while the log is on (nullptr to clear).
    static void setObserver(Observer observer);
    // Whether lines are also printed to stderr (on by default).
    static void setEcho(bool echo);
};

namespace diag {

enum class Severity { Warning, Error };

using Observer = std::function<void(Severity, std::string_view tag, std::string_view message)>;

// An engine warning: always printed to stderr as "ironshift: [tag] message".
void warn(std::string_view tag, std::string_view message);
// An engine error: always printed to stderr as "ironshift: [tag] message".
void error(std::string_view tag, std::string_view message);
// Sets the observer told of every warning and error (nullptr to clear).
void setObserver(Observer observer);
// "warn" or "error".
std::string_view toString(Severity severity);

}  // namespace diag

// A message built from text out of a file, made safe to print as one line: control
// characters (a newline inside a name or key) are written as \xNN; everything else is kept.
std::string oneLine(std::string_view text);

}  // namespace platform
