/*
 * Builds a TPortStart for a test and installs its backend as the program's port access for as long
 * as the test object lives. Settings come from the ini file and the list of ports, system calls
 * from the fake kernel and the fake parallel-port driver, so what a test sets on those fakes
 * beforehand decides what the start meets. The start owns the backend; SetPortIo gets only its
 * address.
 */
#include "support/fake_port_start.h"

#include "support/fake_kernel.h"
#include "support/fake_ppdev.h"

namespace varex::test {

const char* const kPcIoports = "0000-0cf7 : PCI Bus 0000:00\n"
                               "  0000-001f : dma1\n"
                               "  0020-0021 : pic1\n"
                               "  0040-0043 : timer0\n"
                               "  0050-0053 : timer1\n"
                               "  0060-0060 : keyboard\n"
                               "  0064-0064 : keyboard\n"
                               "  0070-0077 : rtc0\n"
                               "  0080-008f : dma page reg\n"
                               "  00a0-00a1 : pic2\n"
                               "  00c0-00df : dma2\n"
                               "  00f0-00ff : fpu\n"
                               "  0378-037a : parport0\n"
                               "  03c0-03df : vga+\n"
                               "  03f8-03ff : serial\n"
                               "0cf8-0cff : PCI conf1\n"
                               "0d00-ffff : PCI Bus 0000:00\n"
                               "  d000-dfff : PCI Bus 0000:03\n"
                               "    d000-d007 : 0000:03:00.0\n"
                               "    d010-d017 : 0000:03:00.0\n"
                               "  f000-f03f : 0000:00:1f.3\n"
                               "    f000-f03f : i801_smbus\n";

PortStartSystem FakePortSystem(const std::string& lockFile) {
    PortStartSystem system;
    system.direct = FakeKernel::System();
    system.directSupported = true;
    system.device = FakePpdev::System();
    system.lockFile = lockFile;
    return system;
}

FakePortStart::FakePortStart(const std::string& iniPath, const std::string& ioports) {
    start_ = std::make_unique<TPortStart>(ReadPortSettings(iniPath, ioports),
                                          FakePortSystem(DefaultPortLockFile()));
    SetPortIo(&start_->Backend());
}

FakePortStart::~FakePortStart() {
    // Members are destroyed after this body has run, so the program's pointer is set to null while
    // the backend it pointed to still exists.
    SetPortIo(nullptr);
}

} // namespace varex::test
