// One game process per data folder: two copies adding rewards to one balance would each
// overwrite the other's coins.
#pragma once

#include <filesystem>
#include <string>

namespace app {

// An OS lock (flock) on <dataDir>/ironshift.lock, held while this object lives. The system
// drops it when the process ends in any way, so a crashed or killed game never blocks the
// next start, and the file left behind means nothing.
class DataFolderLock {
public:
    enum class State {
        Held,        // this process has the folder
        InUse,       // another live process has it
        Unavailable  // no lock could be made (a folder this account cannot write): see problem()
    };

    explicit DataFolderLock(const std::filesystem::path& dataDir);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    State state() const { return state_; }
    const std::string& problem() const { return problem_; }
    // The lock file: <dataDir>/ironshift.lock.
    const std::filesystem::path& file() const { return file_; }

private:
    std::filesystem::path file_;
    int fd_ = -1;
    State state_ = State::Unavailable;
    std::string problem_;
};

}  // namespace app
