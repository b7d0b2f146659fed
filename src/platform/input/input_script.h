// Input scripts: timed lines of input for headless runs and checks (--input-script FILE).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// One scripted action. Lines: `<seconds since start> <verb> <args>`:
//   axis NAME VALUE | button NAME down|up|tap | key NAME down|up | click OBJECT/PATH | quit
// Blank lines and lines starting with '#' are skipped.
struct ScriptAction {
    enum class Verb { Axis, Button, Key, Click, Quit };
    enum class Press { Down, Up, Tap };
    double time = 0.0;  // real seconds since start
    Verb verb = Verb::Quit;
    std::string name;   // axis, button or key name, or the object path of a click
    float value = 0.0f; // axis value
    Press press = Press::Down;
    int line = 0;       // line in the file (for traces)
};

struct InputScript {
    std::string file;
    std::vector<ScriptAction> actions;  // in time order (stable for equal times)
};

// Parses script text; on a bad line returns false with *error = "FILE:LINE: what is wrong".
bool parseInputScript(std::string_view text, std::string_view fileName, InputScript& out, std::string* error);

// Reads and parses a script file; false with *error naming the file (and line) on failure.
bool loadInputScript(const std::string& path, InputScript& out, std::string* error);

}  // namespace platform
