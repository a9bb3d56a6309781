// The layout data file's reader under any input: LoadData with the symbol creation of the
// program, the symbols painted, the tables checked, saved and checked again.
#include "data/betriebsdaten.h"
#include "data/datafile.h"
#include "data/layoutdefaults.h"
#include "data/name_tables.h"
#include "data/varexallg.h"
#include "platform/errors.h"
#include "platform/filereplace.h"
#include "support/fixture_layout.h"
#include "support/null_canvas.h"
#include "support/reader_checks.h"
#include "support/recording_layout_windows.h"
#include "support/scripted_prompter.h"
#include "symbols/bahnug.h"
#include "symbols/gleis.h"
#include "symbols/hauptgleis.h"
#include "symbols/signal.h"
#include "symbols/sonst.h"
#include "symbols/strecke.h"
#include "symbols/symbol_arrays.h"
#include "symbols/trenn.h"
#include "symbols/weichen.h"

#include <cstdio>
#include <fstream>

namespace varex::test {

namespace {

constexpr int kLupeLast = 8;
constexpr int kBeruLast = 5;

// A new file each time: rewriting a file in place makes some file systems flush it first.
void WriteFile(const std::string& path, std::string_view bytes) {
    std::remove(path.c_str());
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Everything a load may change: the tables with their counts, the name tables, what the
// windows were given.
std::string TablesImage(const RecordingLayoutWindows& w) {
    std::string s = BuildLayoutFile();
    for (const long long v :
         {AnzHGleise, AnzWeichen, AnzStrecken, AnzSignale, AnzStrassen, AnzSonstige, AnzBahnUG,
          AnzGleise, AnzTrenn, AnzTastenBefehle, AnzSondertasten, AnzZugLaeufe, AnzBildfplZeilen,
          SBZaehler, static_cast<std::int16_t>(EditGeaendert)}) {
        s += "|" + std::to_string(v);
    }
    s += "|" + std::to_string(ZugLaeufe.Length()) + "|" + std::to_string(BildfplZeilen.Length());
    for (int l = 0; l < kEditorLists; ++l) {
        for (const std::string& item : NameList(static_cast<EditorList>(l)).Items()) {
            s += "|" + item;
        }
        s += "#";
    }
    for (int g = 0; g < kEditorGrids; ++g) {
        for (const TNameRow& r : NameGrid(static_cast<EditorGrid>(g)).Rows()) {
            s += "|" + r.Name + "=" + r.Index;
        }
        s += "#";
    }
    for (const auto& row : w.taster) {
        s += "|" + row[0] + "=" + row[1];
    }
    for (const auto& row : w.soTast) {
        s += "|" + row[0] + "=" + row[1];
    }
    s += "|" + std::to_string(w.ControlCount());
    return s;
}

void Expect(std::string& fault, bool ok, const std::string& what) {
    if (!ok && fault.empty()) {
        fault = what;
    }
}

std::string N(long long v) {
    return std::to_string(v);
}

// A symbol array holds one symbol for each of the count elements of its table.
template <typename A> bool Filled(const A& symbols, int count) {
    if (symbols.Length() != count) {
        return false;
    }
    for (int i = 0; i < count; ++i) {
        if (symbols[i] == nullptr) {
            return false;
        }
    }
    return true;
}

// Blocks, turnouts or lines in use: slot within the count, views in range, a symbol in the slot.
// Without symbols (a load that left them out) the count is the number in use, which the symbol
// creation would have counted.
template <typename Tab, typename A, typename B>
void CheckNumbered(std::string& fault, const Tab& tab, int count, const A& detail,
                   const B& overview, const char* kind, bool symbols) {
    int inUse = 0;
    for (int n = Tab::low; n <= Tab::high; ++n) {
        inUse += tab[n].Index != 0 ? 1 : 0;
    }
    if (!symbols) {
        count = inUse;
    }
    for (int n = Tab::low; n <= Tab::high; ++n) {
        const auto& r = tab[n];
        if (r.Index == 0) {
            continue;
        }
        const std::string e = std::string(kind) + " " + N(n);
        Expect(fault, r.Index >= 1 && r.Index <= count,
               e + ": Index " + N(r.Index) + " außerhalb 1.." + N(count));
        Expect(fault, r.Lupe >= 0 && r.Lupe <= kLupeLast, e + ": Lupe " + N(r.Lupe));
        Expect(fault, r.Beru >= 0 && r.Beru <= kBeruLast, e + ": Beru " + N(r.Beru));
        if (symbols && r.Index >= 1 && r.Index <= count) {
            Expect(fault,
                   detail.InRange(r.Index - 1) && detail[r.Index - 1] != nullptr &&
                       overview.InRange(r.Index - 1) && overview[r.Index - 1] != nullptr,
                   e + ": kein Symbol im Platz " + N(r.Index - 1));
        }
    }
    if (symbols) {
        Expect(fault, inUse == count,
               std::string(kind) + ": Anzahl " + N(count) + ", benutzt " + N(inUse));
        Expect(fault, detail.Length() == count && overview.Length() == count,
               std::string(kind) + ": Symbolfelder nicht so lang wie die Anzahl " + N(count));
    }
}

// Elements of a growable table: the count is the table's length, views in range, both symbols
// (when the load created them).
template <typename T, typename A, typename B>
void CheckGrowable(std::string& fault, const GrowTable<T>& tab, int count, const A& detail,
                   const B& overview, const char* kind, bool symbols) {
    Expect(fault, count == tab.Length(),
           std::string(kind) + ": Anzahl " + N(count) + ", Tabelle " + N(tab.Length()));
    for (int i = 0; i < tab.Length(); ++i) {
        const T& r = tab[i];
        const std::string e = std::string(kind) + " " + N(i);
        Expect(fault, r.Lupe >= 0 && r.Lupe <= kLupeLast, e + ": Lupe " + N(r.Lupe));
        Expect(fault, r.Beru >= 0 && r.Beru <= kBeruLast, e + ": Beru " + N(r.Beru));
    }
    Expect(fault, !symbols || (Filled(detail, tab.Length()) && Filled(overview, tab.Length())),
           std::string(kind) + ": nicht jedes Element hat seine Symbole");
}

// The tables after an accepted load (symbols: and the symbols it created).
std::string CheckTables(bool symbols) {
    std::string fault;
    CheckNumbered(fault, BlockTab, AnzHGleise, SymHGleise, SymHGleiseB, "Block", symbols);
    CheckNumbered(fault, WeichenTab, AnzWeichen, SymWeichen, SymWeichenB, "Weiche", symbols);
    CheckNumbered(fault, StreckenTab, AnzStrecken, SymStrecken, SymStreckenB, "Strecke", symbols);
    CheckGrowable(fault, SignalTab, AnzSignale, SymSignale, SymSignaleB, "Signal", symbols);
    CheckGrowable(fault, SonstTab, AnzSonstige, SymSonstige, SymSonstigeB, "Sonstiges", symbols);
    CheckGrowable(fault, BahnUGTab, AnzBahnUG, SymBahnUG, SymBahnUGB, "Bahnübergang", symbols);
    CheckGrowable(fault, GleisTab, AnzGleise, SymGleise, SymGleiseB, "Gleis", symbols);
    Expect(fault, AnzStrassen == StrassenTab.Length(), "Fahrstraßen: Anzahl nicht Tabellenlänge");
    Expect(fault, AnzTastenBefehle == TastenBefehlTab.Length(),
           "Tastenbefehle: Anzahl nicht Tabellenlänge");
    Expect(fault, AnzSondertasten == SondertastenTab.Length(),
           "Sondertasten: Anzahl nicht Tabellenlänge");
    Expect(fault, AnzTrenn >= 0 && AnzTrenn <= MaxTrenn, "Trennstellen: Anzahl " + N(AnzTrenn));
    for (int t = 1; t <= AnzTrenn && t <= MaxTrenn; ++t) {
        Expect(fault, TrennTab[t].VBlock != 0, "Trennstelle " + N(t) + " frei, aber gezählt");
        Expect(fault, TrennTab[t].Lupe >= 0 && TrennTab[t].Lupe <= kLupeLast,
               "Trennstelle " + N(t) + ": Lupe " + N(TrennTab[t].Lupe));
        Expect(fault, !symbols || SymTrenn[t] != nullptr, "Trennstelle " + N(t) + " ohne Symbol");
    }
    Expect(fault, AnzTrenn == MaxTrenn || TrennTab[AnzTrenn + 1].VBlock == 0,
           "Trennstellen: eine benutzte Stelle nach der gezählten");
    return fault;
}

// Every symbol of every view painted; what a symbol reads of its record must be drawable.
std::string PaintAll(RecordingLayoutWindows& w) {
    auto paint = [](RecordingView& v) -> std::string {
        for (TGraphicControl* c : v.controls) {
            NullCanvas canvas(c->CanvasState());
            try {
                c->Paint(canvas);
            } catch (const std::exception& e) {
                return "Zeichnen auf " + v.name + ": " + e.what();
            }
        }
        return {};
    };
    for (RecordingView& v : w.lupen) {
        if (std::string f = paint(v); !f.empty()) {
            return f;
        }
    }
    for (RecordingView& v : w.berue) {
        if (std::string f = paint(v); !f.empty()) {
            return f;
        }
    }
    return {};
}

bool StartsWith(const std::string& s, std::string_view prefix) {
    return s.compare(0, prefix.size(), prefix) == 0;
}

// The messages of a refused layout file: the wrong version, or what is damaged.
bool RefusalText(const std::string& text) {
    return text == "Datendatei: Falsche Dateiversion" ||
           text == "Datendatei: Die Datei ist leer und wird nicht geladen." ||
           (StartsWith(text, "Datendatei ist beschädigt: ") &&
            text.size() > std::string_view("Datendatei ist beschädigt: ").size());
}

class LayoutFileCheck : public ReaderCheck {
public:
    explicit LayoutFileCheck(bool bothFlags) : folder_("layout_check"), bothFlags_(bothFlags) {
        EmptyLayout();
        RecordingLayoutWindows w;
        emptyImage_ = TablesImage(w);
        // Every check starts from the empty layout and leaves it so.
    }
    ~LayoutFileCheck() override { EmptyLayout(); }

    std::vector<MutSeed> Seeds() override {
        std::vector<MutSeed> seeds;
        EmptyLayout();
        seeds.push_back(Seed("leere Anlage"));
        FixtureLayout();
        // Train 5 stands in block 7 (as the block says), train 6 in block 3.
        ZugTab[5].Ort = 7;
        ZugTab[5].NrFpl = "4711";
        ZugTab[6].Name = "RB";
        ZugTab[6].Ort = 3;
        ZugTab[6].NrFpl = "815";
        // Push-button rows (title row first) and special buttons, as the editor keeps them.
        const char* const rows[][2] = {
            {"Taste", "Befehl"}, {"00120045", "10A-10B"}, {"00070008", "#S,5.1"}};
        for (const auto& row : rows) {
            TvarexTastenBefehl& t = TastenBefehlTab.Append();
            t.Taste = row[0];
            t.Befehl = row[1];
        }
        AnzTastenBefehle = static_cast<std::int16_t>(TastenBefehlTab.Length());
        SondertastenTab.Append().Bez = "0";
        TvarexSondertaste& so = SondertastenTab.Append();
        so.Bez = "Licht";
        so.Num = 17;
        AnzSondertasten = static_cast<std::int16_t>(SondertastenTab.Length());
        seeds.push_back(Seed("Beispielanlage"));
        EmptyLayout();
        return seeds;
    }

    Verdict Check(std::string_view input) override {
        Verdict v;
        // The reader's two halves: a checked image applied to empty tables is written back byte
        // for byte (for every input when asked, otherwise for every fourth).
        bool accepted = true;
        LayoutFileSections s;
        try {
            s = CheckLayoutFile(input);
        } catch (const DataFileError& e) {
            accepted = false;
            if (!RefusalText(e.what())) {
                v.fault = std::string("abgewiesen ohne deutsche Meldung: ") + e.what();
                return v;
            }
        }
        if (accepted && (bothFlags_ || images_++ % 4 == 0)) {
            try {
                NoLayoutWindows none;
                ApplyLayoutFile(input, s, none);
                if (BuildLayoutFile() != input) {
                    v.fault = "ApplyLayoutFile und BuildLayoutFile geben nicht dieselben Bytes";
                }
            } catch (const std::exception& e) {
                v.fault = std::string("ApplyLayoutFile/BuildLayoutFile: ") + e.what();
            }
            EmptyLayout();
            if (!v.fault.empty()) {
                return v;
            }
        } else if (!accepted && !bothFlags_ && refusals_++ % 8 != 0) {
            // A refused file goes through the loader now and then: it refuses it by the same
            // check, before anything changes.
            return v;
        }
        // The loader itself, with or without the operating state: both for every input when
        // asked, otherwise by turns. Of the two loads of an input, one creates, checks and
        // paints the symbols: the one that keeps the operating state when it takes the file,
        // otherwise the other (the same symbols, only in the state the resets give them).
        WriteFile(folder_.Path("anlage.dat"), input);
        const bool keptTaken = accepted && KeptRunStateTaken(input, s);
        for (const bool keep : {false, true}) {
            if (!bothFlags_ && keep != nextKeep_) {
                continue;
            }
            const bool symbols = !bothFlags_ || keep == keptTaken;
            v.fault = Load(keep, accepted, v.accepted, symbols);
            if (!v.fault.empty() || !accepted) {
                break; // a refused file is refused with either flag
            }
        }
        nextKeep_ = !nextKeep_;
        return v;
    }

private:
    static MutSeed Seed(const std::string& name) {
        MutSeed seed{name, BuildLayoutFile(), {}};
        const LayoutFileSections s = CheckLayoutFile(seed.bytes);
        const std::size_t recordSize[] = {0,
                                          0,
                                          0,
                                          0,
                                          0,
                                          0,
                                          0,
                                          sizeof(TvarexSignal),
                                          sizeof(TvarexStrasse),
                                          sizeof(TvarexSonst),
                                          sizeof(TvarexBahnUG),
                                          sizeof(TvarexGleis),
                                          0,
                                          sizeof(TvarexTastenBefehl),
                                          sizeof(TvarexSondertaste)};
        for (int section = 7; section <= 14; ++section) {
            if (recordSize[section] > 0) {
                seed.fields.push_back({s.offset[section], 4, recordSize[section], 0});
            }
        }
        // The slot and view numbers of the first blocks, turnouts and lines, and of the
        // separation points.
        for (std::size_t n = 0; n < 8; ++n) {
            for (const std::size_t at : {26, 28, 30}) {
                seed.fields.push_back({s.offset[2] + n * sizeof(TvarexBlock) + at, 2, 0, 0});
            }
            for (const std::size_t at : {40, 42, 44}) {
                seed.fields.push_back({s.offset[4] + (n + 8) * sizeof(TvarexWeiche) + at, 2, 0, 0});
            }
            seed.fields.push_back({s.offset[12] + n * sizeof(TvarexTrenn), 2, 0, 0});
            seed.fields.push_back({s.offset[12] + n * sizeof(TvarexTrenn) + 6, 2, 0, 0});
        }
        for (const std::size_t at : {8, 10, 12}) {
            seed.fields.push_back({s.offset[5] + sizeof(TvarexStrecke) + at, 2, 0, 0});
        }
        // The places and number texts of the first trains.
        for (std::size_t n = 0; n < 8; ++n) {
            const std::size_t zug = s.offset[6] + n * sizeof(TvarexZug);
            seed.fields.push_back({zug + offsetof(TvarexZug, Ort), 2, 0, 0});
            seed.fields.push_back({zug + offsetof(TvarexZug, NrFpl), 1, 0, 0});
        }
        return seed;
    }

    // Whether a load keeping the run-time fields takes a file that the pure check accepted: it
    // checks the train places as well.
    static bool KeptRunStateTaken(std::string_view input, const LayoutFileSections& s) {
        try {
            CheckKeptRunState(input, s);
        } catch (const DataFileError&) {
            return false;
        }
        return true;
    }

    // One LoadData of the file written before, onto the empty layout that every check starts
    // from and leaves; the result must agree with the pure check. The views let go of the
    // symbols before they are freed.
    std::string Load(bool keep, bool checkAccepted, bool& accepted, bool symbols) {
        RecordingLayoutWindows w;
        w.symbols = symbols;
        std::string fault = LoadInto(w, keep, checkAccepted, accepted);
        w.DetachControls();
        EmptyLayout();
        return fault;
    }

    std::string LoadInto(RecordingLayoutWindows& w, bool keep, bool checkAccepted, bool& accepted) {
        const std::string flag = keep ? " (mit Betriebszustand)" : " (ohne Betriebszustand)";
        ScriptedPrompter prompter;
        try {
            accepted = LoadData(folder_.Path("anlage.dat"), keep, w);
        } catch (const std::exception& e) {
            return "LoadData" + flag + ": " + e.what();
        }
        if (checkAccepted && keep && !accepted) {
            // With the run-time fields kept, the train places are checked as well.
            const std::string bytes = ReadWholeFile(folder_.Path("anlage.dat"));
            checkAccepted = KeptRunStateTaken(bytes, CheckLayoutFile(bytes));
        }
        if (accepted != checkAccepted) {
            return "LoadData und CheckLayoutFile urteilen verschieden" + flag;
        }
        if (!accepted) {
            if (TablesImage(w) != emptyImage_) {
                return "abgewiesene Datei hat Tabellen verändert";
            }
            if (prompter.messages.size() != 1 || !RefusalText(prompter.messages[0])) {
                return "abgewiesene Datei ohne ihre Meldung: " +
                       (prompter.messages.empty() ? std::string("keine") : prompter.messages[0]);
            }
            return {};
        }
        if (std::string f = CheckTables(w.symbols); !f.empty()) {
            return "angenommen, aber" + flag + ": " + f;
        }
        if (!(prompter.messages.empty() ||
              (prompter.messages.size() == 1 &&
               StartsWith(prompter.messages[0],
                          "Datendatei: Diese Elemente haben denselben Index")))) {
            return "angenommen mit der Meldung: " + prompter.messages[0];
        }
        if (std::string f = PaintAll(w); !f.empty()) {
            return "angenommen, aber" + flag + ": " + f;
        }
        // Saved again, the file is accepted again: the image of the tables always, the file that
        // SaveData writes (with the push-button rows from the editor's grid) now and then, since
        // it is made safe on the disk first.
        try {
            CheckLayoutFile(BuildLayoutFile());
            // "&Alles sichern" writes the operating state beside it.
            ReadBetriebsdaten(BuildBetriebsdaten(0));
            if (saves_++ % 16 == 0) {
                const std::string again = folder_.Path("wieder.dat");
                std::remove(again.c_str());
                SaveData(again);
                CheckLayoutFile(ReadWholeFile(again));
            }
        } catch (const std::exception& e) {
            return "wieder gesichert" + flag + ": " + e.what();
        }
        return {};
    }

    TempFolder folder_;
    bool bothFlags_;
    bool nextKeep_ = false;
    int saves_ = 0;
    int refusals_ = 0;
    int images_ = 0;
    std::string emptyImage_; // TablesImage of the empty layout, where every load starts
};

} // namespace

std::unique_ptr<ReaderCheck> MakeLayoutFileCheck(bool bothFlags) {
    return std::make_unique<LayoutFileCheck>(bothFlags);
}

} // namespace varex::test
