#include "platform/error_text.h"
#include "platform/errors.h"
#include "platform/filereplace.h"
#include "support/file_size_limit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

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
        fs::remove_all(dir_);
    }
    // The names in a folder, sorted.
    static std::vector<std::string> Entries(const fs::path& dir) {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) {
            names.push_back(e.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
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

TEST_F(FileReplaceTest, FailedWriteLeavesOldFileAndBackup) {
    const std::string target = (dir_ / "data" / "a.dat").string();
    ReplaceFile(target, "older", ".BAK");
    ReplaceFile(target, "old", ".BAK");
    {
        // A file-size limit below the new content: the write fails and is reported (SIGXFSZ
        // does not end the program), the temporary file is removed.
        test::FileSizeLimit limit(4096);
        ASSERT_TRUE(limit.Ok());
        try {
            ReplaceFile(target, std::string(10000, 'n'), ".BAK");
            FAIL() << "the write must fail";
        } catch (const FileError& e) {
            EXPECT_EQ(std::string(e.what()), "Datei kann nicht geschrieben werden: " + target +
                                                 " (Datei zu groß, Ordner " +
                                                 (dir_ / "data").string() + ")");
        }
    }
    EXPECT_EQ(ReadWholeFile(target), "old");
    EXPECT_EQ(ReadWholeFile("a.BAK"), "older");
    EXPECT_EQ(Entries(dir_ / "data"), (std::vector<std::string>{"a.dat"}));
    EXPECT_EQ(Entries(dir_), (std::vector<std::string>{"a.BAK", "data"}));
    // A folder that does not exist cannot take the file.
    EXPECT_THROW(ReplaceFile((dir_ / "fehlt" / "a.dat").string(), "x"), FileError);
    EXPECT_EQ(Entries(dir_), (std::vector<std::string>{"a.BAK", "data"}));
}

TEST_F(FileReplaceTest, BackupThatCannotBeCompletedKeepsTheOlderOne) {
    // The previous file is larger than the limit, the new content is not: the copy for the
    // backup fails, as on a full disk. The older backup stays whole, nothing is replaced.
    const std::string target = (dir_ / "data" / "b.dat").string();
    ReplaceFile(target, "older", ".BAK");
    const std::string previous(10000, 'p');
    ReplaceFile(target, previous, ".BAK");
    {
        test::FileSizeLimit limit(4096);
        ASSERT_TRUE(limit.Ok());
        try {
            ReplaceFile(target, "new", ".BAK");
            FAIL() << "the backup must fail";
        } catch (const FileError& e) {
            EXPECT_EQ(std::string(e.what()), "Sicherungsdatei kann nicht angelegt werden.\nb.BAK "
                                             "(Datei zu groß, Ordner " +
                                                 fs::current_path().string() + ")");
        }
    }
    EXPECT_EQ(ReadWholeFile(target), previous);
    EXPECT_EQ(ReadWholeFile("b.BAK"), "older");
    EXPECT_EQ(Entries(dir_ / "data"), (std::vector<std::string>{"b.dat"}));
    EXPECT_EQ(Entries(dir_), (std::vector<std::string>{"b.BAK", "data"}));
}

TEST_F(FileReplaceTest, TargetThatIsItsOwnBackupIsReplaced) {
    // A backup file loaded and saved again under its own name, in the current folder.
    ReplaceFile("c.BAK", "old");
    ReplaceFile("c.BAK", "new", ".BAK");
    EXPECT_EQ(ReadWholeFile("c.BAK"), "new");
    EXPECT_EQ(Entries(dir_), (std::vector<std::string>{"c.BAK", "data"}));
}

TEST_F(FileReplaceTest, RefusedBackupReplacesNothing) {
    const std::string target = (dir_ / "data" / "b.dat").string();
    ReplaceFile(target, "old");
    fs::create_directory("b.BAK"); // a folder where the backup should go cannot be replaced
    try {
        ReplaceFile(target, "new", ".BAK");
        FAIL();
    } catch (const FileError& e) {
        EXPECT_EQ(std::string(e.what()), "Sicherungsdatei kann nicht angelegt werden.\nb.BAK (an "
                                         "ihrer Stelle steht ein Ordner, Ordner " +
                                             fs::current_path().string() + ")");
    }
    EXPECT_EQ(ReadWholeFile(target), "old");
    EXPECT_EQ(Entries(dir_ / "data"), (std::vector<std::string>{"b.dat"}));
    EXPECT_EQ(Entries(dir_), (std::vector<std::string>{"b.BAK", "data"}));
}

// A symbolic link at the target's name or at its backup's is neither written through nor
// replaced, whether it leads to a file of the user, to nothing or to the target itself: the save
// is refused with the cause (ELOOP), the link and the file behind it stay as they were, and no
// temporary file is left.
TEST_F(FileReplaceTest, SymbolicLinkAtTheTargetOrItsBackupIsRefused) {
    const std::string target = (dir_ / "data" / "e.dat").string();
    const std::string notes = (dir_ / "notizen.txt").string();
    struct Case {
        const char* what;
        std::string link; // where the link stands
        std::string to;   // what it leads to
        std::string text; // the message
    };
    const std::string noBackup = "Sicherungsdatei kann nicht angelegt werden.\n" +
                                 PathAndCause("e.BAK", ELOOP, FileAccess::Write);
    const std::vector<Case> cases{
        {"target to the user's notes", target, notes, CannotWriteText(target, ELOOP)},
        {"target to nothing", target, notes + ".neu", CannotWriteText(target, ELOOP)},
        {"backup to the user's notes", "e.BAK", notes, noBackup},
        {"backup to the target", "e.BAK", target, noBackup},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir_ / "data");
        fs::create_directories(dir_ / "data");
        fs::remove("e.BAK");
        { std::ofstream(notes) << "Notizen"; }
        if (c.link != target) {
            ReplaceFile(target, "old", ".BAK");
        }
        ASSERT_EQ(::symlink(c.to.c_str(), c.link.c_str()), 0);
        try {
            ReplaceFile(target, "new", ".BAK");
            ADD_FAILURE() << "the save must be refused";
        } catch (const FileError& e) {
            EXPECT_EQ(std::string(e.what()), c.text);
            EXPECT_EQ(e.SystemError(), ELOOP);
        }
        EXPECT_TRUE(fs::is_symlink(c.link));
        EXPECT_EQ(fs::read_symlink(c.link).string(), c.to);
        EXPECT_EQ(ReadWholeFile(notes), "Notizen");
        EXPECT_FALSE(fs::exists(notes + ".neu"));
        if (c.link != target) {
            EXPECT_EQ(ReadWholeFile(target), "old");
        }
        EXPECT_EQ(Entries(dir_ / "data"), (std::vector<std::string>{"e.dat"}));
        const std::vector<std::string> entries =
            c.link == target ? std::vector<std::string>{"data", "notizen.txt"}
                             : std::vector<std::string>{"data", "e.BAK", "notizen.txt"};
        EXPECT_EQ(Entries(dir_), entries);
    }
}

// The whole content, whatever the file's size says: an empty file, one of several read blocks
// and a part, and a file whose size reads as 0 although it has content (as the files of /proc).
TEST_F(FileReplaceTest, ReadWholeFileReadsEveryByte) {
    std::string big(200001, '\0');
    for (std::size_t i = 0; i < big.size(); ++i) {
        big[i] = static_cast<char>(i * 7 % 251);
    }
    for (const std::string& content : {std::string(), std::string("x"), big}) {
        const std::string path = (dir_ / "data" / "r.dat").string();
        ReplaceFile(path, content, ".BAK");
        EXPECT_EQ(ReadWholeFile(path), content) << content.size() << " bytes";
    }
    const std::string status = ReadWholeFile("/proc/self/status");
    EXPECT_NE(status.find("Name:"), std::string::npos);
    EXPECT_EQ(status.back(), '\n');
    EXPECT_THROW(ReadWholeFile((dir_ / "fehlt.dat").string()), FileError);
}

TEST(FileNames, Parts) {
    EXPECT_EQ(ChangeFileExt("/x/a.dat", ".old"), "/x/a.old");
    EXPECT_EQ(ChangeFileExt("/x.y/a", ".bda"), "/x.y/a.bda");
    EXPECT_EQ(ExtractFileName("/x/a.dat"), "a.dat");
    EXPECT_EQ(ExtractFilePath("/x/a.dat"), "/x/");
    EXPECT_EQ(BackupPath("/x/a.dat", ".BAK"), "a.BAK");
}
