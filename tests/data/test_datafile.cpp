#include "data/config.h"
#include "data/datafile.h"
#include "data/layout_tables.h"
#include "data/layoutdefaults.h"
#include "data/name_tables.h"
#include "data/saved_state.h"
#include "data/tastenbefehle.h"
#include "data/varexallg.h"
#include "platform/filereplace.h"
#include "platform/prompter.h"
#include "platform/win1252.h"
#include "platform/write_journal.h" // VAREX_SELF_CHECK
#include "platform/write_tap.h"

#include "support/file_size_limit.h"
#include "support/scripted_prompter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

using namespace varex;
namespace fs = std::filesystem;

namespace {

// Records what the loader and the saver ask of the windows; holds the editor's lists.
class FakeWindows : public LayoutWindows {
public:
    std::vector<std::string> calls;
    std::vector<std::pair<std::string, std::string>> taster{{"Taste", "Befehl"}};
    std::vector<std::pair<std::string, std::string>> soTast;
    std::string caption;

    void SetLoadCommandsEnabled(bool e) override { calls.push_back(e ? "load on" : "load off"); }
    void SetSaveCommandsEnabled(bool e) override { calls.push_back(e ? "save on" : "save off"); }
    // The push-button list shows the table: its own title row, then rows 1 and up as text.
    void TasterTableLoaded() override { ShowTaster(); }
    void TasterTableClosed() override { ShowTaster(); }
    void ShowTaster() {
        taster.resize(1);
        for (int i = 1; i < TastenBefehlTab.Length(); ++i) {
            const TvarexTastenBefehl& row = std::as_const(TastenBefehlTab)[i];
            taster.emplace_back(Win1252ToUtf8(row.Taste.view()), Win1252ToUtf8(row.Befehl.view()));
        }
    }
    void SetSoTastRowCount(int rows) override { soTast.resize(rows); }
    void SetSoTastRow(int row, const std::string& name, const std::string& number) override {
        soTast.at(row) = {name, number};
    }
    TControlHost* LupenFlaeche(int) override { return nullptr; }
    TControlHost* BeruFlaeche(int) override { return nullptr; }
    void CreateSymbols() override { calls.push_back("symbols"); }
    void NameTablesChanged() override { calls.push_back("name tables"); }
    void LayoutClosed() override { calls.push_back("layout closed"); }
    void SetSbIndicator(bool active) override { calls.push_back(active ? "SB green" : "SB gray"); }
    void SetMainCaption(const std::string& c) override { caption = c; }
};

void EmptyLayout() {
    CloseLayoutData();
    AnzHGleise = 0;
}

template <typename T> void Scramble(T* p, std::size_t n, std::mt19937& rng) {
    auto* b = reinterpret_cast<unsigned char*>(p);
    for (std::size_t i = 0; i < n * sizeof(T); ++i) {
        b[i] = static_cast<unsigned char>(rng());
    }
}

// A layout of every kind whose every byte (pad and string tails included) is arbitrary,
// but consistent with the rules that every load applies.
void ArbitraryLayout(FakeWindows& w) {
    std::mt19937 rng(4711);
    EmptyLayout();
    Scramble(BlockTab.data(), TBlockTab::length, rng);
    Scramble(MelderTab.data(), TMelderTab::length, rng);
    Scramble(WeichenTab.data(), TWeichenTab::length, rng);
    Scramble(StreckenTab.data(), TStreckenTab::length, rng);
    Scramble(ZugTab.data(), TZugTab::length, rng);
    Scramble(TrennTab.data(), TTrennTab::length, rng);
    Scramble(&Stellpult, 1, rng);
    Scramble(&ZugSpeicherPos, 1, rng);
    Scramble(SchalterTab.data(), TSchalterTab::length, rng);
    SignalTab.SetLength(3);
    StrassenTab.SetLength(2);
    SonstTab.SetLength(2);
    BahnUGTab.SetLength(1);
    GleisTab.SetLength(4);
    SondertastenTab.SetLength(3);
    TastenBefehlTab.SetLength(3);
    Scramble(SignalTab.data(), 3, rng);
    Scramble(StrassenTab.data(), 2, rng);
    Scramble(SonstTab.data(), 2, rng);
    Scramble(BahnUGTab.data(), 1, rng);
    Scramble(GleisTab.data(), 4, rng);
    Scramble(SondertastenTab.data(), 3, rng);
    Scramble(TastenBefehlTab.data(), 3, rng);
    AnzSignale = 3, AnzStrassen = 2, AnzSonstige = 2, AnzBahnUG = 1, AnzGleise = 4;
    AnzSondertasten = 3;
    for (auto& t : WeichenTab) {
        t.Liegt = 0;
    }
    // The numbers that the symbol creation uses are consistent: every seventh block, turnout
    // and line is in use with its own slot, every element with symbols on a view that exists.
    auto numbered = [](auto& table) {
        std::int16_t slot = 0;
        int n = 0;
        for (auto& r : table) {
            ++n;
            r.Index = n % 7 == 0 ? ++slot : 0;
            r.Lupe = static_cast<std::int16_t>(n % 9);
            r.Beru = static_cast<std::int16_t>(n % 6);
        }
    };
    numbered(BlockTab);
    numbered(WeichenTab);
    numbered(StreckenTab);
    for (auto& t : TrennTab) {
        t.Lupe = static_cast<std::int16_t>(t.Typ & 7);
    }
    TrennTab[1].VBlock = 3; // separation point 1 is in use
    // The trains that a load keeping the run state takes with their places: every third stands
    // in a block of its own.
    for (int n = 1; n <= MaxZuege; ++n) {
        ZugTab[n].bRng = 0;
        ZugTab[n].Ort = static_cast<std::int16_t>(n % 3 == 0 ? n + 100 : 0);
    }
    for (int i = 0; i < 3; ++i) {
        SignalTab[i].Index = static_cast<std::int16_t>(i);
        SignalTab[i].Marke = 0;
        SignalTab[i].Lupe = static_cast<std::int16_t>(i + 6);
        SignalTab[i].Beru = static_cast<std::int16_t>(i + 3);
    }
    for (int i = 0; i < 2; ++i) {
        SonstTab[i].Index = static_cast<std::int16_t>(i);
        SonstTab[i].Lupe = static_cast<std::int16_t>(i);
        SonstTab[i].Beru = static_cast<std::int16_t>(i);
    }
    BahnUGTab[0].Index = 0;
    BahnUGTab[0].Lupe = 8;
    BahnUGTab[0].Beru = 5;
    for (int i = 0; i < 4; ++i) {
        GleisTab[i].Index = static_cast<std::int16_t>(i);
        GleisTab[i].Lupe = static_cast<std::int16_t>(i);
        GleisTab[i].Beru = static_cast<std::int16_t>(i);
    }
    SchalterTab[0].bEin = 0;
    SchalterTab[1000].bEin = 1;
    // The command rows as the table holds them (Windows-1252) and the editor's list shows them.
    w.taster = {{"Taste", "Befehl"}, {"00120345", "F,20A-20B"}, {"00130001", "WU,10W\xC3\xA4"}};
    for (int i = 0; i < 3; ++i) {
        TastenBefehlTab[i].Taste = Utf8ToWin1252(w.taster[i].first);
        TastenBefehlTab[i].Befehl = Utf8ToWin1252(w.taster[i].second);
    }
}

std::string SavedBytes(const std::string& path) {
    return ReadWholeFile(path);
}

class DataFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        old_ = fs::current_path();
        dir_ = fs::temp_directory_path() / ("varex_df_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "daten");
        fs::current_path(dir_);
        SetPrompter(&prompter_);
        EmptyLayout();
    }
    void TearDown() override {
        SetPrompter(nullptr);
        fs::current_path(old_);
        fs::remove_all(dir_);
        EmptyLayout();
    }
    std::string Path(const std::string& name) const { return (dir_ / "daten" / name).string(); }
    void Write(const std::string& path, const std::string& bytes) { ReplaceFile(path, bytes); }
    // An arbitrary layout saved and loaded again (shown by w); the file's path.
    std::string SavedAndLoaded(FakeWindows& w) {
        FakeWindows first;
        ArbitraryLayout(first);
        const std::string path = Path("anlage.dat");
        SaveData(path);
        EXPECT_TRUE(LoadData(path, true, w));
        return path;
    }

    fs::path old_, dir_;
    test::ScriptedPrompter prompter_{MsgResult::No};
};

std::int16_t I16At(const std::string& b, std::size_t off) {
    std::int16_t v;
    std::memcpy(&v, b.data() + off, 2);
    return v;
}
std::int32_t I32At(const std::string& b, std::size_t off) {
    std::int32_t v;
    std::memcpy(&v, b.data() + off, 4);
    return v;
}

} // namespace

TEST_F(DataFileTest, EmptyLayoutSizeHeaderAndSectionOffsets) {
    const std::string img = BuildLayoutFile();
    EXPECT_EQ(img.size(), 231945u);
    EXPECT_EQ(img.substr(0, 23), std::string("\x16Ver. 1.2 vom 14.09.15 "));
    const LayoutFileSections s = CheckLayoutFile(img);
    const std::vector<std::size_t> expected = {0,      0,      23,     80423,  84519,  109607,
                                               111271, 196071, 196075, 196079, 196083, 196087,
                                               196091, 196511, 196515, 196519, 196747, 196763};
    for (int k = 1; k <= kDataFileSections; ++k) {
        EXPECT_EQ(s.offset[k], expected[k]) << "section " << k;
    }
    for (int k : {7, 8, 9, 10, 11, 13, 14}) {
        EXPECT_EQ(I32At(img, expected[k]), 0) << "section " << k;
    }
    // With the title rows of sections 13 and 14.
    TastenBefehlTab.SetLength(1);
    SondertastenTab.SetLength(1);
    EXPECT_EQ(BuildLayoutFile().size(), 231945u + 37 + 14);
}

TEST_F(DataFileTest, OneRecordOfEachKindAtItsOffset) {
    BlockTab[17].GLen = 0x1234;
    MelderTab[5].Ledaus = 0x0102;
    WeichenTab[7].Weiche = "W7a";
    StreckenTab[16].LSpM = 777;
    ZugTab[400].Betr = 0x01020304;
    SignalTab.SetLength(2);
    SignalTab[1].VLink = 0x0A0B;
    StrassenTab.SetLength(1);
    StrassenTab[0].Led[19] = 0x0C0D;
    SonstTab.SetLength(1);
    SonstTab[0].Text2 = "Nord";
    BahnUGTab.SetLength(1);
    BahnUGTab[0].km = "2,50";
    GleisTab.SetLength(1);
    GleisTab[0].VsM = 1;
    TrennTab[30].Status = 2;
    TastenBefehlTab.SetLength(2);
    TastenBefehlTab[1].Befehl = "#STEIN";
    SondertastenTab.SetLength(2);
    SondertastenTab[1].Num = 1005;
    Stellpult.SigAnz = 1;
    ZugSpeicherPos.H = 0x00010203;
    SchalterTab[2512].bEin = 1;

    const std::string img = BuildLayoutFile();
    EXPECT_EQ(I16At(img, 23 + 16 * 134 + 14), 0x1234);
    EXPECT_EQ(I16At(img, 80423 + 4 * 8 + 4), 0x0102);
    EXPECT_EQ(img.substr(84519 + 6 * 98 + 90, 4), "\x03W7a");
    EXPECT_EQ(I16At(img, 109607 + 15 * 104 + 88), 777);
    EXPECT_EQ(img.substr(111271 + 399 * 212 + 208, 4), "\x04\x03\x02\x01");
    std::size_t at = 196071;
    EXPECT_EQ(I32At(img, at), 2);
    EXPECT_EQ(I16At(img, at + 4 + 140 + 116), 0x0A0B);
    at += 4 + 2 * 140;
    EXPECT_EQ(I32At(img, at), 1);
    EXPECT_EQ(I16At(img, at + 4 + 308 + 38), 0x0C0D);
    at += 4 + 350;
    EXPECT_EQ(img.substr(at + 4 + 62, 5), "\x04Nord");
    at += 4 + 80;
    EXPECT_EQ(img.substr(at + 4 + 114, 5), "\x04"
                                           "2,50");
    at += 4 + 122;
    EXPECT_EQ(img[at + 4 + 44], 1);
    at += 4 + 46;
    EXPECT_EQ(I16At(img, at + 29 * 14 + 12), 2);
    at += 420;
    EXPECT_EQ(I32At(img, at), 2);
    EXPECT_EQ(img.substr(at + 4 + 37 + 11, 7), "\x06#STEIN");
    at += 4 + 2 * 37;
    EXPECT_EQ(I16At(img, at + 4 + 14 + 12), 1005);
    at += 4 + 2 * 14;
    EXPECT_EQ(img[at + 226], 1);
    at += 228;
    EXPECT_EQ(I32At(img, at + 12), 0x00010203);
    at += 16;
    EXPECT_EQ(img[at + 2512 * 14 + 12], 1);
    EXPECT_EQ(at + 2513 * 14, img.size());
}

TEST_F(DataFileTest, RoundTripKeepingRunStateGivesIdenticalBytes) {
    FakeWindows w1;
    ArbitraryLayout(w1);
    const std::string path = Path("anlage.dat");
    SaveData(path);
    const std::string first = SavedBytes(path);

    EmptyLayout();
    FakeWindows w2;
    ASSERT_TRUE(LoadData(path, true, w2));
    EXPECT_EQ(w2.taster, w1.taster); // UTF-8 in the list, Windows-1252 in the file
    EXPECT_EQ(TastenBefehlTab[2].Befehl.str(), "WU,10W\xE4");
    SaveData(path);
    EXPECT_EQ(SavedBytes(path), first);
    EXPECT_EQ(ReadWholeFile("anlage.BAK"), first);
}

// What a save wrote and what a load left are noted as one digest, taken over the whole file by
// the save and over the tables' parts by the load: the same bytes give the same digest however
// they are cut, and a change of one byte anywhere (or of a table's length) shows.
TEST_F(DataFileTest, SaveAndLoadNoteTheSameDigestAndAChangeShows) {
    FakeWindows w1;
    ArbitraryLayout(w1);
    const std::string path = Path("anlage.dat");
    SaveData(path);
    EXPECT_FALSE(LayoutChangedSinceSaved()); // the whole image against the tables' parts

    EmptyLayout();
    EXPECT_TRUE(LayoutChangedSinceSaved());
    FakeWindows w2;
    ASSERT_TRUE(LoadData(path, true, w2));
    EXPECT_FALSE(LayoutChangedSinceSaved());
    NoteLayoutImage(ReadWholeFile(path)); // the file as read, against what the load left
    EXPECT_FALSE(LayoutChangedSinceSaved());

    const auto flip = [](unsigned char& byte) { byte = static_cast<unsigned char>(byte ^ 1); };
    const std::vector<std::pair<const char*, unsigned char*>> places{
        {"the first block", reinterpret_cast<unsigned char*>(&BlockTab[1])},
        {"a signal", reinterpret_cast<unsigned char*>(&SignalTab[0]) + sizeof(TvarexSignal) / 2},
        {"the last switch's last byte",
         reinterpret_cast<unsigned char*>(&SchalterTab[MaxSchalter]) + sizeof(TvarexSchalter) - 1},
        {"the panel", reinterpret_cast<unsigned char*>(&Stellpult)},
    };
    for (const auto& [what, byte] : places) {
        SCOPED_TRACE(what);
        flip(*byte);
        EXPECT_TRUE(LayoutChangedSinceSaved());
        flip(*byte); // the same bytes again
        EXPECT_FALSE(LayoutChangedSinceSaved());
    }
    SignalTab.SetLength(SignalTab.Length() + 1);
    EXPECT_TRUE(LayoutChangedSinceSaved());
    SaveData(path);
    EXPECT_FALSE(LayoutChangedSinceSaved());
}

// A load notes the tables without a digest: it is taken when a write first opens a table, before
// the write changes anything. Until then only the single records (the panel) can have changed;
// another tap taking the write tap's slot has the digest taken at once.
TEST_F(DataFileTest, TheTablesDigestIsTakenAtTheFirstWriteAfterALoad) {
    FakeWindows w2;
    const std::string path = SavedAndLoaded(w2);
    EXPECT_NE(WriteTap(), nullptr); // the digest is still to be taken

    Stellpult.DrehA = static_cast<std::int16_t>(Stellpult.DrehA + 1);
    EXPECT_TRUE(LayoutChangedSinceSaved());
    Stellpult.DrehA = static_cast<std::int16_t>(Stellpult.DrehA - 1);
    EXPECT_FALSE(LayoutChangedSinceSaved());

    const std::int16_t index = std::as_const(BlockTab)[2].Index;
    BlockTab[2].Index = static_cast<std::int16_t>(index + 1); // the digest first, then the write
    EXPECT_EQ(WriteTap(), nullptr);
    EXPECT_TRUE(LayoutChangedSinceSaved());
    BlockTab[2].Index = index;
    EXPECT_FALSE(LayoutChangedSinceSaved());

    // A load after a load takes no digest of the tables it replaces.
    ASSERT_TRUE(LoadData(path, true, w2));
    ASSERT_TRUE(LoadData(path, true, w2));
    EXPECT_FALSE(LayoutChangedSinceSaved());

    struct Other final : TWriteTap {
        void Element(const void*, long long, const void*, std::size_t) noexcept override {}
        void Whole(const void*) noexcept override {}
    } other;
    InstallWriteTap(&other); // as the flight recorder does when it starts
    SignalTab.SetLength(SignalTab.Length() + 1);
    EXPECT_TRUE(LayoutChangedSinceSaved());
    RemoveWriteTap(&other);
    SignalTab.SetLength(SignalTab.Length() - 1);
    EXPECT_FALSE(LayoutChangedSinceSaved());
}

// A table written past its writes (here through its read-only pointer) is what would make the
// late digest wrong: the self-check builds stop the program on it.
TEST_F(DataFileTest, ATableChangedPastTheWriteTapStopsTheSelfCheckBuild) {
    if (!VAREX_SELF_CHECK) {
        GTEST_SKIP() << "a build without the self-check";
    }
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    FakeWindows w2;
    SavedAndLoaded(w2);
    auto& planted = const_cast<TvarexBlock&>(std::as_const(BlockTab).data()[0]);
    planted.Index = static_cast<std::int16_t>(planted.Index + 1);
    EXPECT_DEATH(LayoutChangedSinceSaved(), "without its writes telling the write tap");
    EXPECT_DEATH(BlockTab[3].Index = 1, "without its writes telling the write tap");
    planted.Index = static_cast<std::int16_t>(planted.Index - 1);
    EXPECT_FALSE(LayoutChangedSinceSaved());
}

TEST_F(DataFileTest, LoadFillsCountsListsAndWindowsInOrder) {
    FakeWindows w1;
    TrennTab[1].VBlock = 3;
    TrennTab[2].VBlock = 4;
    TrennTab[4].VBlock = 5; // behind a free slot: never used
    SignalTab.SetLength(2);
    SignalTab[0].Auto = 2;
    SondertastenTab.SetLength(2);
    SondertastenTab[0].Bez = "0";
    SondertastenTab[1].Bez = "HaGT";
    SondertastenTab[1].Num = 1017;
    PublishTastenBefehle({{"Taste", "Befehl"}, {"00010002", "WU,10W1"}});
    SaveData(Path("a.dat"));

    EmptyLayout();
    AnzTrenn = 9; // a previous layout's count does not survive
    FakeWindows w;
    for (const char* slot : {"01", "02", "03"}) {
        NameList(EditorList::liTrenn).Add(slot);
    }
    EditGeaendert = 1;
    ASSERT_TRUE(LoadData(Path("a.dat"), false, w));
    EXPECT_EQ(AnzTrenn, 2);
    EXPECT_EQ(NameList(EditorList::liTrenn).Items(), (std::vector<std::string>{"01", "02"}));
    EXPECT_EQ(EditGeaendert, 0);
    EXPECT_EQ(AnzSignale, 2);
    EXPECT_EQ(SBZaehler, 1);
    EXPECT_EQ(AnzTastenBefehle, 2);
    ASSERT_EQ(w.taster.size(), 2u);
    EXPECT_EQ(w.taster[1], (std::pair<std::string, std::string>{"00010002", "WU,10W1"}));
    EXPECT_EQ(AnzSondertasten, 2);
    ASSERT_EQ(w.soTast.size(), 2u);
    EXPECT_EQ(w.soTast[1], (std::pair<std::string, std::string>{"HaGT", "1017"}));
    EXPECT_EQ(AnzBahnUG, 0);
    EXPECT_EQ(BahnUGTab.Length(), 0);
    EXPECT_EQ(w.calls, (std::vector<std::string>{"load off", "symbols", "SB green", "name tables",
                                                 "save on"}));
    EXPECT_EQ(w.caption, "Varex-Rudova - a.dat");
    EXPECT_EQ(DatenDatei, Path("a.dat"));
    EXPECT_EQ(SchalterTab[1000].bEin, 1);
}

TEST_F(DataFileTest, EmptySectionLeavesTableFromTheEditor) {
    FakeWindows w0;
    SaveData(Path("leer.dat"));
    BahnUGTab.SetLength(1); // created in the editor before the load
    AnzBahnUG = 1;
    FakeWindows w;
    ASSERT_TRUE(LoadData(Path("leer.dat"), false, w));
    EXPECT_EQ(BahnUGTab.Length(), 1);
    EXPECT_EQ(AnzBahnUG, 1);
}

// A load without the run state changes only the run-time fields (and those set on every
// load); every other byte of the file comes back as it was.
TEST_F(DataFileTest, LoadWithoutRunStateChangesOnlyRunTimeFields) {
    FakeWindows w1;
    ArbitraryLayout(w1);
    SaveData(Path("b.dat"));
    const std::string saved = SavedBytes(Path("b.dat"));
    const LayoutFileSections s = CheckLayoutFile(saved);

    EmptyLayout();
    FakeWindows w2;
    ASSERT_TRUE(LoadData(Path("b.dat"), false, w2));
    const std::string loaded = BuildLayoutFile();
    ASSERT_EQ(loaded.size(), saved.size());

    // Run-time fields per section: (offset in record, width).
    using Fields = std::vector<std::pair<int, int>>;
    const Fields block = {{24, 2},  {46, 4},  {54, 6},  {68, 6}, {98, 2},
                          {113, 7}, {121, 1}, {123, 2}, {131, 1}};
    const Fields weiche = {{72, 8}, {82, 4}};
    const Fields strecke = {{22, 2}};
    const Fields zug = {{54, 2}, {64, 1}, {66, 26}, {110, 94}};
    const Fields signal = {{0, 2}, {90, 4}, {100, 8}, {135, 3}, {139, 1}};
    const Fields strasse = {{44, 2}, {348, 1}};
    const Fields bahnug = {{70, 2}, {92, 4}};
    const Fields gleis = {{4, 2}, {32, 2}, {44, 1}};
    const Fields trenn = {{12, 2}};
    const Fields schalter = {{12, 1}};
    struct Sec {
        int section;
        std::size_t first; // first record byte
        int size;
        int count;
        const Fields* fields;
    };
    const std::vector<Sec> secs = {
        {2, s.offset[2], 134, 600, &block},      {4, s.offset[4], 98, 256, &weiche},
        {5, s.offset[5], 104, 16, &strecke},     {6, s.offset[6], 212, 400, &zug},
        {7, s.offset[7] + 4, 140, 3, &signal},   {8, s.offset[8] + 4, 350, 2, &strasse},
        {10, s.offset[10] + 4, 122, 1, &bahnug}, {11, s.offset[11] + 4, 46, 4, &gleis},
        {12, s.offset[12], 14, 30, &trenn},      {17, s.offset[17], 14, 2513, &schalter},
    };
    std::vector<bool> allowed(saved.size(), false);
    for (const Sec& sec : secs) {
        for (int r = 0; r < sec.count; ++r) {
            for (auto [off, width] : *sec.fields) {
                for (int k = 0; k < width; ++k) {
                    allowed[sec.first + r * sec.size + off + k] = true;
                }
            }
        }
    }
    std::size_t changed = 0;
    for (std::size_t i = 0; i < saved.size(); ++i) {
        if (saved[i] != loaded[i]) {
            ++changed;
            EXPECT_TRUE(allowed[i]) << "byte " << i << " changed outside the run-time fields";
        }
    }
    EXPECT_GT(changed, 1000u);
}

// A load applies the load resets table by table as it fills the tables: the same tables as
// filling them all and then applying the resets (ApplyLoadResets), with and without the
// operating state.
TEST_F(DataFileTest, LoadAppliesTheLoadResetsOfEveryTable) {
    FakeWindows w1;
    ArbitraryLayout(w1);
    SaveData(Path("c.dat"));
    const std::string saved = SavedBytes(Path("c.dat"));
    for (bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "run state kept" : "run state reset");
        EmptyLayout();
        FakeWindows w2;
        ASSERT_TRUE(LoadData(Path("c.dat"), keep, w2));
        const std::string loaded = BuildLayoutFile();
        const int sbLoaded = SBZaehler;

        EmptyLayout();
        FakeWindows w3;
        ApplyLayoutFile(saved, CheckLayoutFile(saved), w3);
        ApplyLoadResets(keep);
        EXPECT_TRUE(BuildLayoutFile() == loaded);
        EXPECT_EQ(SBZaehler, sbLoaded);
        if (!keep) {
            EXPECT_FALSE(loaded == saved); // the resets did change the tables
        }
    }
}

TEST_F(DataFileTest, RefusedFilesChangeNoTable) {
    FakeWindows w0;
    ArbitraryLayout(w0);
    SaveData(Path("gut.dat"));
    const std::string good = SavedBytes(Path("gut.dat"));
    const LayoutFileSections s = CheckLayoutFile(good);

    auto withCount = [&](int section, std::int32_t n) {
        std::string b = good;
        std::memcpy(b.data() + s.offset[section], &n, 4);
        return b;
    };
    // A 16-bit field of element i (0-based) of a section set to v.
    auto withField = [&](int section, std::size_t recordSize, std::size_t i, std::size_t field,
                         std::int16_t v) {
        std::string b = good;
        const std::size_t first = s.offset[section] + (s.count[section] > 0 ? 4 : 0);
        std::memcpy(b.data() + first + i * recordSize + field, &v, 2);
        return b;
    };
    std::string oldVersion = good;
    oldVersion.replace(1, 22, "Ver. 1.2 vom 20.06.15 ");
    struct Case {
        const char* what;
        std::string bytes;
        std::string message;
    };
    const std::string damaged = "Datendatei ist beschädigt: ";
    const std::vector<Case> cases = {
        {"previous version", oldVersion, "Datendatei: Falsche Dateiversion"},
        {"shorter than the header", good.substr(0, 10), "Datendatei: Falsche Dateiversion"},
        {"empty", "", "Datendatei: Die Datei ist leer und wird nicht geladen."},
        {"ends in the block table", good.substr(0, 5000),
         damaged + "Die Datei endet in Abschnitt 2."},
        {"ends inside the routes", good.substr(0, s.offset[8] + 100),
         damaged + "Die Anzahl 2 in Abschnitt 8 passt nicht zur Dateilänge."},
        {"ends before a count", good.substr(0, s.offset[13] + 2),
         damaged + "Die Datei endet vor Abschnitt 13."},
        {"truncated at the end", good.substr(0, good.size() - 1),
         damaged + "Die Datei endet in Abschnitt 17."},
        {"one byte too long", good + "x", damaged + "Die Datei ist um 1 Bytes zu lang."},
        {"last count one too high", withCount(14, 4), damaged + "Die Datei endet in Abschnitt 17."},
        {"last count one too low", withCount(14, 2),
         damaged + "Die Datei ist um 14 Bytes zu lang."},
        // A wrong count inside the file shifts every later section: the next count is read
        // from record bytes (here never a count that fits).
        {"count one too high", withCount(9, 3),
         damaged + "ungültige Anzahl " + std::to_string(I32At(good, s.offset[10] + 80)) +
             " in Abschnitt 10."},
        {"count one too low", withCount(7, 2),
         damaged + "ungültige Anzahl " + std::to_string(I32At(good, s.offset[8] - 140)) +
             " in Abschnitt 8."},
        {"huge count", withCount(11, 0x7FFFFFFF),
         damaged + "ungültige Anzahl 2147483647 in Abschnitt 11."},
        {"count beyond a 16-bit table", withCount(13, 40000),
         damaged + "ungültige Anzahl 40000 in Abschnitt 13."},
        {"negative count", withCount(14, -1), damaged + "ungültige Anzahl -1 in Abschnitt 14."},
        // Numbers that the symbol creation uses: 85 blocks, turnouts and lines are in use
        // (every seventh), each kind in slots 1 to 85.
        {"block on a view that does not exist", withField(2, 134, 6, 28, 99),
         damaged + "Block 7, Feld Lupe: 99 liegt nicht im Bereich 0 bis 8."},
        {"block beyond the blocks in use", withField(2, 134, 13, 26, 86),
         damaged + "Block 14, Feld Index: 86 liegt nicht im Bereich 1 bis 85."},
        {"negative block slot", withField(2, 134, 0, 26, -1),
         damaged + "Block 1, Feld Index: -1 liegt nicht im Bereich 1 bis 86."},
        {"turnout on an overview that does not exist", withField(4, 98, 6, 44, 6),
         damaged + "Weiche 7, Feld Beru: 6 liegt nicht im Bereich 0 bis 5."},
        {"line on a negative view", withField(5, 104, 6, 10, -1),
         damaged + "Strecke 7, Feld Lupe: -1 liegt nicht im Bereich 0 bis 8."},
        {"signal", withField(7, 140, 2, 70, 9),
         damaged + "Signal 2, Feld Lupe: 9 liegt nicht im Bereich 0 bis 8."},
        {"other element", withField(9, 80, 1, 4, -1),
         damaged + "Sonstiges Element 1, Feld Beru: -1 liegt nicht im Bereich 0 bis 5."},
        {"level crossing", withField(10, 122, 0, 72, 12),
         damaged + "Bahnübergang 0, Feld Lupe: 12 liegt nicht im Bereich 0 bis 8."},
        {"track", withField(11, 46, 3, 8, 6),
         damaged + "Gleis 3, Feld Beru: 6 liegt nicht im Bereich 0 bis 5."},
        {"separation point", withField(12, 14, 0, 6, 9),
         damaged + "Trennstelle 1, Feld Lupe: 9 liegt nicht im Bereich 0 bis 8."},
    };
    EmptyLayout();
    SignalTab.SetLength(1); // a table the editor filled before
    AnzSignale = 1;
    AnzTrenn = 0;
    const std::string before = BuildLayoutFile();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Write(Path("kaputt.dat"), c.bytes);
        FakeWindows w;
        prompter_.messages.clear();
        EXPECT_FALSE(LoadData(Path("kaputt.dat"), true, w));
        ASSERT_EQ(prompter_.messages.size(), 1u);
        EXPECT_EQ(prompter_.messages[0], c.message);
        EXPECT_EQ(w.calls, (std::vector<std::string>{"load off", "load on"}));
        EXPECT_EQ(BuildLayoutFile(), before);
        EXPECT_EQ(AnzSignale, 1);
        EXPECT_EQ(AnzTrenn, 0);
    }
    // A file that cannot be read at all.
    FakeWindows w;
    prompter_.messages.clear();
    EXPECT_FALSE(LoadData(Path("fehlt.dat"), false, w));
    ASSERT_EQ(prompter_.messages.size(), 1u);
    EXPECT_EQ(prompter_.messages[0], "Datei kann nicht geöffnet werden: " + Path("fehlt.dat") +
                                         " (Datei nicht vorhanden, Ordner " +
                                         (dir_ / "daten").string() + ")");
    EXPECT_EQ(w.calls.back(), "load on");
    // The load commands work again: a good file loads.
    EXPECT_TRUE(LoadData(Path("gut.dat"), true, w));
}

TEST_F(DataFileTest, ElementsSharingASlotLoadAndAreNamedOnce) {
    // Existing files may hold two elements with one Index: the file loads, and the user is
    // told once which elements share a symbol.
    for (int n : {3, 7, 9}) {
        BlockTab[n].Index = static_cast<std::int16_t>(n == 9 ? 2 : 1);
    }
    BlockTab[11].Index = 3;
    for (int n : {2, 4, 5}) {
        WeichenTab[n].Index = 1;
    }
    FakeWindows w0;
    SaveData(Path("doppelt.dat"));
    const std::string saved = SavedBytes(Path("doppelt.dat"));
    EXPECT_EQ(CheckLayoutFile(saved).sharedSlots,
              "Datendatei: Diese Elemente haben denselben Index und teilen sich ein Symbol: "
              "Block 3 und Block 7 (Index 1); Weiche 2, Weiche 4 und Weiche 5 (Index 1).");

    EmptyLayout();
    FakeWindows w;
    ASSERT_TRUE(LoadData(Path("doppelt.dat"), false, w));
    EXPECT_EQ(prompter_.messages,
              (std::vector<std::string>{
                  "Datendatei: Diese Elemente haben denselben Index und teilen sich ein Symbol: "
                  "Block 3 und Block 7 (Index 1); Weiche 2, Weiche 4 und Weiche 5 (Index 1)."}));
    EXPECT_EQ(BlockTab[7].Index, 1);
    EXPECT_EQ(w.calls.back(), "save on");

    // A file without shared slots says nothing.
    EmptyLayout();
    BlockTab[3].Index = 1;
    SaveData(Path("einfach.dat"));
    EmptyLayout();
    prompter_.messages.clear();
    ASSERT_TRUE(LoadData(Path("einfach.dat"), false, w));
    EXPECT_TRUE(prompter_.messages.empty());
}

TEST_F(DataFileTest, KeptTrainPlacesMustBeBlocksOfTheirOwn) {
    // A load that keeps the run state takes each train's place as it stands: a place beyond the
    // blocks, or a block that two trains claim, refuses the load as the operating-state file
    // would, since the state saved beside the layout could not be read again. A load without
    // the run state puts every train off the layout and takes such a file.
    BlockTab[7].Index = 1;
    ZugTab[5].Ort = 7;
    ZugTab[6].Ort = 600;
    FakeWindows w0;
    SaveData(Path("gut.dat"));
    const std::string good = SavedBytes(Path("gut.dat"));
    const LayoutFileSections s = CheckLayoutFile(good);
    auto withPlace = [&](int zug, std::int16_t ort) {
        std::string b = good;
        const std::size_t at = s.offset[6] + static_cast<std::size_t>(zug - 1) * sizeof(TvarexZug) +
                               offsetof(TvarexZug, Ort);
        std::memcpy(b.data() + at, &ort, 2);
        return b;
    };
    const std::string damaged = "Datendatei ist beschädigt: ";
    const struct {
        const char* what;
        std::string bytes;
        std::string message;
    } cases[] = {
        {"beyond the blocks", withPlace(385, 1024),
         damaged + "Zug 385, Feld Ort: 1024 liegt nicht im Bereich 0 bis 600."},
        {"negative", withPlace(1, -1),
         damaged + "Zug 1, Feld Ort: -1 liegt nicht im Bereich 0 bis 600."},
        {"two trains in one block", withPlace(9, 7),
         damaged + "Zug 5 und Zug 9 stehen beide in Block 7."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Write(Path("kaputt.dat"), c.bytes);
        EmptyLayout();
        const std::string before = BuildLayoutFile();
        FakeWindows w;
        prompter_.messages.clear();
        EXPECT_FALSE(LoadData(Path("kaputt.dat"), true, w));
        EXPECT_EQ(prompter_.messages, std::vector<std::string>{c.message});
        EXPECT_EQ(BuildLayoutFile(), before);
        EXPECT_EQ(w.calls.back(), "load on");
        prompter_.messages.clear();
        EXPECT_TRUE(LoadData(Path("kaputt.dat"), false, w));
        EXPECT_TRUE(prompter_.messages.empty());
        EXPECT_EQ(ZugTab[5].Ort, 0);
    }
    EmptyLayout();
    FakeWindows w;
    ASSERT_TRUE(LoadData(Path("gut.dat"), true, w));
    EXPECT_EQ(ZugTab[5].Ort, 7);
    EXPECT_EQ(ZugTab[6].Ort, 600);
}

TEST_F(DataFileTest, BackupInCurrentFolderOlderBackupReplaced) {
    FakeWindows w;
    const std::string target = Path("test.dat");
    Write("test.BAK", "older backup");
    Write(target, "previous layout");
    SaveData(target);
    EXPECT_EQ(ReadWholeFile("test.BAK"), "previous layout");
    EXPECT_FALSE(fs::exists(dir_ / "daten" / "test.BAK"));
    EXPECT_EQ(ReadWholeFile(target), BuildLayoutFile());
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "daten"), fs::directory_iterator{}), 1);
}

TEST_F(DataFileTest, RefusedBackupMoveLeavesTargetUntouched) {
    FakeWindows w;
    const std::string target = Path("test.dat");
    Write(target, "previous layout");
    fs::create_directories(dir_ / "test.BAK" / "inhalt"); // cannot be deleted as a file
    try {
        SaveData(target);
        FAIL() << "the save must fail";
    } catch (const FileError& e) {
        EXPECT_EQ(std::string(e.what()), "Sicherungsdatei kann nicht angelegt werden.\ntest.BAK "
                                         "(an ihrer Stelle steht ein Ordner, Ordner " +
                                             fs::current_path().string() + ")");
    }
    EXPECT_EQ(ReadWholeFile(target), "previous layout");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "daten"), fs::directory_iterator{}), 1);
}

TEST_F(DataFileTest, FailedWriteLeavesOldFileIntact) {
    FakeWindows w;
    const std::string target = Path("test.dat");
    Write(target, "previous layout");
    // A file-size limit below the layout's size makes the write fail; SIGXFSZ at its default
    // does not end the program.
    bool failed = false;
    {
        test::FileSizeLimit limit(4096);
        ASSERT_TRUE(limit.Ok());
        try {
            SaveData(target);
        } catch (const FileError&) {
            failed = true;
        }
    }
    EXPECT_TRUE(failed);
    EXPECT_EQ(ReadWholeFile(target), "previous layout");
    EXPECT_FALSE(fs::exists("test.BAK"));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "daten"), fs::directory_iterator{}), 1);
}

// Saving writes the push-button command table as it stands (the editor's grid only shows it),
// row 0 and the bytes behind the strings included, and changes no table.
TEST_F(DataFileTest, SaveWritesTheCommandTableAsItStands) {
    PublishTastenBefehle({{"Taste", "Befehl"},
                          {"00010002", "a command longer than twenty-five characters"},
                          {"000300041234", "x"}});
    std::memset(TastenBefehlTab[2].Befehl.chars + 1, 'q', 24); // behind the command "x"
    const std::string rows(reinterpret_cast<const char*>(std::as_const(TastenBefehlTab).data()),
                           3 * sizeof(TvarexTastenBefehl));
    SaveData(Path("t.dat"));
    EXPECT_EQ(AnzTastenBefehle, 3);
    ASSERT_EQ(TastenBefehlTab.Length(), 3);
    EXPECT_EQ(TastenBefehlTab[1].Befehl.str(), "a command longer than twe");
    EXPECT_EQ(TastenBefehlTab[2].Taste.str(), "0003000412");
    EXPECT_EQ(TastenBefehlTab[0].Taste.str(), "Taste");
    const std::string img = SavedBytes(Path("t.dat"));
    const std::size_t at = CheckLayoutFile(img).offset[13];
    EXPECT_EQ(I32At(img, at), 3);
    EXPECT_TRUE(img.substr(at + 4, rows.size()) == rows);
}
