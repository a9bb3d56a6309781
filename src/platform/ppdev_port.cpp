#include "platform/ppdev_port.h"

#include <cerrno>
#include <utility>

#if defined(__linux__) && __has_include(<linux/ppdev.h>)
#include <fcntl.h>
#include <linux/major.h>
#include <linux/parport.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#define VAREX_PPDEV 1
#else
#define VAREX_PPDEV 0
#endif

namespace varex {

namespace {

#if VAREX_PPDEV
int RealOpen(const char* path, int flags) {
    return ::open(path, flags);
}
int RealClose(int fd) {
    return ::close(fd);
}
int RealIoctl(int fd, unsigned long request, void* arg) {
    return ::ioctl(fd, request, arg);
}
int RealFstat(int fd, struct stat* st) {
    return ::fstat(fd, st);
}
int RealLstat(const char* path, struct stat* st) {
    return ::lstat(path, st);
}
#else
int NoSystem() {
    errno = ENOSYS;
    return -1;
}
int RealOpen(const char*, int) {
    return NoSystem();
}
int RealClose(int) {
    return 0;
}
int RealIoctl(int, unsigned long, void*) {
    return NoSystem();
}
int RealFstat(int, struct stat*) {
    return NoSystem();
}
int RealLstat(const char*, struct stat*) {
    return NoSystem();
}
#endif

#if VAREX_PPDEV
constexpr unsigned long kExcl = PPEXCL;
constexpr unsigned long kClaim = PPCLAIM;
constexpr unsigned long kRelease = PPRELEASE;
constexpr unsigned long kDataDir = PPDATADIR;
constexpr unsigned long kWData = PPWDATA;
constexpr unsigned long kRData = PPRDATA;
constexpr unsigned long kWControl = PPWCONTROL;
constexpr unsigned long kRControl = PPRCONTROL;
constexpr unsigned long kRStatus = PPRSTATUS;
constexpr unsigned long kGetModes = PPGETMODES;
constexpr unsigned kDeviceMajor = PP_MAJOR;
constexpr int kOpenFlags = O_RDWR | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW;
unsigned MajorOf(dev_t device) {
    return major(device);
}
#else
constexpr unsigned long kExcl = 0, kClaim = 0, kRelease = 0, kDataDir = 0, kWData = 0, kRData = 0,
                        kWControl = 0, kRControl = 0, kRStatus = 0, kGetModes = 0;
constexpr unsigned kDeviceMajor = 99;
constexpr int kOpenFlags = 0;
unsigned MajorOf(dev_t) {
    return 0;
}
#endif

constexpr std::uint8_t kDirectionBit = 0x20; // control register bit 5: data lines in
constexpr std::uint8_t kLineBits = 0x0F;     // STROBE, AUTOFEED, INIT, SELECT IN

// Whether a file is a parallel port's device of the kernel's driver.
bool IsParportDevice(const struct stat& st) {
    return S_ISCHR(st.st_mode) && MajorOf(st.st_rdev) == kDeviceMajor;
}

// Why the device could not be opened.
PortDenial OpenDenial(int error) {
    switch (error) {
    case ENOENT:
        return PortDenial::DeviceMissing;
    case EACCES:
        return PortDenial::DeviceNoRight;
    case EPERM:
        return PortDenial::DeviceRefused;
    case ENXIO:
    case ENODEV:
        return PortDenial::DriverMissing;
    default:
        return PortDenial::DeviceFailed;
    }
}

} // namespace

PpdevPortIo::System PpdevPortIo::RealSystem() {
    return System{&RealOpen, &RealClose, &RealIoctl, &RealFstat, &RealLstat};
}

bool PpdevPortIo::IsDevicePath(const std::string& path) {
    const std::string prefix = "/dev/parport";
    if (path.rfind(prefix, 0) != 0) {
        return false;
    }
    const std::string number = path.substr(prefix.size());
    if (number.empty() || number.size() > 2 || (number.size() == 2 && number[0] == '0')) {
        return false;
    }
    for (const char c : number) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

PpdevPortIo::PpdevPortIo(std::string device) : PpdevPortIo(std::move(device), RealSystem()) {}

PpdevPortIo::PpdevPortIo(std::string device, System system)
    : device_(std::move(device)), sys_(system) {
    refusal_.device = device_;
}

PpdevPortIo::~PpdevPortIo() {
    std::lock_guard<std::mutex> lock(mutex_);
    CloseLocked();
}

std::string PpdevPortIo::Kind() const {
    return "Portzugriff über " + device_ + " (ppdev)";
}

bool PpdevPortIo::Claimed() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return claimed_;
}

void PpdevPortIo::AdapterAt(std::uint16_t base) {
    base_ = base;
}

int PpdevPortIo::RegisterOf(std::uint16_t port) const {
    const int offset = static_cast<int>(port) - static_cast<int>(base_.load());
    return offset >= 0 && offset <= 2 ? offset : -1;
}

void PpdevPortIo::CloseLocked() {
    if (fd_ < 0) {
        return;
    }
    if (claimed_) {
        sys_.ioctl(fd_, kRelease, nullptr);
        claimed_ = false;
    }
    sys_.close(fd_);
    fd_ = -1;
}

void PpdevPortIo::RefuseLocked(PortDenial denial, int systemError) {
    CloseLocked();
    refusal_ = PortRefusal{};
    refusal_.denial = denial;
    refusal_.systemError = systemError;
    refusal_.device = device_;
}

bool PpdevPortIo::ClaimLocked() {
    if (claimed_) {
        return true;
    }
    if (!IsDevicePath(device_)) {
        RefuseLocked(PortDenial::NotADevice, 0);
        return false;
    }
    // Looked at before it is opened: only a parallel port's device of the kernel's driver, at
    // the path itself (a symbolic link is none).
    struct stat named {};
    errno = 0;
    if (sys_.lstat(device_.c_str(), &named) != 0) {
        const int error = errno != 0 ? errno : EIO;
        RefuseLocked(OpenDenial(error), error);
        return false;
    }
    if (!IsParportDevice(named)) {
        RefuseLocked(PortDenial::NotADevice, 0);
        return false;
    }
    errno = 0;
    fd_ = sys_.open(device_.c_str(), kOpenFlags);
    if (fd_ < 0) {
        const int error = errno != 0 ? errno : EIO;
        fd_ = -1;
        RefuseLocked(error == ELOOP ? PortDenial::NotADevice : OpenDenial(error), error);
        return false;
    }
    // Only the device file looked at is ever given an ioctl: not one put at its name meanwhile.
    struct stat st {};
    if (sys_.fstat(fd_, &st) != 0 || !IsParportDevice(st) || st.st_rdev != named.st_rdev ||
        st.st_dev != named.st_dev || st.st_ino != named.st_ino) {
        RefuseLocked(PortDenial::NotADevice, 0);
        return false;
    }
    errno = 0;
    if (sys_.ioctl(fd_, kExcl, nullptr) != 0) {
        const int error = errno != 0 ? errno : EIO;
        RefuseLocked(error == ENOTTY ? PortDenial::NotADevice : PortDenial::DeviceFailed, error);
        return false;
    }
    errno = 0;
    if (sys_.ioctl(fd_, kClaim, nullptr) != 0) {
        const int error = errno != 0 ? errno : EIO;
        PortDenial denial = PortDenial::DeviceFailed;
        if (error == ENXIO) {
            // The driver registers the program's claim with no more to say than ENXIO: either no
            // port has the number, or another driver or program holds the port. The port's modes
            // tell which: they are there when the port is.
            unsigned int modes = 0;
            errno = 0;
            const bool portThere = sys_.ioctl(fd_, kGetModes, &modes) == 0;
            denial =
                portThere || errno != ENODEV ? PortDenial::DeviceBusy : PortDenial::PortMissing;
        } else if (error == EBUSY) {
            denial = PortDenial::DeviceBusy;
        } else if (error == ENOTTY) {
            denial = PortDenial::NotADevice;
        }
        RefuseLocked(denial, error);
        return false;
    }
    claimed_ = true;
    // The port as the adapter's transfers leave it: data lines out, control lines low (the
    // claim sets the lines the driver keeps for a new user).
    int forward = 0;
    std::uint8_t low = 0;
    errno = 0;
    if (sys_.ioctl(fd_, kDataDir, &forward) != 0 || sys_.ioctl(fd_, kWControl, &low) != 0) {
        const int error = errno != 0 ? errno : EIO;
        RefuseLocked(PortDenial::DeviceFailed, error);
        return false;
    }
    reverse_ = false;
    refusal_ = PortRefusal{};
    refusal_.device = device_;
    return true;
}

bool PpdevPortIo::EnablePorts(std::uint16_t first, std::uint16_t last) {
    if (first > last) {
        return false;
    }
    // Only the three registers of the port.
    for (std::uint32_t p = first; p <= last; ++p) {
        if (RegisterOf(static_cast<std::uint16_t>(p)) < 0) {
            return false;
        }
    }
    std::lock_guard<std::mutex> lock(mutex_);
    return ClaimLocked();
}

void PpdevPortIo::Unreachable(std::uint16_t port) const {
    PortRefusal refusal;
    refusal.denial = PortDenial::NotThroughDevice;
    refusal.first = port;
    refusal.last = port;
    refusal.device = device_;
    throw PortError(port, refusal);
}

void PpdevPortIo::CallLocked(std::uint16_t port, unsigned long request, void* arg) {
    errno = 0;
    if (sys_.ioctl(fd_, request, arg) == 0) {
        return;
    }
    const int error = errno != 0 ? errno : EIO;
    RefuseLocked(PortDenial::DeviceFailed, error);
    throw PortError(port, refusal_);
}

int PpdevPortIo::RequireLocked(std::uint16_t port) const {
    const int reg = RegisterOf(port);
    if (reg < 0) {
        Unreachable(port);
    }
    if (!claimed_) {
        throw PortError(port, refusal_);
    }
    return reg;
}

std::uint8_t PpdevPortIo::In(std::uint16_t port) {
    std::lock_guard<std::mutex> lock(mutex_);
    const int reg = RequireLocked(port);
    unsigned char value = 0;
    const unsigned long request = reg == 0 ? kRData : reg == 1 ? kRStatus : kRControl;
    CallLocked(port, request, &value);
    if (reg == 2) {
        // The driver gives the control lines; the direction is the backend's own.
        value = static_cast<unsigned char>((value & kLineBits) | (reverse_ ? kDirectionBit : 0));
    }
    return value;
}

void PpdevPortIo::Out(std::uint16_t port, std::uint8_t value) {
    std::lock_guard<std::mutex> lock(mutex_);
    const int reg = RequireLocked(port);
    if (reg == 0) {
        unsigned char data = value;
        CallLocked(port, kWData, &data);
        return;
    }
    if (reg == 1) {
        return; // the status register is read only
    }
    const bool reverse = (value & kDirectionBit) != 0;
    int direction = reverse ? 1 : 0;
    unsigned char lines = static_cast<unsigned char>(value & kLineBits);
    // Input before the lines change, output after them: the port lets go of the data lines
    // before the adapter drives them, and drives them again only once the adapter has let go.
    if (reverse && !reverse_) {
        CallLocked(port, kDataDir, &direction);
        reverse_ = true;
    }
    CallLocked(port, kWControl, &lines);
    if (!reverse && reverse_) {
        CallLocked(port, kDataDir, &direction);
        reverse_ = false;
    }
}

} // namespace varex
