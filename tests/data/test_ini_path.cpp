// Where the ini file lies: in the program folder when it can be written (a build tree: as it
// always was), else in the user's configuration folder, which starts from the program folder's
// ini and is read first from then on.
#include "data/config.h"
#include "platform/config_folder.h"
#include "platform/filereplace.h"
#include "platform/inifile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace varex {
namespace {

namespace fs = std::filesystem;

// A program folder (writable or not, as the test says) and an XDG configuration folder of the
// test's own.
class IniPathTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("varex_ini_path_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "bin");
        const char* old = std::getenv("XDG_CONFIG_HOME");
        oldXdg_ = old != nullptr ? old : "";
        hadXdg_ = old != nullptr;
        ::setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
        saved_ = ProgrammPfad;
        ProgrammPfad = (dir_ / "bin").string() + "/";
    }
    void TearDown() override {
        ProgrammPfad = saved_;
        SetFolderWritableCheck(nullptr);
        if (hadXdg_) {
            ::setenv("XDG_CONFIG_HOME", oldXdg_.c_str(), 1);
        } else {
            ::unsetenv("XDG_CONFIG_HOME");
        }
        fs::remove_all(dir_);
    }
    // The program folder as an installed program's: not writable.
    void Installed() {
        SetFolderWritableCheck(
            [](const std::string& folder) { return folder.find("/bin/") == std::string::npos; });
    }
    void Write(const fs::path& file, const std::string& text) {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

    fs::path dir_;
    std::string saved_;
    std::string oldXdg_;
    bool hadXdg_ = false;
};

TEST_F(IniPathTest, WritableProgramFolderKeepsTheIniBesideTheProgram) {
    Write(dir_ / "bin" / "Tolvane0.ini", "[Karten]\nBlock=4\n");
    EXPECT_EQ(IniPath(), ProgrammPfad + "Tolvane0.ini");
    EXPECT_FALSE(fs::exists(dir_ / "config")) << "nothing in the user's folder";
}

TEST_F(IniPathTest, InstalledProgramStartsFromTheProgramFoldersIniAndKeepsItsOwn) {
    Installed();
    Write(dir_ / "bin" / "Tolvane0.ini", "[Karten]\nBlock=4\n[Weichen]\nImpuls=300\n");
    const std::string user = (dir_ / "config" / "Tolvane0" / "Tolvane0.ini").string();
    EXPECT_EQ(IniPath(), user);
    EXPECT_EQ(ReadWholeFile(user), "[Karten]\nBlock=4\n[Weichen]\nImpuls=300\n");
    // "Config sichern" writes the user's file; the program folder's stays as it is.
    {
        TIniFile ini(IniPath());
        ini.WriteInteger("Karten", "Block", 6);
        ini.UpdateFile();
    }
    EXPECT_EQ(ReadWholeFile(user), "[Karten]\nBlock=6\n[Weichen]\nImpuls=300\n");
    EXPECT_EQ(ReadWholeFile((dir_ / "bin" / "Tolvane0.ini").string()),
              "[Karten]\nBlock=4\n[Weichen]\nImpuls=300\n");
    // The next start reads the user's own file first.
    EXPECT_EQ(IniPath(), user);
    EXPECT_EQ(TIniFile(IniPath()).ReadInteger("Karten", "Block", 0), 6);
}

TEST_F(IniPathTest, InstalledProgramWithoutAnIniGetsNoneUntilTheFirstSave) {
    Installed();
    const std::string user = (dir_ / "config" / "Tolvane0" / "Tolvane0.ini").string();
    EXPECT_EQ(IniPath(), user);
    EXPECT_FALSE(fs::exists(user));
    EXPECT_EQ(TIniFile(IniPath()).ReadInteger("Karten", "Block", 1), 1);
}

} // namespace
} // namespace varex
