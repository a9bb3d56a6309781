/*
 * Gives each test folder a name made of the process id and a running number, so that neither
 * parallel programs nor several folders in one program collide.
 */
#include "support/temp_folder.h"

#include <atomic>
#include <system_error>

#include <unistd.h>

namespace varex::test {

namespace fs = std::filesystem;

TempFolder::TempFolder(const std::string& name) {
    static std::atomic<int> next{0};
    dir_ = fs::temp_directory_path() /
           ("varex_" + name + "_" + std::to_string(::getpid()) + "_" + std::to_string(next++));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
}

} // namespace varex::test
