/*
 * Plays the parallel-port driver in memory: the device backend's system calls land in one shared
 * object that keeps ports, device files and open descriptors in maps. A test first describes the
 * system, then the backend goes through lstat, open, fstat and the ioctls, and the test reads back
 * calls and faults. Registration and claim are held both in the open file and in its port, and the
 * two must change together. Register calls pass on to the attached board. One mutex guards all
 * this state, as a test and the backend may run on different threads.
 */
#include "support/fake_ppdev.h"

#include "support/fake_kernel.h"

#include <fcntl.h>
#include <linux/parport.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>
#include <sys/sysmacros.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace varex::test {

namespace {

constexpr const char* kPrefix = "/dev/parport";
constexpr std::uint8_t kDirection = 0x20;
constexpr std::uint8_t kLines = 0x0F;
// The control lines the driver keeps for a program that has just registered: INIT, SELECT IN.
constexpr std::uint8_t kNewUserControl = 0x0C;

// The port number of a device path ("/dev/parport3": 3); -1 for any other path.
int NumberOf(const char* path) {
    const std::size_t n = std::strlen(kPrefix);
    if (std::strncmp(path, kPrefix, n) != 0 || path[n] == '\0') {
        return -1;
    }
    // The limit is tested before the next digit is added, so four digits pass and a fifth is
    // refused once the number is over 999: 9999 is accepted, 10000 gives -1. This keeps the int
    // from overflowing. Leading zeros are taken, so "03" is port 3 too.
    int number = 0;
    for (const char* c = path + n; *c != '\0'; ++c) {
        if (*c < '0' || *c > '9' || number > 999) {
            return -1;
        }
        number = 10 * number + (*c - '0');
    }
    return number;
}

std::string Hex2(long value) {
    // The mask leaves two hex digits at most, so the text and its end fit: 10 gives "0A", 1 gives
    // "01".
    char text[8];
    std::snprintf(text, sizeof text, "%02lX", value & 0xFF);
    return text;
}

} // namespace

FakePpdev& FakePpdev::Get() {
    static FakePpdev driver;
    return driver;
}

void FakePpdev::Reset() {
    std::lock_guard<std::mutex> lock(mutex_);
    ports_.clear();
    staticNodes_.clear();
    links_.clear();
    replaced_.clear();
    files_.clear();
    otherUsers_.clear();
    nextFd_ = 100;
    ppdev_ = true;
    inGroupLp_ = true;
    filter_ = false;
    failWith_ = 0;
    cost_ = AccessCost{};
    calls_.clear();
    logRegisters_ = false;
    callCount_ = 0;
    faults_.clear();
}

PpdevPortIo::System FakePpdev::System() {
    // The lambdas capture nothing and find the driver through Get() at each call, so a System
    // handed out earlier stays usable after Reset().
    PpdevPortIo::System s{};
    s.open = [](const char* path, int flags) { return Get().Open(path, flags); };
    s.close = [](int fd) { return Get().Close(fd); };
    s.ioctl = [](int fd, unsigned long request, void* arg) {
        return Get().Ioctl(fd, request, arg);
    };
    s.fstat = [](int fd, struct stat* st) { return Get().Fstat(fd, st); };
    s.lstat = [](const char* path, struct stat* st) { return Get().Lstat(path, st); };
    return s;
}

void FakePpdev::AddPort(int n, PortIo* target, std::uint16_t base, bool bidirectional) {
    std::lock_guard<std::mutex> lock(mutex_);
    Port& port = ports_[n];
    port.target = target;
    port.base = base;
    port.bidirectional = bidirectional;
    // parport_pc writes the direction bit only to a port that takes it.
    port.writable = bidirectional ? 0xEF : 0xCF;
    // SetOtherUser may have been called before the port was added; taking its count here lets the
    // two calls come in either order.
    port.users = otherUsers_[n];
}

void FakePpdev::SetPpdevLoaded(bool loaded) {
    std::lock_guard<std::mutex> lock(mutex_);
    ppdev_ = loaded;
}

void FakePpdev::AddStaticNode(int n, unsigned major) {
    std::lock_guard<std::mutex> lock(mutex_);
    staticNodes_[n] = major;
}

void FakePpdev::AddLink(int n) {
    std::lock_guard<std::mutex> lock(mutex_);
    links_[n] = true;
}

void FakePpdev::ReplaceAfterLstat(int n) {
    std::lock_guard<std::mutex> lock(mutex_);
    replaced_[n] = 1;
}

void FakePpdev::SetInGroupLp(bool in) {
    std::lock_guard<std::mutex> lock(mutex_);
    inGroupLp_ = in;
}

void FakePpdev::SetDeviceFilter(bool on) {
    std::lock_guard<std::mutex> lock(mutex_);
    filter_ = on;
}

void FakePpdev::SetOtherUser(int n, bool on) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Only the difference is applied, so setting the same value twice counts the other user once,
    // and programs registered through PPCLAIM stay in the count.
    const int before = otherUsers_[n];
    otherUsers_[n] = on ? 1 : 0;
    if (auto it = ports_.find(n); it != ports_.end()) {
        it->second.users += otherUsers_[n] - before;
    }
}

void FakePpdev::FailCalls(int error) {
    std::lock_guard<std::mutex> lock(mutex_);
    failWith_ = error;
}

void FakePpdev::SetCallCost(std::chrono::nanoseconds cost, ManualClock* clock) {
    std::lock_guard<std::mutex> lock(mutex_);
    cost_.Set(cost, clock);
}

void FakePpdev::LogRegisterCalls(bool on) {
    std::lock_guard<std::mutex> lock(mutex_);
    logRegisters_ = on;
}

int FakePpdev::OpenFiles() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<int>(files_.size());
}

bool FakePpdev::Claimed(int n) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = ports_.find(n);
    return it != ports_.end() && it->second.claimed;
}

std::vector<std::string> FakePpdev::Calls() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_;
}

std::int64_t FakePpdev::CallCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return callCount_;
}

std::chrono::nanoseconds FakePpdev::CallTime() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return cost_.Paid();
}

std::vector<std::string> FakePpdev::Faults() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return faults_;
}

void FakePpdev::Note(const std::string& call) {
    // The caller holds mutex_, as for the other private helpers that touch the driver's state: a
    // std::mutex must not be locked again by the thread that has it.
    calls_.push_back(call);
}

void FakePpdev::NoteRegister(const char* call, long value) {
    if (logRegisters_) {
        calls_.push_back(std::string(call) + " " + Hex2(value));
    }
}

int FakePpdev::Fail(int error) {
    // Reports failure the way a system call does, so callers can end with "return Fail(error)" and
    // the backend finds the reason in errno.
    errno = error;
    return -1;
}

FakePpdev::Node FakePpdev::NodeOf(int n) const {
    Node node;
    // A file made by hand goes before the one udev would make, so its major number counts even
    // when ppdev is loaded and the port exists.
    if (const auto it = staticNodes_.find(n); it != staticNodes_.end()) {
        node.exists = true;
        node.major = it->second;
        node.isStatic = true;
    } else if (ppdev_ && ports_.count(n) != 0) {
        node.exists = true; // made by udev when ppdev found the port
    }
    // A link hides whatever device was found above. The major number is left as it was, so callers
    // have to test link before they use it.
    if (const auto it = links_.find(n); it != links_.end() && it->second) {
        node.exists = true;
        node.link = true;
    }
    return node;
}

namespace {
// The identity of the device file of port n, as the system gives it: its number and its inode.
void DeviceStat(struct stat* st, unsigned major, int n, bool other) {
    *st = {};
    st->st_mode = S_IFCHR | 0660;
    st->st_dev = 5;
    // The replacement differs in both device number and inode (port 0: 0x2000 instead of 0x1000),
    // so comparing either one between lstat and fstat shows the change.
    st->st_rdev = other ? makedev(8, 0) : makedev(major, static_cast<unsigned>(n));
    st->st_ino = static_cast<ino_t>(other ? 0x2000 + n : 0x1000 + n);
}
} // namespace

int FakePpdev::Lstat(const char* path, struct stat* st) {
    std::lock_guard<std::mutex> lock(mutex_);
    cost_.Pay();
    ++callCount_;
    Note(std::string("lstat ") + path);
    const int n = NumberOf(path);
    const Node node = n < 0 ? Node{} : NodeOf(n);
    if (!node.exists) {
        return Fail(ENOENT);
    }
    if (node.link) {
        *st = {};
        st->st_mode = S_IFLNK | 0777;
        return 0;
    }
    DeviceStat(st, node.major, n, false);
    // Moves on only after st has been filled with the ppdev device, so this lstat still sees the
    // old file and the next open gets the other one. A missing file or a link returns earlier and
    // leaves the replacement waiting.
    if (replaced_[n] == 1) {
        replaced_[n] = 2;
    }
    return 0;
}

int FakePpdev::Open(const char* path, int flags) {
    std::lock_guard<std::mutex> lock(mutex_);
    cost_.Pay();
    ++callCount_;
    Note(std::string("open ") + path);
    // The fault is only noted and the open goes on, so a test sees the missing flag in Faults()
    // even where the open succeeds.
    if ((flags & O_NOFOLLOW) == 0) {
        faults_.push_back(std::string("open of ") + path + " that would follow a symbolic link");
    }
    const int n = NumberOf(path);
    const Node node = n < 0 ? Node{} : NodeOf(n);
    if (!node.exists) {
        return Fail(ENOENT);
    }
    if (node.link) {
        return Fail(ELOOP);
    }
    // The order of these checks decides the error when several apply: behind a filter, a user
    // outside the group gets EPERM, not EACCES.
    if (filter_) {
        return Fail(EPERM);
    }
    if (!inGroupLp_) {
        return Fail(EACCES); // crw-rw---- root lp
    }
    // Only a static file can get here without ppdev. One with another major number opens normally
    // and is refused at its first ioctl; one of major 99 without a port opens too and fails at
    // PPCLAIM.
    if (node.major == 99 && !ppdev_) {
        return Fail(ENXIO); // no driver for the major number
    }
    // Numbers count up and are not given out again before Reset(), so a call on a closed
    // descriptor is noticed instead of reaching a newer file.
    const int fd = nextFd_++;
    File& file = files_[fd];
    file.n = n;
    file.major = node.major;
    // Fixed at the open, so fstat describes the device this descriptor got, whatever happens to
    // the name later.
    file.other = replaced_[n] == 2;
    return fd;
}

int FakePpdev::Fstat(int fd, struct stat* st) {
    std::lock_guard<std::mutex> lock(mutex_);
    ++callCount_;
    const auto it = files_.find(fd);
    if (it == files_.end()) {
        faults_.push_back("fstat of a file not open");
        return Fail(EBADF);
    }
    DeviceStat(st, it->second.major, it->second.n, it->second.other);
    return 0;
}

void FakePpdev::ReleaseLocked(File& file) {
    // Gives up the claim but not the registration: after PPRELEASE the file still counts as a
    // user, an exclusive one still keeps others out, and a new PPCLAIM does not register again.
    // Only close ends that.
    if (file.claimed) {
        ports_[file.n].claimed = false;
        file.claimed = false;
    }
}

int FakePpdev::Close(int fd) {
    std::lock_guard<std::mutex> lock(mutex_);
    ++callCount_;
    Note("close");
    const auto it = files_.find(fd);
    if (it == files_.end()) {
        faults_.push_back("close of a file not open");
        return Fail(EBADF);
    }
    File& file = it->second;
    ReleaseLocked(file);
    // A file that never got through registration, even after PPEXCL, was not counted, so the
    // port's users and exclusive flag stay untouched.
    if (file.registered) {
        Port& port = ports_[file.n];
        port.users -= 1;
        if (file.exclusive) {
            port.exclusive = false;
        }
    }
    // Comes last because file refers to the entry erased here.
    files_.erase(it);
    return 0;
}

void FakePpdev::ControlLocked(Port& port, std::uint8_t mask, std::uint8_t value) {
    // Bits in mask are cleared, then set from value; callers pass value bits inside mask only, so
    // the XOR acts as a plain set. From 0x0C, mask and value 0x20 give 0x2C on a bidirectional
    // port, while writable 0xCF brings it back to 0x0C on the other kind.
    port.control = static_cast<std::uint8_t>(((port.control & ~mask) ^ value) & port.writable);
    if (port.target != nullptr) {
        port.target->Out(static_cast<std::uint16_t>(port.base + 2), port.control);
    }
}

int FakePpdev::ClaimLocked(File& file) {
    if (file.claimed) {
        return Fail(EINVAL);
    }
    // For a registered file the port is sure to be found: ports are removed only by Reset(), which
    // forgets the open files as well.
    const auto it = ports_.find(file.n);
    if (!file.registered) {
        // Registered at the first claim: exclusively when asked, which needs the port free of
        // every other user; nobody registers on a port that someone holds alone.
        if (it == ports_.end() || it->second.exclusive ||
            (file.exclusive && it->second.users > 0)) {
            return Fail(ENXIO);
        }
        // With another driver registered, users is 1: an exclusive claim has already failed above,
        // and a shared one makes it 2.
        it->second.users += 1;
        it->second.exclusive = file.exclusive;
        file.registered = true;
    }
    Port& port = it->second;
    // Waiting here would hang the test with mutex_ held, so the call fails and leaves a fault. The
    // file stays registered, and its close takes it off the count.
    if (port.claimed) {
        faults_.push_back("PPCLAIM of a port another program holds would block");
        return Fail(EBUSY);
    }
    port.claimed = true;
    file.claimed = true;
    // The port's state for the new user.
    ControlLocked(port, 0xFF, kNewUserControl);
    return 0;
}

int FakePpdev::Ioctl(int fd, unsigned long request, void* arg) {
    std::lock_guard<std::mutex> lock(mutex_);
    cost_.Pay();
    ++callCount_;
    const auto it = files_.find(fd);
    if (it == files_.end()) {
        faults_.push_back("ioctl on a file not open");
        return Fail(EBADF);
    }
    File& file = it->second;
    if (file.major != 99) {
        faults_.push_back("ioctl on a device that is not ppdev's");
        return Fail(ENOTTY);
    }
    // These requests work without a claim; the others leave the switch and need one.
    switch (request) {
    case PPEXCL:
        Note("PPEXCL");
        // Exclusive use is settled at registration: asking again is harmless for an exclusive file
        // and an error for a shared one. Before that, PPEXCL only marks the file, and the port is
        // tested at PPCLAIM.
        if (file.registered) {
            return file.exclusive ? 0 : Fail(EINVAL);
        }
        file.exclusive = true;
        return 0;
    case PPCLAIM:
        Note("PPCLAIM");
        return ClaimLocked(file);
    case PPGETMODES: {
        Note("PPGETMODES");
        const auto port = ports_.find(file.n);
        if (port == ports_.end()) {
            return Fail(ENODEV);
        }
        *static_cast<unsigned int*>(arg) =
            PARPORT_MODE_PCSPP | (port->second.bidirectional ? PARPORT_MODE_TRISTATE : 0u);
        return 0;
    }
    default:
        break;
    }
    if (!file.claimed) {
        faults_.push_back("ioctl on a port not claimed");
        return Fail(EINVAL);
    }
    Port& port = ports_[file.n];
    if (request == PPRELEASE) {
        Note("PPRELEASE");
        ReleaseLocked(file);
        return 0;
    }
    // Placed after PPRELEASE so that a backend can still let go of a failing port, and before the
    // register calls so that a failed one neither reaches the board nor appears in the log.
    if (failWith_ != 0) {
        return Fail(failWith_);
    }
    const auto data = static_cast<std::uint16_t>(port.base);
    auto* byte = static_cast<unsigned char*>(arg);
    // Without an attached board, reads give 0xFF and writes change only the driver's own copy.
    auto in = [&port](std::uint16_t p) {
        return port.target != nullptr ? port.target->In(p) : std::uint8_t{0xFF};
    };
    switch (request) {
    case PPWDATA:
        NoteRegister("PPWDATA", *byte);
        if (port.target != nullptr) {
            port.target->Out(data, *byte);
        }
        return 0;
    case PPRDATA:
        *byte = in(data);
        NoteRegister("PPRDATA", *byte);
        return 0;
    case PPRSTATUS:
        *byte = in(static_cast<std::uint16_t>(data + 1));
        NoteRegister("PPRSTATUS", *byte);
        return 0;
    // Answered from the driver's copy without asking the board; the mask hides the direction bit
    // from the program.
    case PPRCONTROL:
        *byte = static_cast<unsigned char>(port.control & kLines);
        NoteRegister("PPRCONTROL", *byte);
        return 0;
    case PPWCONTROL:
        NoteRegister("PPWCONTROL", *byte);
        // From 0x0C, a byte of 0x2A first gives 0x2C, then 0x2A, in two writes to the board.
        // Without the bit, the direction stays as it was.
        if ((*byte & kDirection) != 0) {
            // The driver turns the lines, and logs that the program should not do it so.
            faults_.push_back("PPWCONTROL with the direction bit");
            ControlLocked(port, kDirection, kDirection);
        }
        ControlLocked(port, kLines, static_cast<std::uint8_t>(*byte & kLines));
        return 0;
    case PPDATADIR: {
        // The argument is an int here, not a byte as for the other register calls; any value but 0
        // turns the data lines in.
        const int reverse = *static_cast<int*>(arg);
        NoteRegister("PPDATADIR", reverse);
        ControlLocked(port, kDirection, reverse != 0 ? kDirection : 0);
        return 0;
    }
    default:
        faults_.push_back("ioctl the device does not know");
        return Fail(EINVAL);
    }
}

} // namespace varex::test
