/*
 * Holds a constant table with one row for each layout table, where a row bundles the functions
 * that create, free, refresh and test that table's symbols and fill its name list. The row makers
 * Placed, Indexed, Listed and Unshown build most rows from template arguments; signals and
 * separation points are written out, since their symbols are built in another way. Text functions
 * turn a record into its list entry, and setup functions give a new symbol what its placement does
 * not. Two compile-time checks guard what the lookups rely on: the row order, because SymbolTable
 * indexes by the enum's value, and the step numbers of a load.
 */
#include "symbols/symbol_tables.h"

#include "data/bahnug_tab.h"
#include "data/block_tab.h"
#include "data/gleis_tab.h"
#include "data/schalter_tab.h"
#include "data/signal_tab.h"
#include "data/sonst_tab.h"
#include "data/stellpult.h"
#include "data/strassen_tab.h"
#include "data/strecken_tab.h"
#include "data/trenn_tab.h"
#include "data/weichen_tab.h"
#include "data/zug_tab.h"
#include "platform/win1252.h"
#include "symbols/bahnug.h"
#include "symbols/gleis.h"
#include "symbols/hauptgleis.h"
#include "symbols/signal.h"
#include "symbols/sonst.h"
#include "symbols/strecke.h"
#include "symbols/trenn.h"
#include "symbols/weichen.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <type_traits>
#include <utility>

namespace varex {

namespace {

using T = TLayoutTable;

// A separation point shows its state only.
void TrennState(int n) {
    SetTrennSymbolStatus(n, std::as_const(TrennTab)[n].Status);
}

// ---- the texts of the name tables

std::string ThreeDigits(long long n) {
    return IntToStrZero(n, 3);
}

// Record texts joined and cut to at most max characters (Windows-1252 bytes), as UTF-8.
template <std::size_t N, std::size_t M>
std::string Joined(const PString<N>& a, std::string_view between, const PString<M>& b,
                   std::size_t max) {
    // The cut is made on the Windows-1252 bytes, where one character is one byte; after the
    // conversion an umlaut takes two bytes and could be split. With max 7, "30", "U" and "12345"
    // give "30U1234".
    std::string bytes(a.view());
    bytes += between;
    bytes += b.view();
    return Win1252ToUtf8(std::string_view(bytes).substr(0, std::min(bytes.size(), max)));
}

// Ignores the record, which is a parameter only because a row's Text function takes record and
// number.
template <typename R> std::string NumberText(const R&, int n) {
    return ThreeDigits(n);
}
// The mirror case of NumberText: the text comes from the record and the number is ignored.
std::string StreckeText(const TvarexStrecke& r, int) {
    return Win1252ToUtf8(r.Bez.view());
}
std::string BahnUGText(const TvarexBahnUG& r, int) {
    return Joined(r.Bereich, "U", r.Bez, 7);
}
// Number and name are joined after the conversion and without a length limit, unlike the texts
// built by Joined.
std::string ZugText(const TvarexZug& z, int n) {
    return ThreeDigits(n) + "  " + Win1252ToUtf8(z.Name.view());
}
std::string SchalterText(const TvarexSchalter&, int n) {
    return IntToStrZero(n, 4);
}
// Area and name follow each other without a letter between them: "30" and "N1" give "30N1".
std::string SignalName(const TvarexSignal& r) {
    return Joined(r.Bereich, "", r.Bez, 9);
}
std::string StrasseName(const TvarexStrasse& r) {
    return Win1252ToUtf8(r.Kennung.view());
}
// The type is added after the cut to 19 bytes, so a long key text cannot push it out. Area "30",
// key text "ABC" and type 6 give "30ABC6".
std::string SonstName(const TvarexSonst& r) {
    return Joined(r.Bereich, "", r.KeyText, 19) + IntToStr(r.Typ);
}
std::string GleisName(const TvarexGleis& r) {
    return Joined(r.Bereich, "G", r.Bez, 7);
}

// ---- what a new symbol learns beyond its parent and its placement

template <typename D, typename O, typename R> void KnowsNumber(D& d, O&, const R&, int n) {
    // Only the detail symbol gets the number; the overview symbol is an unnamed parameter and
    // keeps its default.
    d.Index = n;
}
// Index is the turnout number, with which TWeiche::InfoClick looks up its record. The number
// written as Bezeichnung lasts until ArToWeiche puts the record's name in its place.
void SetupWeiche(TWeiche& d, TWeicheB& o, const TvarexWeiche&, int n) {
    d.Index = n;
    d.Bezeichnung = IntToStr(n);
    o.Index = n;
    o.Bezeichnung = IntToStr(n);
}
// Empty, but Pair needs a setup function; what a line's symbols show is left to ArToStrecke.
void SetupStrecke(TStrecke&, TStreckeB&, const TvarexStrecke&, int) {}
// A signal of type 9 takes no operator action on the detail view.
void SetupSignal(TSignal& d, const TvarexSignal& r, int i) {
    d.Index = i;
    if (r.Typ == 9) {
        RemoveActions(d);
    }
}
// Only an other element of type 0 (and on the detail view of type 6) takes operator actions.
void SetupSonst(TSonst& d, TSonstB& o, const TvarexSonst& r, int) {
    // Both texts are converted once and then copied to the detail and the overview symbol.
    const std::string bereich = Win1252ToUtf8(r.Bereich.view());
    const std::string keyText = Win1252ToUtf8(r.KeyText.view());
    d.Typ = r.Typ;
    d.Bereich = bereich;
    d.KeyText = keyText;
    if (r.Typ != 0 && r.Typ != 6) {
        RemoveActions(d);
    }
    o.Typ = r.Typ;
    o.Bereich = bereich;
    o.KeyText = keyText;
    if (r.Typ != 0) {
        RemoveActions(o);
    }
}
// Nothing to add here, because ArToTrenn sets the bounds and the state.
void SetupTrenn(TTrenn&, const TvarexTrenn&, int) {}

// ---- freeing

template <auto& Detail, auto& Overview> void FreePair() {
    // The arrays own their symbols, so length 0 frees them. A second call finds empty arrays and
    // does no harm.
    Detail.SetLength(0);
    Overview.SetLength(0);
}
// Count is a reference given as a template argument, so each instantiation is tied to one global
// counter. It is zeroed together with the arrays because counter and array length have to agree.
template <auto& Detail, auto& Overview, std::int16_t& Count> void FreeCounted() {
    FreePair<Detail, Overview>();
    Count = 0;
}
// The range tests stand first because operator[] throws on a slot out of range; with k = -1 the &&
// chain stops early and the answer is false.
template <auto& Detail, auto& Overview> bool Built(long long k) {
    return Detail.InRange(k) && Overview.InRange(k) && Detail[k] != nullptr &&
           Overview[k] != nullptr;
}
// Here k is the point's own number, so 0 is already out of range and gives false.
bool TrennBuilt(long long k) {
    return SymTrenn.InRange(k) && SymTrenn[k] != nullptr;
}

// A fixed array has no length to set to 0: its entries become empty and numbers 1 to 30 stay
// valid.
void FreeTrenn() {
    SymTrenn.Clear();
}

// ---- the rows

using L = EditorList;
using G = EditorGrid;

// A table whose symbols stand at a place of their own, counted into Count; its step in a load.
template <T Table, typename R, auto& Detail, auto& Overview, auto Setup, void (*Place)(int), L List,
          std::string (*Text)(const R&, int), std::int16_t& Count, int Step>
constexpr TSymbolTableRow Placed() {
    using Names = ToList<List, R, Text>;
    using Symbols = Pair<Detail, Overview, Setup, Place>;
    // The values follow the member order of TSymbolTableRow. The null third member makes
    // RefreshState fall back on Place, and kNoCreation stands for the overview because Pair
    // already builds both symbols in the one pass.
    return {
        Table,
        Place,
        nullptr,
        {CreateTable<Table, R, Symbols, Names, SymbolCount<Count>>, Step},
        kNoCreation,
        FreeCounted<Detail, Overview, Count>,
        Names::table,
        Built<Detail, Overview>,
        CreateOne<Table, R, Symbols>,
    };
}

// A growable table with symbols at each element's index.
template <T Table, typename R, auto& Detail, auto& Overview, auto Setup, void (*Place)(int),
          typename Names, int Step>
constexpr TSymbolTableRow Indexed() {
    using Symbols = Pair<Detail, Overview, Setup, Place>;
    // Differs from Placed in having no counter of its own: CreateTable keeps its default count,
    // and FreePair has only the arrays to empty.
    return {
        Table,
        Place,
        nullptr,
        {CreateTable<Table, R, Symbols, Names>, Step},
        kNoCreation,
        FreePair<Detail, Overview>,
        Names::table,
        Built<Detail, Overview>,
        CreateOne<Table, R, Symbols>,
    };
}

// A table without symbols with its name table (its entries from element From on).
template <T Table, typename R, typename Names, int Step, int From = -1>
constexpr TSymbolTableRow Listed() {
    // With refresh and refreshState both null, RefreshState does nothing for such a table, and the
    // null built makes SymbolsBuilt answer false.
    return {
        Table,        nullptr,
        nullptr,      {CreateTable<Table, R, NoSymbols, Names, TableCount, From>, Step},
        kNoCreation,  nullptr,
        Names::table, nullptr,
        nullptr,
    };
}

// A table with neither symbols nor names.
template <T Table> constexpr TSymbolTableRow Unshown() {
    // Both creations have step -1, so StepsOnceEach leaves the row out of its count.
    return {
        Table,   nullptr,        nullptr, kNoCreation, kNoCreation,
        nullptr, NoNames::table, nullptr, nullptr,
    };
}

using SignalNames = ToGrid<G::xSignal, true, TvarexSignal, SignalName, &TvarexSignal::Index>;
using SignalDetails = DetailOnly<SymSignale, SetupSignal, NoPlace>;
using SignalOverviews = OverviewOnly<SymSignaleB, ArToSignal>;
using TrennSymbols = DetailOnly<SymTrenn, SetupTrenn, ArToTrenn>;

// The steps of a load's creation: tracks 0, turnouts 1, detail signals 2, blocks 3, lines 4,
// overview signals 5, level crossings 6, other elements 7, routes 8, trains 9, separation points
// 10, switches 11.
constexpr TSymbolTableRow kSymbolTables[] = {
    Placed<T::Bloecke, TvarexBlock, SymHGleise, SymHGleiseB,
           KnowsNumber<THauptgleis, THauptgleisB, TvarexBlock>, ArToBlock, L::liBlock,
           NumberText<TvarexBlock>, AnzHGleise, 3>(),
    Unshown<T::Melder>(),
    Placed<T::Weichen, TvarexWeiche, SymWeichen, SymWeichenB, SetupWeiche, ArToWeiche, L::liWeiche,
           NumberText<TvarexWeiche>, AnzWeichen, 1>(),
    Placed<T::Strecken, TvarexStrecke, SymStrecken, SymStreckenB, SetupStrecke, ArToStrecke,
           L::liStrecke, StreckeText, AnzStrecken, 4>(),
    Listed<T::Zuege, TvarexZug, ToList<L::liZug, TvarexZug, ZugText>, 9>(),
    // The overview signals are built at a step of their own, after the lines'.
    {T::Signale,
     ArToSignal,
     nullptr,
     {CreateTable<T::Signale, TvarexSignal, SignalDetails, SignalNames>, 2},
     {CreateTable<T::Signale, TvarexSignal, SignalOverviews, NoNames>, 5},
     FreePair<SymSignale, SymSignaleB>,
     SignalNames::table,
     Built<SymSignale, SymSignaleB>,
     CreateOne<T::Signale, TvarexSignal, Both<SignalDetails, SignalOverviews>>},
    Listed<T::Strassen, TvarexStrasse,
           ToGrid<G::xStrasse, true, TvarexStrasse, StrasseName, &TvarexStrasse::Num>, 8>(),
    Indexed<T::Sonstige, TvarexSonst, SymSonstige, SymSonstigeB, SetupSonst, ArToSonst,
            ToGrid<G::xSonst, true, TvarexSonst, SonstName, &TvarexSonst::Index>, 7>(),
    Indexed<T::BahnUG, TvarexBahnUG, SymBahnUG, SymBahnUGB,
            KnowsNumber<TBahnUG, TBahnUGB, TvarexBahnUG>, ArToBahnUG,
            ToList<L::liBahnUG, TvarexBahnUG, BahnUGText>, 6>(),
    Indexed<T::Gleise, TvarexGleis, SymGleise, SymGleiseB,
            KnowsNumber<TGleis, TGleisB, TvarexGleis>, ArToGleis,
            ToGrid<G::xGleis, false, TvarexGleis, GleisName, &TvarexGleis::Index>, 0>(),
    {T::Trenn,
     ArToTrenn,
     TrennState,
     {CreateTable<T::Trenn, TvarexTrenn, TrennSymbols, NoNames>, 10},
     kNoCreation,
     FreeTrenn,
     NoNames::table,
     TrennBuilt,
     CreateOne<T::Trenn, TvarexTrenn, TrennSymbols>},
    Unshown<T::TastenBefehle>(),
    Unshown<T::Sondertasten>(),
    Unshown<T::Stellpult>(),
    Unshown<T::ZugSpeicher>(),
    // Switch 0 is the program's own: the list starts at switch 1.
    Listed<T::Schalter, TvarexSchalter, ToList<L::liSchalter, TvarexSchalter, SchalterText>, 11,
           1>(),
};

// SymbolTable uses the enum's value as the row number, so two swapped rows would free and refresh
// the wrong symbols without any error.
static_assert(OnePerTableInOrder(kSymbolTables),
              "the rows stand in the order of TLayoutTable, one for each");

// The number of steps, when they run 0, 1, ... each once; else -1.
constexpr int StepsOnceEach() {
    // First counts the creations that have a step. Eleven rows have one in create and the signals
    // have a second in createOverview, which makes 12, so the steps must be 0 to 11.
    int steps = 0;
    for (const TSymbolTableRow& row : kSymbolTables) {
        steps += (row.create.step >= 0 ? 1 : 0) + (row.createOverview.step >= 0 ? 1 : 0);
    }
    for (int step = 0; step < steps; ++step) {
        int found = 0;
        for (const TSymbolTableRow& row : kSymbolTables) {
            found += (row.create.step == step ? 1 : 0) + (row.createOverview.step == step ? 1 : 0);
        }
        // Since the count is fixed, a number used twice leaves another one missing. Two creations
        // at step 3 and none at 4 end the check at step 3 with found = 2.
        if (found != 1) {
            return -1;
        }
    }
    return steps;
}
constexpr int kLoadCreationSteps = StepsOnceEach();
static_assert(kLoadCreationSteps >= 0, "a load's creation runs its steps 0, 1, ... each once");

} // namespace

// table has to be one of the enumerators, as its value goes straight into the index.
const TSymbolTableRow& SymbolTable(TLayoutTable table) {
    return kSymbolTables[static_cast<std::size_t>(table)];
}

int LoadCreationSteps() {
    return kLoadCreationSteps;
}

bool SymbolsBuilt(TLayoutTable table, long long n) {
    const TSymbolTableRow& row = SymbolTable(table);
    // A table without symbols and an element that is not counted are sorted out before SymbolPlace
    // is asked for a place.
    if (row.built == nullptr || !IsCounted(table, n)) {
        return false;
    }
    // A negative place means an element without symbols and gives false; an element whose record
    // Index is 5 is looked up in slot 4 if its table is placed by Index.
    const int k = SymbolPlace(table, n);
    return k >= 0 && row.built(k);
}

} // namespace varex
