// Why a store could not be opened or written, told apart so that only a file that is not a
// database is ever set aside, and the player is told exactly what to fix otherwise.
#pragma once

#include <filesystem>
#include <string>

namespace platform::detail {

// What this account may do with the store file, its -wal/-shm companions and their folder.
struct StoreAccess {
    std::filesystem::path file;  // <dataDir>/progress.db
    bool fileExists = false;
    bool fileIsFolder = false;        // a folder sits where the file should be
    bool readOnlyFileSystem = false;  // the folder is on a file system mounted read-only

    // The first of the folder, the file, -wal and -shm that this account cannot use as the
    // store needs (read and write; the folder also entered); empty when every one is usable.
    std::filesystem::path blocked;
    bool blockedIsFolder = false;
    bool blockedReadable = true;  // it can at least be read
    unsigned blockedMode = 0;     // its permission bits, e.g. 0644
    std::string blockedOwner;     // its owner's account name (or uid)
    bool blockedOwnedByUs = false;
    std::string account;          // the account the game runs as (name, or uid)
};

// Reads the access facts for file from the file system.
StoreAccess inspectStoreAccess(const std::filesystem::path& file);

// What to do with a store SQLite would not open, or opened only for reading.
enum class OpenVerdict {
    SetAside,            // not a database: rename it aside (kept) and start a fresh store
    NoAccess,            // this account may not use it: keep it, run from memory
    ReadOnlyFileSystem,  // keep it, run from memory
    Unusable,            // anything else (busy, I/O error, ...): keep it, run from memory
};

// sqliteCode: SQLite's result code (extended or primary); systemErrno: the errno SQLite met,
// 0 when none. Only SQLite's own "not a database" / "corrupt" verdicts, or a folder in the
// way, set a file aside: a file the game cannot explain is never moved.
OpenVerdict judgeOpenFailure(int sqliteCode, int systemErrno, const StoreAccess& access);

// Judges a store SQLite opened only for reading (it refused write access).
OpenVerdict judgeReadOnlyOpen(const StoreAccess& access);

// One line for the player: what is wrong (the file or folder, its owner and mode), that
// progress will not be saved this run, and the command that fixes it. reason: SQLite's words,
// used when the file system shows nothing wrong.
std::string explainUnsaved(OpenVerdict verdict, const StoreAccess& access, const std::string& reason);

}  // namespace platform::detail
