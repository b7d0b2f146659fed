// Why a store could not be opened or written: the file system's facts and SQLite's verdict.
#include "platform/store/detail/store_access.h"

#include <fcntl.h>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

namespace platform::detail {
namespace {

namespace fs = std::filesystem;

// Gathers what the file system says about a store's path, turns that and the error codes into a
// verdict, and words the verdict for the player. The inspection fills one StoreAccess record,
// which the two judges and the explanation only read. It records at most one blocking path, the
// first found in the order folder, file, SQLite's side files, so the message names a single thing
// to repair. Accounts without a name entry appear as "uid 1000".
std::string accountName(uid_t uid) {
    passwd entry{};
    passwd* found = nullptr;
    std::vector<char> buffer(16384);
    if (getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found) return entry.pw_name;
    return "uid " + std::to_string(uid);
}

// Checked for the effective account, the one that opens the files.
bool may(const fs::path& path, int what) { return faccessat(AT_FDCWD, path.c_str(), what, AT_EACCESS) == 0; }

// Masking to twelve bits drops the file type: a regular file's 0100644 prints as "0644". At most
// four octal digits remain, so the buffer is large enough.
std::string modeText(unsigned mode) {
    char text[8];
    std::snprintf(text, sizeof text, "%04o", mode & 07777u);
    return text;
}

}  // namespace

StoreAccess inspectStoreAccess(const fs::path& file) {
    StoreAccess a;
    a.file = file;
    a.account = accountName(geteuid());
    // A bare file name has an empty parent, which stat and statvfs could not look up; "." stands
    // for the same folder.
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    struct stat st{};
    a.fileExists = stat(file.c_str(), &st) == 0;
    a.fileIsFolder = a.fileExists && S_ISDIR(st.st_mode);
    struct statvfs vfs{};
    // If statvfs itself fails, the file system is not reported as read-only.
    a.readOnlyFileSystem = statvfs(folder.c_str(), &vfs) == 0 && (vfs.f_flag & ST_RDONLY) != 0;

    // A missing file blocks nothing: the folder decides whether it can be made.
    auto blocks = [&](const fs::path& path, bool isFolder, int need) {
        struct stat s{};
        if (stat(path.c_str(), &s) != 0 || may(path, need)) return false;
        a.blocked = path;
        a.blockedIsFolder = isFolder;
        a.blockedReadable = may(path, R_OK);
        a.blockedMode = static_cast<unsigned>(s.st_mode) & 07777u;
        a.blockedOwner = accountName(s.st_uid);
        a.blockedOwnedByUs = s.st_uid == geteuid();
        return true;
    };
    // SQLite makes its -wal and -shm beside the file, so the folder must take new files too.
    if (!blocks(folder, true, R_OK | W_OK | X_OK) && !(a.fileExists && !a.fileIsFolder && blocks(file, false, R_OK | W_OK))) {
        for (const char* suffix : {"-wal", "-shm"})
            if (blocks(file.string() + suffix, false, R_OK | W_OK)) break;
    }
    return a;
}

OpenVerdict judgeOpenFailure(int sqliteCode, int systemErrno, const StoreAccess& access) {
    // SQLite's extended codes keep the primary one in the low byte: 267 (SQLITE_CORRUPT_VTAB) &
    // 0xff is 11, SQLITE_CORRUPT.
    const int primary = sqliteCode & 0xff;
    if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB) return OpenVerdict::SetAside;
    if (access.fileIsFolder) return OpenVerdict::SetAside;  // nothing of ours can be in a folder by that name
    // Tested before the blocked path, because write access is also denied on a read-only mount;
    // the other order would suggest a change of mode or owner that cannot help there.
    if (access.readOnlyFileSystem || systemErrno == EROFS) return OpenVerdict::ReadOnlyFileSystem;
    if (!access.blocked.empty() || systemErrno == EACCES || systemErrno == EPERM || primary == SQLITE_PERM)
        return OpenVerdict::NoAccess;
    return OpenVerdict::Unusable;
}

// Works from the inspected facts alone, with no error code to consult, and keeps the same
// precedence as judgeOpenFailure: read-only mount before blocked path.
OpenVerdict judgeReadOnlyOpen(const StoreAccess& access) {
    if (access.readOnlyFileSystem) return OpenVerdict::ReadOnlyFileSystem;
    if (!access.blocked.empty()) return OpenVerdict::NoAccess;
    return OpenVerdict::Unusable;
}

std::string explainUnsaved(OpenVerdict verdict, const StoreAccess& a, const std::string& reason) {
    const std::string unsaved = ": progress will not be saved this run";
    const std::string folder = a.file.parent_path().string();
    switch (verdict) {
        case OpenVerdict::ReadOnlyFileSystem:
            return a.file.string() + " is on a read-only file system" + unsaved +
                   "; fix with: remount it read-write, or start the game with another data folder";
        case OpenVerdict::NoAccess: {
            // NoAccess can come from errno or SQLITE_PERM alone, with no path found to blame; the
            // message then carries the given reason and a way to look instead of a repair.
            if (a.blocked.empty()) {
                return "this account (" + a.account + ") may not use " + a.file.string() + " (" + reason + ")" + unsaved +
                       "; see who owns it with: ls -la " + folder;
            }
            const std::string what = (a.blockedIsFolder ? "the folder " : "") + a.blocked.string();
            const std::string cannot =
                a.blockedIsFolder ? "cannot write in it" : (a.blockedReadable ? "cannot write it" : "cannot read it");
            const std::string whose = a.blockedOwnedByUs ? " has mode " + modeText(a.blockedMode)
                                                         : " is owned by " + a.blockedOwner + " (mode " + modeText(a.blockedMode) + ")";
            // An owner can change the mode without extra rights, so chmod is enough. For someone
            // else's file the ownership has to change, and that covers the whole data folder so
            // that the side files are included.
            const std::string fix = a.blockedOwnedByUs
                                        ? std::string(a.blockedIsFolder ? "chmod u+rwx " : "chmod u+rw ") + a.blocked.string()
                                        : "sudo chown -R " + a.account + " " + folder;
            return what + whose + " and this account (" + a.account + ") " + cannot + unsaved + "; fix with: " + fix;
        }
        // Neither verdict has a repair to suggest, so both fall through to the general message
        // with the caller's reason.
        case OpenVerdict::SetAside:
        case OpenVerdict::Unusable:
            break;
    }
    return "cannot use " + a.file.string() + " (" + reason + ")" + unsaved;
}

}  // namespace platform::detail
