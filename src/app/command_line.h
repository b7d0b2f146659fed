// The command line of the game (stable: tests and acceptance checks rely on it).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/window/display_settings.h"

namespace app {

struct Options {
    bool headless = false;
    double dt = 1.0 / 60.0;           // headless real seconds per frame
    long long frames = -1;            // quit after N frames (-1: run until quit)
    std::string dataDir;              // empty: $XDG_DATA_HOME/ironshift
    std::string contentDir;           // empty: found from the binary (app/paths.h)
    std::string scene;                // empty: the splash
    std::optional<int> level;         // written to "selectedlevel" before the first scene
    std::optional<int> character;     // written to "Gun" before the first scene
    std::string inputScript;
    std::string tracePath;
    std::string screenshot;
    bool noAds = false;
    std::string network;              // none | carrier | lan; empty: read the machine
    std::optional<unsigned long long> seed;
    bool validateContent = false;     // check the content folder and exit (--validate-content [DIR])
    std::string recordFile;           // --record FILE
    std::string replayFile;           // --replay FILE
    std::vector<std::string> commandLine;  // the words parsed, as a recording keeps them
    bool autoplay = false;            // the bot plays (Next level on a win, Restart on a loss)
    bool autoplayOnce = false;        // the bot plays the current level, then the game quits
    int physicsThreads = 0;           // 0: as many as the cores allow (PhysicsOptions::threads)
    std::optional<platform::GraphicsQuality> graphics;  // --graphics: this run's quality over display.json's
    bool frameStats = false;          // print the frame rate and the slowest frames at the end
    double attractDelay = 30.0;       // seconds the main menu stays untouched before the bot's demo round; 0: never
};

struct ParseResult {
    std::optional<Options> options;  // empty on error or --help
    std::string error;               // one line, for stderr (exit 2)
    bool help = false;
};

ParseResult parseCommandLine(const std::vector<std::string>& args);
std::string helpText();

}  // namespace app
