#pragma once
// Appending to a file that is only ever added to (the operator's journal). Each append opens the
// file, checks that it still ends where its writer left it, writes at its end (O_APPEND), flushes
// it to the disk (fsync) and closes it again before it returns: what is in the file is never
// written again, and a file removed or replaced meanwhile is noticed at the next append, never
// written into behind the reader's back.
//
// Only a plain file of the user, under its own name, is appended to: the name is never followed
// through a symbolic link (ELOOP), and a file of another user (EPERM) or one with a second name,
// a hard link (EMLINK), is left as it is. So nobody who may write into the folder can make the
// journal's lines go into another file of the user. Nor is a file of a layout that another
// program has open appended to (platform/held_files.h): EBUSY.
//
// The system calls go through a seam (AppendCalls), so that a test can make them fail as a full
// disk, a folder that refuses writing or a crash in the middle of a line would.
#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace varex {

class AppendCalls {
public:
    virtual ~AppendCalls() = default;
    virtual int Open(const char* path, int flags, mode_t mode);
    virtual int Stat(int fd, struct stat* st);
    virtual ssize_t Write(int fd, const void* data, std::size_t size);
    virtual int Fsync(int fd);
    virtual int Close(int fd);
};

// Installs calls (nullptr: the system's again); the system's are in use unless a test installed
// its own. Waits until no append is using the calls installed before, so that the caller may let
// its own go once it has taken them out again (a writer's thread may be in the middle of one).
void SetAppendCalls(AppendCalls* calls);

struct AppendOutcome {
    // errno of the call that failed (0: every byte written and flushed). EISDIR for a path that
    // is no plain file, ELOOP for a symbolic link at its place, EPERM for a file of another
    // user, EMLINK for a file with another name besides.
    int error = 0;
    // Bytes that reached the file, also when a later write or the flush failed.
    std::size_t written = 0;
    // The file's size before the append, and whether it was not the size expected: then nothing
    // was written (error stays 0).
    std::int64_t sizeBefore = 0;
    bool moved = false;
    bool created = false;
};

// Appends bytes to the file at path and flushes them to the disk before it returns. With
// create, the file must not exist yet: it is made (rw-r--r--) and its folder flushed, so that
// the new name is kept too; without it, a file that is not there is an error (ENOENT).
// expectedSize (-1: any) is the size the writer knows the file to have: a file of another size
// is left as it is and `moved` reported.
AppendOutcome AppendDurably(const std::string& path, std::string_view bytes, bool create,
                            std::int64_t expectedSize = -1);

// The same without the flushes to the disk (of the file and of its folder): what is written is
// the system's when it returns, so that a program that ends abruptly loses none of it, while a
// machine that loses its power may lose its last seconds. (The flight recorder's minutes, written
// twice a second: on a busy disk the flushes would hold the writing up by up to a second.)
AppendOutcome AppendQuickly(const std::string& path, std::string_view bytes, bool create,
                            std::int64_t expectedSize = -1);

// The file's bytes from offset `from` to its end; false (errno in `error`) when it cannot be
// read. A path that is a folder cannot be read (EISDIR), nor one that is a symbolic link
// (ELOOP): its name is not followed.
bool ReadFileFrom(const std::string& path, std::int64_t from, std::string& out, int& error);

} // namespace varex
