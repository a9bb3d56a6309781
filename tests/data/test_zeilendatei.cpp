/*
 * Runs separator-delimited text through the reader and the writer. Reading turns Windows-1252
 * bytes into UTF-8 rows of a fixed number of columns, and building does the reverse, so rows
 * written and read again must come back equal. Binary content and too many rows end in
 * DataFileError.
 */
#include "data/datafile.h"
#include "data/zeilendatei.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace varex;

namespace {

using Rows = TZeilen;

// The last argument is the name that error messages start with, as the refusal test expects.
Rows Read(const std::string& bytes, int cols) {
    return ReadZeilenDatei(bytes, cols, ';', "Test-Daten");
}

} // namespace

TEST(ZeilenDatei, FieldRuleAndRowTaking) {
    struct Case {
        const char* what;
        std::string bytes;
        int cols;
        Rows rows;
    };
    // What follows the last separator fills the columns that remain: "1;12" in four columns gives
    // 12 three times, while "1;12;;" ends in an empty field and leaves them empty.
    const std::vector<Case> cases = {
        {"whole line", "1;12;3;4;\r\n", 4, {{"1", "12", "3", "4"}}},
        {"last field repeats", "1;12\r\n", 4, {{"1", "12", "12", "12"}}},
        {"trailing separators", "1;12;;\r\n", 4, {{"1", "12", "", ""}}},
        {"extra fields ignored", "a;b;c;d;\r\n", 2, {{"a", "b"}}},
        {"last field without separator read in full", "a;bc", 2, {{"a", "bc"}}},
        {"empty lines at the start leave no row", "\r\n\r\na;b;\r\n", 2, {{"a", "b"}}},
        {"later empty lines give rows", "a;b;\r\n;;\r\n\r\n", 2, {{"a", "b"}, {"", ""}, {"", ""}}},
        {"lone LF and CR end lines", "a;\nb;\rc;", 1, {{"a"}, {"b"}, {"c"}}},
        {"empty file keeps one empty row", "", 3, {{"", "", ""}}},
        {"a cell with the separator splits", "x;y;\r\n", 2, {{"x", "y"}}},
        {"Windows-1252 to UTF-8",
         "Bf S\xFC"
         "d;\r\n",
         1,
         {{"Bf S\xC3\xBC"
           "d"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Read(c.bytes, c.cols), c.rows);
    }
}

TEST(ZeilenDatei, WritesEveryRowAndReadsBack) {
    // One empty data row of three columns: a single line of three separators.
    EXPECT_EQ(BuildZeilenDatei({{"", "", ""}}, 3, ';'), ";;;\r\n");
    // The literals are split before the d because it is a hex digit and would otherwise be taken
    // into the escape.
    const Rows rows = {{"12003", "12", "Gleis", "3", "120"},
                       {"", "", "Bhf",
                        "S\xC3\xBC"
                        "d",
                        ""},
                       {"", "", "", "", ""}};
    const std::string bytes = BuildZeilenDatei(rows, 5, ';');
    EXPECT_EQ(bytes, "12003;12;Gleis;3;120;\r\n;;Bhf;S\xFC"
                     "d;;\r\n;;;;;\r\n");
    EXPECT_EQ(Read(bytes, 5), rows); // the trailing empty row comes back too
}

TEST(ZeilenDatei, BinaryFilesAndTooManyRowsAreRefused) {
    try {
        // The length 12 is given because a plain literal would end at the NUL, and the reader
        // would never see it.
        Read(std::string("a;b;\r\nc\0d;\r\n", 12), 2);
        FAIL() << "a file with a NUL byte is no text";
    } catch (const DataFileError& e) {
        EXPECT_STREQ(e.what(), "Test-Daten: Die Datei ist beschädigt und wird nicht geladen. "
                               "Zeile 2 enthält ein Steuerzeichen (Code 0); die Datei ist keine "
                               "Textdatei.");
    }
    EXPECT_THROW(Read("\x01\x02", 2), DataFileError);
    EXPECT_NO_THROW(Read("a\tb;\r\n", 2)); // a tab is text

    std::string many;
    for (int i = 0; i < kMaxZeilen; ++i) {
        many += "x;\r\n";
    }
    // Exactly kMaxZeilen rows still load; the one row added below tips it over.
    EXPECT_EQ(Read(many, 1).size(), static_cast<std::size_t>(kMaxZeilen));
    EXPECT_THROW(Read(many + "y;\r\n", 1), DataFileError);
}
