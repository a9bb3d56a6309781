#include "data/betriebsdaten.h"
#include "data/block_tab.h"
#include "data/datafile.h"
#include "data/layoutdefaults.h"
#include "data/zug_tab.h"
#include "platform/errors.h"
#include "platform/filereplace.h"
#include "platform/prompter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

using namespace varex;
namespace fs = std::filesystem;

namespace {

class AnswerPrompter : public Prompter {
public:
    std::vector<std::string> messages;
    std::vector<std::string> questions;
    MsgResult answer = MsgResult::No;
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    MsgResult MessageDlg(const std::string& text, MsgKind, MsgButtons) override {
        questions.push_back(text);
        return answer;
    }
    bool InputQuery(const std::string&, const std::string&, std::string&) override { return false; }
    bool OpenFileName(const FileDialogOptions&, std::string&) override { return false; }
    bool SaveFileName(const FileDialogOptions&, std::string&) override { return false; }
};

void EmptyTables() {
    AnzHGleise = 0;
    ClearLayoutData();
}

// Seven bytes of a short string as the record holds them: length, then the characters with
// whatever stands behind them.
void SetRaw(PString<6>& s, std::uint8_t len, const char (&chars)[7]) {
    s.len = len;
    std::memcpy(s.chars, chars, 6);
}

std::string Bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) {
        s.push_back(static_cast<char>(v));
    }
    return s;
}

std::string Entry(const std::string& image, int train) {
    return image.substr(23 + static_cast<std::size_t>(train - 1) * 17, 17);
}

class BetriebsdatenTest : public ::testing::Test {
protected:
    void SetUp() override {
        old_ = fs::current_path();
        dir_ = fs::temp_directory_path() / ("varex_bda_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "daten");
        fs::current_path(dir_);
        SetPrompter(&prompter_);
        EmptyTables();
    }
    void TearDown() override {
        SetPrompter(nullptr);
        fs::current_path(old_);
        fs::remove_all(dir_);
        EmptyTables();
    }
    std::string Path(const std::string& name) const { return (dir_ / "daten" / name).string(); }

    // A small layout: blocks 5, 6 and 7 with symbols (slots 1..3), block 8 without; train 3
    // stands in block 5 with the number text "RB17".
    void SmallLayout() {
        for (int n : {5, 6, 7}) {
            BlockTab[n].Index = static_cast<std::int16_t>(n - 4);
            BlockTab[n].Gleis = "G" + std::to_string(n);
            BlockTab[n].ZugNr = BlockTab[n].Gleis.view();
        }
        BlockTab[6].HPv = 11;
        BlockTab[6].HPr = 12;
        BlockTab[6].BPv = 13;
        BlockTab[6].BPr = 14;
        AnzHGleise = 3;
        ZugTab[3].Ort = 5;
        ZugTab[3].NrFpl = "RB17";
        BlockTab[5].Stat = 1;
        BlockTab[5].Zug = 3;
        BlockTab[5].ZugVor = 3;
        BlockTab[5].ZugRi = 1;
        BlockTab[5].ZugNr = "RB17";
    }

    fs::path old_, dir_;
    AnswerPrompter prompter_;
};

TEST_F(BetriebsdatenTest, GoldenBytes) {
    TvarexZug& t1 = ZugTab[1];
    t1.Num = 1;
    t1.Ort = 0x0123;
    SetRaw(t1.NrFpl, 3, "RE9xyz");
    t1.Vsoll = -2; // 0xFFFE
    t1.RiSoll = 2;
    t1.InAkt = 0;
    t1.bHalt = 0;
    TvarexZug& t2 = ZugTab[2]; // not on the layout: its fields do not reach the file
    t2.Ort = 0;
    t2.NrFpl = "IC1234";
    t2.Vsoll = 500;
    t2.RiSoll = 1;
    t2.InAkt = 0;
    t2.bHalt = 0;
    ZugTab[3].Ort = -4; // below 1 counts as not on the layout
    TvarexZug& t400 = ZugTab[400];
    t400.Num = 400;
    t400.Ort = 600;
    SetRaw(t400.NrFpl, 6, "ABCDEF");
    t400.Vsoll = 1200;
    t400.RiSoll = 1;
    t400.InAkt = 1;
    t400.bHalt = 7;

    const std::string img = BuildBetriebsdaten(0xBEEF);
    ASSERT_EQ(img.size(), 6825u);
    EXPECT_EQ(img.substr(0, 23), std::string("\x16Ver. 1.2 vom 14.09.15 "));
    EXPECT_EQ(Entry(img, 1), Bytes({0x01, 0x00, 0x23, 0x01, 3, 'R', 'E', '9', 'x', 'y', 'z', 0xFE,
                                    0xFF, 0x02, 0x00, 0, 0}));
    const std::string notPlaced2 = Bytes({0x02, 0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1});
    EXPECT_EQ(Entry(img, 2), notPlaced2);
    EXPECT_EQ(Entry(img, 3), Bytes({0x03, 0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1}));
    EXPECT_EQ(Entry(img, 400), Bytes({0x90, 0x01, 0x58, 0x02, 6, 'A', 'B', 'C', 'D', 'E', 'F', 0xB0,
                                      0x04, 0x01, 0x00, 1, 7}));
    EXPECT_EQ(img.substr(6823), Bytes({0xEF, 0xBE}));
}

TEST_F(BetriebsdatenTest, DamagedNumberLengthIsWrittenAsTheCapacity) {
    // A layout file may bring a number text whose length byte exceeds its six characters (read
    // as six); the state saved of it reads again, with those six characters.
    TvarexZug& z = ZugTab[5];
    z.Ort = 7;
    SetRaw(z.NrFpl, 15, "IC1234");
    const std::string img = BuildBetriebsdaten(0);
    EXPECT_EQ(Entry(img, 5).substr(4, 7), std::string("\x06IC1234"));
    const TBetriebsdaten d = ReadBetriebsdaten(img);
    EXPECT_EQ(d.zuege[4].NrFpl.view(), "IC1234");
}

TEST_F(BetriebsdatenTest, NoTrainPlacedIsStillFullLength) {
    const std::string img = BuildBetriebsdaten(0);
    ASSERT_EQ(img.size(), kBetriebsdatenBytes);
    for (int i = 1; i <= MaxZuege; ++i) {
        const std::string e = Entry(img, i);
        EXPECT_EQ(e[15], 1) << i;
        EXPECT_EQ(e[16], 1) << i;
        EXPECT_EQ(e.substr(2, 13), std::string(13, '\0')) << i;
    }
}

TEST_F(BetriebsdatenTest, RoundTripWithLayoutKeepsTheBlocks) {
    SmallLayout();
    ZugTab[3].Vsoll = 450;
    ZugTab[3].RiSoll = 2;
    ZugTab[3].InAkt = 0;
    ZugTab[3].bHalt = 0;
    ZugTab[9].Ort = 7;
    ZugTab[9].NrFpl = "EC8";
    ZugTab[9].InAkt = 1;
    BSave(Path("anlage.bda"), 42);
    const std::string saved = ReadWholeFile(Path("anlage.bda"));
    ASSERT_EQ(saved.size(), 6825u);

    // The trains run on; the file brings them back. The blocks stay as they are.
    const TvarexBlock block7 = BlockTab[7];
    ZugTab[3].Ort = 6;
    ZugTab[3].Vsoll = 0;
    ZugTab[3].RiSoll = 1;
    ZugTab[3].bHalt = 1;
    ZugTab[9].Ort = 0;
    ZugTab[9].NrFpl = "";
    const BLoadResult r = BLoad(Path("anlage.bda"), true);
    EXPECT_TRUE(r.loaded);
    EXPECT_EQ(r.zaehler, 42);
    EXPECT_EQ(r.aktiveZuege, 1); // train 9 is out of service
    EXPECT_TRUE(r.bloecke.empty());
    EXPECT_EQ(ZugTab[3].Ort, 5);
    EXPECT_EQ(ZugTab[3].Vsoll, 450);
    EXPECT_EQ(ZugTab[3].RiSoll, 2);
    EXPECT_EQ(ZugTab[3].bHalt, 0);
    EXPECT_EQ(ZugTab[9].Ort, 7);
    EXPECT_EQ(ZugTab[9].NrFpl.str(), "EC8");
    EXPECT_EQ(std::memcmp(&BlockTab[7], &block7, sizeof block7), 0);
    EXPECT_EQ(BuildBetriebsdaten(42), saved);
    EXPECT_TRUE(prompter_.messages.empty());
    EXPECT_TRUE(prompter_.questions.empty());
}

TEST_F(BetriebsdatenTest, ShortNumberTextKeepsTheTrainsText) {
    ZugTab[4].Ort = 6;
    ZugTab[4].NrFpl = "12"; // two characters: not taken
    ZugTab[5].Ort = 7;
    ZugTab[5].NrFpl = "123";
    BSave(Path("a.bda"), 0);
    ZugTab[4].NrFpl = "S5";
    ZugTab[5].NrFpl = "S6";
    ASSERT_TRUE(BLoad(Path("a.bda"), true).loaded);
    EXPECT_EQ(ZugTab[4].NrFpl.str(), "S5");
    EXPECT_EQ(ZugTab[5].NrFpl.str(), "123");
}

TEST_F(BetriebsdatenTest, HeaderMismatchAsksAndNoChangesNothing) {
    ZugTab[2].Ort = 5;
    std::string img = BuildBetriebsdaten(7);
    img[10] = '9';
    ReplaceFile(Path("alt.bda"), img);
    ZugTab[2].Ort = 0;

    prompter_.answer = MsgResult::No;
    EXPECT_FALSE(BLoad(Path("alt.bda"), true).loaded);
    ASSERT_EQ(prompter_.questions.size(), 1u);
    EXPECT_EQ(prompter_.questions[0], "Betriebsdaten: Falsche Dateiversion, trotzdem laden?");
    EXPECT_EQ(ZugTab[2].Ort, 0);

    prompter_.answer = MsgResult::Yes;
    const BLoadResult r = BLoad(Path("alt.bda"), true);
    EXPECT_TRUE(r.loaded);
    EXPECT_EQ(r.zaehler, 7);
    EXPECT_EQ(ZugTab[2].Ort, 5);
    EXPECT_EQ(prompter_.questions.size(), 2u);
}

struct DamagedCase {
    const char* name;
    std::size_t size;       // the file's length
    std::size_t poke = 0;   // offset of a changed byte (0: none)
    unsigned char byte = 0; // its value
    const char* message;    // the refusal
};

class BetriebsdatenDamaged : public BetriebsdatenTest,
                             public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(BetriebsdatenDamaged, RefusedBeforeAnythingChanges) {
    const DamagedCase& c = GetParam();
    ZugTab[1].Ort = 5;
    ZugTab[1].NrFpl = "RE1";
    std::string img = BuildBetriebsdaten(1);
    img.resize(c.size, '\x01');
    if (c.poke != 0) {
        img[c.poke] = static_cast<char>(c.byte);
    }
    ReplaceFile(Path("x.bda"), img);
    ZugTab[1].Ort = 0;
    ZugTab[1].NrFpl = "";
    prompter_.answer = MsgResult::Yes;
    EXPECT_FALSE(BLoad(Path("x.bda"), true).loaded);
    EXPECT_EQ(ZugTab[1].Ort, 0);
    EXPECT_EQ(ZugTab[1].NrFpl.str(), "");
    ASSERT_EQ(prompter_.messages.size(), 1u);
    EXPECT_EQ(prompter_.messages[0], c.message);
    EXPECT_TRUE(prompter_.questions.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, BetriebsdatenDamaged,
    ::testing::Values(
        DamagedCase{"Empty", 0, 0, 0, "Betriebsdaten: Die Datei ist leer und wird nicht geladen."},
        DamagedCase{"Short", 6824, 0, 0,
                    "Betriebsdaten: Die Datei ist 6824 Bytes lang statt 6825 und wird nicht "
                    "geladen."},
        DamagedCase{"Long", 6826, 0, 0,
                    "Betriebsdaten: Die Datei ist 6826 Bytes lang statt 6825 und wird nicht "
                    "geladen."},
        DamagedCase{"LayoutFile", kEmptyLayoutFileBytes, 0, 0,
                    "Betriebsdaten: Die Datei ist 231945 Bytes lang statt 6825 und wird nicht "
                    "geladen."},
        DamagedCase{"PlaceBeyondBlocks", 6825, 23 + 17 * 3 + 3, 0x7F,
                    "Betriebsdaten: Die Datei ist beschädigt und wird nicht geladen. Zug 4 "
                    "steht in Block 32512."},
        DamagedCase{"NumberTextTooLong", 6825, 23 + 17 * 3 + 4, 7,
                    "Betriebsdaten: Die Datei ist beschädigt und wird nicht geladen. Die "
                    "Zugnummer von Zug 4 ist zu lang."},
        // Train 1 stands in block 5; train 2 is put there as well.
        DamagedCase{"TwoTrainsInOneBlock", 6825, 23 + 17 * 1 + 2, 5,
                    "Betriebsdaten: Die Datei ist beschädigt und wird nicht geladen. Zug 1 und "
                    "Zug 2 stehen beide in Block 5."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BetriebsdatenTest, LayoutFileWithTheSameHeaderIsNotAnOperatingState) {
    const std::string layout = BuildLayoutFile();
    ReplaceFile(Path("anlage.dat"), layout);
    EXPECT_FALSE(BLoad(Path("anlage.dat"), true).loaded);
    EXPECT_EQ(prompter_.messages.size(), 1u);
}

TEST_F(BetriebsdatenTest, MissingFileIsReported) {
    EXPECT_FALSE(BLoad(Path("fehlt.bda"), true).loaded);
    EXPECT_EQ(prompter_.messages.size(), 1u);
}

TEST_F(BetriebsdatenTest, AloneWithoutLayoutIsRefused) {
    ZugTab[3].Ort = 5;
    BSave(Path("b.bda"), 0);
    ZugTab[3].Ort = 0;
    EXPECT_FALSE(BLoad(Path("b.bda"), false).loaded);
    ASSERT_EQ(prompter_.messages.size(), 1u);
    EXPECT_EQ(prompter_.messages[0], kBetriebsdatenOhneAnlage);
    EXPECT_EQ(ZugTab[3].Ort, 0);
    EXPECT_EQ(BlockTab[5].Stat, 0);
}

TEST_F(BetriebsdatenTest, AlonePutsTrainsIntoTheirBlocksAndOutOfTheOldOnes) {
    SmallLayout();
    // The saved state: train 3 in block 6, train 4 in block 7 with a short text, train 8 in
    // block 8 (no symbols).
    ZugTab[3].Ort = 6;
    ZugTab[3].InAkt = 0;
    ZugTab[4].Ort = 7;
    ZugTab[4].NrFpl = "X";
    ZugTab[4].InAkt = 0;
    ZugTab[8].Ort = 8;
    ZugTab[8].NrFpl = "ICE5";
    ZugTab[8].InAkt = 0;
    BSave(Path("c.bda"), 0);
    ZugTab[3].Ort = 5; // back where SmallLayout put it
    ZugTab[4].Ort = 0;
    ZugTab[8].Ort = 0;
    const TvarexBlock block8 = BlockTab[8];

    const BLoadResult r = BLoad(Path("c.bda"), false);
    ASSERT_TRUE(r.loaded);
    EXPECT_EQ(r.aktiveZuege, 3);
    EXPECT_EQ(r.bloecke, (std::vector<int>{5, 6, 7}));

    // Train 3 left block 5 ...
    EXPECT_EQ(BlockTab[5].Stat, 0);
    EXPECT_EQ(BlockTab[5].Zug, 0);
    EXPECT_EQ(BlockTab[5].ZugVor, 0);
    EXPECT_EQ(BlockTab[5].ZugNr.str(), "G5");
    // ... and stands in block 6.
    EXPECT_EQ(BlockTab[6].Stat, 1);
    EXPECT_EQ(BlockTab[6].Zug, 3);
    EXPECT_EQ(BlockTab[6].ZugNr.str(), "RB17");
    const TvarexZug& z3 = ZugTab[3];
    EXPECT_EQ(z3.Block[1], 6);
    EXPECT_EQ(z3.BremsV, 13);
    EXPECT_EQ(z3.BremsR, 14);
    EXPECT_EQ(z3.HaltV, 11);
    EXPECT_EQ(z3.HaltR, 12);
    EXPECT_EQ(z3.HaltBV, 6);
    EXPECT_EQ(z3.HaltBR, 6);
    // Train 4 has no number text of its own: the block is occupied, its text stays.
    EXPECT_EQ(BlockTab[7].Stat, 1);
    EXPECT_EQ(BlockTab[7].Zug, 0);
    EXPECT_EQ(BlockTab[7].ZugNr.str(), "G7");
    EXPECT_EQ(ZugTab[4].Block[1], 7);
    // Block 8 has no symbols: untouched; the train takes its place all the same.
    EXPECT_EQ(std::memcmp(&BlockTab[8], &block8, sizeof block8), 0);
    EXPECT_EQ(ZugTab[8].Ort, 8);
    EXPECT_EQ(ZugTab[8].Block[1], 0);
}

TEST_F(BetriebsdatenTest, TrainPlacedIntoTheBlockAnotherLeavesKeepsIt) {
    SmallLayout();
    // Saved: train 2 in block 5 (where train 3 stands now), train 3 off the layout.
    ZugTab[2].Ort = 5;
    ZugTab[2].NrFpl = "S1"; // short: block 5's Zug is not set by the load
    ZugTab[3].Ort = 0;
    BSave(Path("d.bda"), 0);
    ZugTab[2].Ort = 0;
    ZugTab[3].Ort = 5;

    ASSERT_TRUE(BLoad(Path("d.bda"), false).loaded);
    EXPECT_EQ(ZugTab[3].Ort, 0);
    EXPECT_EQ(ZugTab[2].Ort, 5);
    EXPECT_EQ(BlockTab[5].Stat, 1); // train 3 left first, then train 2 came
    EXPECT_EQ(BlockTab[5].Zug, 0);
}

TEST_F(BetriebsdatenTest, BackupInTheCurrentFolder) {
    ReplaceFile("c.BDK", "older backup");
    ZugTab[1].Ort = 5;
    BSave(Path("c.bda"), 1);
    const std::string first = ReadWholeFile(Path("c.bda"));
    ZugTab[1].Ort = 6;
    BSave(Path("c.bda"), 2);
    EXPECT_EQ(BackupPath(Path("c.bda"), ".BDK"), "c.BDK");
    EXPECT_EQ(ReadWholeFile("c.BDK"), first);
    EXPECT_FALSE(fs::exists(dir_ / "daten" / "c.BDK"));
    EXPECT_EQ(ReadWholeFile(Path("c.bda")), BuildBetriebsdaten(2));
}

TEST_F(BetriebsdatenTest, FileThatCannotBeWrittenIsAnError) {
    EXPECT_THROW(BSave((dir_ / "fehlt" / "x.bda").string(), 0), FileError);
    // A backup that cannot be made: the old file stays.
    BSave(Path("e.bda"), 3);
    fs::create_directories(dir_ / "e.BDK" / "inhalt");
    EXPECT_THROW(BSave(Path("e.bda"), 4), FileError);
    EXPECT_EQ(ReadWholeFile(Path("e.bda")), BuildBetriebsdaten(3));
}

} // namespace
