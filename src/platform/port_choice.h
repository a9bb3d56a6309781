#pragma once
// The port access the program uses, as the setting "Portzugriff" of the ini file chooses it:
// "direkt" (the ports themselves: ioperm, inb, outb; the ISA card and the adapter) or the path
// of a parallel port's device, "/dev/parport0" (the kernel's own driver, ppdev; the adapter
// only). The program installs one ChosenPortIo as its port backend; the configuration page
// changes the choice, and every access goes to the backend chosen last. A device backend that
// is chosen away (or the chooser itself) goes, and with it the port it held.
#include "platform/portio.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace varex {

// The setting of direct port access.
inline constexpr const char* kPortzugriffDirekt = "direkt";

// Whether a text is a setting: "direkt" (in any case) or a parallel port's device path.
bool IsPortAccessSetting(const std::string& text);
// The setting as it is kept: "direkt" for any spelling of it, a device path as it is.
std::string PortAccessSetting(const std::string& text);

class ChosenPortIo : public PortIo {
public:
    // Makes the backend of a device (the program: PpdevPortIo; tests: one on a fake device).
    using DeviceBackend = std::function<std::unique_ptr<PortIo>(const std::string& device)>;

    // direct: the backend of "direkt" (kept alive by the caller); starts with it chosen.
    ChosenPortIo(PortIo& direct, DeviceBackend device);

    // Takes a setting (IsPortAccessSetting); false, and the choice as it was, for any other
    // text. Choosing the device already chosen keeps its backend (and the port it holds).
    bool Choose(const std::string& setting);
    // The setting chosen: "direkt" or the device path.
    std::string Setting() const;

    bool EnablePorts(std::uint16_t first, std::uint16_t last) override;
    std::uint8_t In(std::uint16_t port) override;
    void Out(std::uint16_t port, std::uint8_t value) override;
    void AdapterAt(std::uint16_t base) override;
    std::string Kind() const override;
    std::string Device() const override;

private:
    PortIo& Current() const;

    mutable std::mutex mutex_; // guards the choice; held through each access
    PortIo& direct_;
    DeviceBackend makeDevice_;
    std::unique_ptr<PortIo> device_; // the device backend chosen; null: direct
    std::string setting_ = kPortzugriffDirekt;
    std::uint16_t base_ = 0x278;
};

// The program's chooser, which the configuration page asks (nullptr: none is installed: a test
// or a program without port choice; the page then only keeps the setting).
ChosenPortIo* GetPortChoice();
// Installs the chooser (nullptr: none). The caller keeps it alive while it is installed.
void SetPortChoice(ChosenPortIo* choice);

} // namespace varex
