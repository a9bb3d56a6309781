#include "platform/filereplace.h"

#include "platform/error_text.h"
#include "platform/errors.h"
#include "platform/held_files.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace varex {

namespace {

// The message and the system's error behind it (ELOOP: a symbolic link at the file's name).
[[noreturn]] void Fail(const std::string& text, int error) {
    throw FileError(text, error);
}

bool IsLink(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// How a file is read: as its name leads, or only as the plain file at the name itself (a
// symbolic link there is not followed: ELOOP; anything but a plain file: EINVAL).
enum class Follow { Link, NotLink };

// The content read whole into `content`; errno of the failing call, or 0. `opened` tells
// whether the file was opened (a failure after that is one of reading it).
int ReadAll(const std::string& path, std::string& content, Follow follow = Follow::Link,
            bool* opened = nullptr) {
    const int flags = follow == Follow::Link ? O_RDONLY | O_CLOEXEC
                                             : O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
    const int fd = ::open(path.c_str(), flags);
    if (opened != nullptr) {
        *opened = fd >= 0;
    }
    if (fd < 0) {
        return errno;
    }
    // Read straight into the content at the size the file has now (without growing it step by
    // step), then on until the end, in case the file has grown since.
    content.clear();
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int error = errno;
        ::close(fd);
        return error;
    }
    if (follow == Follow::NotLink && !S_ISREG(st.st_mode)) {
        ::close(fd);
        return S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    }
    if (S_ISREG(st.st_mode) && st.st_size > 0) {
        content.resize(static_cast<std::size_t>(st.st_size));
    }
    std::size_t filled = 0;
    char more[65536];
    for (;;) {
        const bool into = filled < content.size();
        const ssize_t n = into ? ::read(fd, content.data() + filled, content.size() - filled)
                               : ::read(fd, more, sizeof more);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            const int error = errno;
            ::close(fd);
            return error;
        }
        if (n == 0) {
            break;
        }
        if (!into) {
            content.append(more, static_cast<std::size_t>(n));
        }
        filled += static_cast<std::size_t>(n);
    }
    ::close(fd);
    content.resize(filled);
    return 0;
}

// Writes the whole content, makes the file readable to all (0644) and flushes it to the disk,
// then closes fd; errno of the first call that failed, or 0.
int WriteAllAndClose(int fd, std::string_view content) {
    int error = 0;
    std::size_t done = 0;
    while (error == 0 && done < content.size()) {
        const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n < 0) {
            if (errno != EINTR) {
                error = errno;
            }
            continue;
        }
        done += static_cast<std::size_t>(n);
    }
    if (error == 0 && ::fchmod(fd, 0644) != 0) {
        error = errno;
    }
    if (error == 0 && ::fsync(fd) != 0) {
        error = errno;
    }
    if (::close(fd) != 0 && error == 0) {
        error = errno;
    }
    return error;
}

// A complete copy of the file at from under a new temporary name beside to (to + ".tmpXXXXXX")
// in `copy`; errno of the failure when it could not be made whole (nothing is left behind).
int CopyToTemporary(const std::string& from, const std::string& to, std::string& copy) {
    std::string content;
    if (const int error = ReadAll(from, content, Follow::NotLink); error != 0) {
        return error;
    }
    std::string tmpl = to + ".tmpXXXXXX";
    const int fd = ::mkstemp(tmpl.data());
    if (fd < 0) {
        return errno;
    }
    if (const int error = WriteAllAndClose(fd, content); error != 0) {
        ::unlink(tmpl.c_str());
        return error;
    }
    copy = tmpl;
    return 0;
}

// The message of a backup that cannot be made: the fixed sentence, and on its own line the
// backup's name with the cause and the folder.
std::string NoBackupText(const std::string& backup, int error) {
    return "Sicherungsdatei kann nicht angelegt werden.\n" +
           PathAndCause(backup, error, FileAccess::Write);
}

bool SameFile(const std::string& a, const std::string& b) {
    struct stat sa {};
    struct stat sb {};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

} // namespace

std::string ReadWholeFile(const std::string& path) {
    std::string content;
    bool opened = false;
    if (const int error = ReadAll(path, content, Follow::Link, &opened); error != 0) {
        Fail(FileErrorText(opened ? "Datei kann nicht gelesen werden"
                                  : "Datei kann nicht geöffnet werden",
                           path, error, FileAccess::Read),
             error);
    }
    return content;
}

bool FileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string ExtractFileName(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ExtractFilePath(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string ChangeFileExt(const std::string& path, const std::string& ext) {
    const auto slash = path.find_last_of('/');
    const auto dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return path + ext;
    }
    return path.substr(0, dot) + ext;
}

std::string BackupPath(const std::string& path, const std::string& backupExt) {
    return ChangeFileExt(ExtractFileName(path), backupExt);
}

void IgnoreFileSizeLimitSignal() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    ::sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGXFSZ, &ignore, nullptr);
}

void ReplaceFile(const std::string& path, std::string_view content, const std::string& backupExt) {
    // A file-size limit makes the write below fail (EFBIG) instead of ending the program.
    IgnoreFileSizeLimitSignal();
    // 0. a file of a layout another program has open is not written; a symbolic link at the
    // target's name is neither followed nor replaced
    if (const std::string held = HeldFileRefusal(path); !held.empty()) {
        Fail("Datei kann nicht geschrieben werden: " + path + " (" + held + ")", EBUSY);
    }
    if (IsLink(path)) {
        Fail(CannotWriteText(path, ELOOP), ELOOP);
    }
    // 1. the new content, whole, in a temporary file beside the target
    std::string tmpl = path + ".tmpXXXXXX";
    const int fd = ::mkstemp(tmpl.data());
    if (fd < 0) {
        const int error = errno;
        Fail(CannotWriteText(path, error), error);
    }
    const std::string tmp = tmpl;
    if (const int error = WriteAllAndClose(fd, content); error != 0) {
        ::unlink(tmp.c_str());
        Fail(CannotWriteText(path, error), error);
    }
    // 2. checked: the temporary file holds exactly the content (one that reads back otherwise
    // has met a failing disk)
    std::string check;
    if (int error = ReadAll(tmp, check, Follow::NotLink); error != 0 || check != content) {
        ::unlink(tmp.c_str());
        error = error != 0 ? error : EIO;
        Fail(CannotWriteText(path, error), error);
    }
    // 3. the old file, copied whole under a temporary name beside its backup; the older backup
    // stays until this copy is complete. (A target that is its own backup gets none.)
    std::string backup;
    std::string backupTmp;
    if (!backupExt.empty() && FileExists(path)) {
        backup = BackupPath(path, backupExt);
        struct stat st {};
        const bool backupIsOther = ::lstat(backup.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
        // (A link at the backup's name is refused before anything else, even one to the target.)
        if (backupIsOther && S_ISLNK(st.st_mode)) {
            ::unlink(tmp.c_str());
            Fail(NoBackupText(backup, ELOOP), ELOOP);
        } else if (SameFile(path, backup)) {
            backup.clear();
        } else if (backupIsOther) {
            ::unlink(tmp.c_str());
            const int error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
            Fail(NoBackupText(backup, error), error);
        } else if (const int error = CopyToTemporary(path, backup, backupTmp); error != 0) {
            ::unlink(tmp.c_str());
            Fail(NoBackupText(backup, error), error);
        }
    }
    // 4. the temporary file takes the target's name; the previous file is replaced in one step
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(tmp.c_str());
        if (!backupTmp.empty()) {
            ::unlink(backupTmp.c_str());
        }
        Fail(CannotWriteText(path, error), error);
    }
    // 5. the complete copy replaces the older backup; should that fail, the previous file goes
    // back to the target's name, so that nothing is replaced
    if (!backupTmp.empty() && ::rename(backupTmp.c_str(), backup.c_str()) != 0) {
        const int error = errno;
        // (Were even that to fail, the copy keeps the previous content under its temporary name.)
        ::rename(backupTmp.c_str(), path.c_str());
        Fail(NoBackupText(backup, error), error);
    }
}

} // namespace varex
