/*
 * Stands between the code under test and an optional target backend, and logs the reads and writes
 * that pass. The refusal switches are looked at first; then the target, the queue or the default
 * value supplies a read. One mutex guards the log, the switches and the queue, so a test may look
 * at them while another thread does the accesses.
 */
#include "support/recording_port.h"

#include <iomanip>

namespace varex::test {

// Write(0x378, 5) prints as "out $378 := $05". The flags are put back so that numbers printed
// later on the same stream are not in hex.
std::ostream& operator<<(std::ostream& os, const PortAccess& a) {
    const auto flags = os.flags();
    os << (a.kind == PortAccess::In ? "in " : "out ") << std::hex << std::uppercase << "$"
       << std::setw(3) << std::setfill('0') << a.port
       << (a.kind == PortAccess::In ? " -> " : " := ") << "$" << std::setw(2)
       << static_cast<unsigned>(a.value);
    os.flags(flags);
    return os;
}

std::vector<PortAccess> Writes(std::uint16_t port, std::initializer_list<std::uint8_t> values) {
    std::vector<PortAccess> out;
    for (std::uint8_t v : values) {
        out.push_back(PortAccess::Write(port, v));
    }
    return out;
}

bool RecordingPort::EnablePorts(std::uint16_t first, std::uint16_t last) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Noted before the refusal is looked at, so Grants also lists the ranges that were
        // refused.
        grants_.emplace_back(first, last);
        if (refuse_) {
            return false;
        }
    }
    return target_ == nullptr || target_->EnablePorts(first, last);
}

std::uint8_t RecordingPort::In(std::uint16_t port) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (refuse_ || refuseReads_) {
        ++refused_;
        throw PortError(port);
    }
    std::uint8_t value = defaultIn_;
    if (target_ != nullptr) {
        // Called with the mutex held, which keeps the log in the order the target saw the
        // accesses; a target must therefore not call back into this object. Queued values stay
        // untouched while there is a target.
        value = target_->In(port);
    } else if (!queued_.empty()) {
        value = queued_.front();
        queued_.pop_front();
    }
    log_.push_back(PortAccess::Read(port, value));
    return value;
}

void RecordingPort::AdapterAt(std::uint16_t base) {
    if (target_ != nullptr) {
        target_->AdapterAt(base);
    }
}

void RecordingPort::Out(std::uint16_t port, std::uint8_t value) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (refuse_) {
        ++refused_;
        throw PortError(port);
    }
    log_.push_back(PortAccess::Write(port, value));
    if (target_ != nullptr) {
        target_->Out(port, value);
    }
}

void RecordingPort::SetRefuseReads(bool refuse) {
    std::lock_guard<std::mutex> lock(mutex_);
    refuseReads_ = refuse;
}

void RecordingPort::SetRefuse(bool refuse) {
    std::lock_guard<std::mutex> lock(mutex_);
    refuse_ = refuse;
}

void RecordingPort::QueueIn(std::uint8_t value) {
    std::lock_guard<std::mutex> lock(mutex_);
    queued_.push_back(value);
}

void RecordingPort::SetDefaultIn(std::uint8_t value) {
    std::lock_guard<std::mutex> lock(mutex_);
    defaultIn_ = value;
}

std::vector<PortAccess> RecordingPort::Accesses() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return log_;
}

std::vector<std::pair<std::uint16_t, std::uint16_t>> RecordingPort::Grants() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return grants_;
}

std::size_t RecordingPort::Count() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return log_.size();
}

std::size_t RecordingPort::Refused() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return refused_;
}

// Empties only what was recorded: queued values, the default answer and the refusal switches stay
// in force.
void RecordingPort::Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    log_.clear();
    grants_.clear();
    refused_ = 0;
}

} // namespace varex::test
