#pragma once
// Locks that the kernel holds for the process: record locks (fcntl) on ranges of bytes of a lock
// file. A lock goes with the process, also when it ends without tidying up (a crash, a kill), so
// none is ever left behind; the lock file itself means nothing and stays. Another process that
// asks for bytes someone holds is told which process holds them (its process number, as the
// kernel tells it: 0 when the holder lies beyond what this process can see, another machine's or
// another container's).
//
// A lock file is made where it is missing and never opened through a symbolic link. A user who
// may only read it (another user's file) holds a shared lock instead, and still keeps every other
// program out: before it takes its lock and once it has it, it asks whether anyone else holds a
// lock there, and gives its own up when someone does.
//
// Record locks belong to the process and the file, not to the descriptor: closing any
// descriptor of a lock file gives up every lock of the process on it. So each lock file is
// opened once in a process, by the one LockFile (or ProcessLock) that takes its locks.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <sys/types.h>

namespace varex {

// A range of bytes of a lock file, first .. last inclusive.
using LockRange = std::pair<std::uint64_t, std::uint64_t>;

struct LockResult {
    enum class Outcome { Taken, Held, Failed };
    Outcome outcome = Outcome::Failed;
    pid_t holder = 0; // Held: the process holding the bytes (0: not to be seen)
    int error = 0;    // Failed: the system's error
};

// One lock file, opened for the process's life of the object; its locks are taken, given back
// and asked about through the one descriptor.
class LockFile {
public:
    // The lock file at path; Ok() false (error: the system's error) when it cannot be opened.
    explicit LockFile(const std::string& path);
    ~LockFile();
    LockFile(const LockFile&) = delete;
    LockFile& operator=(const LockFile&) = delete;

    bool Ok() const { return fd_ >= 0; }
    int Error() const { return error_; }
    // Takes every range for the process, or none of them.
    LockResult Take(const std::vector<LockRange>& ranges);
    // Gives the ranges back.
    void Give(const std::vector<LockRange>& ranges);
    // Whether another process holds a byte of the ranges; which one then.
    bool HeldByOther(const std::vector<LockRange>& ranges, pid_t& holder) const;

private:
    int fd_ = -1;
    int error_ = 0;
    bool writable_ = false;
};

// A lock of its own lock file, held while the object lives.
class ProcessLock {
public:
    using Outcome = LockResult::Outcome;
    using Result = LockResult;
    using Range = LockRange;

    ProcessLock() = default;
    ProcessLock(ProcessLock&& other) noexcept = default;
    ProcessLock& operator=(ProcessLock&& other) noexcept = default;

    // Takes every range of the lock file at path for the process, or none of them: the lock
    // returned holds them when the result says Taken.
    static ProcessLock Take(const std::string& path, const std::vector<Range>& ranges,
                            Result& result);

    bool Holds() const { return file_ != nullptr; }
    // Gives the lock up (also when it goes).
    void Release() { file_.reset(); }

private:
    std::unique_ptr<LockFile> file_;
};

// The holder as a message names it: "das Programm mit der Prozessnummer 4711", or "ein anderes
// Programm" when its number cannot be seen.
std::string HolderText(pid_t holder);

// The folder of the lock files that every program on the machine shares, with its trailing
// separator: /run/lock/, or the temporary folder where there is none; or the one a test set.
std::string LockFolder();
// Puts a folder in its place ("": the machine's again).
void SetLockFolder(const std::string& folder);

} // namespace varex
