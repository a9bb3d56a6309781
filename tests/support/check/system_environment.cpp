// Part of every test program: the system as the program's locks and port checks see it is the
// test program's own. The system's list of ports (/proc/ioports) is a PC's, the same on every
// machine, so that no test depends on the drivers of the machine it runs on; and the lock files
// that every program on the machine shares (the cards', the layouts') lie in a temporary folder
// of the test program, removed when it ends, so that test programs running side by side never
// hold each other's locks.
#include "platform/port_owners.h"
#include "platform/process_lock.h"
#include "support/fake_port_start.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

namespace {

class SystemEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        varex::SetIoportsSource([] { return std::string(varex::test::kPcIoports); });
        // A death test's own process (the test program run again) uses its parent's folder.
        owner_ = GTEST_FLAG_GET(internal_run_death_test).empty();
        folder_ = std::filesystem::temp_directory_path() /
                  ("varex_locks_" + std::to_string(owner_ ? ::getpid() : ::getppid()));
        if (owner_) {
            std::filesystem::create_directories(folder_);
        }
        varex::SetLockFolder(folder_.string());
    }
    void TearDown() override {
        varex::SetLockFolder("");
        if (owner_) {
            std::error_code ignored;
            std::filesystem::remove_all(folder_, ignored);
        }
    }

private:
    std::filesystem::path folder_;
    bool owner_ = true;
};

[[maybe_unused]] auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new SystemEnvironment);

} // namespace
