#pragma once
// A folder of its own for a test's files. (Whole in this header: the fuzz targets build the
// reader checks, which use it, without the rest of the test support.)
#include <atomic>
#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

namespace varex::test {

// A folder of its own under the system's temporary folder, removed with everything in it.
class TempFolder {
public:
    explicit TempFolder(const std::string& name) {
        static std::atomic<int> next{0};
        dir_ = std::filesystem::temp_directory_path() /
               ("varex_" + name + "_" + std::to_string(::getpid()) + "_" + std::to_string(next++));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    std::string Path(const std::string& file) const { return (dir_ / file).string(); }
    const std::filesystem::path& Dir() const { return dir_; }

private:
    std::filesystem::path dir_;
};

} // namespace varex::test
