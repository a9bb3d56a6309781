#include "gui/companion_loaders.h"

#include "data/config.h"
#include "platform/filereplace.h"

#include <map>
#include <utility>

namespace varex {

namespace {
std::map<std::string, CompanionLoader>& Loaders() {
    static std::map<std::string, CompanionLoader> loaders;
    return loaders;
}
} // namespace

void SetCompanionLoader(const std::string& ext, CompanionLoader loader) {
    if (loader) {
        Loaders()[ext] = std::move(loader);
    } else {
        Loaders().erase(ext);
    }
}

CompanionLoader GetCompanionLoader(const std::string& ext) {
    const auto it = Loaders().find(ext);
    return it != Loaders().end() ? it->second : CompanionLoader{};
}

FileDialogOptions AtLayoutFile(FileDialogOptions options) {
    if (!DatenDatei.empty()) {
        const std::string file = ChangeFileExt(DatenDatei, "." + options.defaultExt);
        options.initialDir = ExtractFilePath(file);
        options.fileName = ExtractFileName(file);
    }
    return options;
}

} // namespace varex
