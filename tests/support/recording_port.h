#pragma once
// A port backend for tests that records every access, in order, with port and value. It can
// pass every access on to another backend (an emulated board) or answer reads itself, and it
// can refuse grants and accesses like a system without a port driver.
#include "platform/portio.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <ostream>
#include <vector>

namespace varex::test {

struct PortAccess {
    enum Kind : std::uint8_t { In, Out };
    Kind kind;
    std::uint16_t port;
    std::uint8_t value;

    static PortAccess Write(std::uint16_t port, std::uint8_t value) { return {Out, port, value}; }
    static PortAccess Read(std::uint16_t port, std::uint8_t value) { return {In, port, value}; }
    bool operator==(const PortAccess&) const = default;
};
std::ostream& operator<<(std::ostream& os, const PortAccess& a);

// A sequence of writes, written as port, value pairs.
std::vector<PortAccess> Writes(std::uint16_t port, std::initializer_list<std::uint8_t> values);

class RecordingPort : public PortIo {
public:
    // target: the backend that does the accesses (nullptr: reads answer `NextIn`).
    explicit RecordingPort(PortIo* target = nullptr) : target_(target) {}

    bool EnablePorts(std::uint16_t first, std::uint16_t last) override;
    std::uint8_t In(std::uint16_t port) override;
    void Out(std::uint16_t port, std::uint8_t value) override;
    // Passed on to the target.
    void AdapterAt(std::uint16_t base) override;

    // Grants fail and every access raises PortError (a system without port driver). Failed
    // accesses are not recorded.
    void SetRefuse(bool refuse);
    // Reads alone raise PortError (a port whose reads fail), writes go on.
    void SetRefuseReads(bool refuse);
    // Values that the next reads return, oldest first (without a target); then DefaultIn.
    void QueueIn(std::uint8_t value);
    void SetDefaultIn(std::uint8_t value);

    std::vector<PortAccess> Accesses() const;
    // Ranges asked for by EnablePorts, in order.
    std::vector<std::pair<std::uint16_t, std::uint16_t>> Grants() const;
    std::size_t Count() const;
    // Number of failed (refused) accesses.
    std::size_t Refused() const;
    void Clear();

private:
    PortIo* target_;
    mutable std::mutex mutex_;
    std::vector<PortAccess> log_;
    std::vector<std::pair<std::uint16_t, std::uint16_t>> grants_;
    std::deque<std::uint8_t> queued_;
    std::uint8_t defaultIn_ = 0;
    bool refuse_ = false;
    bool refuseReads_ = false;
    std::size_t refused_ = 0;
};

// Installs a backend as the program's for the life of the object.
class ScopedPortIo {
public:
    explicit ScopedPortIo(PortIo& io) { SetPortIo(&io); }
    ~ScopedPortIo() { SetPortIo(nullptr); }
    ScopedPortIo(const ScopedPortIo&) = delete;
    ScopedPortIo& operator=(const ScopedPortIo&) = delete;
};

} // namespace varex::test
