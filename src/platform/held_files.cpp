#include "platform/held_files.h"

#include "platform/filereplace.h"

#include <sys/stat.h>

#include <cstdint>
#include <memory>
#include <mutex>

namespace varex {

namespace {

// The lock file of the layouts, opened once for the process (closing another descriptor of it
// would give back the layout held), and the layout held; any thread.
struct Layouts {
    std::mutex mutex;
    std::unique_ptr<LockFile> file;
    std::string folder; // the lock folder the file was opened in
    bool holding = false;
    LockRange held{0, 0};
};
Layouts& TheLayouts() {
    static Layouts layouts;
    return layouts;
}

// The lock file, opened on first use (and again in another lock folder while nothing is held);
// null when it cannot be opened.
LockFile* FileLocked(Layouts& l) {
    const std::string folder = LockFolder();
    if (!l.file || (folder != l.folder && !l.holding)) {
        l.file = std::make_unique<LockFile>(folder + "varex-rudova.anlagen");
        l.folder = folder;
    }
    return l.file->Ok() ? l.file.get() : nullptr;
}

// The byte that stands for the layout of path: a hash (FNV-1a) of its folder's device and inode
// and its name without extension, within the lock file's 2^62 bytes. False when the folder cannot
// be looked at.
bool LayoutByte(const std::string& path, LockRange& byte) {
    const std::string folder = ExtractFilePath(path);
    struct stat st {};
    if (::stat(folder.empty() ? "." : folder.c_str(), &st) != 0) {
        return false;
    }
    std::uint64_t hash = 14695981039346656037ULL;
    auto mix = [&hash](const void* data, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) {
            hash = (hash ^ static_cast<const unsigned char*>(data)[i]) * 1099511628211ULL;
        }
    };
    const std::uint64_t device = st.st_dev;
    const std::uint64_t inode = st.st_ino;
    const std::string name = ChangeFileExt(ExtractFileName(path), "");
    mix(&device, sizeof device);
    mix(&inode, sizeof inode);
    mix(name.data(), name.size());
    const std::uint64_t b = hash & ((std::uint64_t{1} << 62) - 1);
    byte = {b, b};
    return true;
}

void GiveBackLocked(Layouts& l) {
    if (l.holding) {
        l.file->Give({l.held});
        l.holding = false;
    }
}

} // namespace

LockResult HoldLayoutFiles(const std::string& path) {
    Layouts& l = TheLayouts();
    std::lock_guard<std::mutex> lock(l.mutex);
    LockRange byte;
    if (!LayoutByte(path, byte)) {
        GiveBackLocked(l);
        return {};
    }
    if (l.holding && byte == l.held) {
        return {LockResult::Outcome::Taken, 0, 0};
    }
    GiveBackLocked(l);
    LockFile* file = FileLocked(l);
    if (file == nullptr) {
        return {LockResult::Outcome::Failed, 0, l.file->Error()};
    }
    const LockResult result = file->Take({byte});
    if (result.outcome == LockResult::Outcome::Taken) {
        l.holding = true;
        l.held = byte;
    }
    return result;
}

void ReleaseLayoutFiles() {
    Layouts& l = TheLayouts();
    std::lock_guard<std::mutex> lock(l.mutex);
    GiveBackLocked(l);
}

std::string HeldFileRefusal(const std::string& path) {
    Layouts& l = TheLayouts();
    std::lock_guard<std::mutex> lock(l.mutex);
    LockRange byte;
    pid_t holder = 0;
    LockFile* file = nullptr;
    if (!LayoutByte(path, byte) || (file = FileLocked(l)) == nullptr ||
        !file->HeldByOther({byte}, holder)) {
        return {};
    }
    return "die Anlage hat " + HolderText(holder) + " geöffnet";
}

} // namespace varex
