/*
 * Simulates the system calls and port instructions that DirectPortIo uses, with one shared state
 * behind a mutex. System() hands out functions that forward to the single FakeKernel; a test sets
 * the conditions first, lets the backend call in, and then reads the recorded calls and faults.
 * Grants and raised rights are kept per calling thread, in entries that This() creates on a
 * thread's first call. Port accesses are checked against these grants before they go on to the
 * attached target.
 */
#include "support/fake_kernel.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>

namespace varex::test {

namespace {
std::string Hex(unsigned port) {
    char text[8];
    std::snprintf(text, sizeof text, "$%04X", port);
    return text;
}
} // namespace

FakeKernel& FakeKernel::Get() {
    static FakeKernel kernel;
    return kernel;
}

// Clearing first_ as well makes the next thread that calls in the one whose grants later threads
// inherit. The target is just detached; the kernel does not own it.
void FakeKernel::Reset() {
    std::lock_guard<std::mutex> lock(mutex_);
    threads_.clear();
    first_ = std::thread::id();
    right_ = 1;
    drops_ = 0;
    threadCount_ = 1;
    lockdown_ = false;
    userNamespace_ = false;
    ioperm_ = true;
    filter_ = false;
    ports_ = 65536;
    outOfMemory_ = false;
    view_ = RightView{};
    target_ = nullptr;
    calls_.clear();
    faults_.clear();
}

DirectPortIo::System FakeKernel::System() {
    DirectPortIo::System s{};
    // These lambdas capture nothing and find the kernel through Get(), so they can serve as plain
    // functions.
    s.ioperm = [](unsigned long from, unsigned long num, int on) {
        return Get().Ioperm(from, num, on);
    };
    s.inb = [](std::uint16_t port) { return Get().Inb(port); };
    s.outb = [](std::uint8_t value, std::uint16_t port) { Get().Outb(value, port); };
    s.rawIoRight = [] { return Get().RawIoRight(); };
    s.setRawIoEffective = [](bool on) { return Get().SetRawIoEffective(on); };
    s.rightView = [] {
        std::lock_guard<std::mutex> lock(Get().mutex_);
        return Get().view_;
    };
    s.dropRights = [] { return Get().DropRights(); };
    s.threadCount = [] {
        std::lock_guard<std::mutex> lock(Get().mutex_);
        return Get().threadCount_;
    };
    return s;
}

// Threads that have already raised the right keep their effective flag; DropRights and Reset clear
// it for all of them.
void FakeKernel::SetRight(int right) {
    std::lock_guard<std::mutex> lock(mutex_);
    right_ = right;
}

void FakeKernel::SetLockdown(bool on) {
    std::lock_guard<std::mutex> lock(mutex_);
    lockdown_ = on;
}

void FakeKernel::SetUserNamespace(bool on) {
    std::lock_guard<std::mutex> lock(mutex_);
    userNamespace_ = on;
}

void FakeKernel::SetIoperm(bool available) {
    std::lock_guard<std::mutex> lock(mutex_);
    ioperm_ = available;
}

void FakeKernel::SetSyscallFilter(bool on) {
    std::lock_guard<std::mutex> lock(mutex_);
    filter_ = on;
}

// Must not exceed 65536, the size of each thread's grant table, which Ioperm indexes up to this
// limit. Grants already made stay.
void FakeKernel::SetPortSpace(unsigned ports) {
    std::lock_guard<std::mutex> lock(mutex_);
    ports_ = ports;
}

void FakeKernel::SetOutOfMemory(bool on) {
    std::lock_guard<std::mutex> lock(mutex_);
    outOfMemory_ = on;
}

void FakeKernel::SetView(const RightView& view) {
    std::lock_guard<std::mutex> lock(mutex_);
    view_ = view;
}

void FakeKernel::Attach(PortIo* target) {
    std::lock_guard<std::mutex> lock(mutex_);
    target_ = target;
}

std::vector<FakeKernel::IopermCall> FakeKernel::IopermCalls() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_;
}

std::vector<std::string> FakeKernel::Faults() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return faults_;
}

bool FakeKernel::Granted(std::uint16_t port) const {
    std::lock_guard<std::mutex> lock(mutex_);
    // Looks the thread up without registering it, so a thread that has made no call yet gets false
    // even if its first access would inherit the grant.
    const auto it = threads_.find(std::this_thread::get_id());
    return it != threads_.end() && it->second.granted[port];
}

// The caller must hold mutex_, which is not recursive.
bool FakeKernel::EffectiveLocked() const {
    for (const auto& [id, thread] : threads_) {
        if (thread.effective) {
            return true;
        }
    }
    return false;
}

bool FakeKernel::RightInEffect() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return EffectiveLocked();
}

bool FakeKernel::RightsLeft() const {
    std::lock_guard<std::mutex> lock(mutex_);
    // Both parts are needed: a right of 2 sets no thread's flag, and a raised flag can outlast
    // SetRight(0).
    return right_ != 0 || EffectiveLocked();
}

PortRefusal RefusalAt(PortIo& io, std::uint16_t port) {
    try {
        io.Out(port, 0);
    } catch (const PortError& e) {
        return e.Refusal();
    }
    // Reached when the write went through; the failure is not fatal, so the test goes on with an
    // empty refusal.
    ADD_FAILURE() << "no error at port " << port;
    return {};
}

int FakeKernel::Drops() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return drops_;
}

void FakeKernel::SetThreadCount(int threads) {
    std::lock_guard<std::mutex> lock(mutex_);
    threadCount_ = threads;
}

bool FakeKernel::DropRights() {
    std::lock_guard<std::mutex> lock(mutex_);
    // With right_ at 0, SetRawIoEffective refuses from now on. Port grants are left alone, so
    // ports opened earlier stay usable.
    right_ = 0;
    for (auto& [id, thread] : threads_) {
        thread.effective = false;
    }
    ++drops_;
    return true;
}

// The caller must hold mutex_. The returned reference stays valid while other threads are added,
// since map entries do not move.
FakeKernel::Thread& FakeKernel::This() {
    const std::thread::id self = std::this_thread::get_id();
    if (first_ == std::thread::id()) {
        first_ = self;
    }
    auto it = threads_.find(self);
    if (it == threads_.end()) {
        // A new thread holds the grants of the thread that started it.
        Thread thread;
        // The grants are copied at the new thread's first call, not when it starts, and later
        // grants are not shared. The first thread itself finds no entry here and begins with none.
        if (const auto starter = threads_.find(first_); starter != threads_.end()) {
            thread.granted = starter->second.granted;
        }
        it = threads_.emplace(self, std::move(thread)).first;
    }
    return it->second;
}

int FakeKernel::Ioperm(unsigned long from, unsigned long num, int turnOn) {
    std::lock_guard<std::mutex> lock(mutex_);
    Thread& thread = This();
    int error = 0;
    if (filter_) {
        error = EPERM;
    } else if (!ioperm_) {
        error = ENOSYS;
    } else if (from + num <= from || from + num > ports_) {
        // The first comparison catches both num 0 and a sum that wraps around. With a port space
        // of 0x400, 8 ports from 0x3F8 end exactly at the limit and pass, while 9 are refused.
        error = EINVAL;
    } else if (turnOn != 0 && ((right_ != 2 && !thread.effective) || userNamespace_ || lockdown_)) {
        // Turning ports off skips this check and needs no right.
        error = EPERM;
    } else if (outOfMemory_) {
        error = ENOMEM;
    }
    // Recorded before the error return, so refused calls appear in the list too.
    calls_.push_back({from, num, error});
    if (error != 0) {
        errno = error;
        return -1;
    }
    for (unsigned long p = from; p < from + num; ++p) {
        thread.granted[p] = turnOn != 0;
    }
    return 0;
}

std::uint8_t FakeKernel::Inb(std::uint16_t port) {
    PortIo* target = nullptr;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!This().granted[port]) {
            faults_.push_back("inb " + Hex(port));
            return 0xFF;
        }
        // The pointer is copied under the lock but used after its release, so a slow target does
        // not block other threads. The target must therefore outlive accesses still running, even
        // after it is detached.
        target = target_;
    }
    return target != nullptr ? target->In(port) : std::uint8_t{0xFF};
}

void FakeKernel::Outb(std::uint8_t value, std::uint16_t port) {
    PortIo* target = nullptr;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The refused value is dropped and not noted in the fault text.
        if (!This().granted[port]) {
            faults_.push_back("outb " + Hex(port));
            return;
        }
        target = target_;
    }
    if (target != nullptr) {
        target->Out(port, value);
    }
}

int FakeKernel::RawIoRight() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (right_ == 2) {
        return 2;
    }
    if (right_ == 1) {
        // With a permitted right the answer depends on the calling thread: 2 after it has raised
        // the right, otherwise 1.
        return This().effective ? 2 : 1;
    }
    return 0;
}

bool FakeKernel::SetRawIoEffective(bool on) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (right_ != 1) {
        // Root counts as success without any change, even when asked to lower the right; without a
        // right the call fails.
        return right_ == 2;
    }
    This().effective = on;
    return true;
}

} // namespace varex::test
