#pragma once
// The kernel's parallel-port driver as Debian 12's Linux gives it to a program, for the device
// backend (PpdevPortIo) in tests: device files /dev/parportN (ppdev, character devices of major
// 99, group lp) in front of parallel ports (parport_pc), each port's three registers reaching an
// attached backend (an emulated board) at its base.
//
// What the driver does, as the kernel does it:
// - lstat: what stands at the device's name: the device (its number and its file's identity), a
//   symbolic link, or nothing (ENOENT).
// - open: a device file exists while ppdev is loaded and its port is there, or when it was made
//   by hand (a static /dev); ENOENT without it, EPERM behind a device filter (a sandbox, a
//   container), EACCES for a user outside group lp, ENXIO for a file without ppdev behind it;
//   ELOOP for a symbolic link at the name with O_NOFOLLOW (an open without it is noted as a
//   fault). A name can be made to change between lstat and open (another device put there).
// - PPEXCL asks for the port alone; PPCLAIM registers the program then (ENXIO when no port has
//   the number, or when the port cannot be had alone: another driver such as lp or another
//   program registered on it) and claims the port, which sets its control register to the
//   state the driver keeps for a new user (INIT and SELECT IN). PPGETMODES tells the port's
//   modes without a claim (ENODEV when there is no port).
// - on the claimed port: PPWDATA, PPRDATA, PPRSTATUS, PPRCONTROL (the control lines), PPWCONTROL
//   (the control lines, bits 0 to 3; bit 5 there makes the driver turn the data lines and log
//   that the program should use PPDATADIR), PPDATADIR (bit 5 of the control register: the data
//   lines in), PPRELEASE. A port that is not bidirectional never takes bit 5. Every other call
//   on a port not claimed is EINVAL.
// - close releases the port and unregisters the program.
// Each call can be given the time a system call takes (SetCallCost); the register accesses it
// makes pay the attached board's own cost besides.
//
// The system calls are plain functions, so there is one driver for the test program; a test
// takes it with FakePpdev::Get() and sets it back with Reset() (PpdevReset does both).
#include "platform/ppdev_port.h"
#include "support/access_cost.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace varex::test {

class FakePpdev {
public:
    static FakePpdev& Get();
    // ppdev and parport_pc loaded, no port, the user in group lp, nothing open or noted.
    void Reset();
    // The system calls of the device backend, all served by this driver.
    static PpdevPortIo::System System();

    // ---- the system (set before the backend asks)
    // Parallel port n, found by parport_pc, its registers at base of target (bidirectional:
    // the port takes the data direction; false: a port in its plain output mode).
    void AddPort(int n, PortIo* target, std::uint16_t base, bool bidirectional = true);
    // false: ppdev is not loaded, so its device files are not there (a static one stays).
    void SetPpdevLoaded(bool loaded);
    // A device file /dev/parportN made by hand, of the given major number (99: ppdev's).
    void AddStaticNode(int n, unsigned major = 99);
    // A symbolic link stands at /dev/parportN (to the device of port n, or to anything).
    void AddLink(int n);
    // From the next lstat on, /dev/parportN is replaced by another device (a disk's) once lstat
    // has looked at it: what open gets is not what lstat saw.
    void ReplaceAfterLstat(int n);
    // false: the user is not in group lp.
    void SetInGroupLp(bool in);
    // A device filter (a sandbox, a container without the device) refuses every open.
    void SetDeviceFilter(bool on);
    // Another driver (lp) or program is registered on port n.
    void SetOtherUser(int n, bool on);
    // From now on every call on a claimed port but PPRELEASE fails with this error (0: none).
    void FailCalls(int error);
    // The time each system call takes (0: none); see AccessCost.
    void SetCallCost(std::chrono::nanoseconds cost, ManualClock* clock = nullptr);

    // ---- what happened
    // Device files open now, and whether port n is claimed.
    int OpenFiles() const;
    bool Claimed(int n) const;
    // The calls, in order: "open /dev/parport0", "PPEXCL", "PPCLAIM", "close", ...; the calls of
    // the registers ("PPWDATA F8", "PPDATADIR 1", "PPWCONTROL 0A", "PPRDATA 00") only while
    // LogRegisterCalls is on (a test of a few transfers; the many of a cycle are only counted).
    std::vector<std::string> Calls() const;
    void LogRegisterCalls(bool on);
    std::int64_t CallCount() const;
    // The time the calls took (SetCallCost), without that of the register accesses they made.
    std::chrono::nanoseconds CallTime() const;
    // What the driver would refuse or log: a call on a file that is not open, a data call on a
    // port not claimed, the direction set through PPWCONTROL.
    std::vector<std::string> Faults() const;

private:
    FakePpdev() = default;
    struct Port {
        PortIo* target = nullptr;
        std::uint16_t base = 0;
        bool bidirectional = true;
        std::uint8_t control = 0;     // the driver's copy of the control register
        std::uint8_t writable = 0xEF; // the bits the driver writes
        int users = 0;                // programs and drivers registered on it
        bool exclusive = false;
        bool claimed = false;
    };
    struct File {
        int n = 0;
        unsigned major = 99;
        bool exclusive = false;
        bool registered = false;
        bool claimed = false;
        bool other = false; // the device put at the name after lstat looked
    };
    struct Node {
        bool exists = false;
        unsigned major = 99;
        bool isStatic = false;
        bool link = false;
    };

    int Open(const char* path, int flags);
    int Close(int fd);
    int Ioctl(int fd, unsigned long request, void* arg);
    int Fstat(int fd, struct stat* st);
    int Lstat(const char* path, struct stat* st);
    Node NodeOf(int n) const;
    int Fail(int error);
    int ClaimLocked(File& file);
    void ControlLocked(Port& port, std::uint8_t mask, std::uint8_t value);
    void ReleaseLocked(File& file);
    void Note(const std::string& call);
    void NoteRegister(const char* call, long value);

    mutable std::mutex mutex_;
    std::map<int, Port> ports_;
    std::map<int, unsigned> staticNodes_;
    std::map<int, bool> links_;
    std::map<int, int> replaced_; // 1: to be replaced at the next lstat; 2: replaced
    std::map<int, File> files_;
    std::map<int, int> otherUsers_;
    int nextFd_ = 100;
    bool ppdev_ = true;
    bool inGroupLp_ = true;
    bool filter_ = false;
    int failWith_ = 0;
    AccessCost cost_;
    std::vector<std::string> calls_;
    bool logRegisters_ = false;
    std::int64_t callCount_ = 0;
    std::vector<std::string> faults_;
};

// The driver set back (FakePpdev::Reset) before a test's backend asks it for anything, and
// again when the object goes: declared after what the test attaches, it goes first.
class PpdevReset {
public:
    PpdevReset() { FakePpdev::Get().Reset(); }
    ~PpdevReset() { FakePpdev::Get().Reset(); }
    PpdevReset(const PpdevReset&) = delete;
    PpdevReset& operator=(const PpdevReset&) = delete;
};

} // namespace varex::test
