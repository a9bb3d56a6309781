// The ini configuration: defaults, clamps, "Config sichern" and the ini file itself.
#include "data/config.h"
#include "platform/filereplace.h"
#include "platform/inifile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace varex {
namespace {

// Gives one test a folder of its own under the system's temp path. The destructor deletes the
// folder, so helpers take it by const reference: a copy going out of scope would delete the files
// under the original.
class TempDir {
public:
    TempDir() {
        // One folder, also for a test of a table of values ("TakeDefaultsAndClamps/0").
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // The name of a table test holds a slash, which the path would take as a subfolder:
        // "TakeDefaultsAndClamps/NoFile" becomes "TakeDefaultsAndClamps_NoFile".
        std::replace(name.begin(), name.end(), '/', '_');
        path_ = std::filesystem::temp_directory_path() /
                ("varex_cfg_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                 "_" + name);
        // A run that was aborted skips the destructor and leaves its files behind. A leftover
        // Tolvane0.ini would break the tests that expect no file, so the folder starts empty;
        // removing a path that does not exist is no error.
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() { std::filesystem::remove_all(path_); }
    std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

// Binary mode keeps "\r\n" and Windows-1252 bytes such as \xF6 as given. The stream is a
// temporary, so it is flushed and closed at the end of the statement and the file is complete when
// the caller opens it.
void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// The values in effect after start-up with the given ini text ("" = no file).
struct Effective {
    // Computed from the cards in page, so it holds channels and not cards: one block card counts
    // as two blocks.
    ChannelCounts counts;
    ConfigValues page;
};

// Plays a program start: write the ini file, read it, apply it, then derive the channel counts.
// ApplyConfig works on process-wide variables, so a test must compare them before the next call of
// StartWith replaces them.
Effective StartWith(const TempDir& dir, const char* text) {
    std::string path = dir.File("Tolvane0.ini");
    // Null and "" differ here: null writes nothing, while "" creates an empty file. After an
    // earlier call with the same folder, null would read the file of that call.
    if (text != nullptr) {
        WriteBytes(path, text);
    }
    TIniFile ini(path);
    Effective e;
    e.page = ReadConfig(ini);
    ApplyConfig(e.page);
    e.counts = ChannelCountsFromCards(e.page.cards);
    return e;
}

// One row of the table. The rows are filled by position, so a field added or moved here shifts the
// values of each row behind it, and between two int fields the compiler does not notice.
struct DefaultCase {
    const char* name;
    const char* ini; // nullptr: no file
    // Expected channels, which are the clamped card numbers times the channels of a card: 2 per
    // block card, 4 for auxiliary blocks, 8 for detectors and turnouts, 16 for signals, 32 for
    // Taster1 and Leds3. Block=150 is cut to 64 cards and gives 128.
    int blocks, hBlocks, melder, weichen, signale, taster1, leds3;
    // Expected intervals after the clamp. The first three stay within 5 to 100, drehMs within 1 to
    // 50: Melder=101 gives 100, Fahren=-20 gives 5, Drehregler=100 gives 50.
    int melderMs, fahrMs, tastenMs, drehMs;
    // The same limit seen as text in the page's field: the file's Drehregler=100 is shown as "50".
    const char* drehField;
    int rwPause;
    // Both have a lower limit of 1; the upper limits differ, so Lupen=9 gives 8 and Berue=6 gives
    // 5.
    int lupen, berue;
    // impuls1 stands for the first turnout card only. impulsStandard is compared with two
    // variables, ImpulsStandard and ImpulsAktuell.
    int impuls1, impulsStandard, impulsPause;
};

// Holds no state: each row makes its own folder in the test body and sets the global values anew
// through StartWith.
class ConfigDefaults : public ::testing::TestWithParam<DefaultCase> {};

TEST_P(ConfigDefaults, TakeDefaultsAndClamps) {
    const DefaultCase& c = GetParam();
    TempDir dir;
    Effective e = StartWith(dir, c.ini);
    EXPECT_EQ(e.counts.blockAnzahl, c.blocks);
    EXPECT_EQ(e.counts.hBlockAnzahl, c.hBlocks);
    EXPECT_EQ(e.counts.melderAnzahl, c.melder);
    EXPECT_EQ(e.counts.weichenAnzahl, c.weichen);
    EXPECT_EQ(e.counts.signalAnzahl, c.signale);
    EXPECT_EQ(e.counts.taster1Anzahl, c.taster1);
    EXPECT_EQ(e.counts.led3Anzahl, c.leds3);
    EXPECT_EQ(MelderIntervall.load(), c.melderMs);
    EXPECT_EQ(FahrIntervall.load(), c.fahrMs);
    EXPECT_EQ(TastenIntervall.load(), c.tastenMs);
    EXPECT_EQ(DrehreglerIntervall.load(), c.drehMs);
    EXPECT_EQ(e.page.timeD, c.drehField);
    EXPECT_EQ(RWPause.load(), c.rwPause);
    EXPECT_EQ(AnzLupen.load(), c.lupen);
    EXPECT_EQ(AnzBerue.load(), c.berue);
    EXPECT_EQ(KartenImpulse[1].load(), c.impuls1);
    EXPECT_EQ(ImpulsStandard.load(), c.impulsStandard);
    // After a start the current pulse equals the standard one, so there is no separate column for
    // it in the table.
    EXPECT_EQ(ImpulsAktuell.load(), c.impulsStandard);
    EXPECT_EQ(ImpulsPause.load(), c.impulsPause);
}

// Text that is no number gives the default, as with "1O0", which holds the letter O; a number out
// of range gives the nearest limit instead. The last row mixes upper and lower case in section and
// key names and reads block=$10 as 16 cards, so 32 blocks. The lambda makes the row's name part of
// the test name, so the names must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Table, ConfigDefaults,
    ::testing::Values(
        DefaultCase{"NoFile", nullptr, 2,  4,    8, 8, 0, 0,   0,   20,
                    20,       100,     50, "50", 1, 1, 1, 200, 200, 500},
        DefaultCase{"EmptyFile", "",  2,  4,    8, 8, 0, 0,   0,   20,
                    20,          100, 50, "50", 1, 1, 1, 200, 200, 500},
        DefaultCase{"NotNumbers",
                    "[Karten]\nBlock=viele\nMelder=x3\nSignale=?\n[Timer]\nMelder=schnell\n"
                    "Fahren=\nTasten=1O0\nDrehregler=abc\n[Optionen]\nRWPause=lang\n"
                    "[Screen]\nLupen=acht\n[Weichen]\nImp01=kurz\nImpuls=x\nPause=y\n",
                    2,
                    4,
                    8,
                    8,
                    0,
                    0,
                    0,
                    20,
                    20,
                    100,
                    50,
                    "50",
                    1,
                    1,
                    1,
                    200,
                    200,
                    500},
        DefaultCase{"AboveRange",
                    "[Karten]\nBlock=150\nHilfsBlock=99\nMelder=65\nWeichen=40\nSignale=33\n"
                    "Taster1=17\nLeds3=26\n[Timer]\nMelder=101\nFahren=500\nTasten=1000\n"
                    "Drehregler=100\n[Screen]\nLupen=9\nBerue=6\n",
                    128,
                    256,
                    512,
                    256,
                    512,
                    512,
                    800,
                    100,
                    100,
                    100,
                    50,
                    "50",
                    1,
                    8,
                    5,
                    200,
                    200,
                    500},
        DefaultCase{"BelowRange",
                    "[Karten]\nBlock=0\nHilfsBlock=-3\nMelder=0\nWeichen=0\nSignale=-1\n"
                    "Taster1=-1\nLeds3=-5\n[Timer]\nMelder=3\nFahren=-20\nTasten=0\n"
                    "Drehregler=0\n[Screen]\nLupen=0\nBerue=-1\n",
                    2,
                    4,
                    8,
                    8,
                    0,
                    0,
                    0,
                    5,
                    5,
                    5,
                    1,
                    "1",
                    1,
                    1,
                    1,
                    200,
                    200,
                    500},
        DefaultCase{"InRangeAndHex",
                    "[karten]\nblock=$10\nMELDER=3\n[TIMER]\nmelder=7\nDrehregler=5\n"
                    "[Optionen]\nRWPause=250\n[Screen]\nLupen=4\nBerue=2\n"
                    "[Weichen]\nImp01=150\nImpuls=180\nPause=700\n",
                    32,
                    4,
                    24,
                    8,
                    0,
                    0,
                    0,
                    7,
                    20,
                    100,
                    5,
                    "5",
                    250,
                    4,
                    2,
                    150,
                    180,
                    700}),
    [](const ::testing::TestParamInfo<DefaultCase>& info) { return info.param.name; });

TEST(Config, DefaultsOfTheRestWithoutFile) {
    TempDir dir;
    Effective e = StartWith(dir, nullptr);
    EXPECT_FALSE(e.page.lpt);
    EXPECT_EQ(e.page.basis, "$278");
    EXPECT_EQ(LupenNamen[1], "LU1:");
    EXPECT_EQ(LupenNamen[8], "LU8:");
    EXPECT_EQ(BerueNamen[5], "BE5:");
    // The colours are numbers with red in the lowest byte: 255 is pure red, 16711680 ($FF0000)
    // pure blue, and 65535 ($00FFFF) is red plus green, so yellow.
    EXPECT_EQ(FarbeHintergrund, 0);
    EXPECT_EQ(FarbeText, 16777215);
    EXPECT_EQ(FarbeRot, 255);
    EXPECT_EQ(FarbeGruen, 32768);
    EXPECT_EQ(FarbeBlau, 16711680);
    EXPECT_EQ(FarbeGelb, 65535);
    EXPECT_EQ(e.page.width, 1040);
    EXPECT_EQ(e.page.height, 772);
    EXPECT_EQ(e.page.paBereich, "30");
    EXPECT_EQ(e.page.paESig, "PA");
    EXPECT_EQ(e.page.paASig, "PE");
    EXPECT_EQ(DatenDatei, "");
    // Index 1 is the first turnout card. 32 is also the limit for the card number: Weichen=40
    // gives 256 turnouts, which is 32 times 8.
    for (int k = 1; k <= 32; ++k) {
        EXPECT_EQ(KartenImpulse[k].load(), 200);
    }
}

// In the first text the literal is split after \xF6 because the "fe" that follows are hex digits
// and would be read as part of the escape. "\xF6hmen" needs no split, since h is no hex digit.
TEST(Config, ViewNamesAreCutToFiveCharactersOfWindows1252) {
    TempDir dir;
    // "Bahnhöfe" in Windows-1252 bytes: the ö is one character.
    Effective e = StartWith(dir, "[Lupen]\nLu2=Bahnh\xF6"
                                 "fe\nBe1=Ab\n");
    EXPECT_EQ(LupenNamen[2], "Bahnh");
    EXPECT_EQ(BerueNamen[1], "Ab");
    StartWith(dir, "[Lupen]\nLu2=B\xF6hmen\n");
    // The cut counts characters and not UTF-8 bytes: "Böhme" has five characters but six bytes, so
    // a cut after five bytes would lose the "e".
    EXPECT_EQ(LupenNamen[2], "B\u00f6hme");
    // A cut that ends in blanks drops them: the ini value could not keep them.
    StartWith(dir, "[Lupen]\nLu2=BuLA f\nBe3=Ab \t x\n");
    // The first five characters are "BuLA" and a blank, and the blank goes. In "Ab \t x" the cut
    // leaves blank, tab and blank behind "Ab", which go as well.
    EXPECT_EQ(LupenNamen[2], "BuLA");
    EXPECT_EQ(BerueNamen[3], "Ab");
    (void)e;
}

TEST(Config, ChannelCountsAndInputBytes) {
    // Three detector cards, two block cards, one auxiliary-block card: 24, 4, 4 and 24 bytes.
    std::array<int, 10> cards{2, 1, 3, 1, 0, 0, 0, 0, 0, 0};
    // The ten numbers stand in the order of the keys in [Karten]: Block, HilfsBlock, Melder,
    // Weichen, Signale, then Taster and Leds. So 2, 1, 3 means 4 blocks, 4 auxiliary blocks and 24
    // detectors.
    ChannelCounts c = ChannelCountsFromCards(cards);
    EXPECT_EQ(c.melderAnzahl, 24);
    EXPECT_EQ(c.blockAnzahl, 4);
    EXPECT_EQ(c.hBlockAnzahl, 4);
    // The largest term counts and not the sum: 24, where the four terms together would give 56.
    EXPECT_EQ(c.einDatenBytes, 24);
    // Each term can be the largest.
    EXPECT_EQ(EinDatenBytesOf(10, 1, 8, 0, 0), 40);
    // Here the second argument decides: 60 is twice 30. In the line above, 40 is four times the
    // first argument; in the next two lines the fourth and fifth count as they stand.
    EXPECT_EQ(EinDatenBytesOf(1, 30, 8, 0, 0), 60);
    EXPECT_EQ(EinDatenBytesOf(1, 1, 8, 96, 0), 96);
    EXPECT_EQ(EinDatenBytesOf(1, 1, 8, 0, 128), 128);
    // The largest configuration stays within the 512 input positions.
    ChannelCounts most = ChannelCountsFromCards({64, 64, 64, 32, 32, 16, 16, 25, 25, 25});
    // 64 detector cards with 8 channels each already need 512 positions, so a higher card limit
    // would go beyond the input range.
    EXPECT_EQ(most.einDatenBytes, 512);
    EXPECT_EQ(most.led1Anzahl, 800);
}

// Two ways lead to the default 632 ($278). Text that is no number, or empty, gives it without a
// refusal; a number outside the allowed range gives it with refused set, so that the user can be
// told. The range follows from the three registers: $FFFD ends at $FFFF and is taken, $FFFE would
// reach $10000 and is refused. At the lower end $100 is the first base taken.
TEST(Config, LptBase) {
    struct Case {
        const char* text;
        int base;
        bool refused;
    } cases[] = {{"$278", 632, false},
                 {"$378", 888, false},
                 {"888", 888, false},
                 {"$3BC", 956, false},
                 {"abc", 632, false},
                 {"", 632, false},
                 {"$FF", 632, true},
                 {"0", 632, true},
                 {"$100", 256, false},
                 {"-1", 632, true},
                 {"$FFFE", 632, true},
                 {"$FFFD", 0xFFFD, false},
                 // PCIe parallel-port cards
                 {"$D010", 0xD010, false},
                 {"$E000", 0xE000, false},
                 {"$e000", 0xE000, false}};
    for (const Case& c : cases) {
        bool refused = false;
        EXPECT_EQ(LptBaseFromField(c.text, refused), c.base) << c.text;
        EXPECT_EQ(refused, c.refused) << c.text;
    }
    // A refused base is told with its own reason.
    EXPECT_EQ(LptBaseRefusedText("$FF"),
              "Die Portadresse $FF ist nicht zulässig: der Port $00FF gehört den Bausteinen des PC "
              "(DMA, Interrupt-Steuerung, Zeitgeber, Tastatur, CMOS-Uhr). Es wird $278 "
              "verwendet.");
    EXPECT_EQ(LptBaseRefusedText("$FFFE"),
              "Die Portadresse $FFFE ist nicht zulässig: die drei Register des Parallelports "
              "müssen unter $10000 liegen (Basis höchstens $FFFD). Es wird $278 verwendet.");
}

// No base whose three registers reach a port of the system: the PC's fixed ranges, and what the
// system's list of ports gives to a driver other than the parallel port's, each refused with a
// message naming whose the ports are; the parallel ports' own bases, the ISA card's address and
// free bases of PCIe cards stay allowed. A list whose addresses are hidden (as /proc/ioports
// shows them to a user without CAP_SYS_ADMIN) tells nothing; the fixed ranges hold all the same.
TEST(Config, LptBaseKeepsClearOfTheSystemsPorts) {
    // A list with nested entries as in /proc/ioports. Entries for a PCI bus or a bare device
    // address do not refuse a base: $D000 is taken although 0000:03:00.0 covers it. The name of a
    // driver does refuse, such as e1000 inside 0000:00:03.0, while parport entries leave the base
    // free.
    const std::string pc = "0000-0cf7 : PCI Bus 0000:00\n"
                           "  0000-001f : dma1\n"
                           "  0060-0060 : keyboard\n"
                           "  0070-0077 : rtc0\n"
                           "  0170-0177 : 0000:00:01.1\n"
                           "    0170-0177 : ata_piix\n"
                           "  0378-037a : parport0\n"
                           "  03bc-03be : parport1\n"
                           "  03f8-03ff : serial\n"
                           "  0a00-0a0f : pnp 00:05\n"
                           "0cf8-0cff : PCI conf1\n"
                           "0d00-ffff : PCI Bus 0000:00\n"
                           "  d000-dfff : PCI Bus 0000:03\n"
                           "    d000-d007 : 0000:03:00.0\n"
                           "    d010-d017 : 0000:03:00.0\n"
                           "      d010-d012 : parport2\n"
                           "  e000-e01f : 0000:00:03.0\n"
                           "    e000-e01f : e1000\n";
    // With hidden addresses each range reads 0000-0000, so no driver can be matched to a port.
    // $170 and $E000 are then taken, though the full list refuses them.
    const std::string hidden = "0000-0000 : PCI Bus 0000:00\n"
                               "  0000-0000 : dma1\n"
                               "  0000-0000 : ata_piix\n"
                               "  0000-0000 : e1000\n";
    const std::string head = "Die Portadresse ";
    const std::string tail = ". Es wird $278 verwendet.";
    const std::string pci = "der PCI-Konfiguration des PC (mit dem Rücksetzregister $0CF9)";
    const std::string chips =
        "den Bausteinen des PC (DMA, Interrupt-Steuerung, Zeitgeber, Tastatur, CMOS-Uhr)";
    struct Case {
        const char* text;
        // A reference, so that the trace below can tell the two lists apart by address. The
        // strings must therefore be declared before the table and outlive it.
        const std::string& list;
        int base;
        std::string why; // empty: taken
    };
    // Each base stands for three ports, and the message names just those that overlap. $CF7 covers
    // $0CF7 to $0CF9 and collides from $0CF8 on, while $CF5 ends at $0CF7 and is taken. $3F6
    // touches the serial port only with its last register, $03F8, so its message is in the
    // singular.
    const std::vector<Case> cases{
        {"$CF7", pc, 632, "die Ports $0CF8 bis $0CF9 gehören " + pci},
        {"$CF8", hidden, 632, "die Ports $0CF8 bis $0CFA gehören " + pci},
        {"$CFD", pc, 632, "die Ports $0CFD bis $0CFF gehören " + pci},
        {"$CF5", pc, 0xCF5, ""},
        {"$60", hidden, 632, "die Ports $0060 bis $0062 gehören " + chips},
        {"$FE", pc, 632, "die Ports $00FE bis $00FF gehören " + chips},
        {"$100", pc, 0x100, ""},
        {"$170", pc, 632,
         "die Ports $0170 bis $0172 gehören dem Treiber „ata_piix“ (/proc/ioports)"},
        {"$170", hidden, 0x170, ""},
        {"$3F6", pc, 632, "der Port $03F8 gehört dem Treiber „serial“ (/proc/ioports)"},
        {"$A0E", pc, 632,
         "die Ports $0A0E bis $0A0F gehören dem Treiber „pnp 00:05“ (/proc/ioports)"},
        {"$E000", pc, 632, "die Ports $E000 bis $E002 gehören dem Treiber „e1000“ (/proc/ioports)"},
        {"$E000", hidden, 0xE000, ""},
        {"$278", pc, 0x278, ""},
        {"$378", pc, 0x378, ""},
        {"$3BC", pc, 0x3BC, ""},
        {"$300", pc, 0x300, ""},
        {"$D010", pc, 0xD010, ""},
        {"$D000", pc, 0xD000, ""},
        {"$E020", pc, 0xE020, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + (&c.list == &hidden ? " (hidden)" : ""));
        const LptBaseCheck check = CheckLptBase(c.text, c.list);
        EXPECT_EQ(check.base, c.base);
        // With an empty reason the whole message must be empty: a base that is taken gives no text
        // at all.
        EXPECT_EQ(check.refusal,
                  c.why.empty() ? "" : head + c.text + " ist nicht zulässig: " + c.why + tail);
    }
}

// The file is read again through a second TIniFile, so the checks see what reached the disk and
// not the state of the object that wrote it.
TEST(Config, SaveWritesSectionsInOrderToANewFile) {
    TempDir dir;
    std::string path = dir.File("Tolvane0.ini");
    ConfigValues v;
    v.timeD = "300"; // written as typed, even out of range
    {
        TIniFile ini(path);
        WriteConfig(ini, v);
        ini.UpdateFile();
    }
    TIniFile again(path);
    std::vector<std::string> want{"Karten", "Screen", "Timer", "Optionen",
                                  "Ports",  "Lupen",  "Color", "Paternoster"};
    EXPECT_EQ(again.ReadSections(), want);
    EXPECT_EQ(again.ReadString("Timer", "Drehregler", ""), "300");
    EXPECT_EQ(again.ReadSection("Karten"),
              (std::vector<std::string>{"Block", "HilfsBlock", "Melder", "Weichen", "Signale",
                                        "Taster1", "Taster2", "Leds1", "Leds2", "Leds3"}));
    // WriteConfig leaves these two sections out. "Weichen" is written by WriteCoilPulses and
    // "Aktuell" by WriteAktuell.
    EXPECT_FALSE(again.SectionExists("Weichen"));
    EXPECT_FALSE(again.SectionExists("Aktuell"));
    // The next start keeps the typed value within its range.
    ConfigValues page = ReadConfig(again);
    ApplyConfig(page);
    EXPECT_EQ(DrehreglerIntervall.load(), 50);
    // Golden start of the file.
    std::string text = ReadWholeFile(path);
    // In a new file a blank line separates the sections, so the text up to the first "\n\n" is the
    // whole first section.
    EXPECT_EQ(text.substr(0, text.find("\n\n")),
              "[Karten]\nBlock=1\nHilfsBlock=1\nMelder=1\nWeichen=1\nSignale=0\nTaster1=0\n"
              "Taster2=0\nLeds1=0\nLeds2=0\nLeds3=0");
}

TEST(Config, SaveKeepsSectionsItDoesNotWrite) {
    TempDir dir;
    std::string path = dir.File("Tolvane0.ini");
    WriteBytes(path, "[Aktuell]\nState=1\nDatei=/home/x/Anl\xE4ge.dat\n"
                     "[Fremd]\nEtwas=da\n"
                     "[Timer]\nmelder=33\nExtra=7\n"
                     "[Weichen]\nImp01=150\nImpuls=180\n");
    ConfigValues v;
    {
        TIniFile ini(path);
        // Starting from the values read keeps the page's other fields as the file has them; only
        // the fields set below differ.
        v = ReadConfig(ini);
        v.timeM = "44";
        v.rwPause = "kein";
        v.lpt = true;
        v.basis = "$378";
        v.lupenNamen[3] = "Hbf\u00e4";
        WriteConfig(ini, v);
        ini.UpdateFile();
    }
    TIniFile again(path);
    // Sections already in the file keep their places, even unknown ones. The missing ones are
    // appended in the order in which a new file gets them.
    std::vector<std::string> want{"Aktuell",  "Fremd", "Timer", "Weichen", "Karten",     "Screen",
                                  "Optionen", "Ports", "Lupen", "Color",   "Paternoster"};
    EXPECT_EQ(again.ReadSections(), want);
    EXPECT_EQ(again.ReadString("Fremd", "Etwas", ""), "da");
    EXPECT_EQ(again.ReadString("Aktuell", "Datei", ""), "/home/x/Anl\u00e4ge.dat");
    EXPECT_EQ(again.ReadInteger("Weichen", "Imp01", 0), 150);
    EXPECT_EQ(again.ReadInteger("Weichen", "Impuls", 0), 180);
    // The existing key keeps its own spelling and place; the unknown key stays.
    EXPECT_EQ(again.ReadSection("Timer"),
              (std::vector<std::string>{"melder", "Extra", "Fahren", "Tasten", "Drehregler"}));
    // The lookup ignores case and finds the key spelled "melder", so saving changes its value and
    // adds no second "Melder".
    EXPECT_EQ(again.ReadString("TIMER", "MELDER", ""), "44");
    // The page's text "kein" is no number and is saved as 200. This differs from reading:
    // unreadable text in the file counts as 1, as the table above shows.
    EXPECT_EQ(again.ReadInteger("Optionen", "RWPause", 0), 200);
    EXPECT_EQ(again.ReadInteger("Ports", "LPT", 0), 1);
    EXPECT_EQ(again.ReadString("Ports", "Basis", ""), "$378");
    // Texts are Windows-1252 bytes in the file.
    std::string bytes = ReadWholeFile(path);
    // In memory the name is UTF-8 with two bytes for the "ä"; the file must hold the single byte
    // \xE4.
    EXPECT_NE(bytes.find("Lu3=Hbf\xE4\n"), std::string::npos);
    EXPECT_NE(bytes.find("Datei=/home/x/Anl\xE4ge.dat\n"), std::string::npos);
}

TEST(Config, SaveKeepsWhatItDoesNotUnderstand) {
    // A NUL byte, a lone "[", a comment with a Windows line end and a line that is no key:
    // every later section stays readable, and "Config sichern" writes all of it back as it
    // was.
    TempDir dir;
    std::string path = dir.File("Tolvane0.ini");
    using namespace std::string_literals;
    // The suffix s is needed for the NUL byte: without it the string would be built from a plain
    // pointer and end at "ab".
    const std::string kept = "[Fremd]\nNotiz=ab\0cd\n[\nEigen=1\n; Kommentar\r\n"s +
                             "kaputte Zeile\n\n[Aktuell]\nDatei=/x/a.dat\nState=1\n";
    // The last line has no line end on purpose, because saving has to append further sections
    // behind it.
    WriteBytes(path, "[Karten]\nBlock=3\n" + kept + "[Benutzer]\nFarbe=blau");
    {
        TIniFile ini(path);
        EXPECT_EQ(ini.ReadSections(),
                  (std::vector<std::string>{"Karten", "Fremd", "Aktuell", "Benutzer"}));
        EXPECT_EQ(ini.ReadString("Fremd", "Notiz", ""), "ab\0cd"s);
        EXPECT_EQ(ini.ReadString("Fremd", "Eigen", ""), "1"); // not swallowed by the "["
        // Only lines with a key are listed: the lone "[", the comment and "kaputte Zeile" stay in
        // the text but do not appear here.
        EXPECT_EQ(ini.ReadSection("Fremd"), (std::vector<std::string>{"Notiz", "Eigen"}));
        EXPECT_EQ(ini.ReadString("Aktuell", "Datei", ""), "/x/a.dat");
        ConfigValues v = ReadConfig(ini);
        EXPECT_EQ(v.cards[kBlockK], 3);
        WriteConfig(ini, v);
        ini.UpdateFile();
    }
    const std::string text = ReadWholeFile(path);
    // The written keys of "Karten" follow its one key; what follows is as it was.
    EXPECT_EQ(text.rfind("[Karten]\nBlock=3\nHilfsBlock=1\n", 0), 0u);
    // The added keys must end directly before "[Fremd]", with the kept block following byte for
    // byte.
    EXPECT_NE(text.find("Leds3=0\n" + kept), std::string::npos);
    // The line end after "blau" was added by the save; without it the next section's text would
    // run into the value.
    EXPECT_NE(text.find("\n[Benutzer]\nFarbe=blau\n"), std::string::npos);
    TIniFile again(path);
    EXPECT_EQ(again.ReadString("Benutzer", "Farbe", ""), "blau");
    EXPECT_EQ(again.ReadInteger("Aktuell", "State", 0), 1);
}

TEST(Config, CoilPulsesWriteSectionWeichenOnly) {
    TempDir dir;
    std::string path = dir.File("Tolvane0.ini");
    WriteBytes(path, "[Karten]\nBlock=3\n[Weichen]\nImp02=90\nEigen=x\n[Aktuell]\nState=1\n");
    ConfigValues v;
    v.impulsStandard = 300;
    v.impulsPause = 200;
    // A different value for each card, so that a mix-up of two cards would show: card 2 gets 102,
    // card 32 gets 132.
    for (int k = 1; k <= 32; ++k) {
        v.impulse[static_cast<std::size_t>(k)] = 100 + k;
    }
    {
        TIniFile ini(path);
        WriteCoilPulses(ini, v);
        ini.UpdateFile();
    }
    // Imp02 is in the file already and changes in its place. The missing keys follow the section's
    // last key, "Eigen", in the order of writing: Impuls, Pause, then the cards from Imp01 on.
    std::string expected = "[Karten]\nBlock=3\n[Weichen]\nImp02=102\nEigen=x\nImpuls=300\n"
                           "Pause=200\nImp01=101\n";
    // Starts at 3, since Imp01 and Imp02 stand in the text above. Card numbers below 10 get a
    // leading zero, as in "Imp03".
    for (int k = 3; k <= 32; ++k) {
        expected += "Imp" + std::string(k < 10 ? "0" : "") + std::to_string(k) + "=" +
                    std::to_string(100 + k) + "\n";
    }
    expected += "[Aktuell]\nState=1\n";
    EXPECT_EQ(ReadWholeFile(path), expected);

    // The control thread's values, each written whole.
    ApplyCoilPulses(v);
    EXPECT_EQ(ImpulsStandard.load(), 300);
    EXPECT_EQ(ImpulsPause.load(), 200);
    EXPECT_EQ(KartenImpulse[1].load(), 101);
    EXPECT_EQ(KartenImpulse[32].load(), 132);
    // The pulses are global and outlive this test; this puts the default values back for the tests
    // that run later in the same process.
    ApplyCoilPulses(ConfigValues{});
}

// The file of an earlier version, saved again with its own values: every byte stays, and the
// new keys follow the last key of their sections, at their defaults ("direkt": the ports
// themselves, as before; the LED chains in every scan, as before; the recording on, 30 minutes).
TEST(Config, SaveOfAnEarlierFileKeepsItsBytesAndAddsTheNewKeys) {
    TempDir dir;
    const std::string path = dir.File("Tolvane0.ini");
    // Despite its name the string also holds [Screen] and [Timer], the sections before [Optionen].
    // The text is cut into pieces exactly where the save has to insert new keys.
    const std::string karten =
        "[Karten]\nBlock=5\nHilfsBlock=1\nMelder=2\nWeichen=2\nSignale=1\nTaster1=0\n"
        "Taster2=0\nLeds1=1\nLeds2=0\nLeds3=0\n[Screen]\nLupen=2\nBerue=1\n[Timer]\nMelder=20\n"
        "Fahren=20\nTasten=100\nDrehregler=50\n";
    const std::string optionen = "[Optionen]\nRWPause=1\nWLage=0\nStopRW=1\nGleisBM=0\n"
                                 "RangDir=0\nRaster=0\nEdit=0\nFotos=0\n";
    const std::string ports = "[Ports]\nLPT=1\nBasis=$E000\n";
    std::string rest = "[Lupen]\n";
    for (int i = 1; i <= 8; ++i) {
        rest += "Lu" + std::to_string(i) + "=LU" + std::to_string(i) + ":\n";
    }
    for (int i = 1; i <= 5; ++i) {
        rest += "Be" + std::to_string(i) + "=BE" + std::to_string(i) + ":\n";
    }
    rest += "[Color]\nText=16777215\nBack=0\nRot=255\nGruen=32768\nBlau=16711680\nGelb=65535\n"
            "[Paternoster]\nBereich=30\nESignal=PA\nASignal=PE\n[Aktuell]\nState=0\n";
    WriteBytes(path, karten + optionen + ports + rest);
    ConfigValues v;
    {
        TIniFile ini(path);
        v = ReadConfig(ini);
        EXPECT_EQ(v.portzugriff, "direkt");
        EXPECT_FALSE(v.ledAenderung);
        WriteConfig(ini, v);
        ini.UpdateFile();
    }
    // Four keys are new: three behind "Fotos", one behind "Basis". No blank lines appear between
    // sections that were there before.
    EXPECT_EQ(ReadWholeFile(path), karten + optionen +
                                       "Aufzeichnung=1\nAufzeichnungMinuten=30\nLedAenderung=0\n" +
                                       ports + "Portzugriff=direkt\n" + rest);

    // Chosen on the page: the device and the LED option, read back as written.
    v.portzugriff = "/dev/parport1";
    v.ledAenderung = true;
    {
        TIniFile ini(path);
        WriteConfig(ini, v);
        ini.UpdateFile();
    }
    const std::string text = ReadWholeFile(path);
    // The second save changes the value of the key added by the first one and leaves its place,
    // directly before the next section.
    EXPECT_NE(text.find("AufzeichnungMinuten=30\nLedAenderung=1\n[Ports]"), std::string::npos);
    EXPECT_NE(text.find("Basis=$E000\nPortzugriff=/dev/parport1\n[Lupen]"), std::string::npos);
    TIniFile again(path);
    const ConfigValues read = ReadConfig(again);
    EXPECT_EQ(read.portzugriff, "/dev/parport1");
    EXPECT_TRUE(read.ledAenderung);
}

TEST(Config, PortAccessSetting) {
    struct Case {
        const char* text;
        const char* taken;
        bool refused;
    };
    for (const Case& c : {Case{"direkt", "direkt", false}, Case{"DIREKT", "direkt", false},
                          Case{"/dev/parport0", "/dev/parport0", false},
                          Case{"/dev/parport12", "/dev/parport12", false}, Case{"", "direkt", true},
                          Case{"ppdev", "direkt", true}, Case{"/dev/sda", "direkt", true},
                          Case{"/dev/parport0/../../etc/passwd", "direkt", true}}) {
        SCOPED_TRACE(c.text);
        // Starts as the opposite of the expected value, so the row passes only if the function
        // sets the flag in both cases, also when the text is taken.
        bool refused = !c.refused;
        // The whole text must fit, not just its start: "/dev/parport0/../../etc/passwd" begins
        // like a valid device and is still refused. "DIREKT" comes back in lower case.
        EXPECT_EQ(PortAccessFromField(c.text, refused), c.taken);
        EXPECT_EQ(refused, c.refused);
    }
    EXPECT_EQ(PortAccessRefusedText("/dev/sda"),
              "Der Portzugriff „/dev/sda“ ist nicht zulässig: möglich sind „direkt“ und ein "
              "Parallelport-Gerät (/dev/parport0, /dev/parport1, …). Es wird „direkt“ verwendet.");
}

TEST(Config, AktuellWritesTheFileOnlyWhenItsNameIsLongerThanFiveCharacters) {
    TempDir dir;
    std::string path = dir.File("Tolvane0.ini");
    const std::string before = "[Karten]\nBlock=3\n[Aktuell]\nDatei=C:\\alt.dat\nState=0\n";
    struct Case {
        std::string datei;
        // What the key must hold afterwards: the old name for up to five characters, as with
        // "a.dat", and the new one from six on, as with "ab.dat".
        std::string expectedDatei;
    };
    // "ä.dat" is five characters (six bytes as UTF-8): the key keeps its value.
    for (const Case& c : {Case{"", "C:\\alt.dat"}, Case{"a.dat", "C:\\alt.dat"},
                          Case{"\xC3\xA4.dat", "C:\\alt.dat"}, Case{"ab.dat", "ab.dat"},
                          Case{"/home/x/Anlage \xC3\xBC.dat", "/home/x/Anlage \xC3\xBC.dat"}}) {
        SCOPED_TRACE(c.datei);
        // Each row starts from the same file, since a row that stores its name would change the
        // start of the next. The check behind the loop reads the file of the last row, so the name
        // with "ü" must stay last.
        WriteBytes(path, before);
        {
            TIniFile ini(path);
            // The window's state is written even when the name is not: State changes from 0 to 1,
            // and Left, Top, Width and Height are added.
            WriteAktuell(ini, c.datei, WindowPlacement{true, 10, 20, 1040, 772});
            ini.UpdateFile();
        }
        TIniFile again(path);
        // The default "-" tells a missing key from one with an empty value.
        EXPECT_EQ(again.ReadString("Aktuell", "Datei", "-"), c.expectedDatei);
        EXPECT_EQ(again.ReadInteger("Aktuell", "State", -1), 1);
        EXPECT_EQ(again.ReadInteger("Aktuell", "Left", -1), 10);
        EXPECT_EQ(again.ReadInteger("Aktuell", "Top", -1), 20);
        EXPECT_EQ(again.ReadInteger("Aktuell", "Width", -1), 1040);
        EXPECT_EQ(again.ReadInteger("Aktuell", "Height", -1), 772);
        EXPECT_EQ(again.ReadInteger("Karten", "Block", -1), 3);
    }
    // The name is stored as Windows-1252 bytes.
    EXPECT_NE(ReadWholeFile(path).find("Datei=/home/x/Anlage \xFC.dat\n"), std::string::npos);
}

TEST(IniFile, MissingFileIsEmptyAndCreatedByWriting) {
    TempDir dir;
    std::string path = dir.File("neu.ini");
    TIniFile ini(path);
    EXPECT_TRUE(ini.ReadSections().empty());
    EXPECT_EQ(ini.ReadInteger("A", "b", 7), 7);
    // Opening and reading must not create the file; it comes into being only through a write
    // followed by UpdateFile.
    EXPECT_FALSE(FileExists(path));
    ini.WriteInteger("A", "b", -3);
    ini.UpdateFile();
    EXPECT_EQ(ReadWholeFile(path), "[A]\nb=-3\n");
}

TEST(IniFile, ReadsWindowsLineEndsAndHexIntegers) {
    TempDir dir;
    std::string path = dir.File("crlf.ini");
    WriteBytes(path, "[Ports]\r\nBasis=$378\r\nLPT=1\r\n");
    TIniFile ini(path);
    EXPECT_EQ(ini.ReadString("ports", "basis", ""), "$378");
    // The "$" marks a hex number: $378 is 888. ReadString above returns the same value as it was
    // typed.
    EXPECT_EQ(ini.ReadInteger("Ports", "Basis", 0), 888);
    EXPECT_TRUE(ini.ReadBool("Ports", "LPT", false));
    EXPECT_TRUE(ini.ValueExists("PORTS", "lpt"));
    // A new key goes after the section's last key, with the file's own line end.
    ini.WriteInteger("Ports", "Neu", 2);
    EXPECT_EQ(ini.Text(), "[Ports]\r\nBasis=$378\r\nLPT=1\r\nNeu=2\r\n");
    ini.DeleteKey("Ports", "LPT");
    EXPECT_FALSE(ini.ValueExists("Ports", "LPT"));
    ini.EraseSection("ports");
    EXPECT_FALSE(ini.SectionExists("Ports"));
}

TEST(IniFile, LoneCarriageReturnEndsALine) {
    // Line ends doubled to CR CR LF (a file copied as text twice), or a lone CR: no value
    // takes a CR, each line keeps its bytes, and a value written back reads as it was written.
    TempDir dir;
    std::string path = dir.File("cr.ini");
    // The last literal is split after \xFC because the following "d" is a hex digit and would be
    // read as part of the escape.
    const std::string text = "[Lupen]\r\r\nLu7=LU7:\r\x16\x16\nLu8=Ost\r\r\nBe1=Nord\rBe2=S\xFC"
                             "d\n";
    WriteBytes(path, text);
    TIniFile ini(path);
    EXPECT_EQ(ini.Text(), text);
    // The value ends at the CR. The two \x16 bytes behind it form a line of their own without a
    // key, so they belong neither to Lu7 nor to Lu8.
    EXPECT_EQ(ini.ReadString("Lupen", "Lu7", ""), "LU7:");
    EXPECT_EQ(ini.ReadString("Lupen", "Lu8", ""), "Ost");
    EXPECT_EQ(ini.ReadString("Lupen", "Be1", ""), "Nord");
    EXPECT_EQ(ini.ReadString("Lupen", "Be2", ""), "Süd");
    ini.WriteString("Lupen", "Lu7", "West");
    // Only the characters of the value are replaced: the lone CR, the stray bytes and the doubled
    // line ends around it stay as they were.
    EXPECT_EQ(ini.Text(), "[Lupen]\r\r\nLu7=West\r\x16\x16\nLu8=Ost\r\r\nBe1=Nord\rBe2=S\xFC"
                          "d\n");
}

} // namespace
} // namespace varex
