#include "platform/config_folder.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>

#include <sys/stat.h>
#include <unistd.h>

namespace varex {

namespace {

std::atomic<bool (*)(const std::string&)> writableCheck{nullptr};

std::string WithSeparator(std::string folder) {
    if (!folder.empty() && folder.back() != '/') {
        folder += '/';
    }
    return folder;
}

// Makes the folder and the folders above it that are missing; true when it exists then.
bool MakeFolders(const std::string& folder, mode_t mode) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) == 0) {
        return S_ISDIR(st.st_mode);
    }
    std::string path;
    std::size_t at = 0;
    while (at != std::string::npos) {
        at = folder.find('/', at + 1);
        path = folder.substr(0, at);
        if (path.empty() || ::mkdir(path.c_str(), mode) == 0 || errno == EEXIST) {
            continue;
        }
        return false;
    }
    return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Makes the folder and the folders above it that are missing, for the user alone (a folder that
// cannot be made shows when a write into it fails).
void MakeUserFolder(const std::string& folder) {
    std::string path = folder;
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    if (!path.empty()) {
        MakeFolders(path, 0700);
    }
}

} // namespace

std::string UserConfigFolder(const std::string& name) {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg != nullptr && xdg[0] == '/') {
        return WithSeparator(xdg) + name + "/";
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') {
        return WithSeparator(home) + ".config/" + name + "/";
    }
    return "";
}

bool FolderWritable(const std::string& folder) {
    if (auto* check = writableCheck.load()) {
        return check(folder);
    }
    const std::string path = folder.empty() ? "." : folder;
    return ::access(path.c_str(), W_OK | X_OK) == 0;
}

void SetFolderWritableCheck(bool (*check)(const std::string& folder)) {
    writableCheck.store(check);
}

std::string WritableFolder(const std::string& programFolder, const std::string& name) {
    if (FolderWritable(programFolder)) {
        return programFolder;
    }
    const std::string user = UserConfigFolder(name);
    if (user.empty()) {
        return programFolder;
    }
    MakeUserFolder(user);
    return user;
}

} // namespace varex
