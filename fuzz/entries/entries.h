// The fuzzed entry points: each takes one input as bytes, drives one reader of outside data
// the way the game does, and aborts when the reader breaks a promise it makes (a crash is a
// failure in itself). libFuzzer calls them through libfuzzer_main.cpp; the regression test
// replays every input that ever failed through the same functions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace fuzz {

using Entry = int (*)(const std::uint8_t* data, std::size_t size);

int contentLoader(const std::uint8_t* data, std::size_t size);  // parse, check, build, two frames
int promotion(const std::uint8_t* data, std::size_t size);      // the house adverts' title list
int richText(const std::uint8_t* data, std::size_t size);
int inputScript(const std::uint8_t* data, std::size_t size);
int commandLine(const std::uint8_t* data, std::size_t size);    // arguments split at NUL bytes
int urlCheck(const std::uint8_t* data, std::size_t size);

struct Target {
    std::string_view name;  // also the folder of its seeds and regressions
    Entry entry;
};
inline constexpr Target kTargets[] = {
    {"content_loader", contentLoader}, {"promotion", promotion},     {"rich_text", richText},
    {"input_script", inputScript},     {"command_line", commandLine}, {"url_check", urlCheck},
};

// The target of that name, or null.
inline Entry findTarget(std::string_view name) {
    for (const Target& t : kTargets)
        if (t.name == name) return t.entry;
    return nullptr;
}

// Stops the run the way a sanitizer would, with what was broken.
[[noreturn]] void broken(const char* what);

}  // namespace fuzz
