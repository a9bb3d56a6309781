#include "platform/process_lock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <mutex>
#include <system_error>

namespace varex {

namespace {

struct flock Record(short type, const LockRange& range) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = static_cast<off_t>(range.first);
    lock.l_len = static_cast<off_t>(range.second - range.first + 1);
    return lock;
}

std::mutex folderMutex;
std::string folderSet;

} // namespace

LockFile::LockFile(const std::string& path) {
    constexpr int kFlags = O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK;
    int fd = ::open(path.c_str(), O_RDWR | kFlags);
    if (fd < 0 && errno == ENOENT) {
        fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | kFlags, 0644);
        if (fd < 0 && errno == EEXIST) {
            fd = ::open(path.c_str(), O_RDWR | kFlags); // made meanwhile by another program
        }
    }
    writable_ = fd >= 0;
    if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS)) {
        fd = ::open(path.c_str(), O_RDONLY | kFlags);
    }
    if (fd < 0) {
        error_ = errno;
        return;
    }
    struct stat st {};
    const bool statted = ::fstat(fd, &st) == 0;
    if (!statted || !S_ISREG(st.st_mode)) {
        error_ = statted ? EISDIR : errno;
        ::close(fd);
        return;
    }
    fd_ = fd;
}

LockFile::~LockFile() {
    if (fd_ >= 0) {
        ::close(fd_); // gives up every record lock of the process on the file
    }
}

bool LockFile::HeldByOther(const std::vector<LockRange>& ranges, pid_t& holder) const {
    for (const LockRange& range : ranges) {
        struct flock ask = Record(F_WRLCK, range);
        if (::fcntl(fd_, F_GETLK, &ask) == 0 && ask.l_type != F_UNLCK) {
            holder = ask.l_pid > 0 ? ask.l_pid : 0;
            return true;
        }
    }
    return false;
}

LockResult LockFile::Take(const std::vector<LockRange>& ranges) {
    LockResult result;
    if (fd_ < 0) {
        result.error = error_;
        return result;
    }
    if (HeldByOther(ranges, result.holder)) {
        result.outcome = LockResult::Outcome::Held;
        return result;
    }
    const short type = writable_ ? F_WRLCK : F_RDLCK;
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        struct flock take = Record(type, ranges[i]);
        if (::fcntl(fd_, F_SETLK, &take) != 0) {
            const int error = errno;
            Give({ranges.begin(), ranges.begin() + static_cast<long>(i)});
            if (error != EACCES && error != EAGAIN) {
                result.error = error;
                return result;
            }
            // Taken meanwhile by another program.
            HeldByOther(ranges, result.holder);
            result.outcome = LockResult::Outcome::Held;
            return result;
        }
    }
    // A shared lock keeps out those who write, not another reader: the other readers are asked
    // once more now that this one is held (two that came at once both give way).
    if (!writable_ && HeldByOther(ranges, result.holder)) {
        Give(ranges);
        result.outcome = LockResult::Outcome::Held;
        return result;
    }
    result.outcome = LockResult::Outcome::Taken;
    return result;
}

void LockFile::Give(const std::vector<LockRange>& ranges) {
    for (const LockRange& range : ranges) {
        struct flock give = Record(F_UNLCK, range);
        ::fcntl(fd_, F_SETLK, &give);
    }
}

ProcessLock ProcessLock::Take(const std::string& path, const std::vector<Range>& ranges,
                              Result& result) {
    auto file = std::make_unique<LockFile>(path);
    result = file->Take(ranges);
    ProcessLock lock;
    if (result.outcome == Outcome::Taken) {
        lock.file_ = std::move(file);
    }
    return lock;
}

std::string HolderText(pid_t holder) {
    return holder > 0 ? "das Programm mit der Prozessnummer " + std::to_string(holder)
                      : std::string("ein anderes Programm");
}

std::string LockFolder() {
    {
        std::lock_guard<std::mutex> lock(folderMutex);
        if (!folderSet.empty()) {
            return folderSet;
        }
    }
    struct stat st {};
    if (::stat("/run/lock", &st) == 0 && S_ISDIR(st.st_mode)) {
        return "/run/lock/";
    }
    std::error_code ec;
    const std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
    return ec ? std::string("/tmp/") : temp.string() + "/";
}

void SetLockFolder(const std::string& folder) {
    std::lock_guard<std::mutex> lock(folderMutex);
    folderSet = folder.empty() || folder.back() == '/' ? folder : folder + "/";
}

} // namespace varex
