#pragma once
// The port access as the program takes it, once, at its start: before it starts a thread, reads
// its environment through a library or loads anything of its own accord (the application object,
// its plugins, fontconfig), it takes the interface the ini file names (section "Ports": the ISA
// card, or the adapter at its base, through the ports themselves or through a parallel port's
// device), the interface's lock (one program per ports and per device), the grant of exactly its
// ports, and then gives up every right of the process. Nothing the program loads later can use
// the right, and a changed interface takes effect at the next start.
//
// - "direkt": the lock of the ports (those of the ISA card, $300 to $31F and $330 to $333, or the
//   adapter's three registers at its base), then the grant (ioperm) of exactly them, then every
//   right given up (DirectPortIo::GiveUpRights). A base that is a port of the system is never
//   asked for (data/config.h, CheckLptBase).
// - a device ("/dev/parport0") with the adapter: the lock of the device; the device itself is
//   opened and claimed when the hardware component asks for the adapter's registers (it needs no
//   right). With the ISA card chosen the device is neither locked nor opened: the ISA card is out
//   of its reach.
// - another program holding the lock: nothing is asked for; every access tells which program
//   holds them.
#include "data/config.h"
#include "platform/portio.h"
#include "platform/ppdev_port.h"
#include "platform/process_lock.h"

#include <memory>
#include <string>

namespace varex {

// The interface as the ini file names it, checked: the kind, the adapter's base (a refused base
// replaced by the default, CheckLptBase) and the port access ("direkt" or a device; a setting
// that is neither is "direkt").
struct PortSettings {
    bool lpt = false;
    int base = kLptDefaultBase;
    std::string access = "direkt";
    // Whether the adapter's three registers at base are free to the program (none is a port of
    // the system); false only when even the default base is one.
    bool baseFree = true;
};
PortSettings PortSettingsOf(const ConfigValues& values, const std::string& ioports);
// The settings of the ini file at path (the defaults when it cannot be read).
PortSettings ReadPortSettings(const std::string& iniPath, const std::string& ioports);

// The lock file of the interfaces of every program on the machine ("varex-rudova.ports" in the
// lock folder, platform/process_lock.h): bytes $0000 to $FFFF stand for the ports, 0x10000 + n
// for the device /dev/parportN.
std::string DefaultPortLockFile();

// What the start works on; tests give fakes.
struct PortStartSystem {
    DirectPortIo::System direct = DirectPortIo::RealSystem();
    bool directSupported = DirectPortIo::Supported();
    PpdevPortIo::System device = PpdevPortIo::RealSystem();
    std::string lockFile = DefaultPortLockFile();
};

class TPortStart {
public:
    // A start without ports (a replay, the check of a recording): the replay's backend
    // (ReplayPortIo: no port asked for, the simulation not told as a fault), and every right
    // given up.
    explicit TPortStart(const PortStartSystem& system = {});
    // The interface of the settings taken as the header says.
    explicit TPortStart(const PortSettings& settings, const PortStartSystem& system = {});
    TPortStart(const TPortStart&) = delete;
    TPortStart& operator=(const TPortStart&) = delete;
    ~TPortStart();

    // The backend to install for the program's run (SetPortIo).
    PortIo& Backend() { return *backend_; }
    // Whether the process holds no right any more (capget shows none).
    bool RightsGivenUp() const { return rightsGivenUp_; }

private:
    void Refuse(PortRefusal refusal, const std::string& kind);
    void GiveUp(const PortStartSystem& system);

    std::unique_ptr<PortIo> backend_;
    ProcessLock lock_;
    bool rightsGivenUp_ = false;
};

} // namespace varex
