/*
 * Passes the append calls on to the system unless a test has planted a fault. Write takes its
 * steps in order: the gate, the kill limit, the error budget, then the real write, whose result
 * feeds the count the kill limit uses.
 */
#include "support/faulty_append.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace varex::test {

int FaultyAppend::Open(const char* path, int flags, mode_t mode) {
    // The folder opened to flush a new name is no file to append to.
    if (const int error = openError.load(); error != 0 && (flags & O_DIRECTORY) == 0) {
        errno = error;
        return -1;
    }
    return AppendCalls::Open(path, flags, mode);
}

ssize_t FaultyAppend::Write(int fd, const void* data, std::size_t size) {
    {
        std::unique_lock lock(mutex_);
        ++held_;
        changed_.wait(lock, [this] { return open_; });
        --held_;
        ++writes_;
    }
    std::size_t n = size;
    const std::size_t kill = killAfter.load();
    if (kill > 0) {
        // The inner min keeps the unsigned difference from wrapping. With killAfter 10 and 8 bytes
        // written, a write of 5 puts 2 in the file and dies; a write of 2 survives, and the next
        // one dies.
        n = std::min(n, kill - std::min(kill, written_));
        if (n == 0 || n < size) {
            if (n > 0) {
                (void)AppendCalls::Write(fd, data, n);
            }
            ::kill(::getpid(), SIGKILL);
        }
    }
    if (const int error = writeError.load(); error != 0) {
        // With a budget of 3, a write of 5 returns 3, and the next fails.
        n = std::min(n, writeBudget.load());
        if (n == 0) {
            errno = error;
            return -1;
        }
        writeBudget -= n;
    }
    const ssize_t w = AppendCalls::Write(fd, data, n);
    if (w > 0) {
        written_ += static_cast<std::size_t>(w);
    }
    return w;
}

int FaultyAppend::Fsync(int fd) {
    if (const int error = fsyncError.load(); error != 0) {
        errno = error;
        return -1;
    }
    return AppendCalls::Fsync(fd);
}

} // namespace varex::test
