/*
 * Appends bytes to a file in one pass of open, check, write and close, and reads a file's bytes
 * from an offset. AppendDurably and AppendQuickly both run Append and differ only in whether it
 * flushes. Append works through the installed AppendCalls, or a plain one when none is installed,
 * and holds installedMutex shared until it returns, FlushFolder included. ReadFileFrom calls the
 * system directly and takes no lock.
 */
#include "platform/append_file.h"

#include "platform/filereplace.h"
#include "platform/held_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <shared_mutex>

namespace varex {

int AppendCalls::Open(const char* path, int flags, mode_t mode) {
    return ::open(path, flags, mode);
}
int AppendCalls::Stat(int fd, struct stat* st) {
    return ::fstat(fd, st);
}
ssize_t AppendCalls::Write(int fd, const void* data, std::size_t size) {
    return ::write(fd, data, size);
}
int AppendCalls::Fsync(int fd) {
    return ::fsync(fd);
}
int AppendCalls::Close(int fd) {
    return ::close(fd);
}

namespace {

// The calls installed; every append holds the lock shared while it uses them.
std::shared_mutex installedMutex;
AppendCalls* installed = nullptr;

// Flushes the folder of path, so that a new name in it is kept. Errors are the caller's: the
// file's own bytes are flushed already.
int FlushFolder(AppendCalls& calls, const std::string& path) {
    std::string folder = ExtractFilePath(path);
    if (folder.empty()) {
        folder = ".";
    }
    const int fd = calls.Open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0) {
        return errno;
    }
    // errno is taken before Close, which may overwrite it.
    const int rc = calls.Fsync(fd) == 0 ? 0 : errno;
    calls.Close(fd);
    return rc;
}

} // namespace

void SetAppendCalls(AppendCalls* calls) {
    // Must not be called from inside an AppendCalls method: the append running it holds the lock
    // shared, and this would wait for it forever.
    std::unique_lock lock(installedMutex);
    installed = calls;
}

namespace {

AppendOutcome Append(const std::string& path, std::string_view bytes, bool create,
                     std::int64_t expectedSize, bool durably) {
    static AppendCalls system;
    std::shared_lock lock(installedMutex);
    AppendCalls& calls = installed != nullptr ? *installed : system;
    AppendOutcome out;
    // Asked before the open, so that a refused path is not created either.
    if (!HeldFileRefusal(path).empty()) {
        out.error = EBUSY; // a file of a layout another program has open
        return out;
    }
    // Never through a symbolic link; O_NONBLOCK, so that a pipe put in the file's place fails at
    // once instead of holding the writer (it changes nothing for a plain file).
    const int flags = O_WRONLY | O_APPEND | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK |
                      (create ? O_CREAT | O_EXCL : 0);
    const int fd = calls.Open(path.c_str(), flags, 0644);
    if (fd < 0) {
        out.error = errno;
        return out;
    }
    // O_EXCL lets the open succeed only when this call made the file, so create alone answers it,
    // even if a later step fails.
    out.created = create;
    struct stat st {};
    // The checks look at the open descriptor, not the path, so the file checked is the one written
    // even if the name is replaced meanwhile.
    if (calls.Stat(fd, &st) != 0) {
        out.error = errno;
        calls.Close(fd);
        return out;
    }
    // The first mismatch decides the error. A link count of 0, a file whose name was removed after
    // the open, is refused as well.
    const int notOwn = !S_ISREG(st.st_mode)       ? EISDIR
                       : st.st_uid != ::geteuid() ? EPERM
                       : st.st_nlink != 1         ? EMLINK
                                                  : 0;
    if (notOwn != 0) {
        out.error = notOwn;
        calls.Close(fd);
        return out;
    }
    out.sizeBefore = static_cast<std::int64_t>(st.st_size);
    // With 120 expected and 150 found, nothing is written and moved is set; a negative
    // expectedSize skips the comparison.
    if (expectedSize >= 0 && out.sizeBefore != expectedSize) {
        out.moved = true;
        calls.Close(fd);
        return out;
    }
    // A write beyond the file-size limit fails (EFBIG) instead of ending the program.
    IgnoreFileSizeLimitSignal();
    // A write may take only part: of 100 bytes it may accept 60, and the next round offers the
    // other 40. Empty bytes skip the loop.
    while (out.written < bytes.size()) {
        const ssize_t n = calls.Write(fd, bytes.data() + out.written, bytes.size() - out.written);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            out.error = errno;
            break;
        }
        // No errno comes with a count of 0, and trying again could loop without end.
        if (n == 0) {
            out.error = EIO;
            break;
        }
        out.written += static_cast<std::size_t>(n);
    }
    if (durably && out.error == 0 && calls.Fsync(fd) != 0) {
        out.error = errno;
    }
    // The descriptor is closed on failure too, but an earlier error is kept as the cause.
    if (calls.Close(fd) != 0 && out.error == 0) {
        out.error = errno;
    }
    if (durably && out.error == 0 && create) {
        out.error = FlushFolder(calls, path);
    }
    return out;
}

} // namespace

AppendOutcome AppendDurably(const std::string& path, std::string_view bytes, bool create,
                            std::int64_t expectedSize) {
    return Append(path, bytes, create, expectedSize, true);
}

AppendOutcome AppendQuickly(const std::string& path, std::string_view bytes, bool create,
                            std::int64_t expectedSize) {
    return Append(path, bytes, create, expectedSize, false);
}

bool ReadFileFrom(const std::string& path, std::int64_t from, std::string& out, int& error) {
    out.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        error = errno;
        return false;
    }
    struct stat st {};
    const bool statted = ::fstat(fd, &st) == 0;
    if (!statted || !S_ISREG(st.st_mode)) {
        error = statted ? EISDIR : errno;
        ::close(fd);
        return false;
    }
    // A from of 0 or less reads from the start; one beyond the end succeeds with an empty out.
    if (from > 0 && ::lseek(fd, static_cast<off_t>(from), SEEK_SET) < 0) {
        error = errno;
        ::close(fd);
        return false;
    }
    char buffer[65536];
    while (true) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            // out keeps what was read before the failure.
            error = errno;
            ::close(fd);
            return false;
        }
        if (n == 0) {
            break;
        }
        out.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    error = 0;
    return true;
}

} // namespace varex
