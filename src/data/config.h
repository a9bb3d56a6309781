#pragma once
// The configuration of the installation: the values of "Tolvane0.ini" in the program folder
// (or, where that folder cannot be written, in the user's configuration folder: IniPath),
// as the editor's configuration page shows them, and the globals that the rest of the program
// reads (scan intervals, options, coil pulse times, view counts and names, panel colours).
// The control thread reads the scalar values while the GUI thread changes them, hence atomics.
#include "platform/checked.h"
#include "platform/window_value.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace varex {

class TvarexHard;

class TIniFile;

// Colour values as the ini file and the panel keep them: red in the low byte, blue in the high.
using TColor = std::int32_t;
// The default panel colours: black, yellow, blue, green, red, white.
constexpr TColor kDefaultHintergrund = 0x000000;
constexpr TColor kDefaultGelb = 0x00FFFF;
constexpr TColor kDefaultBlau = 0xFF0000;
constexpr TColor kDefaultGruen = 0x008000;
constexpr TColor kDefaultRot = 0x0000FF;
constexpr TColor kDefaultText = 0xFFFFFF;

constexpr const char* kIniFileName = "Tolvane0.ini";
// The user's configuration folder of the program (~/.config/Tolvane0/), which holds the ini
// file where the program folder cannot be written.
constexpr const char* kConfigFolderName = "Tolvane0";
// The default base of the parallel-port adapter ($278).
constexpr int kLptDefaultBase = 0x278;

// The program folder with its trailing separator: the ini file lies in it where it may be
// written (IniPath), and it is the first folder looked in for photos and the help file.
inline std::string ProgrammPfad;
// The current layout data file ("Laden direkt" takes it).
inline std::string DatenDatei;

// Scan intervals in ms.
inline WindowValue<int> MelderIntervall{20};
inline WindowValue<int> FahrIntervall{20};
inline WindowValue<int> TastenIntervall{100};
inline WindowValue<int> DrehreglerIntervall{50};
// The pause of a direction change.
inline WindowValue<int> RWPause{1};
// Options.
inline WindowValue<std::uint8_t> WLage{0};
inline WindowValue<std::uint8_t> StopRW{0};
inline WindowValue<std::uint8_t> GleisBM{0};
inline WindowValue<std::uint8_t> RangDirekt{0};
inline WindowValue<std::uint8_t> FotosEin{0};
// The operator's switch: 1 = the control thread reads the hardware inputs, 0 = the input
// images stay as the editor's simulation sets them.
inline WindowValue<std::uint8_t> HardwareAktiv{1};

// The flight recorder: on while operation is on (ini "Optionen", "Aufzeichnung"), keeping the
// last AufzeichnungMinuten minutes ("AufzeichnungMinuten", 1 .. 240, 30 by default).
inline std::atomic<bool> AufzeichnungEin{true};
inline std::atomic<int> AufzeichnungMinuten{30};
constexpr int kAufzeichnungMinutenMin = 1;
constexpr int kAufzeichnungMinutenMax = 240;
// The folder of the recorder's minutes: "Aufzeichnung/" in the folder the ini file is written
// to (the program folder where it may be written, else the user's configuration folder).
std::string AufzeichnungOrdner();

// Coil pulse in ms per turnout card (turnouts 8k-7 .. 8k), the default pulse, the pause after
// a pulse and the pulse in effect.
inline CheckedArray<WindowValue<std::int32_t>, 1, 32> KartenImpulse;
inline WindowValue<std::int32_t> ImpulsStandard{200};
inline WindowValue<std::int32_t> ImpulsPause{500};
inline WindowValue<std::int32_t> ImpulsAktuell{200};

// Detail views and area overviews in use, and their short names (up to 5 characters).
inline WindowValue<std::int16_t> AnzLupen{1};
inline WindowValue<std::int16_t> AnzBerue{1};
inline CheckedArray<std::string, 0, 8> LupenNamen;
inline CheckedArray<std::string, 0, 5> BerueNamen;

// The storage-yard (paternoster) routes of the desk keypad: the area of the storage blocks and
// the names of the signals into and out of the yard (section "Paternoster"; GUI thread).
inline std::string PaterBereich = "30";
inline std::string PaterESig = "PA";
inline std::string PaterASig = "PE";

// Panel colours (written by the GUI thread only: start-up and the colour dialog).
inline TColor FarbeHintergrund = kDefaultHintergrund;
inline TColor FarbeGelb = kDefaultGelb;
inline TColor FarbeBlau = kDefaultBlau;
inline TColor FarbeGruen = kDefaultGruen;
inline TColor FarbeRot = kDefaultRot;
inline TColor FarbeText = kDefaultText;
// Sets the six panel colours to their defaults.
void SetDefaultColours();

// A card-count field: its ini key, default and range.
struct CardField {
    const char* key;
    int def;
    int lo;
    int hi;
};
// The ten card counts of section "Karten" in page order: block, auxiliary block, detector,
// turnout, signal coil, button chains 1 and 2, LED chains 1 to 3. Block cards end at 64: four
// input bytes per block card must stay within the 512 input positions, and above 64 cards
// the block inputs would reach the button numbers.
constexpr std::array<CardField, 10> kCardFields{{{"Block", 1, 1, 64},
                                                 {"HilfsBlock", 1, 1, 64},
                                                 {"Melder", 1, 1, 64},
                                                 {"Weichen", 1, 1, 32},
                                                 {"Signale", 0, 0, 32},
                                                 {"Taster1", 0, 0, 16},
                                                 {"Taster2", 0, 0, 16},
                                                 {"Leds1", 0, 0, 25},
                                                 {"Leds2", 0, 0, 25},
                                                 {"Leds3", 0, 0, 25}}};
enum CardIndex { kBlockK, kHBlockK, kMelK, kWeiK, kSigK, kTas1K, kTas2K, kLed1K, kLed2K, kLed3K };

// Everything of the ini file as the configuration page holds it: card and view counts already
// within their ranges, the interval and pause fields as text (as typed).
struct ConfigValues {
    std::array<int, 10> cards{1, 1, 1, 1, 0, 0, 0, 0, 0, 0};
    int lupen = 1;
    int berue = 1;
    std::string timeM = "20";
    std::string timeF = "20";
    std::string timeT = "100";
    std::string timeD = "100";
    std::string rwPause = "1";
    bool wLage = false;
    bool stopRW = false;
    bool gleisBM = false;
    bool rangDirekt = false;
    bool raster = false;
    bool edit = false;
    bool fotos = false;
    bool aufzeichnung = true;
    int aufzeichnungMinuten = 30;
    bool ledAenderung = false; // "LED-Ketten nur bei Änderung"
    bool lpt = false;
    std::string basis = "$278";
    std::string portzugriff = "direkt"; // "direkt" or a parallel port's device ("/dev/parport0")
    std::array<std::string, 9> lupenNamen{
        "", "LU1:", "LU2:", "LU3:", "LU4:", "LU5:", "LU6:", "LU7:", "LU8:"};           // 1..8
    std::array<std::string, 6> berueNamen{"", "BE1:", "BE2:", "BE3:", "BE4:", "BE5:"}; // 1..5
    std::array<std::int32_t, 33> impulse{};                                            // 1..32
    std::int32_t impulsStandard = 200;
    std::int32_t impulsPause = 500;
    int state = 0;
    int left = 0;
    int top = 0;
    int width = 1040;
    int height = 772;
    std::string datei;
    TColor text = kDefaultText;
    TColor back = kDefaultHintergrund;
    TColor rot = kDefaultRot;
    TColor gruen = kDefaultGruen;
    TColor blau = kDefaultBlau;
    TColor gelb = kDefaultGelb;
    std::string paBereich = "30";
    std::string paESig = "PA";
    std::string paASig = "PE";

    ConfigValues() { impulse.fill(200); }
};

// The path of the ini file that the program reads and writes: ProgrammPfad + "Tolvane0.ini"
// when the program folder can be written (a build tree, a folder of its own); otherwise
// "Tolvane0.ini" in the user's configuration folder (platform/config_folder.h), which is made
// when missing and, when the user has no ini there yet, gets the program folder's ini (if
// there is one) as its first content. When that folder cannot be made, the path still names
// it, so that a failed write names the file the program tried to write.
std::string IniPath();
// The ini file the start reads: IniPath, or, while that file does not exist (its folder could
// not be made), the program folder's ini, the defaults an administrator put there.
std::string IniReadPath();

// The folders in which the program looks for the files it only reads, the train photos
// ("Fotos/Z<n>.jpg") and the help file, in this order, each with its trailing separator: the
// program folder (a build tree, a folder of its own), the user's configuration folder
// (~/.config/Tolvane0/) and the installed program's share folder (<prefix>/share/varex-rudova/,
// found relative to the program folder, as the sound module is).
std::vector<std::string> ProgramFileFolders();
// The installed program's share folder, from the program folder (ProgrammPfad).
std::string ShareFolder();
// The full path of the file (a path relative to those folders) in the first of them that
// holds it; "" when none does.
std::string FindProgramFile(const std::string& relative);
// The folders as a message names them where a file was looked for: "A, B, C".
std::string FoldersText(const std::vector<std::string>& folders);

// Reads every section into the page's values. Card and view counts are kept within their
// ranges; a value that is not a number takes its default; view names are cut to 5 characters
// (and the blanks the cut leaves at the end dropped).
ConfigValues ReadConfig(const TIniFile& ini);

// Writes the page's sections in this order: "Karten", "Screen", "Timer", "Optionen", "Ports",
// "Lupen", "Color", "Paternoster" ("Optionen" ends with "LedAenderung", "Ports" with
// "Portzugriff"). "Weichen" and "Aktuell" are left as they are, and so is
// every other section of the file. "RWPause" is written as a number (200 when the field is
// not one).
void WriteConfig(TIniFile& ini, const ConfigValues& values);

// An interval field read as a number (def when it is not one) and kept within lo..hi.
int ClampInterval(const std::string& text, int def, int lo, int hi);
// The "RW-Pause" field read as a number: 200 when it is not one.
int RWPauseFromField(const std::string& text);

// The base of the parallel-port adapter from its field: the text read as a number ("$" for
// hexadecimal), 632 when it is not one. A base of the 16-bit port space is taken, a PCIe card's
// ($D010, $E000) as an on-board port's ($378, $278, $3BC), unless one of its three registers
// is a port of the system (platform/port_owners.h: the PC's fixed ranges $000 to $0FF and $CF8
// to $CFF, or a range /proc/ioports gives to a driver other than parport; ioports: the text of
// that list) or lies beyond the port space ($FFFD at most): then the base is refused, the result
// is 632, and refusal holds the message naming why and whose the ports are.
struct LptBaseCheck {
    int base = kLptDefaultBase;
    std::string refusal; // empty: the base is taken
};
LptBaseCheck CheckLptBase(const std::string& text, const std::string& ioports);
// CheckLptBase on the system's list of ports now (SystemIoports): the base, refused set when
// it is refused; and the message of a refused base.
int LptBaseFromField(const std::string& text, bool& refused);
std::string LptBaseRefusedText(const std::string& text);

// The port access from the ini file's "Portzugriff": "direkt" (in any spelling) or a parallel
// port's device path ("/dev/parport0", platform/port_choice.h), as the page keeps it; any other
// text is refused: the result is "direkt" and refused is set.
std::string PortAccessFromField(const std::string& text, bool& refused);
// The message shown for a refused port access.
std::string PortAccessRefusedText(const std::string& text);

// The ranges of the coil pulse fields of the turnout page (ms): the pulses and the pause.
constexpr int kImpulsMin = 50;
constexpr int kImpulsMax = 5000;
constexpr int kPauseMin = 200;

// The coil pulse times of the values into the globals the control thread reads at its next
// pulse: KartenImpulse, ImpulsStandard and ImpulsPause (each one atomic value, written whole).
void ApplyCoilPulses(const ConfigValues& values);
// Writes section "Weichen": "Impuls", "Pause" and "Imp01".."Imp32", as integers; no other key
// or section is touched.
void WriteCoilPulses(TIniFile& ini, const ConfigValues& values);

// The main window's placement as section "Aktuell" keeps it.
struct WindowPlacement {
    bool maximised = false;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};
// Writes section "Aktuell" as the main window leaves it: "Datei" the current layout file, but
// only when its name is longer than 5 characters (otherwise the key keeps what it holds),
// "State" 1 when maximised (else 0), "Left", "Top", "Width", "Height". No other key or
// section is touched.
void WriteAktuell(TIniFile& ini, const std::string& datei, const WindowPlacement& placement);

// Takes the page's values into the globals at start-up: the intervals (kept within 5..100,
// the rotary encoder's within 1..50, and the kept value written back into its field), the view
// counts, RWPause, the options, the coil pulse times, the view names (cut to 5 characters),
// the colours and the current file.
void ApplyConfig(ConfigValues& values);
// The storage-yard names of the keypad's routes (PaterBereich, PaterESig, PaterASig) from the
// page's values; ApplyConfig does it too.
void ApplyPaternoster(const ConfigValues& values);

// The hardware channel counts that follow from the card counts, and the number of input
// positions read per scan.
struct ChannelCounts {
    int blockAnzahl = 0;
    int hBlockAnzahl = 0;
    int melderAnzahl = 0;
    int weichenAnzahl = 0;
    int signalAnzahl = 0;
    int taster1Anzahl = 0;
    int taster2Anzahl = 0;
    int led1Anzahl = 0;
    int led2Anzahl = 0;
    int led3Anzahl = 0;
    int einDatenBytes = 0;
};
ChannelCounts ChannelCountsFromCards(const std::array<int, 10>& cards);
// The hardware component's ten channel counts from c (its input positions are left alone).
void SetChannelCounts(TvarexHard& hard, const ChannelCounts& c);
// The largest of MelderAnzahl, 4 x BlockAnzahl, 2 x HBlockAnzahl, Taster1Anzahl, Taster2Anzahl.
int EinDatenBytesOf(int blockAnzahl, int hBlockAnzahl, int melderAnzahl, int taster1Anzahl,
                    int taster2Anzahl);

} // namespace varex
