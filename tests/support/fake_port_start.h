#pragma once
// The program's start of its ports (data/port_start.h) as the program runs it, on the fake
// kernel (support/fake_kernel.h) and the fake parallel-port driver (support/fake_ppdev.h): the
// interface of an ini file, read as the program reads it, with the test program's lock file and
// the system's list of ports a test gives (a PC's by default). The backend is installed as the
// program's for the object's life.
#include "data/port_start.h"

#include <memory>
#include <string>

namespace varex::test {

// The list of ports (/proc/ioports) of a PC with a parallel port on its board at $378 and none
// of the common bases of a PCIe parallel port card ($D010, $E000) taken: what every test program
// sees unless a test gives its own (support/check/system_ports_environment.cpp).
extern const char* const kPcIoports;

// What the start works on in a test: the fakes, and the lock file at lockFile.
PortStartSystem FakePortSystem(const std::string& lockFile);

class FakePortStart {
public:
    // The start of the ini file at iniPath.
    explicit FakePortStart(const std::string& iniPath, const std::string& ioports = kPcIoports);
    ~FakePortStart();
    FakePortStart(const FakePortStart&) = delete;
    FakePortStart& operator=(const FakePortStart&) = delete;

    TPortStart& Start() { return *start_; }
    PortIo& Backend() { return start_->Backend(); }

private:
    std::unique_ptr<TPortStart> start_;
};

} // namespace varex::test
