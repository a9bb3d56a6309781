#include "data/port_start.h"

#include "platform/errors.h"
#include "platform/inifile.h"
#include "platform/port_choice.h"
#include "platform/port_owners.h"

#include <utility>
#include <vector>

namespace varex {

namespace {

// The ranges the ISA card's ports are asked for in.
const std::vector<ProcessLock::Range> kIsaRanges{{0x300, 0x31F}, {0x330, 0x333}};
// The byte of the lock file that stands for a device: after the 65536 ports.
constexpr std::uint64_t kDeviceSlots = 0x10000;

std::string DeviceKind(const std::string& device) {
    return "Portzugriff über " + device + " (ppdev)";
}

// The byte of a device path ("/dev/parport3": 0x10003); the path is one (IsDevicePath).
std::uint64_t DeviceSlot(const std::string& device) {
    return kDeviceSlots + std::stoul(device.substr(std::string("/dev/parport").size()));
}

} // namespace

PortSettings PortSettingsOf(const ConfigValues& values, const std::string& ioports) {
    PortSettings s;
    s.lpt = values.lpt;
    s.base = CheckLptBase(values.basis, ioports).base;
    s.baseFree = !SystemPortOwner(static_cast<std::uint32_t>(s.base),
                                  static_cast<std::uint32_t>(s.base) + 2, ioports);
    bool refused = false;
    s.access = PortAccessFromField(values.portzugriff, refused);
    return s;
}

PortSettings ReadPortSettings(const std::string& iniPath, const std::string& ioports) {
    ConfigValues values;
    try {
        const TIniFile ini(iniPath);
        values = ReadConfig(ini);
    } catch (const VarexError&) {
        // The editor's start reads the file again and tells why it cannot.
    }
    return PortSettingsOf(values, ioports);
}

std::string DefaultPortLockFile() {
    return LockFolder() + "varex-rudova.ports";
}

TPortStart::TPortStart(const PortStartSystem& system) : backend_(std::make_unique<ReplayPortIo>()) {
    GiveUp(system);
}

TPortStart::TPortStart(const PortSettings& settings, const PortStartSystem& system) {
    const bool device = settings.access != kPortzugriffDirekt;
    const std::uint16_t base = static_cast<std::uint16_t>(settings.base);
    if (device && !settings.lpt) {
        // The ISA card is out of the device's reach: the device is neither locked nor opened.
        PortRefusal refusal;
        refusal.denial = PortDenial::NotThroughDevice;
        refusal.device = settings.access;
        Refuse(refusal, DeviceKind(settings.access));
        GiveUp(system);
        return;
    }
    std::vector<ProcessLock::Range> ranges = kIsaRanges;
    if (device) {
        ranges = {{DeviceSlot(settings.access), DeviceSlot(settings.access)}};
    } else if (settings.lpt) {
        ranges = {{base, base + 2u}};
    }
    ProcessLock::Result taken;
    lock_ = ProcessLock::Take(system.lockFile, ranges, taken);
    if (taken.outcome != ProcessLock::Outcome::Taken) {
        PortRefusal refusal;
        refusal.denial =
            taken.outcome == ProcessLock::Outcome::Held ? PortDenial::Held : PortDenial::LockFailed;
        refusal.systemError = taken.error;
        refusal.holder = taken.outcome == ProcessLock::Outcome::Held ? HolderText(taken.holder)
                                                                     : system.lockFile;
        if (device) {
            refusal.device = settings.access;
        } else {
            refusal.first = static_cast<std::uint16_t>(ranges.front().first);
            refusal.last = static_cast<std::uint16_t>(ranges.front().second);
        }
        Refuse(refusal, device ? DeviceKind(settings.access) : "Direkter Portzugriff (ioperm)");
        GiveUp(system);
        return;
    }
    if (device) {
        auto io = std::make_unique<PpdevPortIo>(settings.access, system.device);
        io->AdapterAt(base);
        backend_ = std::move(io);
        GiveUp(system);
        return;
    }
    if (!system.directSupported) {
        backend_ = std::make_unique<SimulatedPortIo>();
        GiveUp(system);
        return;
    }
    auto direct = std::make_unique<DirectPortIo>(system.direct);
    // Exactly the interface's ports: never a port of the system.
    if (!settings.lpt || settings.baseFree) {
        for (const ProcessLock::Range& r : ranges) {
            direct->EnablePorts(static_cast<std::uint16_t>(r.first),
                                static_cast<std::uint16_t>(r.second));
        }
    }
    rightsGivenUp_ = direct->GiveUpRights();
    backend_ = std::move(direct);
}

TPortStart::~TPortStart() = default;

void TPortStart::Refuse(PortRefusal refusal, const std::string& kind) {
    backend_ = std::make_unique<RefusedPortIo>(std::move(refusal), kind);
}

void TPortStart::GiveUp(const PortStartSystem& system) {
    rightsGivenUp_ = system.direct.dropRights != nullptr && system.direct.dropRights();
}

} // namespace varex
