// Every input that ever broke a fuzz target is kept under fuzz/regressions/<target>/ and fed
// again through that target's entry function: a crash, a sanitizer report or a broken
// promise fails the target's case. The folders are read when the test runs, so an input
// scripts/fuzz has just kept is replayed without a rebuild.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "entries/entries.h"

namespace fs = std::filesystem;

namespace fuzz {
void PrintTo(const Target& t, std::ostream* os) { *os << t.name; }
}  // namespace fuzz

namespace {

const fs::path kKept = IRONSHIFT_FUZZ_REGRESSIONS;

std::vector<fs::path> keptFor(std::string_view target) {
    std::vector<fs::path> out;
    const fs::path folder = kKept / std::string(target);
    if (fs::is_directory(folder))
        for (const auto& f : fs::directory_iterator(folder))
            if (f.is_regular_file()) out.push_back(f.path());
    std::sort(out.begin(), out.end());
    return out;
}

class Regression : public ::testing::TestWithParam<fuzz::Target> {};

TEST_P(Regression, EveryKeptInputRunsCleanThroughTheTarget) {
    const std::vector<fs::path> files = keptFor(GetParam().name);
    if (files.empty()) GTEST_SKIP() << "nothing kept for " << GetParam().name;
    for (const fs::path& file : files) {
        // Named before it runs: a crash ends the process before any assertion could report.
        std::fprintf(stderr, "replaying %s\n", file.c_str());
        std::ifstream in(file, std::ios::binary);
        ASSERT_TRUE(in) << file;
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(GetParam().entry(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), 0) << file;
    }
}

INSTANTIATE_TEST_SUITE_P(Fuzz, Regression, ::testing::ValuesIn(fuzz::kTargets),
                         [](const ::testing::TestParamInfo<fuzz::Target>& info) { return std::string(info.param.name); });

TEST(Regressions, EveryFolderIsATargetAndSomethingIsKept) {
    std::size_t kept = 0;
    for (const auto& folder : fs::directory_iterator(kKept)) {
        ASSERT_TRUE(folder.is_directory()) << folder.path() << ": regressions go in a folder named after their target";
        EXPECT_NE(fuzz::findTarget(folder.path().filename().string()), nullptr)
            << folder.path() << " names no fuzz target, so its inputs would never be replayed";
        kept += keptFor(folder.path().filename().string()).size();
    }
    EXPECT_GT(kept, 0u);
}

}  // namespace
