// The push-button command table published whole and its lookup over the sorted copy, also for
// a table loaded from a file whose keys are out of order or repeated.
#include "data/tastenbefehle.h"

#include "data/datafile.h"
#include "data/layoutdefaults.h"
#include "data/schalter_tab.h"
#include "data/tastenbefehl_tab.h"
#include "platform/errors.h"
#include "platform/filereplace.h"
#include "support/fixture_layout.h"
#include "support/recording_layout_windows.h"
#include "support/scripted_prompter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <utility>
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

// The lookup against the plain rule, the first row 1 .. count - 1 whose key equals the searched
// one byte for byte, over tables of what a file can hold: repeated keys, keys of any length up
// to ten, bytes that are no digits (0, 0x80, 0xFF among them), length bytes above ten, bytes
// behind the key, and a count below the table's length; in random order and ascending.
int FirstRowWithKey(std::string_view key) {
    const int rows = std::min<int>(AnzTastenBefehle, TastenBefehlTab.Length());
    for (int i = 1; i < rows; ++i) {
        if (TastenBefehlTab[i].Taste.view() == key) {
            return i;
        }
    }
    return -1;
}

TEST_F(TastenBefehleTest, LookupFindsTheFirstRowWithTheKeyInEveryTable) {
    std::mt19937 random(4711);
    const std::string alphabet("019A \0\x80\xFF", 8);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    auto randomKey = [&](int maxLength) {
        std::string key;
        const int length = pick(maxLength + 1);
        for (int i = 0; i < length; ++i) {
            key += alphabet[static_cast<std::size_t>(pick(static_cast<int>(alphabet.size())))];
        }
        return key;
    };
    enum class Order { Random, Ascending, AscendingUnique };
    // Rows 1.. of the table take the keys, as a load fills them in place.
    auto fill = [&](std::vector<std::string> keys, Order order) {
        if (order != Order::Random) {
            // Ascending by unsigned bytes.
            std::sort(keys.begin(), keys.end(), [](const std::string& a, const std::string& b) {
                return std::string_view(a) < std::string_view(b);
            });
        }
        if (order == Order::AscendingUnique) {
            // Repeats become other keys, still ascending.
            for (std::size_t i = 1; i < keys.size(); ++i) {
                if (std::string_view(keys[i]) <= std::string_view(keys[i - 1])) {
                    keys[i] = keys[i - 1].size() < 10 ? keys[i - 1] + "0" : keys[i - 1];
                    keys[i].back() = keys[i].back() == '\xFF' ? keys[i].back() : '\xFF';
                }
            }
        }
        for (std::size_t i = 0; i < keys.size(); ++i) {
            TvarexTastenBefehl& row = TastenBefehlTab[static_cast<int>(i) + 1];
            std::memset(&row, alphabet[i % alphabet.size()], sizeof row); // bytes behind
            row.Taste = keys[i];
            if (keys[i].size() == 10 && pick(3) == 0) {
                row.Taste.len = static_cast<std::uint8_t>(11 + pick(245)); // reads as ten
            }
        }
        TastenBefehleChanged();
        return keys;
    };
    auto check = [&](const std::vector<std::string>& keys, int table) {
        std::vector<std::string> queries{"", std::string(11, '0'), std::string(1, '\0')};
        for (const std::string& key : keys) {
            queries.push_back(key);
            queries.push_back(key + std::string(1, '\0'));
            queries.push_back(key + "0");
            queries.push_back(key.substr(0, key.size() / 2));
            if (!key.empty()) {
                queries.push_back(key.substr(0, key.size() - 1));
                std::string next = key;
                next.back() = static_cast<char>(next.back() + 1);
                queries.push_back(next);
            }
        }
        for (int i = 0; i < 50; ++i) {
            queries.push_back(randomKey(12));
        }
        for (const std::string& query : queries) {
            ASSERT_EQ(TastenBefehlZeile(query), FirstRowWithKey(query))
                << "table " << table << ", key of " << query.size() << " bytes";
        }
    };
    auto randomKeys = [&](int count) {
        std::vector<std::string> keys;
        for (int i = 0; i < count; ++i) {
            // Short keys repeat often; eight-digit keys as the editor makes them.
            keys.push_back(pick(4) == 0 ? TasterPaarKey(1 + pick(20), 1 + pick(3)) : randomKey(10));
        }
        return keys;
    };
    for (int table = 0; table < 60; ++table) {
        const Order order = static_cast<Order>(table % 3);
        const int rows = 1 + pick(table < 6 ? 4 : 120);
        TastenBefehlTab.SetLength(rows);
        AnzTastenBefehle = static_cast<std::int16_t>(rows);
        if (table % 5 == 4) {
            AnzTastenBefehle = static_cast<std::int16_t>(pick(rows + 1));
        }
        check(fill(randomKeys(rows - 1), order), table);
        // Loaded again in place: the same length, other keys.
        check(fill(randomKeys(rows - 1), order), table);
    }
}

// What an edit starts from: the table's rows with the titles in row 0, whatever row 0 held (a
// table without rows gets the title row). Published again, rows 1 and up stay byte for byte,
// bytes behind their strings included; a table that has its title row already is left as it
// is (its write count unchanged).
TEST_F(TastenBefehleTest, RowsOfAnEditHaveTheTitleRow) {
    EXPECT_EQ(TastenBefehlZeilen().size(), 1u);
    EXPECT_EQ(TastenBefehlZeilen()[0].Taste, "Schl\xFC"
                                             "ssel");
    EXPECT_EQ(TastenBefehlZeilen()[0].Befehl, "Wert");

    TastenBefehlTab.SetLength(3);
    AnzTastenBefehle = 3;
    std::memset(static_cast<void*>(TastenBefehlTab.data()), 'z', 3 * sizeof(TvarexTastenBefehl));
    TastenBefehlTab[0].Taste = ""; // as a converted file leaves it
    TastenBefehlTab[0].Befehl = "";
    TastenBefehlTab[1].Taste = "00120045";
    TastenBefehlTab[1].Befehl = "F,10A-10B";
    TastenBefehlTab[2].Taste = "00130001";
    TastenBefehlTab[2].Befehl = "#STEIN";
    const std::string behind(reinterpret_cast<const char*>(&TastenBefehlTab[1]),
                             2 * sizeof(TvarexTastenBefehl));
    const std::vector<TTasterZeile> rows = TastenBefehlZeilen();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].Taste, TasterTitel().Taste);
    EXPECT_EQ(rows[1].Taste, "00120045");
    EXPECT_EQ(rows[2].Befehl, "#STEIN");
    PublishTastenBefehle(rows);
    EXPECT_EQ(TastenBefehlTab[0].Taste.str(), "Schl\xFC"
                                              "ssel");
    EXPECT_EQ(TastenBefehlTab[0].Befehl.str(), "Wert");
    EXPECT_TRUE(std::string(reinterpret_cast<const char*>(&std::as_const(TastenBefehlTab)[1]),
                            2 * sizeof(TvarexTastenBefehl)) == behind);
    const std::uint64_t written = TastenBefehlTab.Generation();
    PublishTastenBefehle(TastenBefehlZeilen());
    EXPECT_EQ(TastenBefehlTab.Generation(), written);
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
    SaveData(saved);
    std::filesystem::current_path(current);
    EXPECT_EQ(ReadWholeFile(saved), image);
    EXPECT_EQ(TastenBefehlZeile("00100001"), 2);
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace varex
