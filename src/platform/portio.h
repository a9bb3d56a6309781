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

namespace varex {

// Why the system grants no port access.
enum class PortDenial : std::uint8_t {
    Unknown,    // no grant was asked for, or the system gave no reason
    NoRight,    // the grant was refused: the program lacks the right (EPERM, EACCES)
    Locked,     // refused although the program held the right: the kernel is locked down
    NotOffered, // the system offers no port access (ENOSYS, ENODEV, EINVAL; no x86 PC)
};
// The denial a refused grant means: EPERM and EACCES are a missing right (or, with the right
// held, a locked-down kernel); any other error means that the system offers no port access.
PortDenial DenialOf(int systemError, bool rightHeld);

// A port access that the system does not permit (the port was not granted, or no port
// driver is there), with the reason as far as the system gave one.
class PortError : public VarexError {
public:
    explicit PortError(std::uint16_t port, PortDenial denial = PortDenial::Unknown,
                       int systemError = 0);
    explicit PortError(const std::string& msg) : VarexError(msg) {}
    PortDenial Denial() const { return denial_; }
    // The system's error number (errno) of the refused grant; 0 when there was none.
    int SystemError() const { return systemError_; }

private:
    PortDenial denial_ = PortDenial::Unknown;
    int systemError_ = 0;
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

// The processor's port instructions on Linux/x86. The system grants ports per thread, so a
// grant is remembered for the process and made again, on first use, in every thread that
// accesses ports. Before each access the backend checks that the calling thread holds the
// grant; a port without it raises PortError instead of faulting. On other systems every
// grant fails.
//
// The system grants ports (ioperm) to a thread that holds the right CAP_SYS_RAWIO. The
// program file carries it as a permitted right (setcap cap_sys_rawio+p); the backend raises it
// into the calling thread's effective rights only while it asks for the grant, and drops it
// again at once. A thread that holds it already (root) keeps it as it is.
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
    // Why the last grant was refused (any thread); raised with an access that has no grant.
    std::atomic<PortDenial> denial_{PortDenial::Unknown};
    std::atomic<int> systemError_{0};
};

// The backend the program uses: the one installed, else the simulation. Only the control
// program itself installs direct port access, so nothing else (a test, the converter) can
// ever touch real ports.
PortIo& GetPortIo();
// Installs a backend (nullptr: back to the default). The caller keeps it alive while it is
// installed.
void SetPortIo(PortIo* io);

} // namespace varex
