// Appending to the journal and reading it back only under its own name: a symbolic link, a
// second name (hard link), a file of another user or a pipe in the journal's place is refused
// with its own error, and the file behind it keeps every byte.
#include "platform/append_file.h"
#include "platform/filereplace.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace varex {
namespace {

class AppendName : public ::testing::Test {
protected:
    void SetUp() override { std::ofstream(notes_) << "Notizen des Benutzers\n"; }
    std::string Notes() const { return ReadWholeFile(notes_); }

    test::TempFolder dir_{"append_name"};
    std::string journal_ = dir_.Path("Beispiel.protokoll");
    std::string notes_ = dir_.Path("notizen.txt");
};

// Each way something other than the user's own plain file can stand at the journal's name: the
// append (to the journal there, and as its first write) and the read back are refused with the
// error that names it, and the notes stay as they were.
TEST_F(AppendName, WhatIsNotTheUsersOwnFileIsRefused) {
    struct Case {
        const char* what;
        bool (*plant)(const std::string& journal, const std::string& notes);
        int appendError;
        int createError; // the journal's first write (the file must be made)
        int readError;   // 0: it reads (the writer refuses it at its append)
    };
    const Case cases[] = {
        {"a symbolic link to the user's notes",
         [](const std::string& j, const std::string& n) {
             return ::symlink(n.c_str(), j.c_str()) == 0;
         },
         ELOOP, EEXIST, ELOOP},
        {"a symbolic link to nothing (the journal would be made there)",
         [](const std::string& j, const std::string& n) {
             return ::symlink((n + ".neu").c_str(), j.c_str()) == 0;
         },
         ELOOP, EEXIST, ELOOP},
        {"a second name of the user's notes (hard link)",
         [](const std::string& j, const std::string& n) {
             return ::link(n.c_str(), j.c_str()) == 0;
         },
         EMLINK, EEXIST, 0},
        {"a pipe",
         [](const std::string& j, const std::string&) { return ::mkfifo(j.c_str(), 0600) == 0; },
         ENXIO, EEXIST, EISDIR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ::unlink(journal_.c_str());
        ASSERT_TRUE(c.plant(journal_, notes_));
        const AppendOutcome appended = AppendDurably(journal_, "1|Zeile\n", false);
        EXPECT_EQ(appended.error, c.appendError);
        EXPECT_EQ(appended.written, 0u);
        EXPECT_EQ(AppendDurably(journal_, "Kopf\n", true).error, c.createError);
        std::string read;
        int error = 0;
        EXPECT_EQ(ReadFileFrom(journal_, 0, read, error), c.readError == 0);
        EXPECT_EQ(error, c.readError);
        EXPECT_EQ(Notes(), "Notizen des Benutzers\n");
        EXPECT_FALSE(FileExists(notes_ + ".neu"));
    }
}

// A journal that another user owns is not written into, though the folder and the file would
// let the program do it.
TEST_F(AppendName, FileOfAnotherUserIsNotWrittenInto) {
    std::ofstream(journal_) << "fremd\n";
    ::chmod(journal_.c_str(), 0666);
    if (::geteuid() != 0 || ::chown(journal_.c_str(), 4711, 4711) != 0) {
        GTEST_SKIP() << "only root can give a file to another user";
    }
    EXPECT_EQ(AppendDurably(journal_, "1|Zeile\n", false).error, EPERM);
    EXPECT_EQ(ReadWholeFile(journal_), "fremd\n");
}

// The user's own journal is written as always, made by its first write too.
TEST_F(AppendName, TheUsersOwnFileIsWritten) {
    EXPECT_EQ(AppendDurably(journal_, "Kopf\n", true).error, 0);
    const AppendOutcome out = AppendDurably(journal_, "1|Zeile\n", false, 5);
    EXPECT_EQ(out.error, 0);
    EXPECT_FALSE(out.moved);
    std::string read;
    int error = 0;
    ASSERT_TRUE(ReadFileFrom(journal_, 5, read, error));
    EXPECT_EQ(read, "1|Zeile\n");
}

} // namespace
} // namespace varex
