#include "platform/errors.h"
#include "platform/filereplace.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

using namespace varex;
namespace fs = std::filesystem;

namespace {
// A fresh folder that is also the current folder for the test (backups go there).
class FileReplaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        old_ = fs::current_path();
        dir_ = fs::temp_directory_path() / ("varex_fr_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "data");
        fs::current_path(dir_);
    }
    void TearDown() override {
        fs::current_path(old_);
        fs::permissions(dir_ / "data", fs::perms::owner_all);
        fs::remove_all(dir_);
    }
    fs::path old_, dir_;
};
} // namespace

TEST_F(FileReplaceTest, BackupInCurrentFolderOlderBackupReplaced) {
    const std::string target = (dir_ / "data" / "anlage.dat").string();
    ReplaceFile(target, "one", ".BAK");
    EXPECT_FALSE(FileExists("anlage.BAK")); // nothing to back up yet
    ReplaceFile(target, "two", ".BAK");
    EXPECT_EQ(ReadWholeFile(target), "two");
    EXPECT_EQ(ReadWholeFile("anlage.BAK"), "one");
    ReplaceFile(target, "three", ".BAK");
    EXPECT_EQ(ReadWholeFile("anlage.BAK"), "two");
    EXPECT_EQ(ReadWholeFile(target), "three");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "data"), fs::directory_iterator{}), 1);
}

TEST_F(FileReplaceTest, FailedWriteLeavesOldFile) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root writes into read-only folders";
    }
    const std::string target = (dir_ / "data" / "a.dat").string();
    ReplaceFile(target, "old");
    fs::permissions(dir_ / "data", fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_THROW(ReplaceFile(target, "new", ".BAK"), FileError);
    EXPECT_EQ(ReadWholeFile(target), "old");
}

TEST_F(FileReplaceTest, RefusedBackupReplacesNothing) {
    const std::string target = (dir_ / "data" / "b.dat").string();
    ReplaceFile(target, "old");
    fs::create_directory("b.BAK"); // a folder where the backup should go cannot be replaced
    try {
        ReplaceFile(target, "new", ".BAK");
        FAIL();
    } catch (const FileError& e) {
        EXPECT_STREQ(e.what(), "Sicherungsdatei kann nicht angelegt werden.");
    }
    EXPECT_EQ(ReadWholeFile(target), "old");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "data"), fs::directory_iterator{}), 1);
}

TEST(FileNames, Parts) {
    EXPECT_EQ(ChangeFileExt("/x/a.dat", ".old"), "/x/a.old");
    EXPECT_EQ(ChangeFileExt("/x.y/a", ".bda"), "/x.y/a.bda");
    EXPECT_EQ(ExtractFileName("/x/a.dat"), "a.dat");
    EXPECT_EQ(ExtractFilePath("/x/a.dat"), "/x/");
    EXPECT_EQ(BackupPath("/x/a.dat", ".BAK"), "a.BAK");
}
