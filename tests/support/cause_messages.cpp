/*
 * Collects 22 message texts about port access in one list, in a fixed order. The first 21 come
 * from SimulationMessage, called with a cause and either a bare error number or a filled
 * PortRefusal, without any port being opened. The last comes from PortAccessInfo, for a hardware
 * component that has really been opened and tested on an emulated board behind a fake ppdev
 * driver.
 */
#include "support/cause_messages.h"

#include "data/simulation_cause.h"
#include "data/varexhard.h"
#include "support/emulated_board.h"
#include "support/fake_ppdev.h"

#include <cerrno>
#include <utility>

namespace varex::test {

std::vector<std::string> CauseMessages() {
    std::vector<std::string> messages;
    // These causes need no more than an error number, 0 where no system call failed. Three of them
    // share EPERM, so the cause has to tell them apart, not the number.
    for (const auto& [cause, error] :
         std::vector<std::pair<SimulationCause, int>>{{SimulationCause::NoRight, EPERM},
                                                      {SimulationCause::Locked, EPERM},
                                                      {SimulationCause::Filtered, EPERM},
                                                      {SimulationCause::NotOffered, ENOSYS},
                                                      {SimulationCause::NoCard, 0},
                                                      {SimulationCause::NotBidirectional, 0}}) {
        messages.push_back(SimulationMessage(cause, error));
    }
    PortRefusal refusal;
    refusal.systemError = EPERM;
    refusal.view.fileHasRight = true;
    refusal.view.nosuidMount = true;
    messages.push_back(SimulationMessage(SimulationCause::RightNotGiven, refusal));
    // The same object is used on: the two view flags set for the message before stay set for this
    // one.
    refusal.systemError = EINVAL;
    refusal.first = 0xE000;
    refusal.last = 0xE002;
    messages.push_back(SimulationMessage(SimulationCause::RangeRefused, refusal));
    for (const auto& [cause, error] :
         std::vector<std::pair<SimulationCause, int>>{{SimulationCause::DeviceMissing, ENOENT},
                                                      {SimulationCause::DeviceNoRight, EACCES},
                                                      {SimulationCause::DeviceRefused, EPERM},
                                                      {SimulationCause::DriverMissing, ENXIO},
                                                      {SimulationCause::PortMissing, ENXIO},
                                                      {SimulationCause::DeviceBusy, ENXIO},
                                                      {SimulationCause::NotADevice, 0},
                                                      {SimulationCause::NotThroughDevice, 0},
                                                      {SimulationCause::DeviceFailed, EIO}}) {
        // Made anew in each round, so no field carries over from one cause to the next.
        PortRefusal device;
        device.systemError = error;
        // A device path of another device than ppdev's: what a hand-made node may be.
        device.device = cause == SimulationCause::NotADevice ? "/dev/parport2" : "/dev/parport0";
        messages.push_back(SimulationMessage(cause, device));
    }
    // The program's own: ports not asked for at the start, the card another program drives
    // (its ports, its device), and a lock that cannot be taken.
    PortRefusal late;
    // Here a denial kind is given in place of a system error, which keeps its default.
    late.denial = PortDenial::AfterStart;
    late.first = 0xE000;
    late.last = 0xE002;
    messages.push_back(SimulationMessage(SimulationCause::AfterStart, late));
    PortRefusal held;
    held.holder = "das Programm mit der Prozessnummer 4711";
    held.first = 0x378;
    held.last = 0x37A;
    messages.push_back(SimulationMessage(SimulationCause::Held, held));
    // Held is asked for twice with the same holder and range: first with the ports alone, then
    // with the device path added.
    held.device = "/dev/parport0";
    messages.push_back(SimulationMessage(SimulationCause::Held, held));
    PortRefusal lockFailed;
    lockFailed.systemError = EACCES;
    // The holder field carries the path of the lock file here, whereas for Held it describes a
    // program.
    lockFailed.holder = "/run/lock/varex-rudova.ports";
    messages.push_back(SimulationMessage(SimulationCause::LockFailed, lockFailed));
    // The card found through the device.
    const PpdevReset driver;
    EmulatedBoard board;
    board.UseAdapter(0x378);
    FakePpdev::Get().AddPort(0, &board, 0x378);
    PpdevPortIo io("/dev/parport0", FakePpdev::System());
    TvarexHard hard(&io);
    hard.LptModus = 1;
    // The same base address as given to the board and to the fake port above. Mode and base are
    // set before OpenPorts, and the card is tested only after the ports are open and set up.
    hard.SetLptBasis(0x378);
    hard.OpenPorts();
    hard.InitHardware();
    hard.TestCard();
    messages.push_back(PortAccessInfo(hard));
    return messages;
}

} // namespace varex::test
