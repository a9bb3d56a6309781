#include "platform/filereplace.h"

#include "platform/append_file.h"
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

[[noreturn]] void Fail(const std::string& text) {
    throw FileError(text);
}

// A name at which a symbolic link stands is never written through nor replaced: the message
// says so, with the system's error (ELOOP).
[[noreturn]] void FailAtLink(const std::string& text) {
    throw FileError(text + " (" + AppendErrorText(ELOOP) + ")", ELOOP);
}

bool IsLink(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// The whole content of the plain file at path, its name not followed through a symbolic link;
// false when it cannot be read so.
bool ReadOwnName(const std::string& path, std::string& content) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        return false;
    }
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    content.clear();
    char buffer[65536];
    while (ok) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        ok = n >= 0;
        if (n <= 0) {
            break;
        }
        content.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return ok;
}

bool WriteAll(int fd, std::string_view content) {
    std::size_t done = 0;
    while (done < content.size()) {
        const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// A complete copy of the file at from under a new temporary name beside to (to + ".tmpXXXXXX");
// the temporary name, or "" when the copy could not be made whole (nothing is left behind).
std::string CopyToTemporary(const std::string& from, const std::string& to) {
    std::string content;
    if (!ReadOwnName(from, content)) {
        return {};
    }
    std::string tmpl = to + ".tmpXXXXXX";
    const int fd = ::mkstemp(tmpl.data());
    if (fd < 0) {
        return {};
    }
    const bool written = WriteAll(fd, content) && ::fchmod(fd, 0644) == 0 && ::fsync(fd) == 0;
    if (::close(fd) != 0 || !written) {
        ::unlink(tmpl.c_str());
        return {};
    }
    return tmpl;
}

bool SameFile(const std::string& a, const std::string& b) {
    struct stat sa {};
    struct stat sb {};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

} // namespace

std::string ReadWholeFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        Fail("Datei kann nicht geöffnet werden: " + path);
    }
    // Read straight into the content at the size the file has now (without growing it step by
    // step), then on until the end, in case the file has grown since.
    std::string content;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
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
            ::close(fd);
            Fail("Datei kann nicht gelesen werden: " + path);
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
    const std::string cannotWrite = "Datei kann nicht geschrieben werden: " + path;
    const std::string noBackup = "Sicherungsdatei kann nicht angelegt werden.";
    // 0. a file of a layout another program has open is not written; a symbolic link at the
    // target's name is neither followed nor replaced
    if (const std::string held = HeldFileRefusal(path); !held.empty()) {
        throw FileError(cannotWrite + " (" + held + ")", EBUSY);
    }
    if (IsLink(path)) {
        FailAtLink(cannotWrite);
    }
    // 1. the new content, whole, in a temporary file beside the target
    std::string tmpl = path + ".tmpXXXXXX";
    const int fd = ::mkstemp(tmpl.data());
    if (fd < 0) {
        Fail(cannotWrite);
    }
    const std::string tmp = tmpl;
    const bool written = WriteAll(fd, content) && ::fchmod(fd, 0644) == 0 && ::fsync(fd) == 0;
    if (::close(fd) != 0 || !written) {
        ::unlink(tmp.c_str());
        Fail(cannotWrite);
    }
    // 2. checked: the temporary file holds exactly the content
    std::string check;
    if (!ReadOwnName(tmp, check) || check != content) {
        ::unlink(tmp.c_str());
        Fail(cannotWrite);
    }
    // 3. the old file, copied whole under a temporary name beside its backup; the older backup
    // stays until this copy is complete. (A target that is its own backup gets none.)
    std::string backup;
    std::string backupTmp;
    if (!backupExt.empty() && FileExists(path)) {
        backup = BackupPath(path, backupExt);
        struct stat st {};
        const bool backupIsOther = ::lstat(backup.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
        if (backupIsOther && S_ISLNK(st.st_mode)) {
            ::unlink(tmp.c_str());
            FailAtLink("Sicherungsdatei kann nicht angelegt werden: " + backup);
        } else if (SameFile(path, backup)) {
            backup.clear();
        } else if (backupIsOther || (backupTmp = CopyToTemporary(path, backup)).empty()) {
            ::unlink(tmp.c_str());
            Fail(noBackup);
        }
    }
    // 4. the temporary file takes the target's name; the previous file is replaced in one step
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        ::unlink(tmp.c_str());
        if (!backupTmp.empty()) {
            ::unlink(backupTmp.c_str());
        }
        Fail(cannotWrite);
    }
    // 5. the complete copy replaces the older backup; should that fail, the previous file goes
    // back to the target's name, so that nothing is replaced
    if (!backupTmp.empty() && ::rename(backupTmp.c_str(), backup.c_str()) != 0) {
        // (Were even that to fail, the copy keeps the previous content under its temporary name.)
        ::rename(backupTmp.c_str(), path.c_str());
        Fail(noBackup);
    }
}

} // namespace varex
