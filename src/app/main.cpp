// Ironshift: entry point.
#include <iostream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/game_app.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const app::ParseResult parsed = app::parseCommandLine(args);
    if (parsed.help) {
        std::cout << app::helpText();
        return 0;
    }
    if (!parsed.options) {
        std::cerr << "ironshift: " << parsed.error << "\n";
        return 2;
    }
    return app::runGame(*parsed.options);
}
