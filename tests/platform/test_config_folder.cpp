// Where the program writes what it keeps beside itself: its own folder when it may, else the
// user's configuration folder after the XDG rule.
#include "platform/config_folder.h"

#include "support/scoped_env.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace varex {
namespace {

namespace fs = std::filesystem;

using test::ScopedEnv;

TEST(UserConfigFolder, XdgConfigHomeThenHome) {
    struct Case {
        const char* xdg;
        const char* home;
        std::string folder;
    };
    for (const Case& c : {Case{"/x/conf", "/home/u", "/x/conf/Tolvane0/"},
                          Case{"/x/conf/", "/home/u", "/x/conf/Tolvane0/"},
                          Case{nullptr, "/home/u", "/home/u/.config/Tolvane0/"},
                          Case{"", "/home/u", "/home/u/.config/Tolvane0/"},
                          // a relative XDG_CONFIG_HOME is not to be used
                          Case{"conf", "/home/u/", "/home/u/.config/Tolvane0/"},
                          Case{nullptr, nullptr, ""}, Case{nullptr, "relative", ""}}) {
        ScopedEnv xdg("XDG_CONFIG_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(UserConfigFolder("Tolvane0"), c.folder)
            << (c.xdg ? c.xdg : "-") << " " << (c.home ? c.home : "-");
    }
}

class WritableFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("varex_config_folder_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "program");
        program_ = (dir_ / "program").string() + "/";
    }
    void TearDown() override {
        SetFolderWritableCheck(nullptr);
        fs::remove_all(dir_);
    }
    static bool NoneWritable(const std::string&) { return false; }

    fs::path dir_;
    std::string program_;
};

TEST_F(WritableFolderTest, ProgramFolderWhenItCanBeWritten) {
    ScopedEnv xdg("XDG_CONFIG_HOME", (dir_ / "config").c_str());
    EXPECT_TRUE(FolderWritable(program_));
    EXPECT_EQ(WritableFolder(program_, "Tolvane0"), program_);
    EXPECT_FALSE(fs::exists(dir_ / "config")) << "nothing made in the user's folder";
    // "" is the current folder, as the program's folder of a program without one
    EXPECT_EQ(WritableFolder("", "Tolvane0"), "");
}

TEST_F(WritableFolderTest, UserFolderMadeForTheUserAloneWhenTheProgramFolderIsNotWritable) {
    SetFolderWritableCheck(&NoneWritable);
    ScopedEnv xdg("XDG_CONFIG_HOME", (dir_ / "config" / "deep").c_str());
    const std::string user = (dir_ / "config" / "deep" / "Tolvane0").string() + "/";
    EXPECT_EQ(WritableFolder(program_, "Tolvane0"), user);
    struct stat st {};
    ASSERT_EQ(::stat(user.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // again: the folder is there
    EXPECT_EQ(WritableFolder(program_, "Tolvane0"), user);
}

TEST_F(WritableFolderTest, ProgramFolderWhenTheUserHasNoFolder) {
    SetFolderWritableCheck(&NoneWritable);
    ScopedEnv xdg("XDG_CONFIG_HOME", nullptr);
    ScopedEnv home("HOME", nullptr);
    EXPECT_EQ(WritableFolder(program_, "Tolvane0"), program_);
}

// A user's folder that cannot be made is still the folder to write into: a write then fails
// naming the file the program meant to write, not one of the program folder.
TEST_F(WritableFolderTest, UserFolderThatCannotBeMadeIsStillTheOneTried) {
    SetFolderWritableCheck(&NoneWritable);
    // a file where the folder would be
    std::FILE* f = std::fopen((dir_ / "file").c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    ScopedEnv xdg("XDG_CONFIG_HOME", (dir_ / "file").c_str());
    EXPECT_EQ(WritableFolder(program_, "Tolvane0"), (dir_ / "file" / "Tolvane0").string() + "/");
    EXPECT_FALSE(fs::is_directory(dir_ / "file" / "Tolvane0"));
}

} // namespace
} // namespace varex
