#include "platform/portio.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <unordered_map>
#include <vector>

#if defined(__linux__) && (defined(__x86_64__) || defined(__i386__)) && __has_include(<sys/io.h>)
#include <sys/io.h>
#define VAREX_DIRECT_PORTS 1
#else
#define VAREX_DIRECT_PORTS 0
#endif

#if defined(__linux__)
#include <dirent.h>
#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#define VAREX_CAPABILITIES 1
#else
#define VAREX_CAPABILITIES 0
#endif

namespace varex {

namespace {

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

// Empties every capability set of the calling thread (the only one at the program's start, so the
// process's) and the ambient set; whether capget shows none afterwards.
bool RealDropRights() {
    ::prctl(PR_CAP_AMBIENT, PR_CAP_AMBIENT_CLEAR_ALL, 0, 0, 0);
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct none[2]{};
    ::syscall(SYS_capset, &header, none);
    __user_cap_data_struct now[2]{};
    if (!ReadRights(header, now)) {
        return false;
    }
    for (const __user_cap_data_struct& d : now) {
        if (d.effective != 0 || d.permitted != 0 || d.inheritable != 0) {
            return false;
        }
    }
    return true;
}

int RealThreadCount() {
    DIR* tasks = ::opendir("/proc/self/task");
    if (tasks == nullptr) {
        return 0;
    }
    int n = 0;
    while (const dirent* entry = ::readdir(tasks)) {
        n += entry->d_name[0] != '.' ? 1 : 0;
    }
    ::closedir(tasks);
    return n;
}

// The whole text of a small system file ("" when it cannot be read).
std::string SystemFileText(const char* path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return in ? text.str() : std::string();
}

RightView RealRightView() {
    RightView view;
    // The program file's capabilities (what setcap wrote, getcap shows).
    // The attribute: a word of version and flags, then the permitted and inheritable words of
    // the first 32 rights, of the next 32, and (version 3) the owner's id.
    std::uint32_t file[6]{};
    const ssize_t n = ::getxattr("/proc/self/exe", "security.capability", file, sizeof file);
    if (n >= static_cast<ssize_t>(sizeof(std::uint32_t) * 3)) {
        view.fileHasRight = (file[1] & kRawIoBit) != 0;
    }
    // The system ignores a file's capabilities under no_new_privs and on a nosuid mount, and
    // masks them with the bounding set (which a container may have cut down).
    view.noNewPrivs = ::prctl(PR_GET_NO_NEW_PRIVS, 0, 0, 0, 0) == 1;
    struct statvfs fs {};
    view.nosuidMount = ::statvfs("/proc/self/exe", &fs) == 0 && (fs.f_flag & ST_NOSUID) != 0;
    view.boundingLacks = ::prctl(PR_CAPBSET_READ, CAP_SYS_RAWIO, 0, 0, 0) == 0;
    // A user namespace of its own maps only part of the ids; the system's maps them all.
    const std::string uidMap = SystemFileText("/proc/self/uid_map");
    if (!uidMap.empty()) {
        std::istringstream map(uidMap);
        unsigned long inside = 0;
        unsigned long outside = 0;
        unsigned long count = 0;
        map >> inside >> outside >> count;
        view.userNamespace = !(inside == 0 && outside == 0 && count == 4294967295UL);
    }
    // The lockdown the kernel is in: the word in brackets ("[none] integrity confidentiality").
    const std::string lockdown = SystemFileText("/sys/kernel/security/lockdown");
    if (lockdown.find("[none]") != std::string::npos) {
        view.lockdown = 0;
    } else if (lockdown.find('[') != std::string::npos) {
        view.lockdown = 1;
    }
    return view;
}
#else
int RealRawIoRight() {
    return 0;
}
bool RealSetRawIoEffective(bool) {
    return false;
}
RightView RealRightView() {
    return {};
}
bool RealDropRights() {
    return true;
}
int RealThreadCount() {
    return 0;
}
#endif

std::atomic<PortIo*> installed{nullptr};

} // namespace

std::string PortText(std::uint16_t port) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "$%04X", static_cast<unsigned>(port));
    return buf;
}

PortDenial DenialOf(int systemError, bool rightHeld, const RightView& view) {
    if (systemError == 0) {
        return PortDenial::Unknown;
    }
    if (systemError == EINVAL || systemError == ENOMEM) {
        return PortDenial::RangeRefused;
    }
    if (systemError != EPERM && systemError != EACCES) {
        return PortDenial::NotOffered;
    }
    if (!rightHeld) {
        return view.fileHasRight ? PortDenial::RightNotGiven : PortDenial::NoRight;
    }
    // Held, and refused all the same: a locked-down kernel, or a right that a container gave
    // in its own user namespace, which counts nothing for the system's ports.
    if (view.lockdown != 1 && view.userNamespace) {
        return PortDenial::RightNotGiven;
    }
    // Not locked down either: what refuses is a filter in front of the system call.
    return view.lockdown == 0 ? PortDenial::Filtered : PortDenial::Locked;
}

PortError::PortError(std::uint16_t port, PortDenial denial, int systemError)
    : VarexError("Kein Zugriff auf Port " + PortText(port)) {
    refusal_.denial = denial;
    refusal_.systemError = systemError;
    refusal_.first = 1;
    refusal_.last = 0;
}

PortError::PortError(std::uint16_t port, const PortRefusal& refusal)
    : VarexError("Kein Zugriff auf Port " + PortText(port)), refusal_(refusal) {}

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

std::uint8_t ReplayPortIo::In(std::uint16_t port) {
    throw PortError(port, PortDenial::NotOffered, 0);
}

void ReplayPortIo::Out(std::uint16_t port, std::uint8_t) {
    throw PortError(port, PortDenial::NotOffered, 0);
}

// ---- direct port I/O ----------------------------------------------------------------------

struct DirectPortIo::ThreadGrants {
    std::bitset<65536> granted;
    std::uint64_t generation = 0;
    // The ranges this thread asked for and was refused, with why.
    std::vector<PortRefusal> refused;
};

DirectPortIo::System DirectPortIo::RealSystem() {
    return System{
        &RealIoperm,    &RealInb,        &RealOutb,       &RealRawIoRight, &RealSetRawIoEffective,
        &RealRightView, &RealDropRights, &RealThreadCount};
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
    if (sealed_.load()) {
        // The grants of the start are every thread's: nothing is asked of the system.
        std::lock_guard<std::mutex> lock(mutex_);
        grants.granted = startGranted_;
        grants.refused = startRefused_;
        grants.generation = gen;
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
    bool viewRead = false;
    RightView view;
    grants.refused.clear();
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
            if ((error == EPERM || error == EACCES) && !viewRead && sys_.rightView != nullptr) {
                view = sys_.rightView();
                viewRead = true;
            }
            PortRefusal refusal;
            refusal.denial = DenialOf(error, rightHeld, view);
            refusal.systemError = error;
            refusal.first = static_cast<std::uint16_t>(p);
            refusal.last = static_cast<std::uint16_t>(end - 1);
            refusal.view = view;
            grants.refused.push_back(refusal);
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

bool DirectPortIo::GiveUpRights() {
    ThreadGrants& grants = ThisThread();
    CatchUp(grants);
    const bool alone = sys_.threadCount == nullptr || sys_.threadCount() <= 1;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (alone) {
            startGranted_ = grants.granted;
            startRefused_ = grants.refused;
        } else {
            startGranted_.reset();
            startRefused_.clear();
        }
        sealed_ = true;
        ++generation_;
        // The calling thread's own view too is the start's from now on.
        grants.granted = startGranted_;
        grants.refused = startRefused_;
        grants.generation = generation_.load();
    }
    return sys_.dropRights != nullptr && sys_.dropRights();
}

void DirectPortIo::Require(std::uint16_t port) {
    ThreadGrants& grants = ThisThread();
    if (grants.granted[port]) {
        return;
    }
    CatchUp(grants);
    if (!grants.granted[port]) {
        for (const PortRefusal& refusal : grants.refused) {
            if (port >= refusal.first && port <= refusal.last) {
                throw PortError(port, refusal);
            }
        }
        if (sealed_.load()) {
            // Not granted at the start: the right is given up.
            PortRefusal refusal;
            refusal.denial = PortDenial::AfterStart;
            refusal.first = port;
            refusal.last = port;
            throw PortError(port, refusal);
        }
        // A port that was never asked for.
        throw PortError(port);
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
