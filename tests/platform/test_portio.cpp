#include "platform/portio.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace varex {
namespace {

// ---- a fake system for the direct backend -------------------------------------------------

struct FakeCall {
    char what; // 'p' ioperm, 'i' inb, 'o' outb
    std::thread::id thread;
    unsigned long port;
    unsigned long num;
    int value;
};

struct FakeSystem {
    std::mutex mutex;
    std::vector<FakeCall> calls;
    bool denyAll = false;
    std::thread::id denyThread;
    int error = EPERM; // errno of a refused grant
    int right = 0;     // the thread's right to port I/O: 0 none, 1 permitted, 2 effective
    int threads = 1;   // the threads the process runs

    static FakeSystem& Get() {
        static FakeSystem s;
        return s;
    }
    void Reset() {
        std::lock_guard<std::mutex> lock(mutex);
        calls.clear();
        denyAll = false;
        denyThread = std::thread::id();
        error = EPERM;
        right = 0;
        threads = 1;
    }
    std::vector<FakeCall> Calls() {
        std::lock_guard<std::mutex> lock(mutex);
        return calls;
    }
};

int FakeIoperm(unsigned long from, unsigned long num, int on) {
    FakeSystem& s = FakeSystem::Get();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.calls.push_back({'p', std::this_thread::get_id(), from, num, on});
    if (s.denyAll || s.denyThread == std::this_thread::get_id()) {
        errno = s.error;
        return -1;
    }
    return 0;
}
// The right as the fake thread holds it; raising and dropping it are recorded ('r' with value
// 1 raised, 0 dropped).
int FakeRawIoRight() {
    FakeSystem& s = FakeSystem::Get();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.right;
}
bool FakeSetRawIoEffective(bool on) {
    FakeSystem& s = FakeSystem::Get();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.calls.push_back({'r', std::this_thread::get_id(), 0, 0, on ? 1 : 0});
    return true;
}
// Every right given up: recorded ('d'); none is left.
bool FakeDropRights() {
    FakeSystem& s = FakeSystem::Get();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.calls.push_back({'d', std::this_thread::get_id(), 0, 0, 0});
    s.right = 0;
    return true;
}
int FakeThreadCount() {
    FakeSystem& s = FakeSystem::Get();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.threads;
}
std::uint8_t FakeInb(std::uint16_t port) {
    FakeSystem& s = FakeSystem::Get();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.calls.push_back({'i', std::this_thread::get_id(), port, 0, 0});
    return static_cast<std::uint8_t>(port & 0xFF);
}
void FakeOutb(std::uint8_t value, std::uint16_t port) {
    FakeSystem& s = FakeSystem::Get();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.calls.push_back({'o', std::this_thread::get_id(), port, 0, value});
}

class DirectPortIoTest : public ::testing::Test {
protected:
    void SetUp() override { FakeSystem::Get().Reset(); }
    DirectPortIo io{DirectPortIo::System{&FakeIoperm, &FakeInb, &FakeOutb}};
    static std::size_t Count(const std::vector<FakeCall>& calls, char what) {
        std::size_t n = 0;
        for (const FakeCall& c : calls) {
            n += c.what == what ? 1 : 0;
        }
        return n;
    }
};

TEST(SimulatedPortIo, GrantsFailAndEveryAccessRaises) {
    SimulatedPortIo io;
    EXPECT_FALSE(io.EnablePorts(0x300, 0x300));
    EXPECT_THROW(io.In(0x302), PortError);
    EXPECT_THROW(io.Out(0x303, 0x89), PortError);
    // The system offers no port access.
    try {
        io.Out(0x303, 0x89);
    } catch (const PortError& e) {
        EXPECT_EQ(e.Denial(), PortDenial::NotOffered);
        EXPECT_EQ(e.SystemError(), ENOSYS);
    }
    EXPECT_EQ(io.Kind(), "kein Portzugriff");
}

TEST(PortDenial, WhatTheSystemsErrorMeans) {
    RightView fileRight;
    fileRight.fileHasRight = true;
    fileRight.nosuidMount = true;
    RightView container;
    container.userNamespace = true;
    RightView lockedContainer = container;
    lockedContainer.lockdown = 1;
    RightView noLockdown;
    noLockdown.lockdown = 0;
    struct Case {
        int error;
        bool rightHeld;
        RightView view;
        PortDenial denial;
    };
    for (const Case& c : {
             Case{EPERM, false, {}, PortDenial::NoRight},
             Case{EACCES, false, {}, PortDenial::NoRight},
             // the file has the right, the process did not get it
             Case{EPERM, false, fileRight, PortDenial::RightNotGiven},
             Case{EPERM, true, {}, PortDenial::Locked},
             // a container's own right counts nothing for the ports
             Case{EPERM, true, container, PortDenial::RightNotGiven},
             Case{EPERM, true, lockedContainer, PortDenial::Locked},
             // held, refused, and the kernel is known not to be locked down: a filter of
             // system calls in front of ioperm (a sandbox)
             Case{EPERM, true, noLockdown, PortDenial::Filtered},
             Case{ENOSYS, false, {}, PortDenial::NotOffered},
             Case{ENODEV, true, {}, PortDenial::NotOffered},
             Case{EIO, false, {}, PortDenial::NotOffered},
             // a range the system does not grant; the kernel checks it before the right
             Case{EINVAL, false, {}, PortDenial::RangeRefused},
             Case{ENOMEM, true, {}, PortDenial::RangeRefused},
             Case{0, false, {}, PortDenial::Unknown},
         }) {
        EXPECT_EQ(DenialOf(c.error, c.rightHeld, c.view), c.denial)
            << c.error << " " << c.rightHeld;
    }
}

TEST(PortError, NamesThePortInGerman) {
    EXPECT_STREQ(PortError(0x303).what(), "Kein Zugriff auf Port $0303");
    EXPECT_STREQ(PortError(0x27A).what(), "Kein Zugriff auf Port $027A");
}

TEST(DirectPortIoReal, UngrantedPortRaisesInsteadOfFaulting) {
    // The real backend, but with a port nobody asked for: the check comes before inb/outb, so
    // this is safe on any machine and under any privileges.
    DirectPortIo io;
    EXPECT_THROW(io.In(0x3F7), PortError);
    EXPECT_THROW(io.Out(0x3F7, 0), PortError);
}

TEST_F(DirectPortIoTest, GrantedPortIsAccessedUngrantedRaises) {
    ASSERT_TRUE(io.EnablePorts(0x300, 0x303));
    EXPECT_EQ(io.In(0x302), 0x02);
    io.Out(0x303, 0x89);
    EXPECT_THROW(io.In(0x304), PortError);
    EXPECT_THROW(io.Out(0x2FF, 1), PortError);
    const auto calls = FakeSystem::Get().Calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[0].what, 'p');
    EXPECT_EQ(calls[0].port, 0x300u);
    EXPECT_EQ(calls[0].num, 4u);
    EXPECT_EQ(calls[0].value, 1);
    EXPECT_EQ(Count(calls, 'i'), 1u);
    EXPECT_EQ(Count(calls, 'o'), 1u);
}

TEST_F(DirectPortIoTest, RefusedGrantMakesEveryAccessAnError) {
    FakeSystem::Get().denyAll = true;
    EXPECT_FALSE(io.EnablePorts(0x300, 0x300));
    EXPECT_THROW(io.Out(0x300, 0), PortError);
    EXPECT_THROW(io.In(0x300), PortError);
    const auto calls = FakeSystem::Get().Calls();
    EXPECT_EQ(Count(calls, 'i') + Count(calls, 'o'), 0u);
    // The refused grant is not asked for again on every access.
    EXPECT_EQ(Count(calls, 'p'), 1u);
}

// The reason of a refused grant comes with every access that has no grant.
TEST_F(DirectPortIoTest, RefusedAccessTellsTheSystemsReason) {
    struct Case {
        int error;
        int right;
        PortDenial denial;
    };
    for (const Case& c :
         {Case{EPERM, 0, PortDenial::NoRight}, Case{EPERM, 1, PortDenial::Locked},
          Case{ENOSYS, 2, PortDenial::NotOffered}, Case{EINVAL, 0, PortDenial::RangeRefused}}) {
        SCOPED_TRACE(c.error);
        FakeSystem::Get().Reset();
        FakeSystem::Get().denyAll = true;
        FakeSystem::Get().error = c.error;
        FakeSystem::Get().right = c.right;
        DirectPortIo direct{DirectPortIo::System{&FakeIoperm, &FakeInb, &FakeOutb, &FakeRawIoRight,
                                                 &FakeSetRawIoEffective}};
        EXPECT_FALSE(direct.EnablePorts(0x300, 0x303));
        try {
            direct.Out(0x303, 0x89);
            ADD_FAILURE() << "no error";
        } catch (const PortError& e) {
            EXPECT_EQ(e.Denial(), c.denial);
            EXPECT_EQ(e.SystemError(), c.error);
        }
    }
}

// The right to port I/O is effective only while the grant is asked for; a thread that holds it
// effective already (root) is left as it is, and a thread without it is not given it.
TEST_F(DirectPortIoTest, RightIsRaisedOnlyForTheGrant) {
    for (const int right : {0, 1, 2}) {
        SCOPED_TRACE(right);
        FakeSystem::Get().Reset();
        FakeSystem::Get().right = right;
        DirectPortIo direct{DirectPortIo::System{&FakeIoperm, &FakeInb, &FakeOutb, &FakeRawIoRight,
                                                 &FakeSetRawIoEffective}};
        ASSERT_TRUE(direct.EnablePorts(0x278, 0x27A));
        direct.Out(0x278, 1);
        std::string order;
        for (const FakeCall& c : FakeSystem::Get().Calls()) {
            order += c.what == 'r' ? (c.value != 0 ? "+" : "-") : std::string(1, c.what);
        }
        EXPECT_EQ(order, right == 1 ? "+p-o" : "po");
    }
}

TEST_F(DirectPortIoTest, AnotherThreadGetsTheGrantOnItsFirstAccess) {
    ASSERT_TRUE(io.EnablePorts(0x300, 0x300));
    ASSERT_TRUE(io.EnablePorts(0x301, 0x301));
    std::thread::id worker;
    std::thread t([&] {
        worker = std::this_thread::get_id();
        io.Out(0x300, 0x04);
        io.Out(0x301, 0x05);
        io.Out(0x300, 0x00);
    });
    t.join();
    const auto calls = FakeSystem::Get().Calls();
    std::vector<FakeCall> inWorker;
    for (const FakeCall& c : calls) {
        if (c.thread == worker) {
            inWorker.push_back(c);
        }
    }
    // One grant for the run 0x300 .. 0x301, before the first write, then three writes.
    ASSERT_EQ(inWorker.size(), 4u);
    EXPECT_EQ(inWorker[0].what, 'p');
    EXPECT_EQ(inWorker[0].port, 0x300u);
    EXPECT_EQ(inWorker[0].num, 2u);
    EXPECT_EQ(inWorker[1].what, 'o');
    EXPECT_EQ(inWorker[3].what, 'o');
}

// The interface's ranges as the hardware component asks for them, one port at a time, the
// lowest range last: another thread gets every range, each in one grant, the highest port too.
TEST_F(DirectPortIoTest, AnotherThreadGetsEveryRangeAskedFor) {
    for (unsigned p = 0x330; p <= 0x333; ++p) {
        io.EnablePorts(static_cast<std::uint16_t>(p), static_cast<std::uint16_t>(p));
    }
    for (unsigned p = 0x278; p <= 0x27A; ++p) {
        io.EnablePorts(static_cast<std::uint16_t>(p), static_cast<std::uint16_t>(p));
    }
    std::thread::id worker;
    std::thread t([&] {
        worker = std::this_thread::get_id();
        io.Out(0x333, 1);
        io.Out(0x278, 2);
    });
    t.join();
    std::vector<std::pair<unsigned, unsigned>> grants;
    for (const FakeCall& c : FakeSystem::Get().Calls()) {
        if (c.thread == worker && c.what == 'p') {
            grants.emplace_back(c.port, c.num);
        }
    }
    EXPECT_EQ(grants, (std::vector<std::pair<unsigned, unsigned>>{{0x278, 3}, {0x330, 4}}));
}

TEST_F(DirectPortIoTest, ThreadWithoutGrantGetsErrorNotFault) {
    ASSERT_TRUE(io.EnablePorts(0x300, 0x307));
    bool raised = false;
    std::size_t writesBefore = Count(FakeSystem::Get().Calls(), 'o');
    std::thread t([&] {
        {
            std::lock_guard<std::mutex> lock(FakeSystem::Get().mutex);
            FakeSystem::Get().denyThread = std::this_thread::get_id();
        }
        try {
            io.Out(0x303, 0x89);
        } catch (const PortError&) {
            raised = true;
        }
    });
    t.join();
    EXPECT_TRUE(raised);
    EXPECT_EQ(Count(FakeSystem::Get().Calls(), 'o'), writesBefore);
    // The granting thread itself goes on working.
    {
        std::lock_guard<std::mutex> lock(FakeSystem::Get().mutex);
        FakeSystem::Get().denyThread = std::thread::id();
    }
    EXPECT_NO_THROW(io.Out(0x303, 0x89));
}

// The program's start: the right raised for the grants of the start and given up with every
// other right right after them; from then on the system is asked for nothing, a thread started
// afterwards reaches the ports of the start (it inherits the grants), and a port not granted at
// the start is refused as such, without a fault.
TEST_F(DirectPortIoTest, TheRightIsUsedOnceAtTheStartAndGivenUp) {
    FakeSystem::Get().right = 1;
    DirectPortIo direct{DirectPortIo::System{&FakeIoperm, &FakeInb, &FakeOutb, &FakeRawIoRight,
                                             &FakeSetRawIoEffective, nullptr, &FakeDropRights,
                                             &FakeThreadCount}};
    ASSERT_TRUE(direct.EnablePorts(0xE000, 0xE002));
    EXPECT_TRUE(direct.GiveUpRights());
    // Asked again after the start (the component's OpenPorts): answered from the start's grants.
    EXPECT_TRUE(direct.EnablePorts(0xE000, 0xE000));
    EXPECT_FALSE(direct.EnablePorts(0x300, 0x303));
    std::string worker;
    std::thread t([&] {
        direct.Out(0xE002, 0x08);
        try {
            direct.Out(0x303, 0x89);
            worker = "no error";
        } catch (const PortError& e) {
            worker = e.Denial() == PortDenial::AfterStart ? "after start" : "other error";
        }
    });
    t.join();
    EXPECT_EQ(worker, "after start");
    std::string order;
    for (const FakeCall& c : FakeSystem::Get().Calls()) {
        order += c.what == 'r' ? (c.value != 0 ? "+" : "-") : std::string(1, c.what);
    }
    EXPECT_EQ(order, "+p-do") << "one grant, the right given up, then only the write";
    try {
        direct.In(0x378);
        FAIL() << "a port not granted at the start was reached";
    } catch (const PortError& e) {
        EXPECT_EQ(e.Denial(), PortDenial::AfterStart);
        EXPECT_EQ(e.Refusal().first, 0x378);
    }
}

// A refusal of the start stays the cause of every later access; and when other threads run
// already at the start, nothing is granted (their grants cannot be known), though every right
// is given up all the same.
TEST_F(DirectPortIoTest, TheStartsRefusalsAndThreadsRunningAlready) {
    FakeSystem::Get().denyAll = true;
    DirectPortIo refused{DirectPortIo::System{&FakeIoperm, &FakeInb, &FakeOutb, nullptr, nullptr,
                                              nullptr, &FakeDropRights, &FakeThreadCount}};
    EXPECT_FALSE(refused.EnablePorts(0x300, 0x303));
    EXPECT_TRUE(refused.GiveUpRights());
    std::thread([&] {
        try {
            refused.Out(0x303, 0x89);
            ADD_FAILURE() << "no error";
        } catch (const PortError& e) {
            EXPECT_EQ(e.Denial(), PortDenial::NoRight);
        }
    }).join();

    FakeSystem::Get().Reset();
    FakeSystem::Get().threads = 2;
    DirectPortIo late{DirectPortIo::System{&FakeIoperm, &FakeInb, &FakeOutb, nullptr, nullptr,
                                           nullptr, &FakeDropRights, &FakeThreadCount}};
    ASSERT_TRUE(late.EnablePorts(0x300, 0x303));
    EXPECT_TRUE(late.GiveUpRights());
    try {
        late.Out(0x303, 0x89);
        FAIL() << "a grant while other threads ran was used";
    } catch (const PortError& e) {
        EXPECT_EQ(e.Denial(), PortDenial::AfterStart);
    }
    EXPECT_EQ(Count(FakeSystem::Get().Calls(), 'o'), 0u);
    EXPECT_EQ(Count(FakeSystem::Get().Calls(), 'd'), 1u);
}

TEST_F(DirectPortIoTest, NamesItsKind) {
    EXPECT_EQ(io.Kind(), "Direkter Portzugriff (ioperm)");
}

TEST_F(DirectPortIoTest, BackwardRangeIsRefused) {
    EXPECT_FALSE(io.EnablePorts(0x301, 0x300));
    EXPECT_THROW(io.In(0x300), PortError);
}

// What the system shows of the right, read for real: the test program's file carries no right,
// and every answer is one of the known ones.
TEST(DirectPortIoReal, RightViewReadsTheSystem) {
    const DirectPortIo::System real = DirectPortIo::RealSystem();
    ASSERT_NE(real.rightView, nullptr);
    const RightView view = real.rightView();
    EXPECT_FALSE(view.fileHasRight);
    EXPECT_GE(view.lockdown, -1);
    EXPECT_LE(view.lockdown, 1);
}

// The real giving up of every right, in a process of its own (it cannot be taken back): whatever
// rights the process held (the tests may run as root), capget shows none afterwards, the
// permitted and inheritable sets included, and the right to port I/O cannot be raised again.
TEST(DirectPortIoReal, EveryRightIsGivenUpForGood) {
    const DirectPortIo::System real = DirectPortIo::RealSystem();
    ASSERT_NE(real.dropRights, nullptr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const bool none = real.dropRights();
        const bool raised = real.setRawIoEffective(true);
        std::_Exit(none && !raised && real.rawIoRight() == 0 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "a right was left after giving them up";
}

TEST(PortIoInstall, InstalledBackendIsUsedUntilRemoved) {
    SimulatedPortIo sim;
    SetPortIo(&sim);
    EXPECT_EQ(&GetPortIo(), &sim);
    SetPortIo(nullptr);
    EXPECT_NE(&GetPortIo(), &sim);
    // without an installed backend every grant fails: nothing but the program itself reaches
    // real ports
    EXPECT_FALSE(GetPortIo().EnablePorts(0x300, 0x307));
}

} // namespace
} // namespace varex
