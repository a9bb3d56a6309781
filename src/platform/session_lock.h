#pragma once
// A file that says a program is still writing under a name (the flight recorder's minutes of
// one run): made when the run begins and locked by the kernel (flock) for as long as the run
// lasts, removed when the run ends in order. The kernel lets the lock go when the program ends,
// however it ends: a file that is there but not locked was left by a program that ended without
// tidying up (killed, crashed, the machine switched off), one that is locked belongs to a
// program that runs. The name is taken so that no two programs ever share it, also when they
// begin in the same second. And reading a file of the program's own without following a link.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace varex {

class TSessionLock {
public:
    // Takes the first free name of `base`, `base-2`, `base-3`, ... (free: no lock file of its
    // name, nor anything at its place, and not `used`, the files of an earlier run under it): the
    // file <folder><name><ext> (folder with its trailing separator) appears with `content` and
    // already locked (it is made under a name of its own and linked to its name, which fails
    // when another program took the name meanwhile). FileError (German) when none can be made.
    static std::unique_ptr<TSessionLock> Take(const std::string& folder, const std::string& base,
                                              const std::string& ext, const std::string& content,
                                              const std::function<bool(const std::string&)>& used);
    // The run ended in order: the file removed, then the lock let go.
    ~TSessionLock();
    TSessionLock(const TSessionLock&) = delete;
    TSessionLock& operator=(const TSessionLock&) = delete;

    const std::string& Name() const { return name_; }

    enum class State {
        Gone,    // no such file (never made, or its run ended in order)
        Running, // its program runs
        Left,    // its program ended without removing it
    };
    // The state of a lock file (a link is never followed: one is Gone).
    static State Probe(const std::string& path);

private:
    TSessionLock(std::string name, std::string path, int fd)
        : name_(std::move(name)), path_(std::move(path)), fd_(fd) {}
    std::string name_;
    std::string path_;
    int fd_;
};

// The first `most` bytes of the plain file at path (all of it when it is shorter), never through
// a link; false when it cannot be read (not there, a link, a folder, ...).
bool ReadOwnFile(const std::string& path, std::size_t most, std::string& out);

} // namespace varex
