#include "platform/session_lock.h"

#include "platform/errors.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace varex {

namespace {

// Closes the descriptor when it leaves.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
};

bool WriteAll(int fd, const std::string& bytes) {
    std::size_t at = 0;
    while (at < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + at, bytes.size() - at);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        at += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

std::unique_ptr<TSessionLock>
TSessionLock::Take(const std::string& folder, const std::string& base, const std::string& ext,
                   const std::string& content,
                   const std::function<bool(const std::string&)>& used) {
    const std::string own = "." + base + "." + std::to_string(::getpid()) + ".neu";
    for (int n = 1; n <= 999; ++n) {
        const std::string name = n == 1 ? base : base + "-" + std::to_string(n);
        const std::string path = folder + name + ext;
        struct stat st {};
        if (::lstat(path.c_str(), &st) == 0 || (used && used(name))) {
            continue; // taken (or something else stands there)
        }
        const std::string made = folder + own;
        Fd file{::open(made.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644)};
        if (file.fd < 0) {
            throw FileError("Datei kann nicht angelegt werden: " + made);
        }
        const bool ready = WriteAll(file.fd, content) && ::flock(file.fd, LOCK_EX | LOCK_NB) == 0;
        // Under its own name no other program looks at it; linked to the name, it is there
        // already locked, or the name was taken meanwhile.
        const bool linked = ready && ::link(made.c_str(), path.c_str()) == 0;
        const int linkError = errno;
        ::unlink(made.c_str());
        if (linked) {
            auto lock = std::unique_ptr<TSessionLock>(new TSessionLock(name, path, file.fd));
            file.fd = -1;
            return lock;
        }
        if (!ready || linkError != EEXIST) {
            throw FileError("Datei kann nicht angelegt werden: " + path);
        }
    }
    throw FileError("Datei kann nicht angelegt werden: " + folder + base + ext);
}

TSessionLock::~TSessionLock() {
    // Removed while still locked: a program that looks at it meanwhile finds it locked or gone.
    ::unlink(path_.c_str());
    ::close(fd_);
}

TSessionLock::State TSessionLock::Probe(const std::string& path) {
    Fd file{::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC)};
    if (file.fd < 0) {
        return State::Gone;
    }
    struct stat st {};
    if (::fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        return State::Gone;
    }
    if (::flock(file.fd, LOCK_SH | LOCK_NB) != 0) {
        return State::Running;
    }
    // Locked only now: its program may have ended in order just before, removing it first.
    if (::fstat(file.fd, &st) != 0 || st.st_nlink == 0) {
        return State::Gone;
    }
    return State::Left;
}

bool ReadOwnFile(const std::string& path, std::size_t most, std::string& out) {
    out.clear();
    Fd file{::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC)};
    if (file.fd < 0) {
        return false;
    }
    struct stat st {};
    if (::fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        return false;
    }
    const std::size_t size = static_cast<std::size_t>(st.st_size);
    out.resize(size < most ? size : most);
    std::size_t at = 0;
    while (at < out.size()) {
        const ssize_t n = ::read(file.fd, out.data() + at, out.size() - at);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            out.clear();
            return false;
        }
        if (n == 0) {
            break; // (grew shorter meanwhile)
        }
        at += static_cast<std::size_t>(n);
    }
    out.resize(at);
    return true;
}

} // namespace varex
