// The push-button command table published whole and its lookup over the sorted copy, also for
// a table loaded from a file whose keys are out of order or repeated.
#include "data/tastenbefehle.h"

#include "data/datafile.h"
#include "data/varexallg.h"
#include "platform/errors.h"
#include "platform/filereplace.h"
#include "support/fixture_layout.h"
#include "support/recording_layout_windows.h"
#include "support/scripted_prompter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace varex {
namespace {

// A table with the title row and rows of these keys, commands "C" and the row number.
std::vector<TTasterZeile> Rows(const std::vector<std::string>& keys) {
    std::vector<TTasterZeile> rows{{"Schl\xFC"
                                    "ssel",
                                    "Wert"}};
    for (std::size_t i = 0; i < keys.size(); ++i) {
        rows.push_back({keys[i], "C" + std::to_string(i + 1)});
    }
    return rows;
}

class TastenBefehleTest : public ::testing::Test {
protected:
    void SetUp() override { test::EmptyLayout(); }
    void TearDown() override { test::EmptyLayout(); }
};

TEST_F(TastenBefehleTest, LookupOverTablesOfEverySize) {
    EXPECT_EQ(TastenBefehlZeile("00120012"), -1); // no table
    PublishTastenBefehle(Rows({}));
    EXPECT_EQ(AnzTastenBefehle, 1);
    EXPECT_EQ(TastenBefehlZeile("00120012"), -1);
    EXPECT_EQ(TastenBefehlZeile("Schl\xFC"
                                "ssel"),
              -1); // the titles are no row
    PublishTastenBefehle(Rows({"00120012"}));
    EXPECT_EQ(AnzTastenBefehle, 2);
    EXPECT_EQ(TastenBefehlZeile("00120012"), 1);
    EXPECT_EQ(TastenBefehlZeile("00120013"), -1);
    EXPECT_EQ(TastenBefehlZeile("0012001"), -1);
    // A count below the table's length hides the rows behind it.
    AnzTastenBefehle = 1;
    EXPECT_EQ(TastenBefehlZeile("00120012"), -1);
}

TEST_F(TastenBefehleTest, KeysOutOfOrderOrRepeatedAreAllFound) {
    const std::vector<std::string> keys{"00300001", "00100001", "00200001", "00100001",
                                        "00050013", "00300001", "20012512"};
    PublishTastenBefehle(Rows(keys));
    // The table stays in the order given.
    for (std::size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(TastenBefehlTab[static_cast<int>(i) + 1].Taste.str(), keys[i]);
    }
    // Of equal keys the first in table order.
    const std::pair<const char*, int> expected[] = {{"00300001", 1}, {"00100001", 2},
                                                    {"00200001", 3}, {"00050013", 5},
                                                    {"20012512", 7}, {"00400001", -1}};
    for (const auto& [key, row] : expected) {
        EXPECT_EQ(TastenBefehlZeile(key), row) << key;
    }
}

TEST_F(TastenBefehleTest, PublishingReplacesTheTableWhole) {
    PublishTastenBefehle(Rows({"00010002", "00030004"}));
    // Bytes behind the strings stay as the row of the same number held them.
    TastenBefehlTab[1].Taste.chars[9] = 'x';
    PublishTastenBefehle(Rows({"00010003", "00030004", "00050006"}));
    ASSERT_EQ(TastenBefehlTab.Length(), 4);
    EXPECT_EQ(AnzTastenBefehle, 4);
    EXPECT_EQ(TastenBefehlTab[1].Taste.str(), "00010003");
    EXPECT_EQ(TastenBefehlTab[1].Taste.chars[9], 'x');
    EXPECT_EQ(TastenBefehlTab[3].Befehl.str(), "C3");
    EXPECT_EQ(TastenBefehlZeile("00010002"), -1);
    EXPECT_EQ(TastenBefehlZeile("00050006"), 3);
    // Longer texts are cut to the capacity.
    PublishTastenBefehle({{"T", "W"}, {"000100020003", std::string(30, 'b')}});
    EXPECT_EQ(TastenBefehlTab[1].Taste.str(), "0001000200");
    EXPECT_EQ(TastenBefehlTab[1].Befehl.str(), std::string(25, 'b'));
    // More rows than a count holds: refused, the table as it was.
    EXPECT_THROW(PublishTastenBefehle(std::vector<TTasterZeile>(32768)), RangeError);
    EXPECT_EQ(AnzTastenBefehle, 2);
    EXPECT_EQ(TastenBefehlTab.Length(), 2);
    // The largest table.
    PublishTastenBefehle(std::vector<TTasterZeile>(32767, {"00010001", "x"}));
    EXPECT_EQ(AnzTastenBefehle, 32767);
    EXPECT_EQ(TastenBefehlZeile("00010001"), 1);
}

TEST_F(TastenBefehleTest, ATableChangedWithoutPublishingIsIndexedAfresh) {
    PublishTastenBefehle(Rows({"00010002"}));
    EXPECT_EQ(TastenBefehlZeile("00010002"), 1);
    // Grown in place.
    TastenBefehlTab.SetLength(3);
    TastenBefehlTab[2].Taste = "00000005";
    AnzTastenBefehle = 3;
    EXPECT_EQ(TastenBefehlZeile("00000005"), 2);
    // The row found holds another key now.
    TastenBefehlTab[2].Taste = "00000006";
    EXPECT_EQ(TastenBefehlZeile("00000005"), -1);
    EXPECT_EQ(TastenBefehlZeile("00000006"), 2);
    TastenBefehlTab.Clear();
    AnzTastenBefehle = 0;
    EXPECT_EQ(TastenBefehlZeile("00010002"), -1);
}

// A file whose push-button rows are out of order and repeated loads as it is, every key is
// found, and the file saves byte for byte.
TEST_F(TastenBefehleTest, AFileOutOfOrderLoadsFindsAndSavesAsItWas) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / "varex_tastenbefehle_file";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::vector<std::string> keys{"00200001", "00100001", "00200001", "0005"};
    TastenBefehlTab.SetLength(static_cast<long long>(keys.size()) + 1);
    TastenBefehlTab[0].Taste = "Schl\xFC"
                               "ssel";
    TastenBefehlTab[0].Befehl = "Wert";
    for (std::size_t i = 0; i < keys.size(); ++i) {
        TvarexTastenBefehl& row = TastenBefehlTab[static_cast<int>(i) + 1];
        std::memset(&row, 'z', sizeof row); // bytes behind the strings
        row.Taste = keys[i];
        row.Befehl = "WU,10W" + std::to_string(i);
    }
    AnzTastenBefehle = static_cast<std::int16_t>(TastenBefehlTab.Length());
    SchalterTab[0].bEin = 0; // as every load leaves them
    SchalterTab[1000].bEin = 1;
    const std::string image = BuildLayoutFile();
    const std::string path = (dir / "layout.dat").string();
    {
        std::ofstream out(path, std::ios::binary);
        out << image;
    }
    test::EmptyLayout();
    test::ScriptedPrompter prompter;
    test::RecordingLayoutWindows windows;
    ASSERT_TRUE(LoadData(path, true, windows));
    ASSERT_EQ(windows.taster.size(), 5u);
    EXPECT_EQ(windows.taster[1][0], "00200001");
    EXPECT_EQ(TastenBefehlZeile("00100001"), 2);
    EXPECT_EQ(TastenBefehlZeile("00200001"), 1);
    EXPECT_EQ(TastenBefehlZeile("0005"), 4);

    const std::filesystem::path current = std::filesystem::current_path();
    std::filesystem::current_path(dir); // the backup lies in the current folder
    const std::string saved = (dir / "saved.dat").string();
    SaveData(saved, windows);
    std::filesystem::current_path(current);
    EXPECT_EQ(ReadWholeFile(saved), image);
    EXPECT_EQ(TastenBefehlZeile("00100001"), 2);
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace varex
