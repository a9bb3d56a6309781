#include "gui/companion_loaders.h"

#include "data/block_tab.h"
#include "data/config.h"
#include "data/datafile.h"
#include "platform/filereplace.h"
#include "platform/layout_lock.h"

#include <filesystem>
#include <map>
#include <system_error>
#include <utility>

namespace varex {

namespace {
std::map<std::string, CompanionLoader>& Loaders() {
    static std::map<std::string, CompanionLoader> loaders;
    return loaders;
}
std::map<std::string, CompanionSaver>& Savers() {
    static std::map<std::string, CompanionSaver> savers;
    return savers;
}
std::map<std::string, CompanionEmptier>& Emptiers() {
    static std::map<std::string, CompanionEmptier> emptiers;
    return emptiers;
}

template <class F> void Install(std::map<std::string, F>& table, const std::string& ext, F f) {
    if (f) {
        table[ext] = std::move(f);
    } else {
        table.erase(ext);
    }
}

template <class F> F Installed(const std::map<std::string, F>& table, const std::string& ext) {
    const auto it = table.find(ext);
    return it != table.end() ? it->second : F{};
}
} // namespace

void SetCompanionLoader(const std::string& ext, CompanionLoader loader) {
    Install(Loaders(), ext, std::move(loader));
}

CompanionLoader GetCompanionLoader(const std::string& ext) {
    return Installed(Loaders(), ext);
}

void SetCompanionSaver(const std::string& ext, CompanionSaver saver) {
    Install(Savers(), ext, std::move(saver));
}

CompanionSaver GetCompanionSaver(const std::string& ext) {
    return Installed(Savers(), ext);
}

void SetCompanionEmptier(const std::string& ext, CompanionEmptier emptier) {
    Install(Emptiers(), ext, std::move(emptier));
}

CompanionEmptier GetCompanionEmptier(const std::string& ext) {
    return Installed(Emptiers(), ext);
}

FileDialogOptions LayoutOpenDialog() {
    return {"", "Varex-ESTW-Daten (*.dat)|*.dat|Backup-Daten (*.bak)|*.bak", "dat", "", ""};
}

FileDialogOptions LayoutSaveDialog() {
    return {"", "Varex-ESTW-Daten (*.dat)|*.dat", "dat", "", ""};
}

void DatenLaden() {
    {
        LayoutGuard guard(LayoutLock());
        if (AnzHGleise != 0) {
            return;
        }
    }
    std::string path;
    if (GetPrompter().OpenFileName(LayoutOpenDialog(), path)) {
        LoadData(path, false);
    }
}

void DatenSpeichern() {
    std::string path;
    if (GetPrompter().SaveFileName(AtLayoutFile(LayoutSaveDialog()), path)) {
        SaveData(path);
    }
}

FileDialogOptions AtLayoutFile(FileDialogOptions options) {
    if (!DatenDatei.empty()) {
        const std::string file = ChangeFileExt(DatenDatei, "." + options.defaultExt);
        options.initialDir = ExtractFilePath(file);
        options.fileName = ExtractFileName(file);
    }
    return options;
}

std::string ExportFolder() {
    bool loaded = false;
    {
        LayoutGuard guard(LayoutLock());
        loaded = AnzHGleise > 0;
    }
    namespace fs = std::filesystem;
    const fs::path folder =
        loaded && !DatenDatei.empty() ? fs::path(ExtractFilePath(DatenDatei)) : fs::path(".");
    std::error_code error;
    fs::path full = fs::absolute(folder, error);
    if (error) {
        full = folder;
    }
    return (full.lexically_normal() / "").string();
}

} // namespace varex
