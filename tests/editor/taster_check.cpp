#include "taster_check.h"

#include "data/bahnug_tab.h"
#include "data/block_tab.h"
#include "data/datafile.h"
#include "data/schalter_tab.h"
#include "data/signal_tab.h"
#include "data/sondertasten_tab.h"
#include "data/stellpult.h"
#include "data/strassen_tab.h"
#include "data/tastenbefehl_tab.h"
#include "data/tastenbefehle.h"
#include "data/weichen_tab.h"
#include "editor/taster_table.h"
#include "platform/convert.h"
#include "platform/filereplace.h"
#include "platform/win1252.h"
#include "support/fixture_layout.h"
#include "support/recording_layout_windows.h"
#include "support/scripted_prompter.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <set>

namespace varex::test {

namespace {

using Rows = std::vector<std::array<std::string, 2>>;

// The sections of the layout data file: push-button commands, special buttons, the desk after
// them.
constexpr int kTasten = 13;
constexpr int kNachTasten = 15;
constexpr std::size_t kZeile = sizeof(TvarexTastenBefehl);
constexpr std::size_t kSonder = sizeof(TvarexSondertaste);
static_assert(kZeile == 37 && kSonder == 14);

std::string N(long long v) {
    return std::to_string(v);
}

std::int32_t Int32(std::string_view b, std::size_t at) {
    std::uint32_t u = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        u |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at + i])) << (8 * i);
    }
    return static_cast<std::int32_t>(u);
}

// A length-prefixed string of capacity cap at at: its characters up to the capacity.
std::string_view Chars(std::string_view b, std::size_t at, std::size_t cap) {
    return b.substr(at + 1, std::min<std::size_t>(static_cast<std::uint8_t>(b[at]), cap));
}

void WriteFile(const std::string& path, std::string_view bytes) {
    std::remove(path.c_str());
    std::ofstream(path, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The two sections of an input that the layout file check took, read from the bytes: the keys
// and commands of rows 1 and up as the editor's grid shows them, the special-button rows.
struct Tabellen {
    int zeilen = 0;                // count of push-button rows, title row included
    std::vector<std::string> keys; // rows 1 .. zeilen - 1, as bytes
    Rows grid;                     // the push-button grid: title row, rows 1 ..
    int sonder = 0;                // count of special-button rows
    Rows soTast;                   // the special-button grid
};

Tabellen Lesen(std::string_view in, const Rows& titel) {
    Tabellen t;
    t.grid = titel;
    t.zeilen = Int32(in, 0);
    for (int i = 1; i < t.zeilen; ++i) {
        const std::string_view row = in.substr(4 + static_cast<std::size_t>(i) * kZeile, kZeile);
        t.keys.emplace_back(Chars(row, 0, 10));
        t.grid.push_back({Win1252ToUtf8(Chars(row, 0, 10)), Win1252ToUtf8(Chars(row, 11, 25))});
    }
    const std::size_t at = 4 + static_cast<std::size_t>(t.zeilen) * kZeile;
    t.sonder = Int32(in, at);
    if (t.sonder > 0) {
        t.soTast.resize(static_cast<std::size_t>(t.sonder));
    }
    for (int i = 1; i < t.sonder; ++i) {
        const std::string_view row = in.substr(at + 4 + static_cast<std::size_t>(i) * kSonder);
        const auto num = static_cast<std::int16_t>(static_cast<std::uint8_t>(row[12]) |
                                                   (static_cast<std::uint8_t>(row[13]) << 8));
        t.soTast[static_cast<std::size_t>(i)] = {Win1252ToUtf8(Chars(row, 0, 10)), N(num)};
    }
    return t;
}

class TasterCheck : public ReaderCheck {
public:
    TasterCheck() : folder_("taster_check") {
        // The layout around the tables: the fixture with its buttons, its generated rows and
        // special buttons; its push-button sections are the first seed.
        EmptyLayout();
        FixtureLayout();
        ButtonsAndRows();
        const std::string image = BuildLayoutFile();
        const LayoutFileSections s = CheckLayoutFile(image);
        before_ = image.substr(0, s.offset[kTasten]);
        generated_ = image.substr(s.offset[kTasten], s.offset[kNachTasten] - s.offset[kTasten]);
        after_ = image.substr(s.offset[kNachTasten]);
        EmptyLayout();
    }
    ~TasterCheck() override { EmptyLayout(); }

    std::vector<MutSeed> Seeds() override {
        std::vector<MutSeed> seeds;
        seeds.push_back(Seed("erzeugte Tabelle", generated_));
        seeds.push_back(Seed("leere Abschnitte", std::string(8, '\0')));
        // Keys out of order and repeated, a command with a character beyond ASCII, a length
        // byte beyond the capacity, special buttons with names and numbers of every sort.
        const char* const rows[][2] = {{"Schl\xFCssel", "Wert"},
                                       {"00120045", "10A-10B"},
                                       {"00070008", "#S,5.1"},
                                       {"00120045", "WU,20W12"},
                                       {"", "Stra\xDF"
                                            "e"},
                                       {"9999999999", "FA,10A"}};
        EmptyLayout();
        std::vector<TTasterZeile> zeilen;
        for (const auto& row : rows) {
            zeilen.push_back({row[0], row[1]});
        }
        PublishTastenBefehle(zeilen);
        TastenBefehlTab[5].Befehl.len = 200;
        for (const auto& [name, num] :
             {std::pair<const char*, int>{"0", 0}, {"WSpT", 901}, {"Licht\xE4", -5}, {"", 32767}}) {
            TvarexSondertaste& so = SondertastenTab.Append();
            so.Bez = name;
            so.Num = static_cast<std::int16_t>(num);
        }
        AnzSondertasten = static_cast<std::int16_t>(SondertastenTab.Length());
        seeds.push_back(Seed("Schlüssel ungeordnet und doppelt", Sections()));
        EmptyLayout();
        return seeds;
    }

    Verdict Check(std::string_view input) override {
        Verdict v;
        // Every load fills the other tables from the same layout around the push-button tables;
        // these start empty.
        TastenBefehlTab.Clear();
        AnzTastenBefehle = 0;
        SondertastenTab.Clear();
        AnzSondertasten = 0;
        const std::string file = before_ + std::string(input) + after_;
        std::string refusal;
        try {
            CheckLayoutFile(file);
        } catch (const DataFileError& e) {
            refusal = e.what();
        }
        const std::string path = folder_.Path("anlage.dat");
        WriteFile(path, file);
        RecordingLayoutWindows w;
        w.symbols = false; // the symbols of the layout around the tables are not the point
        ScriptedPrompter prompter;
        try {
            v.accepted = LoadData(path, false, w);
        } catch (const std::exception& e) {
            v.fault = std::string("LoadData: ") + e.what();
            return v;
        }
        if (v.accepted != refusal.empty()) {
            v.fault = "LoadData und CheckLayoutFile urteilen verschieden";
        } else if (!v.accepted) {
            v.fault = Refused(w, prompter.messages, refusal);
        } else {
            v.fault = Accepted(input, w);
        }
        return v;
    }

private:
    // Buttons on the fixture's elements and the special buttons that the generators need, then
    // the rows "Tastertabelle erstellen" makes, in key order after the title row, and one row
    // typed by hand.
    static void ButtonsAndRows() {
        const std::pair<const char*, int> named[] = {
            {"WSpT", 901}, {"WESpT", 902}, {"HaGT", 903}, {"LsSpT", 904}, {"LsESpT", 905},
            {"FRT", 906},  {"FHT", 907},   {"DET", 908},  {"DELT", 909},  {"AufT", 910},
            {"ZuT", 911},  {"ASpT", 912},  {"LT", 913}};
        SondertastenTab.Clear();
        SondertastenTab.Append().Bez = "0";
        for (const auto& [name, num] : named) {
            TvarexSondertaste& so = SondertastenTab.Append();
            so.Bez = name;
            so.Num = static_cast<std::int16_t>(num);
        }
        AnzSondertasten = static_cast<std::int16_t>(SondertastenTab.Length());
        Stellpult.ZB[10] = 950;
        BlockTab[7].Tast = 5;
        BlockTab[3].Tast = 6;
        WeichenTab[12].WTr = 21;
        WeichenTab[12].WTl = 21;
        WeichenTab[12].WGT = 22;
        for (int i = 0; i < SignalTab.Length(); ++i) {
            SignalTab[i].Taster = static_cast<std::int16_t>(30 + i);
        }
        StrassenTab[0].Tast1 = 30;
        StrassenTab[0].Tast2 = 31;
        for (int i = 0; i < BahnUGTab.Length(); ++i) {
            BahnUGTab[i].Taster = static_cast<std::int16_t>(40 + i);
        }
        SchalterTab[5].TastA = 50;
        SchalterTab[5].TastEin = 51;
        SchalterTab[5].TastAus = 52;
        vedit::TTasterKeys order({});
        std::vector<TTasterZeile> rows;
        std::vector<TTasterZeile> generated = vedit::AlleTasterZeilen();
        generated.push_back({"00051013", "#STEIN"});
        for (const TTasterZeile& row : generated) {
            const int at = order.Insert(row.Taste);
            if (at > 0) {
                rows.insert(rows.begin() + (at - 1),
                            {Utf8ToWin1252(row.Taste), Utf8ToWin1252(row.Befehl)});
            }
        }
        rows.insert(rows.begin(), {Utf8ToWin1252("Schlüssel"), "Wert"});
        PublishTastenBefehle(rows);
    }

    // The two sections of the tables as they stand.
    static std::string Sections() {
        const std::string image = BuildLayoutFile();
        const LayoutFileSections s = CheckLayoutFile(image);
        return image.substr(s.offset[kTasten], s.offset[kNachTasten] - s.offset[kTasten]);
    }

    static MutSeed Seed(const std::string& name, std::string bytes) {
        MutSeed seed{name, std::move(bytes), {}};
        const std::int32_t zeilen = Int32(seed.bytes, 0);
        seed.fields.push_back({0, 4, kZeile, 0});
        for (std::int32_t i = 0; i < zeilen && i < 8; ++i) {
            const std::size_t row = 4 + static_cast<std::size_t>(i) * kZeile;
            seed.fields.push_back({row, 1, 0, 0});      // length of the key
            seed.fields.push_back({row + 11, 1, 0, 0}); // length of the command
        }
        const std::size_t sonder = 4 + static_cast<std::size_t>(zeilen) * kZeile;
        seed.fields.push_back({sonder, 4, kSonder, 0});
        return seed;
    }

    // A refused input: the check's message alone, no table and no grid changed.
    static std::string Refused(const RecordingLayoutWindows& w,
                               const std::vector<std::string>& messages,
                               const std::string& refusal) {
        if (messages.size() != 1 || messages[0] != refusal) {
            return "abgewiesen ohne die Meldung der Prüfung: " +
                   (messages.empty() ? std::string("keine") : messages[0]);
        }
        if (AnzTastenBefehle != 0 || TastenBefehlTab.Length() != 0 || AnzSondertasten != 0 ||
            SondertastenTab.Length() != 0 || w.taster.size() != 1 || !w.soTast.empty()) {
            return "abgewiesene Datei hat Tabellen oder Raster verändert";
        }
        return {};
    }

    std::string Accepted(std::string_view input, RecordingLayoutWindows& w) {
        const Tabellen t = Lesen(input, RecordingLayoutWindows().taster);
        // The tables take the counts of the file (a count of 0 leaves them as they were: empty).
        if (AnzTastenBefehle != std::max(t.zeilen, 0) || TastenBefehlTab.Length() != t.zeilen) {
            return "Tastenbefehle: Anzahl " + N(AnzTastenBefehle) + ", Tabelle " +
                   N(TastenBefehlTab.Length()) + ", Datei " + N(t.zeilen);
        }
        if (AnzSondertasten != t.sonder || SondertastenTab.Length() != t.sonder) {
            return "Sondertasten: Anzahl " + N(AnzSondertasten) + ", Datei " + N(t.sonder);
        }
        if (w.taster != t.grid) {
            return "das Tasterraster zeigt nicht die Zeilen der Datei";
        }
        if (w.soTast != t.soTast) {
            return "das Sondertastenraster zeigt nicht die Zeilen der Datei";
        }
        if (std::string f = Lookup(t); !f.empty()) {
            return f;
        }
        if (std::string f = OrderedInsertion(w); !f.empty()) {
            return f;
        }
        // The rows the grid shows put in whole (as an edit of the editor publishes them), saved
        // and read again: the same rows. Every input through the image that SaveData writes,
        // every eighth through SaveData itself, which makes its file safe on the disk first and
        // so takes its time.
        try {
            std::vector<TTasterZeile> rows;
            for (const auto& row : w.taster) {
                rows.push_back({Utf8ToWin1252(row[0]), Utf8ToWin1252(row[1])});
            }
            PublishTastenBefehle(rows);
            std::string image = BuildLayoutFile();
            if (saves_++ % 8 == 0) {
                const std::string again = folder_.Path("wieder.dat");
                std::remove(again.c_str());
                SaveData(again);
                image = ReadWholeFile(again);
            }
            RecordingLayoutWindows w2;
            ApplyLayoutFile(image, CheckLayoutFile(image), w2);
            if (w2.taster != w.taster || w2.soTast != w.soTast) {
                return "wieder gesichert und gelesen, aber nicht dieselben Zeilen";
            }
        } catch (const std::exception& e) {
            return std::string("wieder gesichert: ") + e.what();
        }
        return {};
    }

    // The key stage's lookup: every key of rows 1 and up at the first row that has it; keys that
    // no row has nowhere.
    std::string Lookup(const Tabellen& t) const {
        std::map<std::string, int> first;
        for (std::size_t i = 0; i < t.keys.size(); ++i) {
            first.emplace(t.keys[i], static_cast<int>(i) + 1);
        }
        std::vector<std::string> keys = t.keys;
        for (const char* other : {"", "00000000", "99999999", "ZZZZZZZZZZ"}) {
            keys.emplace_back(other);
        }
        for (const std::string& key : keys) {
            const auto it = first.find(key);
            const int expected = it == first.end() ? -1 : it->second;
            const int row = TastenBefehlZeile(key);
            if (row != expected) {
                return "Schlüssel \"" + Picture(key) + "\" in Zeile " + N(row) +
                       " gefunden, erste " + "Zeile mit ihm: " + N(expected);
            }
        }
        return {};
    }

    // "Tastertabelle erstellen" on the rows read: each generated key goes in at a row among
    // them, unless a row has it already.
    std::string OrderedInsertion(const RecordingLayoutWindows& w) const {
        std::vector<std::string> keys;
        for (std::size_t r = 1; r < w.taster.size(); ++r) {
            keys.push_back(w.taster[r][0]);
        }
        std::set<std::string> present(keys.begin(), keys.end());
        vedit::TTasterKeys order(std::move(keys));
        for (const std::string key : {"00050950", "00210022", "00300906", "00051013", "0"}) {
            const int count = order.Count();
            const bool refused = present.contains(key) || count + 2 > 32767;
            const int at = order.Insert(key);
            if ((at < 0) != refused || (at >= 0 && (at < 1 || at > count + 1))) {
                return "geordnetes Einfügen von " + key + " bei " + N(count) + " Zeilen: " + N(at);
            }
            present.insert(key);
        }
        return {};
    }

    TempFolder folder_;
    std::string before_;    // the layout file up to the push-button section
    std::string generated_; // the sections as the generator and the writer made them
    std::string after_;     // the layout file from the desk on
    int saves_ = 0;
};

} // namespace

std::unique_ptr<ReaderCheck> MakeTasterCheck() {
    return std::make_unique<TasterCheck>();
}

} // namespace varex::test
