#pragma once
// The system calls of the journal's appends (platform/append_file.h) with faults a test plants:
// an open refused (a folder or file that refuses writing), a write that stops after some bytes
// and fails (a full disk), a flush that fails, a write that ends the process in the middle (a
// crash), and a gate that holds every write until the test opens it (a writer held). Installed
// for its life; the calls it does not fail are the system's. The faults may be set while a
// writer's thread runs.
#include "platform/append_file.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <mutex>

namespace varex::test {

class FaultyAppend : public AppendCalls {
public:
    FaultyAppend() { SetAppendCalls(this); }
    ~FaultyAppend() override {
        Gate(true);
        SetAppendCalls(nullptr);
    }
    FaultyAppend(const FaultyAppend&) = delete;
    FaultyAppend& operator=(const FaultyAppend&) = delete;

    // errno for every open of a file to append to (0: none).
    std::atomic<int> openError{0};
    // errno for a write once `writeBudget` more bytes are written (0: none); the bytes within
    // the budget reach the file.
    std::atomic<int> writeError{0};
    std::atomic<std::size_t> writeBudget{0};
    // errno for every flush (0: none).
    std::atomic<int> fsyncError{0};
    // The process ends (SIGKILL) once this many bytes are written (0: never).
    std::atomic<std::size_t> killAfter{0};

    // Writes wait while the gate is shut; Held() tells that one waits.
    void Gate(bool open) {
        {
            std::lock_guard lock(mutex_);
            open_ = open;
        }
        changed_.notify_all();
    }
    bool Held() const {
        std::lock_guard lock(mutex_);
        return held_ > 0;
    }
    std::size_t Writes() const {
        std::lock_guard lock(mutex_);
        return writes_;
    }

    int Open(const char* path, int flags, mode_t mode) override;
    ssize_t Write(int fd, const void* data, std::size_t size) override;
    int Fsync(int fd) override;

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = true;
    int held_ = 0;
    std::size_t writes_ = 0;
    std::size_t written_ = 0;
};

} // namespace varex::test
