// Every file that cannot be read or written is told with its cause in the operator's words and
// the folder where it happened: the words of each cause, and the real failures of reading and
// replacing a file carrying them into the message.
#include "platform/error_text.h"
#include "platform/errors.h"
#include "platform/filereplace.h"
#include "support/file_size_limit.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

using namespace varex;
namespace fs = std::filesystem;

namespace {

TEST(ErrorText, EachCauseInTheOperatorsWords) {
    struct Case {
        int error;
        FileAccess access;
        std::string cause;
    };
    const std::vector<Case> cases{
        {ENOSPC, FileAccess::Write, "Datenträger voll"},
        {EDQUOT, FileAccess::Write, "Datenträger voll"},
        {EACCES, FileAccess::Write, "keine Schreibberechtigung"},
        {EPERM, FileAccess::Write, "keine Schreibberechtigung"},
        {EACCES, FileAccess::Read, "keine Leseberechtigung"},
        {EROFS, FileAccess::Write, "Datenträger schreibgeschützt"},
        {EISDIR, FileAccess::Write, "an ihrer Stelle steht ein Ordner"},
        {EISDIR, FileAccess::Read, "an ihrer Stelle steht ein Ordner"},
        {ELOOP, FileAccess::Write,
         "an ihrer Stelle steht ein symbolischer Verweis, dem das Programm nicht folgt"},
        {EMLINK, FileAccess::Write, "die Datei hat noch einen anderen Namen (harter Verweis)"},
        {EBUSY, FileAccess::Write, "die Anlage ist in einem anderen Programm geöffnet"},
        {EIO, FileAccess::Write, "Ein-/Ausgabefehler des Datenträgers"},
        {EIO, FileAccess::Read, "Ein-/Ausgabefehler des Datenträgers"},
        {ENOENT, FileAccess::Read, "Datei nicht vorhanden"},
        {ENOENT, FileAccess::Write, "Datei oder Ordner nicht vorhanden"},
        {ENOTDIR, FileAccess::Write, "Ordner nicht vorhanden"},
        {EFBIG, FileAccess::Write, "Datei zu groß"},
        {EEXIST, FileAccess::Write, "Datei ist schon vorhanden"},
        {0, FileAccess::Write, "Ursache unbekannt"},
        {EXDEV, FileAccess::Write, "Systemfehler " + std::to_string(EXDEV)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ErrorCause(c.error, c.access), c.cause)
            << c.error << (c.access == FileAccess::Read ? " read" : " written");
    }
}

// The folder is the one on the disk: absolute, also for a name in the current folder.
TEST(ErrorText, TheFolderAsTheOperatorFindsIt) {
    const std::string here = fs::current_path().string();
    EXPECT_EQ(FolderOf("/home/bahn/daten/Anlage.dat"), "/home/bahn/daten");
    EXPECT_EQ(FolderOf("/Anlage.dat"), "/");
    EXPECT_EQ(FolderOf("Anlage.BAK"), here);
    EXPECT_EQ(FolderOf("daten/../daten/Anlage.dat"), here + "/daten");
    EXPECT_EQ(CannotWriteText("/home/bahn/Anlage.dat", ENOSPC),
              "Datei kann nicht geschrieben werden: /home/bahn/Anlage.dat (Datenträger voll, "
              "Ordner /home/bahn)");
}

// A folder of its own that is also the current folder (backups go there).
class FileFailure : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(folder_.Dir() / "daten");
        fs::current_path(folder_.Dir());
    }
    void TearDown() override {
        fs::current_path(old_);
        fs::permissions(folder_.Dir() / "daten", fs::perms::owner_all, fs::perm_options::add);
    }
    std::string Path(const std::string& name) const { return folder_.Path(name); }
    // The message of the FileError that `action` raises ("" when it raises none).
    static std::string Message(const std::function<void()>& action) {
        try {
            action();
        } catch (const FileError& e) {
            return e.what();
        }
        return "";
    }
    const fs::path old_ = fs::current_path();
    test::TempFolder folder_{"cause"};
};

// Each failure as the system gives it, reading and replacing a file: the message names the file,
// the cause and the folder.
TEST_F(FileFailure, TheMessageNamesTheCauseAndTheFolder) {
    const std::string daten = Path("daten");
    ReplaceFile(Path("daten/Anlage.dat"), "alt");
    fs::create_directory(Path("daten/Ordner.dat"));
    fs::create_symlink("schleife", Path("daten/schleife"));
    struct Case {
        const char* what;
        std::function<void()> action;
        std::string message;
    };
    const std::vector<Case> cases{
        {"a folder in the file's place, written",
         [&] { ReplaceFile(Path("daten/Ordner.dat"), "neu"); },
         "Datei kann nicht geschrieben werden: " + daten +
             "/Ordner.dat (an ihrer Stelle steht ein Ordner, Ordner " + daten + ")"},
        {"a folder in the file's place, read", [&] { ReadWholeFile(Path("daten/Ordner.dat")); },
         "Datei kann nicht gelesen werden: " + daten +
             "/Ordner.dat (an ihrer Stelle steht ein Ordner, Ordner " + daten + ")"},
        {"a file that is not there, read", [&] { ReadWholeFile(Path("daten/fehlt.dat")); },
         "Datei kann nicht geöffnet werden: " + daten +
             "/fehlt.dat (Datei nicht vorhanden, Ordner " + daten + ")"},
        {"a folder that is not there, by a name in the current folder",
         [&] { ReplaceFile("fehlt/Anlage.dat", "neu"); },
         "Datei kann nicht geschrieben werden: fehlt/Anlage.dat (Datei oder Ordner nicht "
         "vorhanden, Ordner " +
             (fs::current_path() / "fehlt").string() + ")"},
        {"a file where a folder should be",
         [&] { ReplaceFile(Path("daten/Anlage.dat/x.dat"), "neu"); },
         "Datei kann nicht geschrieben werden: " + daten +
             "/Anlage.dat/x.dat (Ordner nicht vorhanden, Ordner " + daten + "/Anlage.dat)"},
        {"a symbolic link that leads round in a circle",
         [&] { ReplaceFile(Path("daten/schleife/x.dat"), "neu"); },
         "Datei kann nicht geschrieben werden: " + daten +
             "/schleife/x.dat (an ihrer Stelle steht ein symbolischer Verweis, dem das "
             "Programm nicht folgt, Ordner " +
             daten + "/schleife)"},
        {"the backup's place taken by a folder",
         [&] {
             fs::create_directory(Path("Anlage.BAK"));
             ReplaceFile(Path("daten/Anlage.dat"), "neu", ".BAK");
         },
         "Sicherungsdatei kann nicht angelegt werden.\nAnlage.BAK (an ihrer Stelle steht ein "
         "Ordner, Ordner " +
             fs::current_path().string() + ")"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Message(c.action), c.message) << c.what;
    }
    EXPECT_EQ(ReadWholeFile(Path("daten/Anlage.dat")), "alt") << "nothing replaced";
}

// A disk that takes no more (here the file-size limit, as a full disk would refuse the write),
// and a folder without the right to write (the right of a user; the administrator has every
// right, so that this row is left to a run as a user).
TEST_F(FileFailure, AFullDiskAndAMissingRight) {
    const std::string target = Path("daten/Anlage.dat");
    {
        test::FileSizeLimit limit(4096);
        ASSERT_TRUE(limit.Ok());
        EXPECT_EQ(Message([&] { ReplaceFile(target, std::string(10000, 'n')); }),
                  "Datei kann nicht geschrieben werden: " + target + " (Datei zu groß, Ordner " +
                      Path("daten") + ")");
    }
    if (::geteuid() == 0) {
        return;
    }
    fs::permissions(folder_.Dir() / "daten", fs::perms::owner_write, fs::perm_options::remove);
    EXPECT_EQ(Message([&] { ReplaceFile(target, "neu"); }),
              "Datei kann nicht geschrieben werden: " + target +
                  " (keine Schreibberechtigung, Ordner " + Path("daten") + ")");
}

} // namespace
