#pragma once
// An SQLite VFS over the default one that injects faults into file I/O: failing writes or syncs
// with a chosen error, or killing the process at the Nth write/sync/truncate, optionally as a
// power loss (everything written since a file's last sync is undone, or half of it survives).
// Registered under the name FaultVfs::NAME; state is per process.
#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <new>
#include <string>
#include <vector>

namespace faultvfs {

inline constexpr const char* NAME = "fault";

enum class Crash {
  Kill,       // the process dies; what it wrote is in the OS and survives
  PowerLoss,  // also every write since each file's last sync is lost
  Torn,       // a power loss where every other unsynced write survives and the last one is torn
};

struct Control {
  int failWrites = SQLITE_OK;  // xWrite and xTruncate return this while not SQLITE_OK
  int failSyncs = SQLITE_OK;   // xSync returns this while not SQLITE_OK
  long crashAt = 0;            // > 0: die just before this I/O operation (1 = the first)
  Crash crash = Crash::Kill;
  long operations = 0;         // writes, syncs and truncates so far
};

inline Control control;

namespace detail {

// What a file held before one write or truncate.
struct Undo {
  sqlite3_int64 offset;
  std::vector<char> before;  // the bytes from `offset` that the operation changed (within the old size)
  sqlite3_int64 oldSize;
};

inline std::map<std::string, std::vector<Undo>>& unsynced() {
  static std::map<std::string, std::vector<Undo>> journal;
  return journal;
}

inline sqlite3_vfs* base() {
  static sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
  return vfs;
}

struct File {
  sqlite3_file head;
  sqlite3_file* real;
  std::string path;
};

inline sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }
inline const std::string& PathOf(sqlite3_file* f) { return reinterpret_cast<File*>(f)->path; }

inline void Record(const std::string& path, sqlite3_int64 offset, sqlite3_int64 length) {
  Undo undo{offset, {}, 0};
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd >= 0) {
    struct stat st{};
    ::fstat(fd, &st);
    undo.oldSize = st.st_size;
    const sqlite3_int64 end = std::min(offset + length, undo.oldSize);
    if (end > offset) {
      undo.before.resize(static_cast<std::size_t>(end - offset));
      if (::pread(fd, undo.before.data(), undo.before.size(), offset) != static_cast<ssize_t>(undo.before.size())) {
        undo.before.clear();
      }
    }
    ::close(fd);
  }
  unsynced()[path].push_back(std::move(undo));
}

inline void Ignore(long) {}

inline void Revert(const std::string& path, const Undo& undo) {
  const int fd = ::open(path.c_str(), O_WRONLY);
  if (fd < 0) return;
  struct stat st{};
  ::fstat(fd, &st);
  // Best effort: the process is about to die, and a failure here shows up as a failed check.
  if (st.st_size > undo.oldSize) Ignore(::ftruncate(fd, undo.oldSize));
  if (!undo.before.empty()) Ignore(::pwrite(fd, undo.before.data(), undo.before.size(), undo.offset));
  ::close(fd);
}

// Dies as the control asks; `tear` is the write being made at the crash point, if any.
[[noreturn]] inline void Die(sqlite3_file* tearFile, const void* tear, int tearSize, sqlite3_int64 tearOffset) {
  if (control.crash == Crash::Torn && tearFile != nullptr && tearSize > 1) {
    Real(tearFile)->pMethods->xWrite(Real(tearFile), tear, tearSize / 2, tearOffset);
  }
  if (control.crash != Crash::Kill) {
    for (auto& [path, undos] : unsynced()) {
      for (std::size_t i = undos.size(); i-- > 0;) {
        if (control.crash == Crash::Torn && i % 2 == 0) continue;
        Revert(path, undos[i]);
      }
    }
  }
  ::raise(SIGKILL);
  ::_exit(99);
}

// Counts one I/O operation; dies when it is the crash point.
inline void Step(sqlite3_file* f, const void* data = nullptr, int size = 0, sqlite3_int64 offset = 0) {
  ++control.operations;
  if (control.crashAt > 0 && control.operations >= control.crashAt) Die(f, data, size, offset);
}

inline int Close(sqlite3_file* f) {
  const int rc = Real(f)->pMethods->xClose(Real(f));
  reinterpret_cast<File*>(f)->path.~basic_string();
  sqlite3_free(Real(f));
  return rc;
}
inline int Read(sqlite3_file* f, void* buf, int n, sqlite3_int64 off) {
  return Real(f)->pMethods->xRead(Real(f), buf, n, off);
}
inline int Write(sqlite3_file* f, const void* buf, int n, sqlite3_int64 off) {
  Step(f, buf, n, off);
  if (control.failWrites != SQLITE_OK) return control.failWrites;
  Record(PathOf(f), off, n);
  return Real(f)->pMethods->xWrite(Real(f), buf, n, off);
}
inline int Truncate(sqlite3_file* f, sqlite3_int64 size) {
  Step(f);
  if (control.failWrites != SQLITE_OK) return control.failWrites;
  sqlite3_int64 old = 0;
  Real(f)->pMethods->xFileSize(Real(f), &old);
  if (old > size) Record(PathOf(f), size, old - size);
  return Real(f)->pMethods->xTruncate(Real(f), size);
}
inline int Sync(sqlite3_file* f, int flags) {
  Step(f);
  if (control.failSyncs != SQLITE_OK) return control.failSyncs;
  const int rc = Real(f)->pMethods->xSync(Real(f), flags);
  if (rc == SQLITE_OK) unsynced().erase(PathOf(f));
  return rc;
}
inline int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); }
inline int Lock(sqlite3_file* f, int l) { return Real(f)->pMethods->xLock(Real(f), l); }
inline int Unlock(sqlite3_file* f, int l) { return Real(f)->pMethods->xUnlock(Real(f), l); }
inline int CheckReserved(sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); }
inline int FileControl(sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); }
inline int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
inline int DeviceChars(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }
inline int ShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
  return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, out);
}
inline int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
  return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
inline void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
inline int ShmUnmap(sqlite3_file* f, int del) { return Real(f)->pMethods->xShmUnmap(Real(f), del); }
inline int Fetch(sqlite3_file* f, sqlite3_int64 off, int n, void** out) {
  return Real(f)->pMethods->xFetch(Real(f), off, n, out);
}
inline int Unfetch(sqlite3_file* f, sqlite3_int64 off, void* p) { return Real(f)->pMethods->xUnfetch(Real(f), off, p); }

inline const sqlite3_io_methods METHODS = {
    3,         Close,         Read,     Write,     Truncate,  Sync,     FileSize,   Lock,  Unlock, CheckReserved,
    FileControl, SectorSize, DeviceChars, ShmMap, ShmLock, ShmBarrier, ShmUnmap, Fetch, Unfetch};

inline int Open(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
  File* file = reinterpret_cast<File*>(f);
  file->head.pMethods = nullptr;
  file->real = static_cast<sqlite3_file*>(sqlite3_malloc(base()->szOsFile));
  if (file->real == nullptr) return SQLITE_NOMEM;
  std::memset(file->real, 0, static_cast<std::size_t>(base()->szOsFile));
  const int rc = base()->xOpen(base(), name, file->real, flags, outFlags);
  if (rc != SQLITE_OK || file->real->pMethods == nullptr) {
    if (file->real->pMethods != nullptr) file->real->pMethods->xClose(file->real);
    sqlite3_free(file->real);
    return rc != SQLITE_OK ? rc : SQLITE_CANTOPEN;
  }
  new (&file->path) std::string(name != nullptr ? name : "");
  file->head.pMethods = &METHODS;
  return SQLITE_OK;
}
inline int Delete(sqlite3_vfs*, const char* name, int syncDir) {
  unsynced().erase(name);
  return base()->xDelete(base(), name, syncDir);
}
inline int Access(sqlite3_vfs*, const char* name, int flags, int* out) {
  return base()->xAccess(base(), name, flags, out);
}
inline int FullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
  return base()->xFullPathname(base(), name, n, out);
}
inline void* DlOpen(sqlite3_vfs*, const char* name) { return base()->xDlOpen(base(), name); }
inline void DlError(sqlite3_vfs*, int n, char* out) { base()->xDlError(base(), n, out); }
inline void (*DlSym(sqlite3_vfs*, void* h, const char* sym))(void) { return base()->xDlSym(base(), h, sym); }
inline void DlClose(sqlite3_vfs*, void* h) { base()->xDlClose(base(), h); }
inline int Randomness(sqlite3_vfs*, int n, char* out) { return base()->xRandomness(base(), n, out); }
inline int Sleep(sqlite3_vfs*, int us) { return base()->xSleep(base(), us); }
inline int CurrentTime(sqlite3_vfs*, double* out) { return base()->xCurrentTime(base(), out); }
inline int GetLastError(sqlite3_vfs*, int n, char* out) { return base()->xGetLastError(base(), n, out); }
inline int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) { return base()->xCurrentTimeInt64(base(), out); }

}  // namespace detail

// Registers the VFS once (not as the default).
inline void Register() {
  static sqlite3_vfs vfs = [] {
    sqlite3_vfs v{};
    v.iVersion = 2;
    v.szOsFile = static_cast<int>(sizeof(detail::File));
    v.mxPathname = detail::base()->mxPathname;
    v.zName = NAME;
    v.xOpen = detail::Open;
    v.xDelete = detail::Delete;
    v.xAccess = detail::Access;
    v.xFullPathname = detail::FullPathname;
    v.xDlOpen = detail::DlOpen;
    v.xDlError = detail::DlError;
    v.xDlSym = detail::DlSym;
    v.xDlClose = detail::DlClose;
    v.xRandomness = detail::Randomness;
    v.xSleep = detail::Sleep;
    v.xCurrentTime = detail::CurrentTime;
    v.xGetLastError = detail::GetLastError;
    v.xCurrentTimeInt64 = detail::CurrentTimeInt64;
    return v;
  }();
  static const int registered = sqlite3_vfs_register(&vfs, 0);
  (void)registered;
}

// Clears every fault and the counters.
inline void Reset() {
  control = Control{};
  detail::unsynced().clear();
}

}  // namespace faultvfs
