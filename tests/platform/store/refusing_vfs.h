// Test helper: makes SQLite's default file layer refuse the store the way the system refuses
// a file this account may not use, whoever runs the test (root is refused nothing by chmod).
#pragma once

#include <sqlite3.h>

#include <cerrno>

namespace platform::testing {

class RefusingVfs {
public:
    enum class Refusal {
        Open,       // opening the database fails with EACCES, as for a file of mode 0000
        WriteOpen,  // it opens for reading only, as for a file of mode 0444
    };

    explicit RefusingVfs(Refusal refusal) {
        real_ = sqlite3_vfs_find(nullptr);
        vfs_ = *real_;
        vfs_.zName = "ironshift-refusing";
        vfs_.pAppData = this;
        vfs_.xOpen = &RefusingVfs::open;
        vfs_.xGetLastError = &RefusingVfs::lastError;
        refusal_ = refusal;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~RefusingVfs() {
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(real_, 1);
    }
    RefusingVfs(const RefusingVfs&) = delete;
    RefusingVfs& operator=(const RefusingVfs&) = delete;

private:
    sqlite3_vfs vfs_{};
    sqlite3_vfs* real_ = nullptr;
    Refusal refusal_ = Refusal::Open;
    int lastErrno_ = 0;

    static RefusingVfs& self(sqlite3_vfs* vfs) { return *static_cast<RefusingVfs*>(vfs->pAppData); }

    static int open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
        RefusingVfs& me = self(vfs);
        if ((flags & SQLITE_OPEN_MAIN_DB) != 0) {
            if (me.refusal_ == Refusal::Open) {
                me.lastErrno_ = EACCES;
                return SQLITE_CANTOPEN;
            }
            if ((flags & SQLITE_OPEN_READWRITE) != 0) {
                // What the system's layer does when write access is refused: read only.
                flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
                const int rc = me.real_->xOpen(me.real_, name, file, flags, outFlags);
                if (outFlags) *outFlags = (*outFlags & ~SQLITE_OPEN_READWRITE) | SQLITE_OPEN_READONLY;
                return rc;
            }
        }
        return me.real_->xOpen(me.real_, name, file, flags, outFlags);
    }

    static int lastError(sqlite3_vfs* vfs, int, char*) { return self(vfs).lastErrno_; }
};

}  // namespace platform::testing
