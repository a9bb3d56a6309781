/*
 * Moves the settings between the ini file, a ConfigValues and the program's global variables, and
 * works out the folders in which program files are looked for. ReadConfig fills a ConfigValues
 * without touching a global; ApplyConfig then puts the intervals, options, pulses, names and
 * colours into the globals. Saving is split: WriteConfig leaves out the coil pulses, the window
 * placement and the data file name, which WriteCoilPulses and WriteAktuell write. Key tables used
 * by both reading and writing keep the two directions on the same names. The remaining functions
 * check the parallel-port fields and turn card counts into channel counts.
 */
#include "data/config.h"

#include "data/varexhard.h"

#include "platform/config_folder.h"
#include "platform/convert.h"
#include "platform/errors.h"
#include "platform/filereplace.h"
#include "platform/inifile.h"
#include "platform/port_choice.h"
#include "platform/port_owners.h"
#include "platform/win1252.h"

#include <algorithm>
#include <filesystem>
#include <span>

namespace varex {

namespace {

int Clamp(int v, int lo, int hi) {
    return std::clamp(v, lo, hi);
}

// The first five characters of a name, without the blanks that the cut leaves at its end: an
// ini value cannot keep them, so the name reads the same again after "Config sichern".
std::string Cut5(const std::string& utf8) {
    // The cut is made in Windows-1252, where a character is one byte; in UTF-8 it could split an
    // umlaut. "LU 1 Nord" is cut to "LU 1 " and ends as "LU 1".
    std::string cut = Utf8ToWin1252(utf8).substr(0, 5);
    while (!cut.empty() && (cut.back() == ' ' || cut.back() == '\t')) {
        cut.pop_back();
    }
    return Win1252ToUtf8(cut);
}

// The keys the configuration reads and writes the same way, each with its member of
// ConfigValues and its default, in the order of the file. Texts: the scan intervals and the
// storage-yard names.
struct TextKey {
    const char* section;
    const char* key;
    // A pointer to member, so that one row serves both ReadTexts and WriteTexts; a key added to a
    // table is then read and saved without further code.
    std::string ConfigValues::*member;
    const char* def;
};
constexpr TextKey kTimerKeys[] = {{"Timer", "Melder", &ConfigValues::timeM, "20"},
                                  {"Timer", "Fahren", &ConfigValues::timeF, "20"},
                                  {"Timer", "Tasten", &ConfigValues::timeT, "100"},
                                  {"Timer", "Drehregler", &ConfigValues::timeD, "100"}};
constexpr TextKey kPaternosterKeys[] = {{"Paternoster", "Bereich", &ConfigValues::paBereich, "30"},
                                        {"Paternoster", "ESignal", &ConfigValues::paESig, "PA"},
                                        {"Paternoster", "ASignal", &ConfigValues::paASig, "PE"}};

// The yes/no options of section "Optionen" from "WLage" to "Aufzeichnung".
struct FlagKey {
    // The section is not held here, because ReadConfig and WriteConfig both name "Optionen" in
    // their loops over this table.
    const char* key;
    bool ConfigValues::*member;
    bool def;
};
constexpr FlagKey kFlagKeys[] = {{"WLage", &ConfigValues::wLage, false},
                                 {"StopRW", &ConfigValues::stopRW, false},
                                 {"GleisBM", &ConfigValues::gleisBM, false},
                                 {"RangDir", &ConfigValues::rangDirekt, false},
                                 {"Raster", &ConfigValues::raster, false},
                                 {"Edit", &ConfigValues::edit, false},
                                 {"Fotos", &ConfigValues::fotos, false},
                                 {"Aufzeichnung", &ConfigValues::aufzeichnung, true}};

// The panel colours of section "Color".
struct ColourKey {
    const char* key;
    TColor ConfigValues::*member;
    TColor def;
};
constexpr ColourKey kColourKeys[] = {
    {"Text", &ConfigValues::text, kDefaultText}, {"Back", &ConfigValues::back, kDefaultHintergrund},
    {"Rot", &ConfigValues::rot, kDefaultRot},    {"Gruen", &ConfigValues::gruen, kDefaultGruen},
    {"Blau", &ConfigValues::blau, kDefaultBlau}, {"Gelb", &ConfigValues::gelb, kDefaultGelb}};

// Reads and writes the text keys of one table.
void ReadTexts(const TIniFile& ini, ConfigValues& v, std::span<const TextKey> keys) {
    for (const TextKey& k : keys) {
        v.*k.member = ini.ReadString(k.section, k.key, k.def);
    }
}

void WriteTexts(TIniFile& ini, const ConfigValues& v, std::span<const TextKey> keys) {
    for (const TextKey& k : keys) {
        ini.WriteString(k.section, k.key, v.*k.member);
    }
}

// Gives the card numbers of the pulse keys a fixed width: "Imp01" to "Imp32". Reading and writing
// both build the key with it, so a change here would orphan the stored values.
std::string TwoDigits(int n) {
    return IntToStrZero(n, 2);
}

} // namespace

void SetDefaultColours() {
    FarbeHintergrund = kDefaultHintergrund;
    FarbeGelb = kDefaultGelb;
    FarbeBlau = kDefaultBlau;
    FarbeGruen = kDefaultGruen;
    FarbeRot = kDefaultRot;
    FarbeText = kDefaultText;
}

std::string AufzeichnungOrdner() {
    // The name is appended without a separator, so WritableFolder has to return its folder with
    // the slash at the end.
    return WritableFolder(ProgrammPfad, kConfigFolderName) + "Aufzeichnung/";
}

std::string IniPath() {
    const std::string folder = WritableFolder(ProgrammPfad, kConfigFolderName);
    const std::string path = folder + kIniFileName;
    // When the writable folder is the program folder, both paths name the same file and there is
    // nothing to copy.
    if (folder != ProgrammPfad) {
        // The user has no ini of their own yet: the program folder's is its first content.
        const std::string defaults = ProgrammPfad + kIniFileName;
        try {
            // The copy is made only while the user's ini is missing, so settings already saved are
            // never overwritten by the defaults.
            if (!FileExists(path) && FileExists(defaults)) {
                ReplaceFile(path, ReadWholeFile(defaults));
            }
        } catch (const FileError&) {
            // Without the copy the program's own defaults hold until the first save.
        }
    }
    return path;
}

std::string IniReadPath() {
    // IniPath has already tried to make the user's copy. If that failed, the program folder's ini
    // is read instead, while saving still goes to the path from IniPath. With neither file present
    // the result is the user's path, which does not exist yet.
    const std::string path = IniPath();
    const std::string defaults = ProgrammPfad + kIniFileName;
    return !FileExists(path) && FileExists(defaults) ? defaults : path;
}

std::string ShareFolder() {
#ifdef VAREX_SHARE_DIR
    const char* relative = VAREX_SHARE_DIR;
#else
    const char* relative = "../share/varex-rudova";
#endif
    // An empty program path stands for the current folder.
    const std::string program = ProgrammPfad.empty() ? std::string("./") : ProgrammPfad;
    // Joining with an absolute VAREX_SHARE_DIR drops the program folder; a relative one is
    // resolved from it. "/opt/v/bin/" with "../share/varex-rudova" gives
    // "/opt/v/share/varex-rudova". The ".." is removed in the text alone, without looking at the
    // disk or following symbolic links.
    std::string folder =
        (std::filesystem::path(program) / relative).lexically_normal().generic_string();
    // Callers append file names directly, so the folder must end in a slash.
    if (folder.empty() || folder.back() != '/') {
        folder += '/';
    }
    return folder;
}

// The order is the search order of FindProgramFile: program folder, the user's configuration
// folder, shared folder. A folder whose text equals the program path is left out, so it is not
// searched twice.
std::vector<std::string> ProgramFileFolders() {
    std::vector<std::string> folders{ProgrammPfad};
    if (const std::string user = UserConfigFolder(kConfigFolderName);
        !user.empty() && user != ProgrammPfad) {
        folders.push_back(user);
    }
    if (const std::string share = ShareFolder(); share != ProgrammPfad) {
        folders.push_back(share);
    }
    return folders;
}

std::string FindProgramFile(const std::string& relative) {
    // The first folder that holds the file wins, so a file beside the program hides one of the
    // same name in the later folders. An empty result means that none has it.
    for (const std::string& folder : ProgramFileFolders()) {
        if (FileExists(folder + relative)) {
            return folder + relative;
        }
    }
    return "";
}

std::string FoldersText(const std::vector<std::string>& folders) {
    std::string text;
    for (const std::string& folder : folders) {
        // The empty program path is shown as "./", since an empty list entry would be unreadable
        // in a message.
        text += (text.empty() ? "" : ", ") + (folder.empty() ? std::string("./") : folder);
    }
    return text;
}

ConfigValues ReadConfig(const TIniFile& ini) {
    ConfigValues v;
    // cards[i] belongs to kCardFields[i] here and in WriteConfig, so reordering that table moves
    // the counts to other elements.
    for (std::size_t i = 0; i < kCardFields.size(); ++i) {
        const CardField& f = kCardFields[i];
        v.cards[i] = Clamp(ini.ReadInteger("Karten", f.key, f.def), f.lo, f.hi);
    }
    v.lupen = Clamp(ini.ReadInteger("Screen", "Lupen", 1), 1, 8);
    v.berue = Clamp(ini.ReadInteger("Screen", "Berue", 1), 1, 5);

    // The intervals stay unchecked text here; ApplyConfig converts them and brings them into
    // range.
    ReadTexts(ini, v, kTimerKeys);

    v.rwPause = IntToStr(ini.ReadInteger("Optionen", "RWPause", 1));
    for (const FlagKey& k : kFlagKeys) {
        v.*k.member = ini.ReadBool("Optionen", k.key, k.def);
    }
    v.aufzeichnungMinuten = std::clamp(ini.ReadInteger("Optionen", "AufzeichnungMinuten", 30),
                                       kAufzeichnungMinutenMin, kAufzeichnungMinutenMax);
    v.ledAenderung = ini.ReadBool("Optionen", "LedAenderung", false);

    v.lpt = ini.ReadBool("Ports", "LPT", false);
    // The arrays of pulses and names are indexed by their numbers from 1, so this code leaves
    // element 0 alone.
    for (int k = 1; k <= 32; ++k) {
        v.impulse[static_cast<std::size_t>(k)] =
            ini.ReadInteger("Weichen", "Imp" + TwoDigits(k), 200);
    }
    // Both port settings are taken over as text, without a check; LptBaseFromField and
    // PortAccessFromField judge them.
    v.basis = ini.ReadString("Ports", "Basis", "$278");
    v.portzugriff = ini.ReadString("Ports", "Portzugriff", kPortzugriffDirekt);

    for (int i = 1; i <= 8; ++i) {
        v.lupenNamen[static_cast<std::size_t>(i)] =
            Cut5(ini.ReadString("Lupen", "Lu" + IntToStr(i), "LU" + IntToStr(i) + ":"));
    }
    for (int i = 1; i <= 5; ++i) {
        v.berueNamen[static_cast<std::size_t>(i)] =
            Cut5(ini.ReadString("Lupen", "Be" + IntToStr(i), "BE" + IntToStr(i) + ":"));
    }
    v.impulsStandard = ini.ReadInteger("Weichen", "Impuls", 200);
    v.impulsPause = ini.ReadInteger("Weichen", "Pause", 500);

    v.state = ini.ReadInteger("Aktuell", "State", 0);
    v.left = ini.ReadInteger("Aktuell", "Left", 0);
    v.top = ini.ReadInteger("Aktuell", "Top", 0);
    v.width = ini.ReadInteger("Aktuell", "Width", 1040);
    v.height = ini.ReadInteger("Aktuell", "Height", 772);
    v.datei = ini.ReadString("Aktuell", "Datei", "");

    for (const ColourKey& k : kColourKeys) {
        v.*k.member = ini.ReadInteger("Color", k.key, k.def);
    }

    ReadTexts(ini, v, kPaternosterKeys);
    return v;
}

// Values are written as they stand, without the limits ReadConfig sets. An interval text outside
// its range is therefore saved unchanged unless ApplyConfig has corrected v before.
void WriteConfig(TIniFile& ini, const ConfigValues& v) {
    for (std::size_t i = 0; i < kCardFields.size(); ++i) {
        ini.WriteInteger("Karten", kCardFields[i].key, v.cards[i]);
    }
    ini.WriteInteger("Screen", "Lupen", v.lupen);
    ini.WriteInteger("Screen", "Berue", v.berue);

    WriteTexts(ini, v, kTimerKeys);

    // The pause is held as text but saved as a number; a text that is not a number is saved as
    // 200.
    ini.WriteInteger("Optionen", "RWPause", RWPauseFromField(v.rwPause));
    for (const FlagKey& k : kFlagKeys) {
        ini.WriteBool("Optionen", k.key, v.*k.member);
    }
    ini.WriteInteger("Optionen", "AufzeichnungMinuten", v.aufzeichnungMinuten);
    ini.WriteBool("Optionen", "LedAenderung", v.ledAenderung);

    ini.WriteBool("Ports", "LPT", v.lpt);
    ini.WriteString("Ports", "Basis", v.basis);
    ini.WriteString("Ports", "Portzugriff", v.portzugriff);

    for (int i = 1; i <= 8; ++i) {
        ini.WriteString("Lupen", "Lu" + IntToStr(i), v.lupenNamen[static_cast<std::size_t>(i)]);
    }
    for (int i = 1; i <= 5; ++i) {
        ini.WriteString("Lupen", "Be" + IntToStr(i), v.berueNamen[static_cast<std::size_t>(i)]);
    }

    for (const ColourKey& k : kColourKeys) {
        ini.WriteInteger("Color", k.key, v.*k.member);
    }

    WriteTexts(ini, v, kPaternosterKeys);
}

// The default is limited as well as the entered number. With the range 5..100 the text "3" gives
// 5; an unreadable text with default 100 and the range 1..50 gives 50.
int ClampInterval(const std::string& text, int def, int lo, int hi) {
    return Clamp(StrToIntDef(text, def), lo, hi);
}

int RWPauseFromField(const std::string& text) {
    return StrToIntDef(text, 200);
}

namespace {
// Status and control follow at base + 1 and base + 2, within the 16-bit port space.
constexpr int kLptHighestBase = 0xFFFD;
} // namespace

// An unreadable text counts as the default base and is not refused for being unreadable. The
// caller passes in the list of system ports, so the result depends on the two arguments alone. An
// empty refusal means that base is the entered address; otherwise base is the default.
LptBaseCheck CheckLptBase(const std::string& text, const std::string& ioports) {
    const int base = StrToIntDef(text, kLptDefaultBase);
    std::string why;
    // The upper limit is tested before the owner lookup: $FFFD still puts the last register at
    // $FFFF, while $FFFE would put it at $10000.
    if (base > kLptHighestBase) {
        why = "die drei Register des Parallelports müssen unter $10000 liegen (Basis höchstens "
              "$FFFD)";
    } else if (const auto owner =
                   SystemPortOwner(static_cast<std::uint32_t>(std::max(base, 0)),
                                   static_cast<std::uint32_t>(std::max(base, 0) + 2), ioports)) {
        why = PortOwnerText(*owner);
    }
    if (why.empty()) {
        return {base, ""};
    }
    // The message spells out $278, so it has to change together with kLptDefaultBase.
    return {kLptDefaultBase, "Die Portadresse " + text + " ist nicht zulässig: " + why +
                                 ". Es wird $278 verwendet."};
}

int LptBaseFromField(const std::string& text, bool& refused) {
    const LptBaseCheck check = CheckLptBase(text, SystemIoports());
    refused = !check.refusal.empty();
    return check.base;
}

std::string LptBaseRefusedText(const std::string& text) {
    // Runs the whole check again with a fresh port list instead of keeping the text from
    // LptBaseFromField; the result is empty when the address is accepted.
    return CheckLptBase(text, SystemIoports()).refusal;
}

std::string PortAccessFromField(const std::string& text, bool& refused) {
    // The setting is tested first, and PortAccessSetting converts only a text that passed. A
    // refused one becomes direct access, as PortAccessRefusedText announces.
    refused = !IsPortAccessSetting(text);
    return refused ? std::string(kPortzugriffDirekt) : PortAccessSetting(text);
}

std::string PortAccessRefusedText(const std::string& text) {
    return "Der Portzugriff „" + text +
           "“ ist nicht zulässig: möglich sind „direkt“ und ein Parallelport-Gerät "
           "(/dev/parport0, /dev/parport1, …). Es wird „direkt“ verwendet.";
}

// Leaves ImpulsAktuell alone; ApplyConfig sets that one itself.
void ApplyCoilPulses(const ConfigValues& v) {
    for (int k = 1; k <= 32; ++k) {
        KartenImpulse[k] = v.impulse[static_cast<std::size_t>(k)];
    }
    ImpulsStandard = v.impulsStandard;
    ImpulsPause = v.impulsPause;
}

void WriteCoilPulses(TIniFile& ini, const ConfigValues& v) {
    ini.WriteInteger("Weichen", "Impuls", v.impulsStandard);
    ini.WriteInteger("Weichen", "Pause", v.impulsPause);
    for (int k = 1; k <= 32; ++k) {
        ini.WriteInteger("Weichen", "Imp" + TwoDigits(k), v.impulse[static_cast<std::size_t>(k)]);
    }
}

void WriteAktuell(TIniFile& ini, const std::string& datei, const WindowPlacement& p) {
    // The length as the file holds the name: Windows-1252 characters.
    if (Utf8ToWin1252(datei).size() > 5) {
        ini.WriteString("Aktuell", "Datei", datei);
    }
    ini.WriteInteger("Aktuell", "State", p.maximised ? 1 : 0);
    ini.WriteInteger("Aktuell", "Left", p.left);
    ini.WriteInteger("Aktuell", "Top", p.top);
    ini.WriteInteger("Aktuell", "Width", p.width);
    ini.WriteInteger("Aktuell", "Height", p.height);
}

void ApplyConfig(ConfigValues& v) {
    int m = ClampInterval(v.timeM, 20, 5, 100);
    int f = ClampInterval(v.timeF, 20, 5, 100);
    int t = ClampInterval(v.timeT, 100, 5, 100);
    int d = ClampInterval(v.timeD, 100, 1, 50);
    MelderIntervall = m;
    FahrIntervall = f;
    TastenIntervall = t;
    DrehreglerIntervall = d;
    // The limited values go back into v, which is why it is not const: a timeM of "3" reads "5"
    // afterwards, and a later WriteConfig saves what is in force.
    v.timeM = IntToStr(m);
    v.timeF = IntToStr(f);
    v.timeT = IntToStr(t);
    v.timeD = IntToStr(d);

    AnzLupen = static_cast<std::int16_t>(v.lupen);
    AnzBerue = static_cast<std::int16_t>(v.berue);
    RWPause = RWPauseFromField(v.rwPause);
    WLage = v.wLage ? 1 : 0;
    StopRW = v.stopRW ? 1 : 0;
    GleisBM = v.gleisBM ? 1 : 0;
    RangDirekt = v.rangDirekt ? 1 : 0;
    FotosEin = v.fotos ? 1 : 0;
    AufzeichnungEin = v.aufzeichnung;
    AufzeichnungMinuten = v.aufzeichnungMinuten;

    ApplyCoilPulses(v);
    ImpulsAktuell = v.impulsStandard;

    // All eight and all five names are copied, however many views AnzLupen and AnzBerue allow.
    for (int i = 1; i <= 8; ++i) {
        LupenNamen[i] = v.lupenNamen[static_cast<std::size_t>(i)];
    }
    for (int i = 1; i <= 5; ++i) {
        BerueNamen[i] = v.berueNamen[static_cast<std::size_t>(i)];
    }

    FarbeText = v.text;
    FarbeHintergrund = v.back;
    FarbeRot = v.rot;
    FarbeGruen = v.gruen;
    FarbeBlau = v.blau;
    FarbeGelb = v.gelb;
    DatenDatei = v.datei;
    ApplyPaternoster(v);
}

void ApplyPaternoster(const ConfigValues& v) {
    PaterBereich = v.paBereich;
    PaterESig = v.paESig;
    PaterASig = v.paASig;
}

int EinDatenBytesOf(int blockAnzahl, int hBlockAnzahl, int melderAnzahl, int taster1Anzahl,
                    int taster2Anzahl) {
    // One value has to cover the largest of five demands, so they are not added up. A block
    // channel counts four and an HBlock channel two; the others count one each.
    return std::max(
        {melderAnzahl, 4 * blockAnzahl, 2 * hBlockAnzahl, taster1Anzahl, taster2Anzahl});
}

// Each card type has a fixed number of channels. Two cards at kBlockK give 4 channels, which ask
// for 16 in einDatenBytes; one card at kTas1K gives 32, so both together make it 32.
ChannelCounts ChannelCountsFromCards(const std::array<int, 10>& cards) {
    ChannelCounts c;
    c.blockAnzahl = 2 * cards[kBlockK];
    c.hBlockAnzahl = 4 * cards[kHBlockK];
    c.melderAnzahl = 8 * cards[kMelK];
    c.weichenAnzahl = 8 * cards[kWeiK];
    c.signalAnzahl = 16 * cards[kSigK];
    c.taster1Anzahl = 32 * cards[kTas1K];
    c.taster2Anzahl = 32 * cards[kTas2K];
    c.led1Anzahl = 32 * cards[kLed1K];
    c.led2Anzahl = 32 * cards[kLed2K];
    c.led3Anzahl = 32 * cards[kLed3K];
    c.einDatenBytes = EinDatenBytesOf(c.blockAnzahl, c.hBlockAnzahl, c.melderAnzahl,
                                      c.taster1Anzahl, c.taster2Anzahl);
    return c;
}

void SetChannelCounts(TvarexHard& hard, const ChannelCounts& c) {
    // The cast keeps the low 16 bits, so the counts must lie in 0..65535. einDatenBytes is not
    // passed on to hard here.
    const auto n = [](int v) { return static_cast<std::uint16_t>(v); };
    hard.BlockAnzahl = n(c.blockAnzahl);
    hard.HBlockAnzahl = n(c.hBlockAnzahl);
    hard.MelderAnzahl = n(c.melderAnzahl);
    hard.WeichenAnzahl = n(c.weichenAnzahl);
    hard.SignalAnzahl = n(c.signalAnzahl);
    hard.Taster1Anzahl = n(c.taster1Anzahl);
    hard.Taster2Anzahl = n(c.taster2Anzahl);
    hard.Led1Anzahl = n(c.led1Anzahl);
    hard.Led2Anzahl = n(c.led2Anzahl);
    hard.Led3Anzahl = n(c.led3Anzahl);
}

} // namespace varex
