// The direct port backend on the kernel as today's Linux on an x86 PC behaves
// (support/fake_kernel.h): ioperm reaches the whole 16-bit port space, so the high address of a
// PCIe parallel-port card is granted like a port on the board; each way the kernel refuses is
// told with its own reason and the range it refused; the right is in effect only while the
// grant is asked for; a thread gets its grants on its first access.
#include "platform/portio.h"
#include "support/fake_kernel.h"
#include "support/recording_port.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace varex {
namespace {

using test::FakeKernel;
using test::PortAccess;
using test::RecordingPort;
using test::RefusalAt;

class PortKernel : public ::testing::Test {
protected:
    void SetUp() override { FakeKernel::Get().Attach(&target_); }
    // Asks for the ports first .. last one at a time, as the hardware component does.
    static void Ask(DirectPortIo& io, unsigned first, unsigned last) {
        for (unsigned p = first; p <= last; ++p) {
            io.EnablePorts(static_cast<std::uint16_t>(p), static_cast<std::uint16_t>(p));
        }
    }

    RecordingPort target_;
    test::KernelReset kernel_;
};

// A parallel port on the board, one of a PCIe card at $D010 or $E000, the highest base the
// configuration takes: each granted, reached, and the right dropped again after each grant.
TEST_F(PortKernel, EveryAddressOfThePortSpaceIsGranted) {
    for (const unsigned base : {0x278u, 0x378u, 0x3BCu, 0xD010u, 0xE000u, 0xFFFDu}) {
        SCOPED_TRACE(base);
        FakeKernel::Get().Reset();
        FakeKernel::Get().Attach(&target_);
        target_.Clear();
        DirectPortIo io(FakeKernel::System());
        Ask(io, base, base + 2);
        for (unsigned p = base; p <= base + 2; ++p) {
            EXPECT_TRUE(FakeKernel::Get().Granted(static_cast<std::uint16_t>(p)));
        }
        io.Out(static_cast<std::uint16_t>(base), 0xFA);
        io.Out(static_cast<std::uint16_t>(base + 2), 0x08);
        EXPECT_EQ(io.In(static_cast<std::uint16_t>(base + 1)), 0);
        EXPECT_EQ(
            target_.Accesses(),
            (std::vector<PortAccess>{PortAccess::Write(static_cast<std::uint16_t>(base), 0xFA),
                                     PortAccess::Write(static_cast<std::uint16_t>(base + 2), 0x08),
                                     PortAccess::Read(static_cast<std::uint16_t>(base + 1), 0)}));
        EXPECT_TRUE(FakeKernel::Get().Faults().empty());
        EXPECT_FALSE(FakeKernel::Get().RightInEffect());
        for (const FakeKernel::IopermCall& call : FakeKernel::Get().IopermCalls()) {
            EXPECT_EQ(call.result, 0) << call.from;
        }
    }
}

// Each way the kernel refuses a grant, with the reason, the error and the range refused; the
// ranges it granted stay reachable.
TEST_F(PortKernel, EachRefusalIsToldWithItsRange) {
    RightView nosuid;
    nosuid.fileHasRight = true;
    nosuid.nosuidMount = true;
    RightView locked;
    locked.lockdown = 1;
    RightView container;
    container.userNamespace = true;
    RightView notLocked;
    notLocked.lockdown = 0;
    struct Case {
        const char* what;
        void (*kernel)(FakeKernel&);
        RightView view;
        PortDenial denial;
        int error;
        bool isaGranted; // whether $300 .. $303 were granted all the same
    };
    const std::vector<Case> cases{
        {"no right", [](FakeKernel& k) { k.SetRight(0); }, {}, PortDenial::NoRight, EPERM, false},
        {"right in the file, nosuid", [](FakeKernel& k) { k.SetRight(0); }, nosuid,
         PortDenial::RightNotGiven, EPERM, false},
        {"lockdown", [](FakeKernel& k) { k.SetLockdown(true); }, locked, PortDenial::Locked, EPERM,
         false},
        {"lockdown not seen",
         [](FakeKernel& k) { k.SetLockdown(true); },
         {},
         PortDenial::Locked,
         EPERM,
         false},
        {"root of a rootless container",
         [](FakeKernel& k) {
             k.SetRight(2);
             k.SetUserNamespace(true);
         },
         container, PortDenial::RightNotGiven, EPERM, false},
        {"a sandbox's filter of system calls", [](FakeKernel& k) { k.SetSyscallFilter(true); },
         notLocked, PortDenial::Filtered, EPERM, false},
        {"kernel without ioperm",
         [](FakeKernel& k) { k.SetIoperm(false); },
         {},
         PortDenial::NotOffered,
         ENOSYS,
         false},
        {"a kernel whose ioperm reaches $3FF only",
         [](FakeKernel& k) { k.SetPortSpace(0x400); },
         {},
         PortDenial::RangeRefused,
         EINVAL,
         true},
        {"no memory for the bitmap",
         [](FakeKernel& k) { k.SetOutOfMemory(true); },
         {},
         PortDenial::RangeRefused,
         ENOMEM,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeKernel& kernel = FakeKernel::Get();
        kernel.Reset();
        kernel.Attach(&target_);
        c.kernel(kernel);
        kernel.SetView(c.view);
        DirectPortIo io(FakeKernel::System());
        Ask(io, 0x300, 0x303);
        Ask(io, 0xE000, 0xE002);
        const PortRefusal refusal = RefusalAt(io, 0xE002);
        EXPECT_EQ(refusal.denial, c.denial);
        EXPECT_EQ(refusal.systemError, c.error);
        EXPECT_EQ(refusal.first, 0xE000);
        EXPECT_EQ(refusal.last, 0xE002);
        if (c.denial == PortDenial::RightNotGiven) {
            EXPECT_EQ(refusal.view.nosuidMount, c.view.nosuidMount);
            EXPECT_EQ(refusal.view.userNamespace, c.view.userNamespace);
        }
        if (c.isaGranted) {
            EXPECT_NO_THROW(io.Out(0x303, 0x89));
        } else {
            EXPECT_EQ(RefusalAt(io, 0x300).first, 0x300);
        }
        EXPECT_TRUE(kernel.Faults().empty()) << "an access without a grant reached the ports";
        EXPECT_FALSE(kernel.RightInEffect());
    }
}

// A port nobody asked for is no refusal of the system: no reason is made up for it.
TEST_F(PortKernel, PortNeverAskedForHasNoReason) {
    FakeKernel::Get().SetRight(0);
    DirectPortIo io(FakeKernel::System());
    Ask(io, 0x378, 0x37A);
    EXPECT_EQ(RefusalAt(io, 0x378).denial, PortDenial::NoRight);
    const PortRefusal never = RefusalAt(io, 0x3BC);
    EXPECT_EQ(never.denial, PortDenial::Unknown);
    EXPECT_EQ(never.systemError, 0);
}

// The control thread gets the grant of a high address on its first access, raising the right
// for it and dropping it again; the thread that asked keeps its own.
TEST_F(PortKernel, AnotherThreadGetsAHighAddressOnItsFirstAccess) {
    DirectPortIo io(FakeKernel::System());
    Ask(io, 0xE000, 0xE002);
    const std::size_t before = FakeKernel::Get().IopermCalls().size();
    bool grantedThere = false;
    std::thread worker([&] {
        io.Out(0xE002, 0x01);
        grantedThere = FakeKernel::Get().Granted(0xE000) && FakeKernel::Get().Granted(0xE002);
    });
    worker.join();
    EXPECT_TRUE(grantedThere);
    const auto calls = FakeKernel::Get().IopermCalls();
    ASSERT_EQ(calls.size(), before + 1);
    EXPECT_EQ(calls.back().from, 0xE000u);
    EXPECT_EQ(calls.back().num, 3u);
    EXPECT_FALSE(FakeKernel::Get().RightInEffect());
    EXPECT_TRUE(FakeKernel::Get().Faults().empty());
}

} // namespace
} // namespace varex
