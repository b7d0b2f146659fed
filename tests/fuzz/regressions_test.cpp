// Every input that ever broke a fuzz target is kept under fuzz/regressions/<target>/ and fed
// again through that target's entry function: a crash, a sanitizer report or a broken
// promise fails its case.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "entries/entries.h"

namespace fs = std::filesystem;

namespace {

struct Kept {
    std::string target;
    fs::path file;
};

std::vector<Kept> keptInputs() {
    std::vector<Kept> out;
    for (const auto& folder : fs::directory_iterator(IRONSHIFT_FUZZ_REGRESSIONS)) {
        if (!folder.is_directory()) continue;
        for (const auto& f : fs::directory_iterator(folder.path()))
            if (f.is_regular_file()) out.push_back({folder.path().filename().string(), f.path()});
    }
    std::sort(out.begin(), out.end(), [](const Kept& a, const Kept& b) { return a.file < b.file; });
    return out;
}

void PrintTo(const Kept& k, std::ostream* os) { *os << k.target << "/" << k.file.filename().string(); }

class Regression : public ::testing::TestWithParam<Kept> {};

TEST_P(Regression, RunsCleanThroughItsTarget) {
    const fuzz::Entry entry = fuzz::findTarget(GetParam().target);
    ASSERT_NE(entry, nullptr) << GetParam().target;
    std::ifstream in(GetParam().file, std::ios::binary);
    ASSERT_TRUE(in) << GetParam().file;
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(entry(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), 0);
}

std::string caseName(const ::testing::TestParamInfo<Kept>& info) {
    std::string name = info.param.target + "_" + info.param.file.stem().string();
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name + "_" + std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(Kept, Regression, ::testing::ValuesIn(keptInputs()), caseName);

TEST(Regressions, EveryFolderIsATargetAndNothingIsLeftOut) {
    int folders = 0;
    for (const auto& folder : fs::directory_iterator(IRONSHIFT_FUZZ_REGRESSIONS)) {
        ASSERT_TRUE(folder.is_directory()) << folder.path() << ": regressions go in a folder named after their target";
        EXPECT_NE(fuzz::findTarget(folder.path().filename().string()), nullptr)
            << folder.path() << " names no fuzz target, so its inputs would never be replayed";
        ++folders;
    }
    EXPECT_GT(folders, 0);
    EXPECT_FALSE(keptInputs().empty());
}

}  // namespace
