#pragma once
// The port access the program uses, as the setting "Portzugriff" of the ini file chooses it:
// "direkt" (the ports themselves: ioperm, inb, outb; the ISA card and the adapter) or the path
// of a parallel port's device, "/dev/parport0" (the kernel's own driver, ppdev; the adapter
// only). The program's start takes the one chosen (data/port_start.h); a choice changed on the
// configuration page takes effect at the next start.
#include <string>

namespace varex {

// The setting of direct port access.
inline constexpr const char* kPortzugriffDirekt = "direkt";

// Whether a text is a setting: "direkt" (in any case) or a parallel port's device path.
bool IsPortAccessSetting(const std::string& text);
// The setting as it is kept: "direkt" for any spelling of it, a device path as it is.
std::string PortAccessSetting(const std::string& text);

} // namespace varex
