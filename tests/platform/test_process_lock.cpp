// The kernel's locks for the process, between two programs (a child process holding one): the
// second is told which process holds what it asks for, ranges apart do not touch, a crash leaves
// no lock behind, a user who may only read the lock file still keeps others out, and the lock
// file is never opened through a symbolic link.
#include "platform/portio.h"
#include "platform/process_lock.h"
#include "support/other_program.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace varex {
namespace {

using Range = ProcessLock::Range;
using Outcome = ProcessLock::Outcome;

// A program that takes ranges of the lock file at path and keeps them.
bool TakeAndKeep(const std::string& path, const std::vector<Range>& ranges) {
    ProcessLock::Result result;
    auto* kept = new ProcessLock(ProcessLock::Take(path, ranges, result));
    return kept->Holds() && result.outcome == Outcome::Taken;
}

TEST(ProcessLock, AnotherProgramIsToldWhoHoldsIt) {
    test::TempFolder dir{"process_lock"};
    const std::string path = dir.Path("varex-rudova.ports");
    test::OtherProgram other([&] { return TakeAndKeep(path, {{0x378, 0x37A}}); });
    ASSERT_TRUE(other.Took());
    struct Case {
        const char* what;
        std::vector<Range> ranges;
        bool held;
    };
    const std::vector<Case> cases{
        {"the same ports", {{0x378, 0x37A}}, true},
        {"one port of them", {{0x376, 0x378}}, true},
        {"one of several ranges", {{0x300, 0x31F}, {0x37A, 0x37A}}, true},
        {"the ports beside them", {{0x37B, 0x37D}}, false},
        {"the ISA card's", {{0x300, 0x31F}, {0x330, 0x333}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProcessLock::Result result;
        ProcessLock lock = ProcessLock::Take(path, c.ranges, result);
        EXPECT_EQ(lock.Holds(), !c.held);
        EXPECT_EQ(result.outcome, c.held ? Outcome::Held : Outcome::Taken);
        EXPECT_EQ(result.holder, c.held ? other.Pid() : 0);
    }
    EXPECT_EQ(HolderText(4711), "das Programm mit der Prozessnummer 4711");
    EXPECT_EQ(HolderText(0), "ein anderes Programm");
}

// A program that ends without tidying up leaves nothing behind: its lock goes with it.
TEST(ProcessLock, ACrashLeavesNoLockBehind) {
    test::TempFolder dir{"process_lock_crash"};
    const std::string path = dir.Path("varex-rudova.anlagen");
    test::OtherProgram other([&] { return TakeAndKeep(path, {{1234567, 1234567}}); });
    ASSERT_TRUE(other.Took());
    ProcessLock::Result result;
    EXPECT_FALSE(ProcessLock::Take(path, {{1234567, 1234567}}, result).Holds());
    other.Crash();
    ProcessLock lock = ProcessLock::Take(path, {{1234567, 1234567}}, result);
    EXPECT_TRUE(lock.Holds());
    EXPECT_EQ(result.outcome, Outcome::Taken);
    // Given up, it is free for the next one at once.
    lock.Release();
    test::OtherProgram next([&] { return TakeAndKeep(path, {{1234567, 1234567}}); });
    EXPECT_TRUE(next.Took());
}

// A lock file that the user may only read (another user's): a shared lock keeps a writer out,
// and a second reader is turned away too, told who holds it. (The readers give up every right,
// so that the file's mode binds them also where the tests run as root.)
TEST(ProcessLock, AUserWhoMayOnlyReadStillKeepsOthersOut) {
    test::TempFolder dir{"process_lock_read"};
    const std::string path = dir.Path("varex-rudova.ports");
    {
        ProcessLock::Result made;
        ASSERT_TRUE(ProcessLock::Take(path, {{0, 0}}, made).Holds());
    }
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    const DirectPortIo::System real = DirectPortIo::RealSystem();
    auto reader = [&] {
        if (real.dropRights != nullptr) {
            real.dropRights();
        }
        return TakeAndKeep(path, {{0xE000, 0xE002}});
    };
    test::OtherProgram first(reader);
    ASSERT_TRUE(first.Took());
    ProcessLock::Result result;
    EXPECT_FALSE(ProcessLock::Take(path, {{0xE002, 0xE004}}, result).Holds());
    EXPECT_EQ(result.outcome, Outcome::Held);
    EXPECT_EQ(result.holder, first.Pid());
    test::OtherProgram second(reader);
    EXPECT_FALSE(second.Took());
}

// The lock file is never opened through a symbolic link, nor is anything but a plain file one.
TEST(ProcessLock, NoLinkAndNoFolderIsALockFile) {
    test::TempFolder dir{"process_lock_link"};
    const std::string target = dir.Path("notizen.txt");
    const std::string link = dir.Path("varex-rudova.ports");
    ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
    ProcessLock::Result result;
    EXPECT_FALSE(ProcessLock::Take(link, {{0, 0}}, result).Holds());
    EXPECT_EQ(result.outcome, Outcome::Failed);
    EXPECT_EQ(result.error, ELOOP);
    EXPECT_NE(::access(target.c_str(), F_OK), 0) << "nothing made behind the link";
    EXPECT_FALSE(ProcessLock::Take(dir.Dir().string(), {{0, 0}}, result).Holds());
    EXPECT_EQ(result.outcome, Outcome::Failed);
}

} // namespace
} // namespace varex
