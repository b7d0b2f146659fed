// The command line: the input's bytes split at NUL into arguments.
#include <string>
#include <vector>

#include "app/command_line.h"
#include "entries.h"

namespace fuzz {

// Turns the bytes into arguments after a fixed program name, parses them, and aborts unless the
// result is exactly one of options, help or a one-line error.
int commandLine(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args{"ironshift"};
    std::string arg;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.push_back(arg);
            arg.clear();
        } else {
            arg += static_cast<char>(data[i]);
        }
    }
    // The last argument has no NUL after it; empty input therefore still gives one empty argument.
    args.push_back(arg);
    const app::ParseResult r = app::parseCommandLine(args);
    if (r.options && (r.help || !r.error.empty())) broken("options, help or an error: one of them");
    if (!r.options && !r.help && r.error.empty()) broken("a refused command line says why");
    if (r.error.find('\n') != std::string::npos) broken("the error is one line");
    return 0;
}

}  // namespace fuzz
