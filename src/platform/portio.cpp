#include "platform/portio.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <unordered_map>

#if defined(__linux__) && (defined(__x86_64__) || defined(__i386__)) && __has_include(<sys/io.h>)
#include <sys/io.h>
#define VAREX_DIRECT_PORTS 1
#else
#define VAREX_DIRECT_PORTS 0
#endif

#if defined(__linux__)
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>
#define VAREX_CAPABILITIES 1
#else
#define VAREX_CAPABILITIES 0
#endif

namespace varex {

namespace {

std::string PortText(std::uint16_t port) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "$%04X", static_cast<unsigned>(port));
    return buf;
}

std::atomic<std::uint64_t> nextBackendId{1};

#if VAREX_DIRECT_PORTS
int RealIoperm(unsigned long from, unsigned long num, int turnOn) {
    return ::ioperm(from, num, turnOn);
}
std::uint8_t RealInb(std::uint16_t port) {
    return ::inb(port);
}
void RealOutb(std::uint8_t value, std::uint16_t port) {
    ::outb(value, port);
}
#else
int RealIoperm(unsigned long, unsigned long, int) {
    errno = ENOSYS;
    return -1;
}
std::uint8_t RealInb(std::uint16_t port) {
    throw PortError(port, PortDenial::NotOffered, ENOSYS);
}
void RealOutb(std::uint8_t, std::uint16_t port) {
    throw PortError(port, PortDenial::NotOffered, ENOSYS);
}
#endif

#if VAREX_CAPABILITIES
// The calling thread's rights, read and set with the system calls themselves (the rights of
// one thread, as the grants are).
constexpr std::uint32_t kRawIoBit = 1u << CAP_SYS_RAWIO; // in the first of the two words
static_assert(CAP_SYS_RAWIO < 32);

bool ReadRights(__user_cap_header_struct& header, __user_cap_data_struct (&data)[2]) {
    header = {_LINUX_CAPABILITY_VERSION_3, 0};
    return ::syscall(SYS_capget, &header, data) == 0;
}

int RealRawIoRight() {
    __user_cap_header_struct header{};
    __user_cap_data_struct data[2]{};
    if (!ReadRights(header, data)) {
        return 0;
    }
    if ((data[0].effective & kRawIoBit) != 0) {
        return 2;
    }
    return (data[0].permitted & kRawIoBit) != 0 ? 1 : 0;
}

bool RealSetRawIoEffective(bool on) {
    __user_cap_header_struct header{};
    __user_cap_data_struct data[2]{};
    if (!ReadRights(header, data)) {
        return false;
    }
    data[0].effective = on ? (data[0].effective | kRawIoBit) : (data[0].effective & ~kRawIoBit);
    return ::syscall(SYS_capset, &header, data) == 0;
}
#else
int RealRawIoRight() {
    return 0;
}
bool RealSetRawIoEffective(bool) {
    return false;
}
#endif

std::atomic<PortIo*> installed{nullptr};

} // namespace

PortDenial DenialOf(int systemError, bool rightHeld) {
    if (systemError == 0) {
        return PortDenial::Unknown;
    }
    if (systemError == EPERM || systemError == EACCES) {
        return rightHeld ? PortDenial::Locked : PortDenial::NoRight;
    }
    return PortDenial::NotOffered;
}

PortError::PortError(std::uint16_t port, PortDenial denial, int systemError)
    : VarexError("Kein Zugriff auf Port " + PortText(port)), denial_(denial),
      systemError_(systemError) {}

// ---- simulation ---------------------------------------------------------------------------

bool SimulatedPortIo::EnablePorts(std::uint16_t, std::uint16_t) {
    return false;
}

std::uint8_t SimulatedPortIo::In(std::uint16_t port) {
    throw PortError(port, PortDenial::NotOffered, ENOSYS);
}

void SimulatedPortIo::Out(std::uint16_t port, std::uint8_t) {
    throw PortError(port, PortDenial::NotOffered, ENOSYS);
}

// ---- direct port I/O ----------------------------------------------------------------------

struct DirectPortIo::ThreadGrants {
    std::bitset<65536> granted;
    std::uint64_t generation = 0;
};

DirectPortIo::System DirectPortIo::RealSystem() {
    return System{&RealIoperm, &RealInb, &RealOutb, &RealRawIoRight, &RealSetRawIoEffective};
}

bool DirectPortIo::Supported() {
    return VAREX_DIRECT_PORTS != 0;
}

DirectPortIo::DirectPortIo() : DirectPortIo(RealSystem()) {}

DirectPortIo::DirectPortIo(System system) : sys_(system), id_(nextBackendId++) {}

DirectPortIo::ThreadGrants& DirectPortIo::ThisThread() {
    // Grants of this thread, one entry per backend object (by id, so that a new backend at
    // the address of a destroyed one starts without grants).
    thread_local std::unordered_map<std::uint64_t, std::unique_ptr<ThreadGrants>> perBackend;
    thread_local std::uint64_t lastId = 0;
    thread_local ThreadGrants* last = nullptr;
    if (lastId == id_ && last != nullptr) {
        return *last;
    }
    auto& slot = perBackend[id_];
    if (!slot) {
        slot = std::make_unique<ThreadGrants>();
    }
    lastId = id_;
    last = slot.get();
    return *slot;
}

void DirectPortIo::CatchUp(ThreadGrants& grants) {
    const std::uint64_t gen = generation_.load();
    if (grants.generation == gen) {
        return;
    }
    std::bitset<65536> wanted;
    std::size_t low = 0;
    std::size_t high = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        wanted = wanted_;
        low = wantedLow_;
        high = wantedHigh_;
    }
    // The right to port I/O, effective only while the grants are asked for (a thread that
    // holds it effective already keeps it).
    const int right = sys_.rawIoRight != nullptr ? sys_.rawIoRight() : 0;
    const bool raised =
        right == 1 && sys_.setRawIoEffective != nullptr && sys_.setRawIoEffective(true);
    const bool rightHeld = right == 2 || raised;
    // One system call per run of consecutive ports that this thread does not hold yet; only
    // the span of the wanted ports is looked at.
    std::size_t p = low;
    while (p <= high) {
        if (!wanted[p] || grants.granted[p]) {
            ++p;
            continue;
        }
        std::size_t end = p;
        while (end <= high && wanted[end] && !grants.granted[end]) {
            ++end;
        }
        errno = 0;
        if (sys_.ioperm(p, end - p, 1) == 0) {
            for (std::size_t q = p; q < end; ++q) {
                grants.granted[q] = true;
            }
        } else {
            const int error = errno != 0 ? errno : EPERM;
            systemError_ = error;
            denial_ = DenialOf(error, rightHeld);
        }
        p = end;
    }
    if (raised) {
        sys_.setRawIoEffective(false);
    }
    grants.generation = gen;
}

bool DirectPortIo::EnablePorts(std::uint16_t first, std::uint16_t last) {
    if (first > last) {
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (std::uint32_t p = first; p <= last; ++p) {
            wanted_[p] = true;
        }
        wantedLow_ = std::min<std::uint32_t>(wantedLow_, first);
        wantedHigh_ = std::max<std::uint32_t>(wantedHigh_, last);
        ++generation_;
    }
    ThreadGrants& grants = ThisThread();
    CatchUp(grants);
    for (std::uint32_t p = first; p <= last; ++p) {
        if (!grants.granted[p]) {
            return false;
        }
    }
    return true;
}

void DirectPortIo::Require(std::uint16_t port) {
    ThreadGrants& grants = ThisThread();
    if (grants.granted[port]) {
        return;
    }
    CatchUp(grants);
    if (!grants.granted[port]) {
        throw PortError(port, denial_.load(), systemError_.load());
    }
}

std::uint8_t DirectPortIo::In(std::uint16_t port) {
    Require(port);
    return sys_.inb(port);
}

void DirectPortIo::Out(std::uint16_t port, std::uint8_t value) {
    Require(port);
    sys_.outb(value, port);
}

// ---- the installed backend ----------------------------------------------------------------

PortIo& GetPortIo() {
    PortIo* io = installed.load();
    if (io != nullptr) {
        return *io;
    }
    static SimulatedPortIo simulated;
    return simulated;
}

void SetPortIo(PortIo* io) {
    installed.store(io);
}

} // namespace varex
