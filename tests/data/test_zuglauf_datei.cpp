#include "data/datafile.h"
#include "data/zuglaeufe_tab.h"
#include "data/zuglauf_datei.h"
#include "platform/errors.h"
#include "platform/filereplace.h"
#include "platform/layout_lock.h"

#include "support/scripted_prompter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace varex;
namespace fs = std::filesystem;

namespace {

void EmptyRuns() {
    ZugLaeufe.Clear();
    AnzZugLaeufe = 0;
}

TvarexZLauf Step(const char* typ, std::int16_t code, const char* zeit) {
    TvarexZLauf l{};
    l.Typ = typ;
    l.Bezeichnung = "Hauptbahnhof";
    l.Code = code;
    l.Gleis = "3a";
    l.Block = 17;
    l.Ri = "R";
    l.Tempo = 9;
    l.Zeit = zeit;
    l.Halt = 2;
    l.Fpl = "901";
    return l;
}

TvarexZNummer& AddRun(std::int32_t num, const char* kz, int steps) {
    TvarexZNummer& z = ZugLaeufe.Append();
    z.Num = num;
    z.Kz = kz;
    z.Von = "Adorf";
    z.Nach = "Bedorf";
    z.Name = "Fruehzug";
    z.St = "F";
    for (int s = 0; s < steps; ++s) {
        z.ZLauf.Append(
            Step(s + 1 == steps ? "End" : "Bhf", static_cast<std::int16_t>(10 + s), "07:35"));
    }
    z.ZLaufAnzahl = static_cast<std::int16_t>(steps);
    AnzZugLaeufe = static_cast<std::int16_t>(ZugLaeufe.Length());
    return z;
}

std::string Bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) {
        s.push_back(static_cast<char>(v));
    }
    return s;
}

std::string Short(const std::string& text, std::size_t capacity) {
    std::string s(1, static_cast<char>(text.size()));
    s += text;
    s.resize(1 + capacity, '\0');
    return s;
}

class ZlfTest : public ::testing::Test {
protected:
    void SetUp() override {
        old_ = fs::current_path();
        dir_ = fs::temp_directory_path() / ("varex_zlf_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "daten");
        fs::current_path(dir_);
        EmptyRuns();
    }
    void TearDown() override {
        SetZugLaufLoadedHandler(nullptr);
        fs::current_path(old_);
        fs::remove_all(dir_);
        EmptyRuns();
    }
    std::string Path(const std::string& name) const { return (dir_ / "daten" / name).string(); }

    fs::path old_, dir_;
    test::ScriptedPrompter prompter_{MsgResult::No};
};

} // namespace

TEST_F(ZlfTest, OneRunWithOneStepGoldenBytes) {
    // Record texts are Windows-1252 bytes ("\xFC" is the one byte of "ü").
    TvarexZNummer& z = AddRun(0x01020304, "ICE", 0);
    z.Name = TvarexZNummer{}.Name; // a fresh field: no bytes behind the text
    z.Name = "Fr\xFChzug";
    TvarexZLauf l = Step("Bhf", 0x0A0B, "07:35");
    l.Bezeichnung = TvarexZLauf{}.Bezeichnung;
    l.Bezeichnung = "Bf S\xFC"
                    "d";
    l.HaltRest = 99; // not stored
    z.ZLauf.Append(l);
    z.ZLaufAnzahl = 1;

    std::string expected = Bytes({1, 0, 4, 3, 2, 1});
    expected += Short("ICE", 3) + Short("Adorf", 18) + Short("Bedorf", 18) +
                Short("Fr\xFChzug", 18) + Short("F", 1) + Bytes({1, 0});
    ASSERT_EQ(expected.size(), 2 + 69u);
    expected += Short("Bhf", 3) +
                Short("Bf S\xFC"
                      "d",
                      18) +
                Bytes({0x0B, 0x0A}) + Short("3a", 6) + Bytes({17, 0}) + Short("R", 1) +
                Bytes({9, 0}) + Short("07:35", 5) + Bytes({2, 0}) + Short("901", 3);
    ASSERT_EQ(expected.size(), 121u);

    EXPECT_EQ(BuildZlf(ZugLaeufe, AnzZugLaeufe), expected);
    SaveZlf(Path("lauf.zlf"));
    EXPECT_EQ(ReadWholeFile(Path("lauf.zlf")), expected);
}

TEST_F(ZlfTest, RoundTripGivesTheSameTableAndBytes) {
    AddRun(4711, "RE", 3);
    AddRun(90001, "Tfz", 0);
    TvarexZNummer& z = AddRun(-5, "", 2);
    z.ZLauf[1].Code = -1;
    z.ZLauf[1].Zeit = "";
    // Bytes behind a string's length are kept as the record holds them.
    z.Kz.chars[2] = 'x';
    SaveZlf(Path("lauf.zlf"));
    const std::string first = ReadWholeFile(Path("lauf.zlf"));
    EXPECT_EQ(first.size(), 2u + 3 * 69 + 5 * 50);

    EmptyRuns();
    ASSERT_TRUE(LoadZlf(Path("lauf.zlf")));
    EXPECT_TRUE(prompter_.messages.empty());
    ASSERT_EQ(AnzZugLaeufe, 3);
    ASSERT_EQ(ZugLaeufe.Length(), 3);
    EXPECT_EQ(ZugLaeufe[0].Num, 4711);
    EXPECT_EQ(ZugLaeufe[0].Kz.str(), "RE");
    EXPECT_EQ(ZugLaeufe[0].St.str(), "F");
    ASSERT_EQ(ZugLaeufe[0].ZLaufAnzahl, 3);
    ASSERT_EQ(ZugLaeufe[0].ZLauf.Length(), 3);
    EXPECT_EQ(ZugLaeufe[0].ZLauf[1].Code, 11);
    EXPECT_EQ(ZugLaeufe[0].ZLauf[2].Typ.str(), "End");
    EXPECT_EQ(ZugLaeufe[0].ZLauf[1].Fpl.str(), "901");
    EXPECT_EQ(ZugLaeufe[1].Num, 90001);
    EXPECT_EQ(ZugLaeufe[1].ZLauf.Length(), 0);
    EXPECT_EQ(ZugLaeufe[2].Num, -5);
    EXPECT_EQ(ZugLaeufe[2].ZLauf[1].Code, -1);
    EXPECT_EQ(ZugLaeufe[2].ZLauf[1].Zeit.str(), "");
    EXPECT_EQ(ZugLaeufe[2].Kz.chars[2], 'x');

    SaveZlf(Path("lauf.zlf"));
    EXPECT_EQ(ReadWholeFile(Path("lauf.zlf")), first);
}

TEST_F(ZlfTest, OnlyTheCountedRunsAreWritten) {
    AddRun(1, "RB", 1);
    AddRun(2, "RB", 1);
    AnzZugLaeufe = 1; // a run deleted in the editor stays behind the count
    SaveZlf(Path("lauf.zlf"));
    EXPECT_EQ(ReadWholeFile(Path("lauf.zlf")).size(), 121u);

    AnzZugLaeufe = 3; // more than the table holds: refused, nothing written
    EXPECT_THROW(SaveZlf(Path("neu.zlf")), RangeError);
    EXPECT_FALSE(FileExists(Path("neu.zlf")));
}

TEST_F(ZlfTest, CountZeroGivesAnEmptyTable) {
    AddRun(1, "RB", 2);
    ReplaceFile(Path("leer.zlf"), Bytes({0, 0}));
    ASSERT_TRUE(LoadZlf(Path("leer.zlf")));
    EXPECT_EQ(AnzZugLaeufe, 0);
    EXPECT_EQ(ZugLaeufe.Length(), 0);

    SaveZlf(Path("leer2.zlf"));
    EXPECT_EQ(ReadWholeFile(Path("leer2.zlf")), Bytes({0, 0}));
}

TEST_F(ZlfTest, DamagedAndTruncatedFilesAreRefusedAndTheTableStays) {
    AddRun(7, "ICE", 2);
    AddRun(8, "EC", 1);
    SaveZlf(Path("gut.zlf"));
    const std::string good = ReadWholeFile(Path("gut.zlf")); // 2 + 69 + 100 + 69 + 50 = 290

    auto withInt16 = [&](std::size_t at, std::int16_t v) {
        std::string b = good;
        std::memcpy(b.data() + at, &v, 2);
        return b;
    };
    const std::string damaged = "Zuglauf-Daten: Die Datei ist beschädigt und wird nicht geladen. ";
    struct Case {
        const char* what;
        std::string bytes;
        std::string message;
    };
    std::vector<Case> cases = {
        {"empty", "", "Zuglauf-Daten: Die Datei ist leer und wird nicht geladen."},
        {"one byte", good.substr(0, 1), damaged + "Sie ist kürzer als die Anzahl der Zugläufe."},
        {"negative run count", withInt16(0, -1),
         damaged + "Die Anzahl der Zugläufe ist negativ (-1)."},
        {"negative step count", withInt16(2 + 67, -2),
         damaged + "Zuglauf 1 hat eine negative Schrittzahl (-2)."},
        {"ends in a header", good.substr(0, 2 + 69 + 100 + 10),
         damaged + "Sie endet im Kopf von Zuglauf 2."},
        {"ends in the steps", good.substr(0, good.size() - 1),
         damaged + "Sie endet in den Schritten von Zuglauf 2."},
        {"run count too high", withInt16(0, 3), damaged + "Sie endet im Kopf von Zuglauf 3."},
        {"run count too low", withInt16(0, 1), damaged + "Sie ist um 119 Bytes zu lang."},
        {"step count too high", withInt16(2 + 67, 3),
         damaged + "Sie endet in den Schritten von Zuglauf 2."},
        {"one byte too long", good + "x", damaged + "Sie ist um 1 Bytes zu lang."},
        {"huge count", withInt16(0, 32767), damaged + "Sie endet im Kopf von Zuglauf 3."},
    };
    // Every shorter length is refused too.
    for (std::size_t n = 2; n < good.size(); ++n) {
        cases.push_back({"truncated", good.substr(0, n), ""});
    }

    EmptyRuns();
    AddRun(55, "Lr", 1);
    ZugLaeufe[0].ZLauf[0].HaltRest = 12;
    const std::string before = BuildZlf(ZugLaeufe, AnzZugLaeufe);
    int shown = 0;
    SetZugLaufLoadedHandler([&] { ++shown; });
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " " + std::to_string(c.bytes.size()));
        ReplaceFile(Path("kaputt.zlf"), c.bytes);
        prompter_.messages.clear();
        EXPECT_FALSE(LoadZlf(Path("kaputt.zlf")));
        ASSERT_EQ(prompter_.messages.size(), 1u);
        if (c.message.empty()) {
            EXPECT_EQ(prompter_.messages[0].rfind(damaged, 0), 0u) << prompter_.messages[0];
        } else {
            EXPECT_EQ(prompter_.messages[0], c.message);
        }
        EXPECT_EQ(AnzZugLaeufe, 1);
        EXPECT_EQ(BuildZlf(ZugLaeufe, AnzZugLaeufe), before);
        EXPECT_EQ(ZugLaeufe[0].ZLauf[0].HaltRest, 12);
    }
    // A file that cannot be read.
    prompter_.messages.clear();
    EXPECT_FALSE(LoadZlf(Path("fehlt.zlf")));
    ASSERT_EQ(prompter_.messages.size(), 1u);
    EXPECT_NE(prompter_.messages[0].find("fehlt.zlf"), std::string::npos);
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(BuildZlf(ZugLaeufe, AnzZugLaeufe), before);

    EXPECT_TRUE(LoadZlf(Path("gut.zlf")));
    EXPECT_EQ(shown, 1);
}

// The control thread counts HaltRest down in the running table: a load keeps each countdown
// at its run and step index, and steps that are new start at 0.
TEST_F(ZlfTest, LoadKeepsHaltRestByRunAndStepIndex) {
    AddRun(1, "RB", 3);
    AddRun(2, "RB", 1);
    SaveZlf(Path("lauf.zlf"));

    EmptyRuns();
    AddRun(9, "IC", 2);
    ZugLaeufe[0].ZLauf[0].HaltRest = 30;
    ZugLaeufe[0].ZLauf[1].HaltRest = 31;
    ASSERT_TRUE(LoadZlf(Path("lauf.zlf")));
    ASSERT_EQ(AnzZugLaeufe, 2);
    EXPECT_EQ(ZugLaeufe[0].Num, 1); // every other field is the file's
    EXPECT_EQ(ZugLaeufe[0].ZLauf[0].HaltRest, 30);
    EXPECT_EQ(ZugLaeufe[0].ZLauf[1].HaltRest, 31);
    EXPECT_EQ(ZugLaeufe[0].ZLauf[2].HaltRest, 0);
    EXPECT_EQ(ZugLaeufe[1].ZLauf[0].HaltRest, 0);
}

TEST_F(ZlfTest, BackupInTheCurrentFolderReplacesAnOlderOne) {
    const std::string target = Path("test.zlf");
    ReplaceFile("test.zlb", "older backup");
    ReplaceFile(target, "previous runs");
    AddRun(3, "D", 1);
    SaveZlf(target);
    EXPECT_EQ(ReadWholeFile("test.zlb"), "previous runs");
    EXPECT_FALSE(fs::exists(dir_ / "daten" / "test.zlb"));
    EXPECT_EQ(ReadWholeFile(target), BuildZlf(ZugLaeufe, AnzZugLaeufe));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "daten"), fs::directory_iterator{}), 1);
}

TEST_F(ZlfTest, FailedWritesAreReportedAndTheOldFileStays) {
    AddRun(3, "D", 1);
    const std::string target = Path("test.zlf");
    ReplaceFile(target, "previous runs");
    fs::create_directories(dir_ / "test.zlb" / "inhalt"); // cannot be replaced by the backup
    try {
        SaveZlf(target);
        FAIL() << "the save must fail";
    } catch (const FileError& e) {
        EXPECT_EQ(std::string(e.what()), "Sicherungsdatei kann nicht angelegt werden.\ntest.zlb "
                                         "(an ihrer Stelle steht ein Ordner, Ordner " +
                                             fs::current_path().string() + ")");
    }
    EXPECT_EQ(ReadWholeFile(target), "previous runs");

    // A folder that does not exist.
    EXPECT_THROW(SaveZlf(Path("fehlt/test.zlf")), FileError);
}

// The control thread reads the table under the layout lock while a window loads: it only ever
// sees a whole table.
TEST_F(ZlfTest, LoadSwapsTheTableWholeUnderTheLayoutLock) {
    AddRun(1, "RB", 4);
    AddRun(2, "RB", 4);
    SaveZlf(Path("a.zlf"));
    EmptyRuns();
    AddRun(3, "IC", 1);
    SaveZlf(Path("b.zlf"));

    std::atomic<bool> stop{false};
    std::atomic<int> torn{0};
    std::thread reader([&] {
        while (!stop) {
            LayoutGuard guard(LayoutLock());
            int steps = 0;
            for (int r = 0; r < AnzZugLaeufe; ++r) {
                if (ZugLaeufe[r].ZLaufAnzahl != ZugLaeufe[r].ZLauf.Length()) {
                    ++torn;
                }
                steps += ZugLaeufe[r].ZLauf.Length();
            }
            if (steps != 0 && steps != 1 && steps != 8) {
                ++torn;
            }
        }
    });
    for (int i = 0; i < 50; ++i) {
        ASSERT_TRUE(LoadZlf(Path(i % 2 == 0 ? "a.zlf" : "b.zlf")));
    }
    stop = true;
    reader.join();
    EXPECT_EQ(torn, 0);
}

// Edits of the table work on a copy that takes its place whole: a failed edit leaves the table
// as it was, a good one sets the count to the new length and keeps what the edit kept.
TEST_F(ZlfTest, ChangeSwapsAnEditedCopyOrNothing) {
    AddRun(1, "RB", 2);
    AddRun(2, "RB", 1);
    ZugLaeufe[0].ZLauf[1].HaltRest = 17;
    const std::string before = BuildZlf(ZugLaeufe, AnzZugLaeufe);
    EXPECT_THROW(ChangeZugLaeufe([](GrowTable<TvarexZNummer>& runs) {
                     runs.Remove(0);
                     runs[5].Num = 9; // beyond the table
                 }),
                 RangeError);
    EXPECT_EQ(AnzZugLaeufe, 2);
    EXPECT_EQ(BuildZlf(ZugLaeufe, AnzZugLaeufe), before);

    ChangeZugLaeufe([](GrowTable<TvarexZNummer>& runs) {
        runs.Remove(1);
        runs.Append().Num = 3;
        runs.Append().Num = 4;
    });
    EXPECT_EQ(AnzZugLaeufe, 3);
    EXPECT_EQ(ZugLaeufe.Length(), 3);
    EXPECT_EQ(ZugLaeufe[0].ZLauf[1].HaltRest, 17);
    EXPECT_EQ(ZugLaeufe[2].Num, 4);
}

// The control thread reads the table under the layout lock while the editor changes it: it
// only ever sees a whole table, its count equal to its length.
TEST_F(ZlfTest, ChangeNeverShowsAHalfChangedTable) {
    AddRun(1, "RB", 4);
    std::atomic<bool> stop{false};
    std::atomic<int> torn{0};
    std::thread reader([&] {
        while (!stop) {
            LayoutGuard guard(LayoutLock());
            if (AnzZugLaeufe != ZugLaeufe.Length()) {
                ++torn;
            }
            for (const TvarexZNummer& z : ZugLaeufe) {
                if (z.ZLaufAnzahl != z.ZLauf.Length()) {
                    ++torn;
                }
            }
        }
    });
    for (int i = 0; i < 200; ++i) {
        ChangeZugLaeufe([i](GrowTable<TvarexZNummer>& runs) {
            if (i % 2 == 0) {
                TvarexZNummer& z = runs.Append();
                z.ZLauf.SetLength(3);
                z.ZLaufAnzahl = 3;
            } else {
                runs.Remove(runs.Length() - 1);
            }
        });
    }
    stop = true;
    reader.join();
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(AnzZugLaeufe, 1);
}
