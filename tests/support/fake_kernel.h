#pragma once
// The kernel's side of direct port I/O as today's Linux on an x86 PC gives it, for the direct
// backend (DirectPortIo) in tests: ioperm grants and refuses as the kernel does, the calling
// thread's right CAP_SYS_RAWIO is permitted, raised and dropped per thread, and the port
// instructions reach an attached backend (an emulated board) only at ports that the calling
// thread was granted. An access without a grant (on a real kernel the program would end with
// a fault) is recorded instead.
//
// A thread the kernel has not seen yet starts with the grants of the process's first thread, as a
// thread started by it inherits them (the tests start their threads after the grants). The
// process's rights can be given up for good (dropRights): every capability set empty, after
// which no thread can raise the right again.
//
// ioperm, in the kernel's order of checks: a range that is empty or runs past the ports it
// reaches (the whole 16-bit space, 65536 ports) is EINVAL; turning ports on without the right
// in effect, or under lockdown, is EPERM; a bitmap that cannot be allocated is ENOMEM. A
// kernel built without ioperm answers ENOSYS. A filter of system calls in front of the kernel
// (a sandbox) answers EPERM before any of these.
//
// The system calls are plain functions, so there is one kernel for the test program; a test
// takes it with FakeKernel::Get() and sets it back with Reset().
#include "platform/portio.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace varex::test {

class FakeKernel {
public:
    static FakeKernel& Get();
    // Today's kernel with ioperm, no lockdown, the program file's right permitted to every
    // thread, nothing attached and nothing granted or recorded.
    void Reset();
    // The system calls of the direct backend, all served by this kernel.
    static DirectPortIo::System System();

    // ---- the kernel and the process (set before the backend asks)
    // The right of every thread: 0 none, 1 permitted (the file capability), 2 effective (root).
    void SetRight(int right);
    void SetLockdown(bool on);
    // The process runs in a user namespace of its own (a rootless container): its rights there
    // count nothing for the system's ports.
    void SetUserNamespace(bool on);
    // false: a kernel built without ioperm (ENOSYS).
    void SetIoperm(bool available);
    // A filter of system calls in front of the kernel (seccomp: a sandbox, a container's
    // profile) that answers ioperm with EPERM, whatever the right.
    void SetSyscallFilter(bool on);
    // The ports ioperm reaches (65536; before Linux 2.6.8 it was 0x400).
    void SetPortSpace(unsigned ports);
    // Every grant fails for want of memory (ENOMEM).
    void SetOutOfMemory(bool on);
    // What the backend sees of the right beyond the thread's own sets.
    void SetView(const RightView& view);
    // The backend the port instructions reach (nullptr: reads give 0xFF).
    void Attach(PortIo* target);

    // ---- what happened
    // Every ioperm call: from, num and the result (0 or the errno).
    struct IopermCall {
        unsigned long from;
        unsigned long num;
        int result;
    };
    std::vector<IopermCall> IopermCalls() const;
    // Accesses of a port the calling thread was not granted.
    std::vector<std::string> Faults() const;
    // Whether the calling thread was granted the port.
    bool Granted(std::uint16_t port) const;
    // Whether any thread holds the right in effect now (it is to be dropped after each grant).
    bool RightInEffect() const;
    // Whether the process holds any right still (permitted or in effect, in any thread): what
    // capget would show; and how often the rights were given up.
    bool RightsLeft() const;
    int Drops() const;
    // How many threads the process is said to run (1 unless a test says otherwise).
    void SetThreadCount(int threads);

private:
    FakeKernel() = default;
    int Ioperm(unsigned long from, unsigned long num, int turnOn);
    std::uint8_t Inb(std::uint16_t port);
    void Outb(std::uint8_t value, std::uint16_t port);
    int RawIoRight();
    bool SetRawIoEffective(bool on);
    bool DropRights();

    struct Thread {
        std::vector<bool> granted = std::vector<bool>(65536, false);
        bool effective = false;
    };
    Thread& This();
    bool EffectiveLocked() const;

    mutable std::mutex mutex_;
    std::map<std::thread::id, Thread> threads_;
    std::thread::id first_; // the first thread seen since Reset: the one that starts the others
    int right_ = 1;
    int drops_ = 0;
    int threadCount_ = 1;
    bool lockdown_ = false;
    bool userNamespace_ = false;
    bool ioperm_ = true;
    bool filter_ = false;
    unsigned ports_ = 65536;
    bool outOfMemory_ = false;
    RightView view_;
    PortIo* target_ = nullptr;
    std::vector<IopermCall> calls_;
    std::vector<std::string> faults_;
};

// The refusal an access (a write) of port raises on the backend; a test failure, and no refusal,
// when it raises none.
PortRefusal RefusalAt(PortIo& io, std::uint16_t port);

// The kernel set back (FakeKernel::Reset) before a test's backend asks it for anything, and
// again when the object goes: declared after what the test attaches, it goes first.
class KernelReset {
public:
    KernelReset() { FakeKernel::Get().Reset(); }
    ~KernelReset() { FakeKernel::Get().Reset(); }
    KernelReset(const KernelReset&) = delete;
    KernelReset& operator=(const KernelReset&) = delete;
};

} // namespace varex::test
