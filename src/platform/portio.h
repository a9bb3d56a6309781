#pragma once
// Access to the PC's I/O ports, through which the interface hardware is reached. A backend
// grants ports (`EnablePorts`) and reads or writes one byte at a port. An access to a port that
// was not granted raises PortError; it never faults the process.
//
// Backends: the simulation (no port is ever granted, so every access fails at once), the
// direct x86 backend of Linux (ioperm, inb, outb), and the recording backend and the emulated
// interface board of the tests.
//
// A refused access tells why the system refused it (PortDenial, with the system's error
// number), so that the user can be told what to do.
#include "platform/errors.h"

#include <atomic>
#include <bitset>
#include <cstdint>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace varex {

// Why the system grants no port access.
enum class PortDenial : std::uint8_t {
    Unknown,       // no grant was asked for, or the system gave no reason
    NoRight,       // the grant was refused: the program lacks the right (EPERM, EACCES)
    RightNotGiven, // the program file carries the right, but the process does not get it
                   // (a file system mounted nosuid, no_new_privs, a container), or a
                   // container's own right that the kernel does not count
    Locked,        // refused although the program held the right: the kernel is locked down
    NotOffered,    // the system offers no port access (ENOSYS and the like; no x86 PC)
    RangeRefused,  // the system does not grant this range of ports (EINVAL, ENOMEM)
    Filtered,      // refused although the program held the right and the kernel is not locked
                   // down: a filter of system calls (seccomp: a sandbox, a service's
                   // SystemCallFilter=) does not let ioperm through
    // The parallel port through the kernel's driver (ppdev, platform/ppdev_port.h):
    DeviceMissing,    // the device file does not exist (ENOENT): no ppdev, or no such port
    DeviceNoRight,    // the user may not open the device (EACCES): not in group lp
    DeviceRefused,    // the system refuses to open it all the same (EPERM): a sandbox, a
                      // container without the device
    DriverMissing,    // the device file has no driver behind it (ENXIO, ENODEV): no ppdev
    PortMissing,      // no parallel port has the device's number (parport_pc not loaded)
    DeviceBusy,       // another driver (lp) or program holds the port
    NotADevice,       // the path names no parallel port's device
    NotThroughDevice, // a port that the device does not reach (the ISA card's)
    DeviceFailed,     // the driver refused an access (any other error)
    // The program's own refusals:
    AfterStart, // a port not granted at the program's start: it gives up the right after it
    Held,       // another program drives the ports or the device already (it holds their lock)
    LockFailed, // their lock could not be taken (its file cannot be opened), so it is not sure
                // that no other program drives them
};

// What can be seen of the right to port I/O beyond the calling thread's own rights: whether
// the program file carries it, and what may keep it from the process.
struct RightView {
    bool fileHasRight = false;  // the program file carries cap_sys_rawio (setcap)
    bool noNewPrivs = false;    // the process runs with no_new_privs (NoNewPrivs: 1)
    bool nosuidMount = false;   // the program's file system is mounted nosuid
    bool boundingLacks = false; // the capability bounding set (CapBnd) lacks cap_sys_rawio
    bool userNamespace = false; // the process runs in a user namespace of its own (container)
    int lockdown = -1;          // the kernel's lockdown: -1 not known, 0 none, 1 in force
};

// A refused grant: why, the system's error number, the range asked for, and what was seen of
// the right.
struct PortRefusal {
    PortDenial denial = PortDenial::Unknown;
    int systemError = 0;
    std::uint16_t first = 1; // the range refused (first > last: not known)
    std::uint16_t last = 0;
    RightView view;
    std::string device; // the device refused (a denial of the kernel's parallel-port driver)
    std::string holder; // Held: the program that holds them, as a message names it;
                        // LockFailed: the lock file
};

// A port address as the user writes it: "$" and four hex digits ("$E000").
std::string PortText(std::uint16_t port);

// The denial a refused grant means. EPERM and EACCES: a missing right, unless the program
// file carries it (then it was not given to the process); with the right held, a locked-down
// kernel (or one whose lockdown is not known), a container's right that the kernel does not
// count, or, in a kernel that is not locked down, a filter of system calls. EINVAL and ENOMEM:
// a range the system does not grant. Any other error: the system offers no port access.
PortDenial DenialOf(int systemError, bool rightHeld, const RightView& view = {});

// A port access that the system does not permit (the port was not granted, or no port
// driver is there), with the reason as far as the system gave one.
class PortError : public VarexError {
public:
    explicit PortError(std::uint16_t port, PortDenial denial = PortDenial::Unknown,
                       int systemError = 0);
    PortError(std::uint16_t port, const PortRefusal& refusal);
    explicit PortError(const std::string& msg) : VarexError(msg) {}
    PortDenial Denial() const { return refusal_.denial; }
    // The system's error number (errno) of the refused grant; 0 when there was none.
    int SystemError() const { return refusal_.systemError; }
    const PortRefusal& Refusal() const { return refusal_; }

private:
    PortRefusal refusal_;
};

class PortIo {
public:
    virtual ~PortIo() = default;
    // Asks for access to the ports first .. last (inclusive) for the process; true when they
    // were granted. Grants accumulate.
    virtual bool EnablePorts(std::uint16_t first, std::uint16_t last) = 0;
    // One byte read from or written to a port; PortError when it may not be accessed.
    virtual std::uint8_t In(std::uint16_t port) = 0;
    virtual void Out(std::uint16_t port, std::uint8_t value) = 0;
    // How the backend reaches the ports, as the info dialog names it.
    virtual std::string Kind() const { return "Portzugriff"; }
    // The parallel port's base (its data register; status and control follow) at which the
    // hardware reaches the adapter. A backend that reaches the port through the kernel's driver
    // answers these three ports; a backend of the ports themselves needs nothing of it.
    virtual void AdapterAt(std::uint16_t /*base*/) {}
    // The device through which the backend reaches the parallel port ("/dev/parport0"); empty
    // for a backend of the ports themselves.
    virtual std::string Device() const { return {}; }
    // The backend of a recording's replay (ReplayPortIo): the simulation is what it is for, and
    // is not told as a fault.
    virtual bool ForReplay() const { return false; }
};

// The backend of a replay of a recording ("--wiedergabe"): it asks the system for nothing and
// reaches no port; every access is refused as the simulation's.
class ReplayPortIo : public PortIo {
public:
    bool EnablePorts(std::uint16_t, std::uint16_t) override { return false; }
    std::uint8_t In(std::uint16_t port) override;
    void Out(std::uint16_t port, std::uint8_t value) override;
    std::string Kind() const override { return "Wiedergabe, kein Portzugriff"; }
    bool ForReplay() const override { return true; }
};

// No port driver: every grant fails, and every access raises PortError at once (the system
// offers no port access: ENOSYS).
class SimulatedPortIo : public PortIo {
public:
    bool EnablePorts(std::uint16_t first, std::uint16_t last) override;
    std::uint8_t In(std::uint16_t port) override;
    void Out(std::uint16_t port, std::uint8_t value) override;
    std::string Kind() const override { return "kein Portzugriff"; }
};

// An interface the program may not reach (another program drives it, or the ISA card is chosen
// with a parallel port's device): every grant fails, and every access raises the refusal, told
// as the backend of kind `kind` would tell it.
class RefusedPortIo : public PortIo {
public:
    RefusedPortIo(PortRefusal refusal, std::string kind)
        : refusal_(std::move(refusal)), kind_(std::move(kind)) {}
    bool EnablePorts(std::uint16_t, std::uint16_t) override { return false; }
    std::uint8_t In(std::uint16_t port) override { throw PortError(port, refusal_); }
    void Out(std::uint16_t port, std::uint8_t) override { throw PortError(port, refusal_); }
    std::string Kind() const override { return kind_; }
    std::string Device() const override { return refusal_.device; }

private:
    PortRefusal refusal_;
    std::string kind_;
};

// The processor's port instructions on Linux/x86. The system grants ports per thread, so a
// grant is remembered for the process and made again, on first use, in every thread that
// accesses ports. Before each access the backend checks that the calling thread holds the
// grant; a port without it raises PortError, with why its grant was refused, instead of
// faulting. On other systems every grant fails. ioperm reaches the whole 16-bit port space,
// so a card at a high address (a PCIe parallel port at $E000) is granted like one at $378.
//
// The system grants ports (ioperm) to a thread that holds the right CAP_SYS_RAWIO. The
// program file carries it as a permitted right (setcap cap_sys_rawio+p); the backend raises it
// into the calling thread's effective rights only while it asks for the grant, and drops it
// again at once. A thread that holds it already (root) keeps it as it is.
//
// The program uses the right once: at its start, before it starts a thread or anything that
// reads the environment or loads a library of its own accord, it asks for exactly the ports of
// its interface and then gives up every right of the process (GiveUpRights). A thread started
// afterwards holds the grants of the thread that started it (the kernel hands the grants on), so
// from then on the backend asks the system for nothing: the grants of the start are every
// thread's, and a port not granted then is refused (AfterStart).
class DirectPortIo : public PortIo {
public:
    // The system calls the backend uses; tests put fakes in their place.
    struct System {
        int (*ioperm)(unsigned long from, unsigned long num, int turnOn);
        std::uint8_t (*inb)(std::uint16_t port);
        void (*outb)(std::uint8_t value, std::uint16_t port);
        // The calling thread's right to port I/O: 0 not held, 1 permitted (may be raised),
        // 2 effective. Null: held by no thread.
        int (*rawIoRight)() = nullptr;
        // Raises the permitted right into the calling thread's effective rights (true) or
        // drops it from them (false); whether that succeeded.
        bool (*setRawIoEffective)(bool on) = nullptr;
        // What can be seen of the right beyond the thread's rights (looked at only when a
        // grant is refused for want of the right). Null: nothing.
        RightView (*rightView)() = nullptr;
        // Gives up every right of the process for good: its capability sets emptied, the
        // ambient ones too (called while the process has one thread); whether none is left
        // afterwards, as capget shows them. Null: nothing to give up, and nothing known.
        bool (*dropRights)() = nullptr;
        // How many threads the process runs now (0: not known). Null: not known.
        int (*threadCount)() = nullptr;
    };
    static System RealSystem();
    // Whether this build can do direct port I/O at all.
    static bool Supported();

    DirectPortIo();
    explicit DirectPortIo(System system);

    bool EnablePorts(std::uint16_t first, std::uint16_t last) override;
    std::uint8_t In(std::uint16_t port) override;
    void Out(std::uint16_t port, std::uint8_t value) override;
    std::string Kind() const override { return "Direkter Portzugriff (ioperm)"; }

    // The end of the program's start: the grants the calling thread holds now (what EnablePorts
    // asked for) become every thread's, and every right of the process is given up
    // (System::dropRights). From then on the system is asked for no grant: EnablePorts answers
    // from the grants of the start, and an access to any other port raises PortError
    // (AfterStart). While other threads run already nothing is granted at all, since their
    // grants cannot be known. Whether no right is left.
    bool GiveUpRights();

private:
    struct ThreadGrants;
    ThreadGrants& ThisThread();
    // Grants every wanted port in the calling thread that it does not hold yet.
    void CatchUp(ThreadGrants& grants);
    void Require(std::uint16_t port);

    System sys_;
    std::uint64_t id_;
    std::mutex mutex_;                // guards wanted_ and its span
    std::bitset<65536> wanted_;       // ports asked for by EnablePorts
    std::uint32_t wantedLow_ = 65536; // the span of the wanted ports (empty: low > high)
    std::uint32_t wantedHigh_ = 0;
    std::atomic<std::uint64_t> generation_{0};
    // After GiveUpRights: the grants of the start, every thread's (under mutex_, set before
    // sealed_).
    std::atomic<bool> sealed_{false};
    std::bitset<65536> startGranted_;
    std::vector<PortRefusal> startRefused_;
};

// The backend the program uses: the one installed, else the simulation. Only the control
// program itself installs direct port access, so nothing else (a test, the converter) can
// ever touch real ports.
PortIo& GetPortIo();
// Installs a backend (nullptr: back to the default). The caller keeps it alive while it is
// installed.
void SetPortIo(PortIo* io);

} // namespace varex
