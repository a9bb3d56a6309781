#include "platform/filereplace.h"

#include "platform/errors.h"

#include <cerrno>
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

bool CopyFile(const std::string& from, const std::string& to) {
    try {
        const std::string content = ReadWholeFile(from);
        const int fd = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) {
            return false;
        }
        const bool ok = WriteAll(fd, content) && ::fsync(fd) == 0;
        return ::close(fd) == 0 && ok;
    } catch (const FileError&) {
        return false;
    }
}

} // namespace

std::string ReadWholeFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        Fail("Datei kann nicht geöffnet werden: " + path);
    }
    std::string content;
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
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
        content.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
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

void ReplaceFile(const std::string& path, std::string_view content, const std::string& backupExt) {
    const std::string cannotWrite = "Datei kann nicht geschrieben werden: " + path;
    // 1. the new content, whole, in a temporary file beside the target
    std::string tmpl = path + ".tmpXXXXXX";
    const int fd = ::mkstemp(tmpl.data());
    if (fd < 0) {
        Fail(cannotWrite);
    }
    const std::string tmp = tmpl;
    const bool written = WriteAll(fd, content) && ::fsync(fd) == 0;
    if (::close(fd) != 0 || !written) {
        ::unlink(tmp.c_str());
        Fail(cannotWrite);
    }
    ::chmod(tmp.c_str(), 0644);
    // 2. checked: the temporary file holds exactly the content
    bool same = false;
    try {
        same = ReadWholeFile(tmp) == content;
    } catch (const FileError&) {
        same = false;
    }
    if (!same) {
        ::unlink(tmp.c_str());
        Fail(cannotWrite);
    }
    // 3. the old file to its backup
    std::string backup;
    bool moved = false;
    if (!backupExt.empty() && FileExists(path)) {
        backup = BackupPath(path, backupExt);
        if (FileExists(backup) && ::unlink(backup.c_str()) != 0) {
            ::unlink(tmp.c_str());
            Fail("Sicherungsdatei kann nicht angelegt werden.");
        }
        if (::rename(path.c_str(), backup.c_str()) == 0) {
            moved = true;
        } else if (errno != EXDEV || !CopyFile(path, backup)) {
            // the backup lies on another file system: a copy serves, the original stays
            // until the temporary file replaces it
            ::unlink(tmp.c_str());
            Fail("Sicherungsdatei kann nicht angelegt werden.");
        }
    }
    // 4. the temporary file takes the target's name
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        ::unlink(tmp.c_str());
        if (moved) {
            ::rename(backup.c_str(), path.c_str());
        }
        Fail(cannotWrite);
    }
}

} // namespace varex
