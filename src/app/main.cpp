// Ironshift: entry point.
#include <iostream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/content_check.h"
#include "app/game_app.h"

#if defined(__SANITIZE_ADDRESS__)
// System libraries behind a real window (SDL's D-Bus connection, Mesa's driver) keep
// allocations until exit; they are not ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\nleak:swrast_dri.so\nleak:libLLVM\nleak:libX11.so\nleak:libGLX_mesa.so\n";
}
#endif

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
    if (parsed.options->validateContent) return app::runContentCheck(*parsed.options);
    return app::runGame(*parsed.options);
}
