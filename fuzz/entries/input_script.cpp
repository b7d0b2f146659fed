// Input scripts for headless runs.
#include <algorithm>
#include <string>
#include <string_view>

#include "entries.h"
#include "platform/input/input_script.h"

namespace fuzz {

// Hands the fuzzer's bytes to the input script parser as text and breaks when either outcome fails
// its promise: time-ordered actions on success, or an empty script and a one-line error on
// refusal.
int inputScript(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    platform::InputScript script;
    std::string error;
    if (platform::parseInputScript(text, "fuzz.script", script, &error)) {
        // Strict, so equal times pass: 1, 1, 2 is in order and 2, 1 is not.
        const auto byTime = [](const platform::ScriptAction& a, const platform::ScriptAction& b) { return a.time < b.time; };
        if (!std::is_sorted(script.actions.begin(), script.actions.end(), byTime)) broken("actions come in time order");
    } else {
        if (!script.actions.empty()) broken("a refused script has no actions");
        if (error.rfind("fuzz.script:", 0) != 0 || error.find('\n') != std::string::npos)
            broken("a refusal is one line naming the file and line");
    }
    return 0;
}

}  // namespace fuzz
