// The ini file's reader under any input: TIniFile keeps every line, ReadConfig and ApplyConfig
// keep every value within its range, and what "Config sichern" writes reads back the same.
#include "data/config.h"
#include "platform/inifile.h"
#include "platform/win1252.h"
#include "support/reader_checks.h"

#include <cstdio>
#include <fstream>

namespace varex::test {

namespace {

std::string N(long long v) {
    return std::to_string(v);
}

// The globals that ApplyConfig sets, as they were before a check.
struct Globals {
    // These fields must cover what ApplyConfig changes; a global left out here would carry its
    // value from one check into the next.
    int m, f, t, d, rw;
    std::int16_t lupen, berue;
    // The arrays have one element more than they use, because the globals are counted from 1: 33
    // for cards 1 to 32, and likewise 9 and 6 for the names.
    std::int32_t pulse[33], standard, pause, aktuell;
    std::string lupenNamen[9], berueNamen[6];
    TColor colours[6];
    std::string datei;

    static Globals Take() {
        // The braces zero the numbers, so the unused elements at index 0 are defined when the
        // struct is copied.
        Globals g{};
        g.m = MelderIntervall;
        g.f = FahrIntervall;
        g.t = TastenIntervall;
        g.d = DrehreglerIntervall;
        g.rw = RWPause;
        g.lupen = AnzLupen;
        g.berue = AnzBerue;
        for (int k = 1; k <= 32; ++k) {
            g.pulse[k] = KartenImpulse[k];
        }
        g.standard = ImpulsStandard;
        g.pause = ImpulsPause;
        g.aktuell = ImpulsAktuell;
        for (int i = 1; i <= 8; ++i) {
            g.lupenNamen[i] = LupenNamen[i];
        }
        for (int i = 1; i <= 5; ++i) {
            g.berueNamen[i] = BerueNamen[i];
        }
        // The order here is the one in which Put reads the colours back; the two lists have to be
        // changed together.
        const TColor colours[] = {FarbeText,  FarbeHintergrund, FarbeRot,
                                  FarbeGruen, FarbeBlau,        FarbeGelb};
        std::copy(std::begin(colours), std::end(colours), g.colours);
        g.datei = DatenDatei;
        return g;
    }
    // Writes back what Take read. It changes nothing in the struct, so it may be called more than
    // once, which the error paths of Check rely on.
    void Put() const {
        MelderIntervall = m;
        FahrIntervall = f;
        TastenIntervall = t;
        DrehreglerIntervall = d;
        RWPause = rw;
        AnzLupen = lupen;
        AnzBerue = berue;
        for (int k = 1; k <= 32; ++k) {
            KartenImpulse[k] = pulse[k];
        }
        ImpulsStandard = standard;
        ImpulsPause = pause;
        ImpulsAktuell = aktuell;
        for (int i = 1; i <= 8; ++i) {
            LupenNamen[i] = lupenNamen[i];
        }
        for (int i = 1; i <= 5; ++i) {
            BerueNamen[i] = berueNamen[i];
        }
        FarbeText = colours[0];
        FarbeHintergrund = colours[1];
        FarbeRot = colours[2];
        FarbeGruen = colours[3];
        FarbeBlau = colours[4];
        FarbeGelb = colours[5];
        DatenDatei = datei;
    }
};

// The page's values as one comparable text.
std::string Image(const ConfigValues& v) {
    // The separators keep neighbouring values apart: cards 3 and 2 give "3,2,", while a single 32
    // gives "32,". A new field of ConfigValues is compared only once it is added here.
    std::string s;
    for (const int c : v.cards) {
        s += N(c) + ",";
    }
    s += N(v.lupen) + "," + N(v.berue) + "|" + v.timeM + "|" + v.timeF + "|" + v.timeT + "|" +
         v.timeD + "|" + v.rwPause + "|";
    // The switches become eight digits in this order; with only fotos and lpt set they read
    // 00000011.
    for (const bool b :
         {v.wLage, v.stopRW, v.gleisBM, v.rangDirekt, v.raster, v.edit, v.fotos, v.lpt}) {
        s += b ? "1" : "0";
    }
    s += "|" + v.basis;
    for (const std::string& n : v.lupenNamen) {
        s += "|" + n;
    }
    for (const std::string& n : v.berueNamen) {
        s += "|" + n;
    }
    for (const std::int32_t p : v.impulse) {
        s += "," + N(p);
    }
    s += "|" + N(v.impulsStandard) + "," + N(v.impulsPause) + "," + N(v.state) + "," + N(v.left) +
         "," + N(v.top) + "," + N(v.width) + "," + N(v.height) + "|" + v.datei;
    for (const TColor c : {v.text, v.back, v.rot, v.gruen, v.blau, v.gelb}) {
        s += "," + N(c);
    }
    return s + "|" + v.paBereich + "|" + v.paESig + "|" + v.paASig;
}

// Tests the values as read, before they reach the globals. The result is empty when all is in
// range, otherwise it names the first value found outside.
std::string CheckRanges(const ConfigValues& v) {
    // cards and kCardFields run in parallel: the same index gives a value, its limits and its key.
    for (std::size_t i = 0; i < kCardFields.size(); ++i) {
        if (v.cards[i] < kCardFields[i].lo || v.cards[i] > kCardFields[i].hi) {
            return std::string("Karten ") + kCardFields[i].key + " = " + N(v.cards[i]);
        }
    }
    if (v.lupen < 1 || v.lupen > 8 || v.berue < 1 || v.berue > 5) {
        return "Lupen " + N(v.lupen) + ", Berue " + N(v.berue);
    }
    for (int i = 1; i <= 8; ++i) {
        // Length is counted in Windows-1252, one byte per character. "Süd" takes four bytes in
        // UTF-8 but counts as three here.
        if (Utf8ToWin1252(v.lupenNamen[static_cast<std::size_t>(i)]).size() > 5) {
            return "Lupenname " + N(i) + " länger als 5 Zeichen";
        }
    }
    for (int i = 1; i <= 5; ++i) {
        if (Utf8ToWin1252(v.berueNamen[static_cast<std::size_t>(i)]).size() > 5) {
            return "Bereichsname " + N(i) + " länger als 5 Zeichen";
        }
    }
    return {};
}

// Reads the globals themselves, so it has to run after ApplyConfig and before the saved ones are
// put back.
std::string CheckGlobals(const ConfigValues& v) {
    const struct {
        const char* name;
        int value, lo, hi;
    } ranges[] = {{"MelderIntervall", MelderIntervall, 5, 100},
                  {"FahrIntervall", FahrIntervall, 5, 100},
                  {"TastenIntervall", TastenIntervall, 5, 100},
                  {"DrehreglerIntervall", DrehreglerIntervall, 1, 50},
                  {"AnzLupen", AnzLupen, 1, 8},
                  {"AnzBerue", AnzBerue, 1, 5}};
    for (const auto& r : ranges) {
        if (r.value < r.lo || r.value > r.hi) {
            return std::string(r.name) + " = " + N(r.value);
        }
    }
    bool refused = false;
    // The port address is worked out from the field's text, and only the resulting number is
    // tested, whatever refused says. The upper limit 0xFFFD leaves two more addresses up to
    // 0xFFFF.
    const int base = LptBaseFromField(v.basis, refused);
    if (base < 0x100 || base > 0xFFFD) {
        return "Portadresse " + N(base);
    }
    return {};
}

class IniFileCheck : public ReaderCheck {
public:
    IniFileCheck() : folder_("ini_check") {}

    bool Text() const override { return true; }

    std::vector<MutSeed> Seeds() override {
        std::vector<MutSeed> seeds;
        // What "Config sichern" writes into a new file, and into one that the main window and
        // the turnout page wrote first (CR LF line ends, a comment, a section of another
        // program).
        ConfigValues v;
        // Values set on purpose, among them a name with a space, one with an umlaut and a
        // hexadecimal address, so that changed inputs start from a well-filled file.
        v.cards = {3, 2, 4, 2, 1, 2, 1, 3, 2, 1};
        v.lupen = 4;
        v.berue = 2;
        v.timeM = "15";
        v.timeD = "200";
        v.lupenNamen[2] = "Bf A";
        v.berueNamen[1] = "Süd";
        v.basis = "$378";
        v.lpt = true;
        v.fotos = true;
        seeds.push_back({"Config sichern", Written("", v), {}});
        seeds.push_back(
            {"mit Fremdem",
             Written("; Tolvane0\r\n[Aktuell]\r\nState=0\r\nLeft=10\r\nTop=20\r\nWidth=1040\r\n"
                     "Height=772\r\nDatei=C:\\Anlage\\Bahnhof.dat\r\n\r\n[Weichen]\r\nImp01=150\r\n"
                     "Imp32=250\r\nImpuls=180\r\nPause=400\r\n\r\n[Fremd]\r\nx=1\r\n",
                     ConfigValues{}),
             {}});
        return seeds;
    }

    Verdict Check(std::string_view input) override {
        Verdict v;
        v.accepted = true; // an ini file is never refused: what cannot be read takes defaults
        const std::string path = folder_.Path("Tolvane0.ini");
        std::remove(path.c_str());
        std::ofstream(path, std::ios::binary)
            .write(input.data(), static_cast<std::streamsize>(input.size()));
        // Taken before anything is applied, so each way out after ApplyConfig can restore the
        // state the check began with.
        const Globals before = Globals::Take();
        try {
            TIniFile ini(path);
            // The text must come back unchanged, including line ends and lines that mean nothing
            // to the reader. No global has been set yet, so this return needs no Put.
            if (ini.Text() != input) {
                v.fault = "die Zeilen der Datei nicht Byte für Byte behalten";
                return v;
            }
            ConfigValues values = ReadConfig(ini);
            // Values out of range end the check here and are never handed to ApplyConfig.
            if (v.fault = CheckRanges(values); !v.fault.empty()) {
                before.Put();
                return v;
            }
            ApplyConfig(values);
            v.fault = CheckGlobals(values);
            // Restored before the fault is looked at, so the globals are back whether the check
            // stops here or goes on.
            before.Put();
            if (!v.fault.empty()) {
                return v;
            }
            // "Config sichern": the page's values written into the same file read back as they
            // were; the sections it does not write stay.
            WriteConfig(ini, values);
            const std::string written = folder_.Path("wieder.ini");
            std::remove(written.c_str());
            // Binary mode keeps the CR LF line ends as they are. Reading goes through a second
            // file and a new TIniFile, so the comparison does not see values still held by the
            // first one.
            std::ofstream(written, std::ios::binary) << ini.Text();
            TIniFile again(written);
            const ConfigValues back = ReadConfig(again);
            ConfigValues expected = values;
            // The pause is held as the field's text but expected back as the number that
            // RWPauseFromField makes of it, so a text that is no plain number does not count as a
            // difference.
            expected.rwPause = N(RWPauseFromField(values.rwPause));
            if (const std::string a = Image(expected), b = Image(back); a != b) {
                // Finds the first differing character and shows 60 characters starting 20 before
                // it: a difference at 50 shows from 30, one at 5 from the beginning. The position
                // never passes the end of either text, so substr cannot throw.
                std::size_t at = 0;
                while (at < a.size() && at < b.size() && a[at] == b[at]) {
                    ++at;
                }
                v.fault = "Config sichern und wieder lesen gibt andere Werte: \"" +
                          a.substr(at > 20 ? at - 20 : 0, 60) + "\" statt \"" +
                          b.substr(at > 20 ? at - 20 : 0, 60) + "\"";
            }
        } catch (const std::exception& e) {
            // The exception may come before or after ApplyConfig, and the same Put is right for
            // both.
            before.Put();
            v.fault = std::string("Ausnahme: ") + e.what();
        }
        return v;
    }

private:
    // The ini text that WriteConfig makes of values over a file that holds start.
    std::string Written(const std::string& start, const ConfigValues& values) {
        // The seeds share this path, so the previous file is removed first. With an empty start no
        // file is created, and TIniFile begins without one.
        const std::string path = folder_.Path("seed.ini");
        std::remove(path.c_str());
        if (!start.empty()) {
            std::ofstream(path, std::ios::binary) << start;
        }
        TIniFile ini(path);
        WriteConfig(ini, values);
        // The text is taken from memory after WriteConfig, not read from the disk again.
        return ini.Text();
    }

    TempFolder folder_;
};

} // namespace

std::unique_ptr<ReaderCheck> MakeIniFileCheck() {
    return std::make_unique<IniFileCheck>();
}

} // namespace varex::test
