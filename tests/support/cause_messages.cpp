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
        PortRefusal device;
        device.systemError = error;
        // A device path of another device than ppdev's: what a hand-made node may be.
        device.device = cause == SimulationCause::NotADevice ? "/dev/parport2" : "/dev/parport0";
        messages.push_back(SimulationMessage(cause, device));
    }
    // The card found through the device.
    const PpdevReset driver;
    EmulatedBoard board;
    board.UseAdapter(0x378);
    FakePpdev::Get().AddPort(0, &board, 0x378);
    PpdevPortIo io("/dev/parport0", FakePpdev::System());
    TvarexHard hard(&io);
    hard.LptModus = 1;
    hard.SetLptBasis(0x378);
    hard.OpenPorts();
    hard.InitHardware();
    hard.TestCard();
    messages.push_back(PortAccessInfo(hard));
    return messages;
}

} // namespace varex::test
