// The editor's readers and writers of record fields, pinned byte for byte on the sample, on the
// sample in noise (support/golden.h) and on the largest layout: the cross-reference reports, the
// users of a number and the free lists, the element list files, the consistency check "Fehler
// suchen", the symbol creation, and the deletes (their message and the layout file and train runs
// afterwards).
#include "data/bahnug_tab.h"
#include "data/block_tab.h"
#include "data/datafile.h"
#include "data/gleis_tab.h"
#include "data/layout_tables.h"
#include "data/layoutdefaults.h"
#include "data/melder_tab.h"
#include "data/name_tables.h"
#include "data/signal_tab.h"
#include "data/sonst_tab.h"
#include "data/strassen_tab.h"
#include "data/strecken_tab.h"
#include "data/trenn_tab.h"
#include "data/weichen_tab.h"
#include "data/zug_tab.h"
#include "data/zuglaeufe_tab.h"
#include "editor/consistency.h"
#include "editor/element_delete.h"
#include "editor/element_lists.h"
#include "editor/link_report.h"
#include "editor/taster_table.h"
#include "platform/convert.h"
#include "support/fixture_layout.h"
#include "support/golden.h"
#include "support/operation_layout.h"
#include "support/recording_layout_windows.h"
#include "support/sample_layout.h"
#include "symbols/bahnug.h"
#include "symbols/create.h"
#include "symbols/gleis.h"
#include "symbols/hauptgleis.h"
#include "symbols/signal.h"
#include "symbols/sonst.h"
#include "symbols/strecke.h"
#include "symbols/symbol_arrays.h"
#include "symbols/trenn.h"
#include "symbols/weichen.h"

#include <gtest/gtest.h>

#include <exception>
#include <string>
#include <utility>
#include <vector>

namespace varex {
namespace {

using test::ExpectDigest;

class FieldGolden : public ::testing::Test {
protected:
    void TearDown() override {
        test::EmptyLayout();
        ClearNameTables();
    }
    // The layout with its symbols and name tables, as a load leaves it.
    void Sample() {
        test::SampleLayout();
        ClearNameTables();
        CreateAllSymbols(w_);
    }
    // The largest layout: its tables alone, or with its symbols and name tables (a second
    // and a half of the test build's time).
    void Operation(bool symbols = false) {
        test::OperationLayout();
        ClearNameTables();
        if (symbols) {
            CreateAllSymbols(w_);
        }
    }
    // The sample in noise, one other element of each kind an uncoupler (whose fields count as
    // buttons and LEDs).
    void SampleInNoise(unsigned seed) {
        Sample();
        test::ScrambleLayout(seed);
        for (int i = 0; i < SonstTab.Length(); i += 2) {
            SonstTab[i].Typ = 6;
        }
    }
    test::RecordingLayoutWindows w_;
};

void Add(std::string& out, const std::vector<std::string>& lines) {
    for (const std::string& l : lines) {
        out += l;
        out += '\n';
    }
    out += "--\n";
}

// The numbers to look up in a table of from..to: the first few, then every step-th, and the last
// two.
std::vector<int> Numbers(int from, int to, int first, int step) {
    std::vector<int> v;
    for (int n = from; n <= to; n += (n >= from + first && n + step < to - 1) ? step : 1) {
        v.push_back(n);
    }
    return v;
}

// The cross references of the elements Numbers picks.
std::string CrossReferenceReports(int first, int step) {
    std::string out;
    const struct {
        LinkKind kind;
        int from;
        int to;
    } kinds[] = {
        {LinkKind::Block, 0, MaxBloecke + 1}, {LinkKind::Melder, 0, MaxMelder + 1},
        {LinkKind::Signal, -1, AnzSignale},   {LinkKind::Weiche, 0, MaxWeichen + 1},
        {LinkKind::Strasse, -1, AnzStrassen}, {LinkKind::Gleis, -1, AnzGleise},
        {LinkKind::BahnUG, -1, AnzBahnUG},    {LinkKind::Strecke, 0, MaxStrecken + 1},
    };
    for (const auto& k : kinds) {
        for (int n : Numbers(k.from, k.to, first, step)) {
            try {
                const LinkReport r = CrossReferences(k.kind, n, "Bez");
                Add(out, r.lines);
                out += r.found ? "found\n" : "none\n";
            } catch (const std::exception& e) {
                out += std::string("error ") + e.what() + "\n";
            }
        }
    }
    return out;
}

// The users of the numbers near the ends of the ranges, the free tests and the free lists.
std::string UsersAndFreeLists(const ChannelCounts& counts) {
    std::string out;
    std::vector<int> numbers;
    for (int n = -1; n <= 24; ++n) {
        numbers.push_back(n);
    }
    for (int n : {40, 256, 257, 512, 800, 801, 1000, 1001, 1800, 2001, 2800, 3001}) {
        numbers.push_back(n);
    }
    for (int n : numbers) {
        for (auto* users :
             {LedEintraegeLines, TasterEintraegeLines, SpuleEintraegeLines, MelderEintraegeLines}) {
            Add(out, users(n));
        }
        try {
            Add(out, WeicheEintraegeLines(n));
        } catch (const std::exception& e) {
            out += std::string("error ") + e.what() + "\n";
        }
        out += IstLedFrei(n) ? "L" : "l";
        out += IstTasterFrei(n) ? "T" : "t";
        out += IstMelderFrei(n) ? "M\n" : "m\n";
    }
    Add(out, FreieLedsLines(counts));
    Add(out, FreieTasterLines(counts));
    Add(out, FreieMelderLines(counts));
    return out;
}

TEST_F(FieldGolden, ReportsOnTheSample) {
    Sample();
    ExpectDigest("sample_links.txt", CrossReferenceReports(12, 97), "e1b6977bb7d9bfce");
    ExpectDigest("sample_users.txt", UsersAndFreeLists(test::SampleChannelCounts()),
                 "7825c20aa6f91dda");
}

TEST_F(FieldGolden, ReportsOnTheSampleInNoise) {
    SampleInNoise(51);
    ExpectDigest("noise_links.txt", CrossReferenceReports(12, 97), "ec9571a55f2eb99f");
    ExpectDigest("noise_users.txt", UsersAndFreeLists(test::OperationCounts()), "7329aebf8c94c74b");
}

TEST_F(FieldGolden, CrossReferencesOnTheLargestLayout) {
    Operation();
    ExpectDigest("operation_links.txt", CrossReferenceReports(4, 197), "e4764b954bb439eb");
}

TEST_F(FieldGolden, UsersOnTheLargestLayout) {
    Operation();
    ExpectDigest("operation_users.txt", UsersAndFreeLists(test::OperationCounts()),
                 "85ab23ec48e21402");
}

// Every list file of every editor page, and the train data export.
std::string ListFiles() {
    std::string out;
    for (int k = 0; k <= static_cast<int>(ElementListKind::Pult); ++k) {
        try {
            for (const TListFile& f : ListeDateien(static_cast<ElementListKind>(k))) {
                out += f.Name + "\n" + f.Bytes + "--\n";
            }
        } catch (const std::exception& e) {
            out += std::string("error ") + e.what() + "\n";
        }
    }
    return out + VarexDaten();
}

TEST_F(FieldGolden, ListsOfTheSample) {
    Sample();
    ExpectDigest("sample_lists.txt", ListFiles(), "2007a53ec6ef0b41");
}

TEST_F(FieldGolden, ListsOfTheSampleInNoise) {
    SampleInNoise(52);
    ExpectDigest("noise_lists.txt", ListFiles(), "ec2121ec951a9ca9");
}

TEST_F(FieldGolden, ListsOfTheLargestLayout) {
    Operation(true);
    ExpectDigest("operation_lists.txt", ListFiles(), "f0003829d2ca0988");
}

// Every line of "Fehler suchen" ("Alles prüfen"): colour, bold, text.
std::string ConsistencyReport(const ChannelCounts& counts) {
    std::string out;
    for (const ReportLine& line : CheckAllReport(counts)) {
        out += IntToStr(static_cast<int>(line.colour));
        out += line.bold ? "b " : " ";
        out += line.text;
        out += '\n';
    }
    return out;
}

// The sample's own cards, and the largest cards; the sample's cards on the largest layout find
// its hardware numbers beyond them.
TEST_F(FieldGolden, ConsistencyOfTheSample) {
    Sample();
    ExpectDigest("sample_check.txt", ConsistencyReport(test::SampleChannelCounts()),
                 "174d5d97a370dd2b");
    ExpectDigest("sample_check_large.txt", ConsistencyReport(test::OperationCounts()),
                 "174d5d97a370dd2b");
}

TEST_F(FieldGolden, ConsistencyOfTheSampleInNoise) {
    SampleInNoise(53);
    ExpectDigest("noise_check.txt", ConsistencyReport(test::SampleChannelCounts()),
                 "d64cc373601347f3");
    ExpectDigest("noise_check_large.txt", ConsistencyReport(test::OperationCounts()),
                 "618190229c274465");
}

TEST_F(FieldGolden, ConsistencyOfTheLargestLayout) {
    Operation();
    ExpectDigest("operation_check.txt", ConsistencyReport(test::OperationCounts()),
                 "d131cf848a155457");
    ExpectDigest("operation_check_small.txt", ConsistencyReport(test::SampleChannelCounts()),
                 "a832a9b93946d5e2");
}

// The symbols of one array: each slot's view and place (or "-" for an empty slot).
template <typename Array> void AddSymbols(std::string& out, const char* name, const Array& a) {
    out += name;
    out += " " + IntToStr(a.Length()) + "\n";
    for (int i = 0; i < a.Length(); ++i) {
        const TGraphicControl* s = a[i];
        if (s == nullptr) {
            out += "-\n";
            continue;
        }
        const auto* view = static_cast<const test::RecordingView*>(s->Parent());
        out += (view != nullptr ? view->name : std::string("?")) + " " + IntToStr(s->Left()) + "," +
               IntToStr(s->Top()) + " " + IntToStr(s->Width()) + "x" + IntToStr(s->Height()) +
               (s->Visible() ? "\n" : " hidden\n");
    }
}

// What the symbol creation of a load made: the views' insertions in order, every symbol array
// and the element name tables.
std::string SymbolsAndNames(const test::RecordingLayoutWindows& w) {
    std::string out;
    for (const std::string& view : w.insertions) {
        out += view + " ";
    }
    out += "\n";
    AddSymbols(out, "HGleise", SymHGleise);
    AddSymbols(out, "HGleiseB", SymHGleiseB);
    AddSymbols(out, "Weichen", SymWeichen);
    AddSymbols(out, "WeichenB", SymWeichenB);
    AddSymbols(out, "Signale", SymSignale);
    AddSymbols(out, "SignaleB", SymSignaleB);
    AddSymbols(out, "Sonstige", SymSonstige);
    AddSymbols(out, "SonstigeB", SymSonstigeB);
    AddSymbols(out, "Strecken", SymStrecken);
    AddSymbols(out, "StreckenB", SymStreckenB);
    AddSymbols(out, "BahnUG", SymBahnUG);
    AddSymbols(out, "BahnUGB", SymBahnUGB);
    AddSymbols(out, "Gleise", SymGleise);
    AddSymbols(out, "GleiseB", SymGleiseB);
    for (int i = 1; i <= 30; ++i) {
        out += SymTrenn[i] != nullptr ? "T" : "-";
    }
    out += "\nAnz " + IntToStr(AnzHGleise) + " " + IntToStr(AnzWeichen) + " " +
           IntToStr(AnzStrecken) + "\n";
    for (EditorList list :
         {EditorList::liBlock, EditorList::liWeiche, EditorList::liStrecke, EditorList::liBahnUG,
          EditorList::liZug, EditorList::liSchalter, EditorList::liTrenn}) {
        for (const std::string& item : test::ListTexts(list)) {
            out += item + "|";
        }
        out += "\n";
    }
    for (EditorGrid grid :
         {EditorGrid::xSignal, EditorGrid::xStrasse, EditorGrid::xSonst, EditorGrid::xGleis}) {
        for (const auto& row : test::GridRows(grid)) {
            out += row[0] + "=" + row[1] + "|";
        }
        out += "\n";
    }
    return out;
}

TEST_F(FieldGolden, SymbolsOfTheSample) {
    Sample();
    ExpectDigest("sample_symbols.txt", SymbolsAndNames(w_), "f0a22afc697da683");
}

TEST_F(FieldGolden, SymbolsOfTheLargestLayout) {
    Operation(true);
    ExpectDigest("operation_symbols.txt", SymbolsAndNames(w_), "c7352eb98eb90c12");
}

// The layout file image and the train runs, as a delete leaves them.
std::string Tables() {
    std::string out = BuildLayoutFile();
    for (const TvarexZNummer& run : ZugLaeufe) {
        out.append(reinterpret_cast<const char*>(static_cast<const TvarexZNummerImage*>(&run)),
                   sizeof(TvarexZNummerImage));
        for (const TvarexZLauf& step : run.ZLauf) {
            out.append(reinterpret_cast<const char*>(&step), sizeof step);
        }
    }
    return out;
}

std::string Delete(DeleteKind kind, int n, test::RecordingLayoutWindows& w) {
    LinkKind link = LinkKind::Block;
    switch (kind) {
    case DeleteKind::Gleis:
        link = LinkKind::Gleis;
        break;
    case DeleteKind::Weiche:
        link = LinkKind::Weiche;
        break;
    case DeleteKind::Signal:
        link = LinkKind::Signal;
        break;
    case DeleteKind::Strasse:
        link = LinkKind::Strasse;
        break;
    case DeleteKind::BahnUG:
        link = LinkKind::BahnUG;
        break;
    case DeleteKind::Strecke:
        link = LinkKind::Strecke;
        break;
    default:
        break;
    }
    const TLinkTest links = [link](int m) { return CrossReferences(link, m, "Bez").found; };
    const TDeleteOutcome o = Loesche(kind, n, links, w);
    return IntToStr(static_cast<int>(o.Result)) + " " + o.Message + "\n" + Tables();
}

constexpr DeleteKind kKinds[] = {DeleteKind::Block,  DeleteKind::Gleis,   DeleteKind::Weiche,
                                 DeleteKind::Signal, DeleteKind::Strasse, DeleteKind::BahnUG,
                                 DeleteKind::Zug,    DeleteKind::Element, DeleteKind::Strecke};

// The numbers of a kind's elements (and one beyond each end).
std::vector<int> Elements(DeleteKind kind) {
    auto range = [](int from, int to) {
        std::vector<int> v;
        for (int n = from; n <= to; ++n) {
            v.push_back(n);
        }
        return v;
    };
    switch (kind) {
    case DeleteKind::Block:
        return range(0, test::sample::kBlocks + 1);
    case DeleteKind::Gleis:
        return range(-1, AnzGleise);
    case DeleteKind::Weiche:
        return range(0, 4);
    case DeleteKind::Signal:
        return range(-1, AnzSignale);
    case DeleteKind::Strasse:
        return range(-1, AnzStrassen);
    case DeleteKind::BahnUG:
        return range(-1, AnzBahnUG);
    case DeleteKind::Zug:
        return range(0, 4);
    case DeleteKind::Element:
        return range(-1, AnzSonstige);
    case DeleteKind::Strecke:
        return range(0, 3);
    }
    return {};
}

// One line per delete: its result and message, and the digest of the tables afterwards.
std::string DeleteLine(DeleteKind kind, int n, test::RecordingLayoutWindows& w) {
    const std::string outcome = Delete(kind, n, w);
    const std::size_t cut = outcome.find('\n');
    return IntToStr(static_cast<int>(kind)) + " " + IntToStr(n) + ": " + outcome.substr(0, cut) +
           " " + test::Digest(outcome.substr(cut + 1)) + "\n";
}

TEST_F(FieldGolden, EveryDeleteOnTheSample) {
    std::string out;
    for (DeleteKind kind : kKinds) {
        Sample();
        for (int n : Elements(kind)) {
            Sample();
            out += DeleteLine(kind, n, w_);
        }
    }
    ExpectDigest("sample_deletes.txt", out, "e7f26aa818e557cd");
}

// Blocks, turnouts and lines are in use while their Index is not 0 and have their symbols (at
// Index - 1) while it is above 0, as their tables' rows say: a file may hold a negative Index, an
// element in use without symbols. Every place that asks the one or the other, on the sample with
// such elements: the tables' answers, the cross references, the lists, "Fehler suchen", the
// push-button rows, the load's rules, the symbol creation of a load and the deletes.
void InUseWithoutSymbols() {
    BlockTab[test::sample::kBlockA2].Index = -2;    // its symbols' slot gone
    BlockTab[test::sample::kBlocks + 2].Index = -1; // a block taken into use without symbols
    WeichenTab[test::sample::kTurnoutB].Index = -1;
    StreckenTab[test::sample::kLine].Index = -3;
}

TEST_F(FieldGolden, ElementsInUseWithoutSymbols) {
    Sample();
    InUseWithoutSymbols();
    std::string out;
    for (TLayoutTable t : {TLayoutTable::Bloecke, TLayoutTable::Weichen, TLayoutTable::Strecken}) {
        const TTableRow& row = Table(t);
        for (int i = row.first; i <= row.first + 12; ++i) {
            out += IntToStr(i) + (InUse(t, i) ? " in use" : " free") +
                   (IsElement(t, i) ? " element" : "") + " place " + IntToStr(SymbolPlace(t, i)) +
                   "\n";
        }
    }
    out += CrossReferenceReports(12, 97);
    out += ListFiles();
    out += ConsistencyReport(test::SampleChannelCounts());
    for (const TTasterZeile& row : vedit::AlleTasterZeilen()) {
        out += row.Taste + " " + row.Befehl + "\n";
    }
    for (const TTableRow& t : AllTables()) {
        LoadRules(t, TLoadRules::WithoutState);
    }
    out += test::Digest(BuildLayoutFile()) + "\n";
    ClearNameTables();
    try {
        CreateAllSymbols(w_);
        out += "created\n";
    } catch (const std::exception& e) {
        out += std::string("error ") + e.what() + "\n";
    }
    out += SymbolsAndNames(w_);
    const struct {
        DeleteKind kind;
        int n;
    } deletes[] = {
        {DeleteKind::Block, test::sample::kBlockA2},
        {DeleteKind::Block, test::sample::kBlocks + 2},
        {DeleteKind::Block, test::sample::kBlockA1},
        {DeleteKind::Weiche, test::sample::kTurnoutB},
        {DeleteKind::Weiche, test::sample::kTurnoutA},
        {DeleteKind::Strecke, test::sample::kLine},
    };
    for (const auto& d : deletes) {
        Sample();
        InUseWithoutSymbols();
        out += DeleteLine(d.kind, d.n, w_);
        // the same without the cross-reference report: the delete's own search and its change
        Sample();
        InUseWithoutSymbols();
        const TDeleteOutcome o = Loesche(
            d.kind, d.n, [](int) { return false; }, w_);
        out += IntToStr(static_cast<int>(o.Result)) + " " + o.Message + " " +
               test::Digest(Tables()) + "\n";
    }
    ExpectDigest("sample_without_symbols.txt", out, "cfb4d8cd37790724");
}

// Every 16-bit word of the records equal to n made n + 41, so that nothing names element n and
// the references above it are lowered where the delete lowers them.
template <typename Table> void Avoid(Table& table, int n) {
    for (auto& record : table) {
        auto* bytes = reinterpret_cast<unsigned char*>(&record);
        for (std::size_t i = 0; i + 1 < sizeof record; i += 2) {
            const auto word = static_cast<std::int16_t>(bytes[i] | (bytes[i + 1] << 8));
            if (word == n) {
                const auto moved = static_cast<std::uint16_t>(n + 41);
                bytes[i] = static_cast<unsigned char>(moved & 0xFF);
                bytes[i + 1] = static_cast<unsigned char>(moved >> 8);
            }
        }
    }
}

// The sample in noise in which nothing names element n, its symbols still buildable from the
// records (each record keeps its place, detail view and overview), and the train runs' steps of
// every kind that names a route.
void NoiseAvoiding(int n, unsigned seed) {
    const test::KeptPlaces places;
    test::ScrambleLayout(seed);
    Avoid(BlockTab, n);
    Avoid(MelderTab, n);
    Avoid(WeichenTab, n);
    Avoid(StreckenTab, n);
    Avoid(ZugTab, n);
    Avoid(SignalTab, n);
    Avoid(StrassenTab, n);
    Avoid(SonstTab, n);
    Avoid(BahnUGTab, n);
    Avoid(GleisTab, n);
    Avoid(TrennTab, n);
    places.Restore();
    for (TvarexZug& z : ZugTab) {
        z.Ort = 0; // a train on the layout cannot be deleted
    }
    static constexpr const char* kSteps[] = {"Fst", "Fs2", "FsU", "FsA", "Bhf"};
    int k = 0;
    for (int r = 0; r < ZugLaeufe.Length(); ++r) {
        TvarexZNummer& run = ZugLaeufe[r];
        for (int s = 0; s < run.ZLauf.Length(); ++s, ++k) {
            TvarexZLauf& step = run.ZLauf[s];
            step.Typ = kSteps[k % 5];
            step.Code = static_cast<std::int16_t>(n + 1 + k % 7);
            step.Gleis = IntToStr(n + 1 + k % 5);
        }
    }
}

TEST_F(FieldGolden, DeletesInNoise) {
    std::string out;
    for (DeleteKind kind : kKinds) {
        const bool numbered = kind == DeleteKind::Block || kind == DeleteKind::Weiche ||
                              kind == DeleteKind::Zug || kind == DeleteKind::Strecke;
        for (int n : {0, 1, 2}) {
            const int element = numbered ? n + 1 : n;
            Sample();
            NoiseAvoiding(element, 60 + static_cast<unsigned>(n));
            out += DeleteLine(kind, element, w_);
        }
    }
    ExpectDigest("noise_deletes.txt", out, "43b6112d667710d3");
}

TEST_F(FieldGolden, DeletesOnTheLargestLayout) {
    const struct {
        DeleteKind kind;
        int n;
    } cases[] = {
        {DeleteKind::Block, 500}, {DeleteKind::Signal, 0},    {DeleteKind::Signal, 999},
        {DeleteKind::Strasse, 0}, {DeleteKind::Strasse, 399}, {DeleteKind::BahnUG, 0},
        {DeleteKind::Zug, 1},     {DeleteKind::Zug, 399},     {DeleteKind::Element, 0},
        {DeleteKind::Strecke, 1},
    };
    std::string out;
    for (const auto& c : cases) {
        Operation();
        out += DeleteLine(c.kind, c.n, w_);
    }
    ExpectDigest("operation_deletes.txt", out, "0397c7da94f15edd");
}

} // namespace
} // namespace varex
