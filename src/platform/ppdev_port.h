#pragma once
// The parallel port through the kernel's own driver: the device /dev/parportN of Linux's ppdev,
// for the parallel-port adapter. The program needs no right of its own for it, only access to
// the device file (on Debian: group `lp`), and the kernel's driver (parport_pc) keeps the port
// in its bidirectional mode and leaves it alone while the program holds it.
//
// The backend answers the parallel port's three registers at the adapter's base (AdapterAt):
// the data register (PPWDATA, PPRDATA), the status register (PPRSTATUS, read only) and the
// control register. A write of the control register goes to the driver in two parts: the data
// direction (bit 5) through PPDATADIR, the control lines (bits 0 to 3) through PPWCONTROL;
// the direction turns to input before the lines change and back to output after them, so that
// the port never drives the data lines while the adapter does. Every other port (the ISA card's)
// is out of its reach: a grant fails, an access raises PortError.
//
// The device is looked at before it is opened: only a parallel port's device of the kernel's
// driver standing at the path itself (lstat: a character device of ppdev's major number, never a
// symbolic link) is opened, never through a symbolic link (O_NOFOLLOW), and what was opened must
// be that very device file (fstat: the same file and device number); opening a device can have
// effects of its own, so nothing else is ever opened.
//
// Granting one of the three registers opens the device and claims the port exclusively (PPEXCL,
// PPCLAIM), data direction output and control lines low, as the adapter's transfers leave the
// port; the port stays claimed until the backend goes. A refusal is kept with its cause (the
// device is missing, the user may not open it, the port is busy, no port is behind it, ...);
// every access then raises it. After any failure nothing stays open or claimed: a failed
// claim closes the device, a failed access releases the port and closes the device.
//
// Each access is one system call (ioctl).
#include "platform/portio.h"

#include <sys/stat.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

namespace varex {

class PpdevPortIo : public PortIo {
public:
    // The system calls the backend uses; tests put a fake device layer in their place.
    struct System {
        int (*open)(const char* path, int flags);
        int (*close)(int fd);
        int (*ioctl)(int fd, unsigned long request, void* arg);
        int (*fstat)(int fd, struct stat* st);
        int (*lstat)(const char* path, struct stat* st);
    };
    static System RealSystem();

    // Whether a path names a parallel port's device: "/dev/parport" and its number (0 to 99).
    // No other path is ever opened.
    static bool IsDevicePath(const std::string& path);

    explicit PpdevPortIo(std::string device);
    PpdevPortIo(std::string device, System system);
    ~PpdevPortIo() override;
    PpdevPortIo(const PpdevPortIo&) = delete;
    PpdevPortIo& operator=(const PpdevPortIo&) = delete;

    bool EnablePorts(std::uint16_t first, std::uint16_t last) override;
    std::uint8_t In(std::uint16_t port) override;
    void Out(std::uint16_t port, std::uint8_t value) override;
    void AdapterAt(std::uint16_t base) override;
    std::string Kind() const override;
    std::string Device() const override { return device_; }

    // Whether the backend holds the port now.
    bool Claimed() const;

private:
    // Opens and claims the port, unless it holds it; false (and the refusal kept) when that
    // fails.
    bool ClaimLocked();
    // Releases the port (when claimed) and closes the device.
    void CloseLocked();
    // A refusal of the device: kept, and the device closed.
    void RefuseLocked(PortDenial denial, int systemError);
    // One ioctl on the claimed port; on failure the port is given up and PortError raised.
    void CallLocked(std::uint16_t port, unsigned long request, void* arg);
    // The register of the port (0 data, 1 status, 2 control); -1 when it is none of them.
    int RegisterOf(std::uint16_t port) const;
    // The register of an access to the claimed port; PortError for a port out of reach, or
    // with the refusal while the port is not held.
    int RequireLocked(std::uint16_t port) const;
    [[noreturn]] void Unreachable(std::uint16_t port) const;

    const std::string device_;
    const System sys_;
    std::atomic<std::uint16_t> base_{0x278};
    mutable std::mutex mutex_;
    int fd_ = -1;
    bool claimed_ = false;
    bool reverse_ = false; // the data direction as last set: input
    PortRefusal refusal_;  // why the port is not held (denial Unknown: not asked for yet)
};

} // namespace varex
