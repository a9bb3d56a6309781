#include "platform/inifile.h"

#include "platform/convert.h"
#include "platform/errors.h"
#include "platform/filereplace.h"
#include "platform/win1252.h"

// The header-only build of the ini reader; this is the one place that includes it.
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

#include <list>

namespace varex {

struct TIniFile::Impl {
    // Case-insensitive names, char data passed through unchanged (no UTF-8 checks).
    CSimpleIniA ini{false, false, false};
};

TIniFile::TIniFile(std::string path) : path_(std::move(path)), impl_(std::make_unique<Impl>()) {
    impl_->ini.SetSpaces(false);
    if (FileExists(path_)) {
        std::string bytes = ReadWholeFile(path_);
        if (impl_->ini.LoadData(bytes.data(), bytes.size()) < 0) {
            throw FileError("Die Datei \"" + path_ + "\" kann nicht gelesen werden.");
        }
    }
}

TIniFile::~TIniFile() = default;

std::string TIniFile::ReadString(const std::string& section, const std::string& key,
                                 const std::string& def) const {
    const char* v =
        impl_->ini.GetValue(Utf8ToWin1252(section).c_str(), Utf8ToWin1252(key).c_str(), nullptr);
    if (v == nullptr) {
        return def;
    }
    return Win1252ToUtf8(v);
}

int TIniFile::ReadInteger(const std::string& section, const std::string& key, int def) const {
    return StrToIntDef(ReadString(section, key, ""), def);
}

bool TIniFile::ReadBool(const std::string& section, const std::string& key, bool def) const {
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void TIniFile::WriteString(const std::string& section, const std::string& key,
                           const std::string& value) {
    if (impl_->ini.SetValue(Utf8ToWin1252(section).c_str(), Utf8ToWin1252(key).c_str(),
                            Utf8ToWin1252(value).c_str()) < 0) {
        throw FileError("Zu wenig Speicher für die Ini-Datei.");
    }
}

void TIniFile::WriteInteger(const std::string& section, const std::string& key, int value) {
    WriteString(section, key, IntToStr(value));
}

void TIniFile::WriteBool(const std::string& section, const std::string& key, bool value) {
    WriteString(section, key, value ? "1" : "0");
}

bool TIniFile::SectionExists(const std::string& section) const {
    return impl_->ini.GetSection(Utf8ToWin1252(section).c_str()) != nullptr;
}

bool TIniFile::ValueExists(const std::string& section, const std::string& key) const {
    return impl_->ini.GetValue(Utf8ToWin1252(section).c_str(), Utf8ToWin1252(key).c_str(),
                               nullptr) != nullptr;
}

std::vector<std::string> TIniFile::ReadSections() const {
    CSimpleIniA::TNamesDepend names;
    impl_->ini.GetAllSections(names);
    names.sort(CSimpleIniA::Entry::LoadOrder());
    std::vector<std::string> out;
    for (const auto& n : names) {
        out.push_back(Win1252ToUtf8(n.pItem));
    }
    return out;
}

std::vector<std::string> TIniFile::ReadSection(const std::string& section) const {
    CSimpleIniA::TNamesDepend names;
    impl_->ini.GetAllKeys(Utf8ToWin1252(section).c_str(), names);
    names.sort(CSimpleIniA::Entry::LoadOrder());
    std::vector<std::string> out;
    for (const auto& n : names) {
        out.push_back(Win1252ToUtf8(n.pItem));
    }
    return out;
}

void TIniFile::EraseSection(const std::string& section) {
    impl_->ini.Delete(Utf8ToWin1252(section).c_str(), nullptr);
}

void TIniFile::DeleteKey(const std::string& section, const std::string& key) {
    impl_->ini.Delete(Utf8ToWin1252(section).c_str(), Utf8ToWin1252(key).c_str());
}

std::string TIniFile::Text() const {
    std::string out;
    if (impl_->ini.Save(out, false) < 0) {
        throw FileError("Zu wenig Speicher für die Ini-Datei.");
    }
    return out;
}

void TIniFile::UpdateFile() const {
    ReplaceFile(path_, Text());
}

} // namespace varex
