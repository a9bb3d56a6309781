#pragma once
// Access to the PC's I/O ports, through which the interface hardware is reached. A backend
// grants ports (`EnablePorts`) and reads or writes one byte at a port. An access to a port that
// was not granted raises PortError; it never faults the process.
//
// Backends: the simulation (no port is ever granted, so every access fails at once), the
// direct x86 backend of Linux (ioperm, inb, outb), and the recording backend and the emulated
// interface board of the tests.
#include "platform/errors.h"

#include <atomic>
#include <bitset>
#include <cstdint>
#include <mutex>
#include <string>

namespace varex {

// A port access that the system does not permit (the port was not granted, or no port
// driver is there).
class PortError : public VarexError {
public:
    explicit PortError(std::uint16_t port);
    explicit PortError(const std::string& msg) : VarexError(msg) {}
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
};

// No port driver: every grant fails, and every access raises PortError at once.
class SimulatedPortIo : public PortIo {
public:
    bool EnablePorts(std::uint16_t first, std::uint16_t last) override;
    std::uint8_t In(std::uint16_t port) override;
    void Out(std::uint16_t port, std::uint8_t value) override;
};

// The processor's port instructions on Linux/x86. The system grants ports per thread, so a
// grant is remembered for the process and made again, on first use, in every thread that
// accesses ports. Before each access the backend checks that the calling thread holds the
// grant; a port without it raises PortError instead of faulting. On other systems every
// grant fails.
class DirectPortIo : public PortIo {
public:
    // The system calls the backend uses; tests put fakes in their place.
    struct System {
        int (*ioperm)(unsigned long from, unsigned long num, int turnOn);
        std::uint8_t (*inb)(std::uint16_t port);
        void (*outb)(std::uint8_t value, std::uint16_t port);
    };
    static System RealSystem();
    // Whether this build can do direct port I/O at all.
    static bool Supported();

    DirectPortIo();
    explicit DirectPortIo(System system);

    bool EnablePorts(std::uint16_t first, std::uint16_t last) override;
    std::uint8_t In(std::uint16_t port) override;
    void Out(std::uint16_t port, std::uint8_t value) override;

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
};

// The backend the program uses: the one installed, else the simulation. Only the control
// program itself installs direct port access, so nothing else (a test, the converter) can
// ever touch real ports.
PortIo& GetPortIo();
// Installs a backend (nullptr: back to the default). The caller keeps it alive while it is
// installed.
void SetPortIo(PortIo* io);

} // namespace varex
