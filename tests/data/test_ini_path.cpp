// Where the ini file lies: in the program folder when it can be written (a build tree: as it
// always was), else in the user's configuration folder, which starts from the program folder's
// ini and is read first from then on.
#include "data/config.h"
#include "platform/config_folder.h"
#include "platform/errors.h"
#include "platform/filereplace.h"
#include "platform/inifile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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

// The user's folder cannot be made (a file stands where it would be): the start reads the
// program folder's ini, and a save fails naming the file it tried to write, in the user's
// folder, not one of the program folder.
TEST_F(IniPathTest, UserFolderThatCannotBeMadeIsNamedByTheFailedWrite) {
    Installed();
    Write(dir_ / "bin" / "Tolvane0.ini", "[Karten]\nBlock=4\n");
    Write(dir_ / "config", "a file");
    const std::string user = (dir_ / "config" / "Tolvane0" / "Tolvane0.ini").string();
    EXPECT_EQ(IniPath(), user);
    EXPECT_EQ(IniReadPath(), ProgrammPfad + "Tolvane0.ini");
    EXPECT_EQ(TIniFile(IniReadPath()).ReadInteger("Karten", "Block", 0), 4);
    TIniFile ini(IniPath());
    ini.WriteInteger("Karten", "Block", 6);
    try {
        ini.UpdateFile();
        ADD_FAILURE() << "written";
    } catch (const FileError& e) {
        EXPECT_EQ(std::string(e.what()), "Datei kann nicht geschrieben werden: " + user +
                                             " (Ordner nicht vorhanden, Ordner " +
                                             (dir_ / "config" / "Tolvane0").string() + ")");
    }
    EXPECT_EQ(ReadWholeFile(ProgrammPfad + "Tolvane0.ini"), "[Karten]\nBlock=4\n");
}

// Files the program only reads (train photos, the help file): the program folder first, then
// the user's folder, then the share folder of the installed program beside its bin folder.
TEST_F(IniPathTest, ProgramFilesAreFoundInTheProgramUserAndShareFolders) {
    const std::string program = ProgrammPfad;
    const std::string user = (dir_ / "config" / "Tolvane0").string() + "/";
    const std::string share = (dir_ / "share" / "varex-rudova").string() + "/";
    EXPECT_EQ(ShareFolder(), share);
    EXPECT_EQ(ProgramFileFolders(), (std::vector<std::string>{program, user, share}));
    EXPECT_EQ(FoldersText(ProgramFileFolders()), program + ", " + user + ", " + share);
    const std::string photo = "Fotos/Z5.jpg";
    EXPECT_EQ(FindProgramFile(photo), "");
    Write(share + photo, "share");
    EXPECT_EQ(FindProgramFile(photo), share + photo);
    Write(user + photo, "user");
    EXPECT_EQ(FindProgramFile(photo), user + photo);
    Write(program + photo, "program");
    EXPECT_EQ(FindProgramFile(photo), program + photo);
    // A folder of that name is no file.
    fs::create_directories(share + "varex-estw.chm");
    EXPECT_EQ(FindProgramFile("varex-estw.chm"), "");
}

} // namespace
} // namespace varex
