/*
 * Describes the layout tables as rows of one constant array, each with its field table, bounds,
 * rule for being in use, and functions that hide the table's type behind void pointers and byte
 * images. Records come in through a row's replace function, which copies the image and, except for
 * single records, applies the load's rules and renews the count. LoadRules treats records already
 * in memory and then calls the row's loaded function, which relies on the counts and resets made
 * before it. The queries at the end find the row by TLayoutTable and answer from its bounds, count
 * and test.
 */
#include "data/layout_tables.h"

#include "data/field_rules.h"
#include "data/name_tables.h"
#include "data/tastenbefehle.h"
#include "data/varexallg.h"
#include "platform/convert.h"
#include "platform/errors.h"
#include "platform/win1252.h"

#include <algorithm>
#include <type_traits>
#include <utility>

namespace varex {

namespace {

using K = TRefKind;
using S = TTableShape;

// ---- the access of a table, whatever its type

template <auto& Tab> const void* Read(int i) {
    return &std::as_const(Tab)[i];
}
template <auto& Tab> void* Write(int i) {
    return &Tab[i];
}
// An empty table gives -1, which lies below first, so a loop from first to last does not run at
// all.
template <auto& Tab> int Last() {
    return std::as_const(Tab).Length() - 1;
}
template <int N> int Fixed() {
    return N;
}
template <auto& Record> const void* ReadSingle(int) {
    return &Record;
}
template <auto& Record> void* WriteSingle(int) {
    return &Record;
}

// The view lies on the table's own memory, so it holds only until the table changes. A growable
// table counts its present length, a fixed one its whole extent: three tracks of 46 bytes give 138
// bytes.
template <auto& Tab> std::string_view Image() {
    const auto& table = std::as_const(Tab);
    using R = std::remove_cvref_t<decltype(*table.data())>;
    std::size_t n = 0;
    if constexpr (requires { table.Length(); }) {
        n = static_cast<std::size_t>(table.Length());
    } else {
        n = std::remove_cvref_t<decltype(Tab)>::length;
    }
    return {reinterpret_cast<const char*>(table.data()), n * sizeof(R)};
}
template <auto& Record> std::string_view SingleImage() {
    return {reinterpret_cast<const char*>(&Record), sizeof Record};
}

// A gapless table's elements in use counted: up to the first slot not in use.
void CountGapless(const TTableRow& row) {
    int n = 0;
    // The bound is tested before the record is read, so a full table does not read past its end.
    // With slots 1 to 3 in use, 4 free and 5 in use, the count is 3: what lies behind the first
    // gap does not count. The row needs a test and a count.
    while (row.first + n <= row.last() && row.inUse.test(row.read(row.first + n))) {
        ++n;
    }
    *row.count = static_cast<std::int16_t>(n);
}

// The rules of a load on one record.
template <typename R> void ApplyLoadRules(R& record, int slot, TLoadRules rules) {
    switch (rules) {
    case TLoadRules::None:
        return;
    case TLoadRules::EveryLoad:
        ApplyFields(record, TOccasion::EveryLoad, slot);
        return;
    case TLoadRules::WithoutState:
        // WholeLoad takes in the EveryLoad values as well, so one call is enough.
        ApplyFields(record, TOccasion::WholeLoad, slot);
        return;
    }
}

// Whether a load's rules write into records of type R at all: a table they would leave alone is
// only copied.
template <typename R> bool RulesWrite(TLoadRules rules) {
    // Worked out once for each record type, at the first call, since the answer depends only on
    // the type's field table and not on the records.
    static const bool everyLoad = Writes(RecordFields<R>(), TOccasion::EveryLoad);
    static const bool whole = everyLoad || Writes(RecordFields<R>(), TOccasion::Load);
    switch (rules) {
    case TLoadRules::None:
        return false;
    case TLoadRules::EveryLoad:
        return everyLoad;
    case TLoadRules::WithoutState:
        return whole;
    }
    return false;
}

template <TLayoutTable T, auto& Tab> void Replace(std::string_view records, TLoadRules rules) {
    using R = std::remove_cvref_t<decltype(*std::as_const(Tab).data())>;
    // Picks the simplest way that still follows the row: a plain copy where no rule writes, the
    // rules on each slot where the row asks for it or has no test, and otherwise only on slots in
    // use.
    const TTableRow& row = Table(T);
    if (!RulesWrite<R>(rules)) {
        Tab.Replace(records);
    } else if (row.rulesOnEverySlot || row.inUse.test == nullptr) {
        Tab.Replace(records, [rules](R& record, int i) { ApplyLoadRules(record, i, rules); });
    } else if (!row.inUse.gapless) {
        // The test looks at the record handed to the callback, because the count and the table's
        // earlier content say nothing about the new records.
        Tab.Replace(records, [rules, &row](R& record, int i) {
            if (row.inUse.test(&record)) {
                ApplyLoadRules(record, i, rules);
            }
        });
    } else {
        // The slots in use run up to the first one not in use.
        bool open = true;
        // Once a free slot has been seen, open stays false, so a used record behind the gap gets
        // no rules, just as CountGapless will not count it. This relies on the records being
        // handed over in ascending order.
        Tab.Replace(records, [rules, &row, &open](R& record, int i) {
            open = open && row.inUse.test(&record);
            if (open) {
                ApplyLoadRules(record, i, rules);
            }
        });
    }
    if (row.inUse.gapless) {
        // The count reads the table, so it has to follow the copy. It is renewed even when the
        // load has no rules.
        CountGapless(row);
    }
}

// A growable table: its count follows its length.
template <TLayoutTable T, auto& Tab, std::int16_t& Count>
void ReplaceGrowing(std::string_view records, TLoadRules rules) {
    Replace<T, Tab>(records, rules);
    Count = static_cast<std::int16_t>(std::as_const(Tab).Length());
}

// Closes up the table and its count only; numbers in other records that refer to later elements
// are not touched here.
template <auto& Tab, std::int16_t& Count> void RemoveGrowing(int i) {
    Tab.Remove(i);
    Count = Narrow<std::int16_t>(std::as_const(Tab).Length());
}

template <auto& Record> void ReplaceSingle(std::string_view records, TLoadRules) {
    // The size is compared before anything is copied, so an image of the wrong length leaves the
    // record as it was. The load's rules are not applied here; LoadRules can do that through the
    // row.
    if (records.size() != sizeof Record) {
        throw RangeError();
    }
    std::memcpy(static_cast<void*>(&Record), records.data(), sizeof Record);
}

template <typename R> void Apply(void* record, TOccasion occasion, int slot) {
    ApplyFields(*static_cast<R*>(record), occasion, slot);
}

template <auto& Tab> void EmptyFixed() {
    Tab.Fill({});
}
template <auto& Tab, std::int16_t& Count> void EmptyGrowing() {
    Tab.Clear();
    Count = 0;
}
// For a fixed table with a count beside it: the length stays, so the count has to be set back
// separately.
template <auto& Tab, std::int16_t& Count> void EmptyCounted() {
    Tab.Fill({});
    Count = 0;
}
template <auto& Record> void EmptySingle() {
    Record = {};
}

// ---- what "in use" means

bool Named(const TvarexZug& z) {
    return !z.Name.empty();
}
bool FromBlock(const TvarexTrenn& t) {
    return t.VBlock != 0;
}
bool Defined(const TvarexSchalter& s) {
    // Only the value 1 counts as defined, not just any value other than 0.
    return s.InUse == 1;
}

// ---- designations

template <std::size_t N> std::string Text(const PString<N>& s) {
    return Win1252ToUtf8(s.view());
}
// Gives a typed name function the untyped signature a row needs. The pointer must lead to a record
// of type R, which holds as long as it comes from the same row's read.
template <typename R, std::string (*Of)(const R&)> std::string Named(const void* record) {
    return Of(*static_cast<const R*>(record));
}
std::string BlockName(const TvarexBlock& b) {
    // The letter stands between area and track: "A" and "12" give "AB12".
    return Text(b.Bereich) + "B" + Text(b.Gleis);
}
std::string WeicheName(const TvarexWeiche& w) {
    return Text(w.Bereich) + "W" + Text(w.Weiche);
}
std::string StreckeName(const TvarexStrecke& s) {
    return Text(s.Bez);
}
std::string SignalName(const TvarexSignal& s) {
    return Text(s.Bereich) + Text(s.Bez);
}
std::string StrasseName(const TvarexStrasse& s) {
    return Text(s.Kennung);
}
std::string SonstName(const TvarexSonst& s) {
    return Text(s.KeyText);
}
std::string BahnUGName(const TvarexBahnUG& u) {
    return Text(u.Bereich) + "U" + Text(u.Bez);
}
std::string GleisName(const TvarexGleis& g) {
    return Text(g.Bereich) + "G" + Text(g.Bez);
}

// ---- what a load does beyond the records

// Without the operating state SBZaehler counts the signals in automatic operation; with it 0.
void SignalsLoaded(TLoadRules rules) {
    if (rules == TLoadRules::None) {
        return;
    }
    // Set back before counting, so that loading again does not add to the earlier number.
    SBZaehler = 0;
    if (rules != TLoadRules::WithoutState) {
        return;
    }
    // LoadRules calls this after the rules have been written, so Auto is counted as the load
    // leaves it.
    for (const TvarexSignal& s : std::as_const(SignalTab)) {
        if (s.Auto > 0) {
            ++SBZaehler;
        }
    }
}

// The separation points in use, by their numbers, in the editor's list.
void SeparationPointsLoaded(TLoadRules) {
    TNameList& names = NameList(EditorList::liTrenn);
    names.Clear();
    // Needs AnzTrenn to be up to date, which LoadRules ensures by counting before it calls this.
    // With a count of 0 the list stays empty.
    for (int n = 1; n <= AnzTrenn; ++n) {
        names.Add(IntToStrZero(n, 2));
    }
}

// The push-button commands are looked up afresh.
void ButtonsLoaded(TLoadRules) {
    TastenBefehleChanged();
}

// The program's own switches: switch 0 is off, switch 1000 on.
void SwitchesLoaded(TLoadRules rules) {
    if (rules == TLoadRules::None) {
        return;
    }
    // Set after the rules, which may have written these two slots like the others; the other order
    // could lose the values.
    SchalterTab[0].bEin = 0;
    SchalterTab[1000].bEin = 1;
}

// ---- the rows

#define VAREX_FIXED(T, Tab, R, kind, first, last, inUse, count, name, loaded, empty)               \
    TTableRow {                                                                                    \
        TLayoutTable::T, #Tab, S::Fixed, kind, RecordFields<R>, sizeof(R), first, Fixed<last>,     \
            count, inUse, false, name, loaded, Read<Tab>, Write<Tab>, Image<Tab>,                  \
            Replace<TLayoutTable::T, Tab>, nullptr, Apply<R>, empty                                \
    }
// A growable table runs from 0 to its present length, so last is a function asked anew each time.
// Only these rows have a remove function, and each element up to the length counts as in use.
#define VAREX_GROWING(T, Tab, R, kind, Count, name, loaded)                                        \
    TTableRow {                                                                                    \
        TLayoutTable::T, #Tab, S::Growable, kind, RecordFields<R>, sizeof(R), 0, Last<Tab>,        \
            &Count, kEveryElement, false, name, loaded, Read<Tab>, Write<Tab>, Image<Tab>,         \
            ReplaceGrowing<TLayoutTable::T, Tab, Count>, (RemoveGrowing<Tab, Count>), Apply<R>,    \
            EmptyGrowing<Tab, Count>                                                               \
    }
// A single record is treated as a table with the one slot 0, so that loops over all rows need no
// special case for it.
#define VAREX_SINGLE(T, Record, R)                                                                 \
    TTableRow {                                                                                    \
        TLayoutTable::T, #Record, S::Single, K::None, RecordFields<R>, sizeof(R), 0, Fixed<0>,     \
            nullptr, kEveryElement, false, nullptr, nullptr, ReadSingle<Record>,                   \
            WriteSingle<Record>, SingleImage<Record>, ReplaceSingle<Record>, nullptr, Apply<R>,    \
            EmptySingle<Record>                                                                    \
    }

// Table() uses the enumeration value as the index, so a new row must stand at the place of its
// TLayoutTable value. Macro arguments that contain a comma, such as a template with two
// parameters, need the parentheses around them.
constexpr TTableRow kTables[] = {
    VAREX_FIXED(Bloecke, BlockTab, TvarexBlock, K::Block, 1, MaxBloecke,
                InUseByIndex<TvarexBlock>(), nullptr, (Named<TvarexBlock, BlockName>), nullptr,
                EmptyFixed<BlockTab>),
    VAREX_FIXED(Melder, MelderTab, TvarexMelder, K::Melder, 1, MaxMelder, kEveryElement, nullptr,
                nullptr, nullptr, EmptyFixed<MelderTab>),
    VAREX_FIXED(Weichen, WeichenTab, TvarexWeiche, K::Weiche, 1, MaxWeichen,
                InUseByIndex<TvarexWeiche>(), nullptr, (Named<TvarexWeiche, WeicheName>), nullptr,
                EmptyFixed<WeichenTab>),
    VAREX_FIXED(Strecken, StreckenTab, TvarexStrecke, K::Strecke, 1, MaxStrecken,
                InUseByIndex<TvarexStrecke>(), nullptr, (Named<TvarexStrecke, StreckeName>),
                nullptr, EmptyFixed<StreckenTab>),
    // A train is in use once it has a name; a load's rules write every train.
    TTableRow{TLayoutTable::Zuege,
              "ZugTab",
              S::Fixed,
              K::Zug,
              RecordFields<TvarexZug>,
              sizeof(TvarexZug),
              1,
              Fixed<MaxZuege>,
              nullptr,
              InUseWhen<TvarexZug, Named>(),
              true,
              nullptr,
              nullptr,
              Read<ZugTab>,
              Write<ZugTab>,
              Image<ZugTab>,
              Replace<TLayoutTable::Zuege, ZugTab>,
              nullptr,
              Apply<TvarexZug>,
              EmptyFixed<ZugTab>},
    VAREX_GROWING(Signale, SignalTab, TvarexSignal, K::Signal, AnzSignale,
                  (Named<TvarexSignal, SignalName>), SignalsLoaded),
    VAREX_GROWING(Strassen, StrassenTab, TvarexStrasse, K::Strasse, AnzStrassen,
                  (Named<TvarexStrasse, StrasseName>), nullptr),
    VAREX_GROWING(Sonstige, SonstTab, TvarexSonst, K::Sonst, AnzSonstige,
                  (Named<TvarexSonst, SonstName>), nullptr),
    VAREX_GROWING(BahnUG, BahnUGTab, TvarexBahnUG, K::BahnUG, AnzBahnUG,
                  (Named<TvarexBahnUG, BahnUGName>), nullptr),
    VAREX_GROWING(Gleise, GleisTab, TvarexGleis, K::Gleis, AnzGleise,
                  (Named<TvarexGleis, GleisName>), nullptr),
    // The separation points in use are 1 .. AnzTrenn, each naming its block (VBlock).
    VAREX_FIXED(Trenn, TrennTab, TvarexTrenn, K::Trenn, 1, MaxTrenn,
                (InUseUpToTheFirstFree<TvarexTrenn, FromBlock>()), &AnzTrenn, nullptr,
                SeparationPointsLoaded, (EmptyCounted<TrennTab, AnzTrenn>)),
    // Row 0 of the push-button commands is the title row (as the editor publishes the table; a
    // converted file holds zeros there until then); a load has the keys looked up afresh.
    VAREX_GROWING(TastenBefehle, TastenBefehlTab, TvarexTastenBefehl, K::None, AnzTastenBefehle,
                  nullptr, ButtonsLoaded),
    // Row 0 of the special buttons is the header row.
    VAREX_GROWING(Sondertasten, SondertastenTab, TvarexSondertaste, K::None, AnzSondertasten,
                  nullptr, nullptr),
    VAREX_SINGLE(Stellpult, Stellpult, TvarexPult),
    VAREX_SINGLE(ZugSpeicher, ZugSpeicherPos, TvarexZugSpeicher),
    // A switch is in use once defined; switches 0 and 1000 are the program's own.
    TTableRow{TLayoutTable::Schalter,
              "SchalterTab",
              S::Fixed,
              K::Schalter,
              RecordFields<TvarexSchalter>,
              sizeof(TvarexSchalter),
              0,
              Fixed<MaxSchalter>,
              nullptr,
              InUseWhen<TvarexSchalter, Defined>(),
              true,
              nullptr,
              SwitchesLoaded,
              Read<SchalterTab>,
              Write<SchalterTab>,
              Image<SchalterTab>,
              Replace<TLayoutTable::Schalter, SchalterTab>,
              nullptr,
              Apply<TvarexSchalter>,
              EmptyFixed<SchalterTab>},
};

#undef VAREX_FIXED
#undef VAREX_GROWING
#undef VAREX_SINGLE

static_assert(OnePerTableInOrder(kTables),
              "the rows stand in the order of TLayoutTable, one for each");

} // namespace

int TTableRow::LastInUse() const {
    switch (shape) {
    case TTableShape::Growable:
        return last();
    case TTableShape::Single:
        return 0;
    case TTableShape::Fixed:
        break;
    }
    // For a gapless table the count decides: first 1 and count 3 give 3, and count 0 gives 0,
    // below first, so no slot is in use. The minimum keeps a count that is too large inside the
    // table. With gaps allowed, the last slot is the limit and InUse tests each one.
    return inUse.gapless ? std::min(first + *count - 1, last()) : last();
}

bool TTableRow::InUse(int i) const {
    if (i < first || i > LastInUse()) {
        return false;
    }
    // In a gapless table the range check above has settled it, because LastInUse comes from the
    // count. Only a table that may have gaps asks the record.
    return inUse.test == nullptr || inUse.gapless || inUse.test(read(i));
}

int TTableRow::SymbolPlace(int i) const {
    if (inUse.symbolPlace != nullptr) {
        // The record itself names its place here, whether or not InUse holds; the bounds are
        // checked first because read does not get a number outside the table. Rows without such a
        // function use the element's own number.
        return i >= first && i <= last() ? inUse.symbolPlace(read(i)) : -1;
    }
    return InUse(i) ? i : -1;
}

void LoadRules(const TTableRow& table, TLoadRules rules) {
    if (table.inUse.gapless) {
        // Counted first, because LastInUse below and the loaded function both depend on the count.
        CountGapless(table);
    }
    const TOccasion occasion =
        rules == TLoadRules::EveryLoad ? TOccasion::EveryLoad : TOccasion::WholeLoad;
    if (rules != TLoadRules::None && Writes(table.Fields(), occasion)) {
        // Where the row wants the rules on every slot, free ones are written too, up to the
        // table's end; otherwise the loop stops at the last element in use.
        const int to = table.rulesOnEverySlot ? table.last() : table.LastInUse();
        for (int i = table.first; i <= to; ++i) {
            if (table.RulesWrite(i)) {
                table.apply(table.write(i), occasion, i);
            }
        }
    }
    // Called even when no rule wrote anything and also for TLoadRules::None, so each loaded
    // function decides for itself what None means.
    if (table.loaded != nullptr) {
        table.loaded(rules);
    }
}

void ApplyLoadResets(bool keepRunState) {
    for (const TTableRow& t : AllTables()) {
        LoadRules(t, keepRunState ? TLoadRules::EveryLoad : TLoadRules::WithoutState);
    }
}

const TTableRow& Table(TLayoutTable table) {
    return kTables[static_cast<std::size_t>(table)];
}

std::span<const TTableRow> AllTables() {
    return kTables;
}

namespace {

// Element i of the table, RangeError outside first..last.
int Element(const TTableRow& row, long long i) {
    // Compared as long long before narrowing: 4294967297 would turn into 1 as an int and pass for
    // a valid element.
    if (i < row.first || i > row.last()) {
        throw RangeError();
    }
    return static_cast<int>(i);
}

} // namespace

bool InUse(TLayoutTable table, long long i) {
    const TTableRow& row = Table(table);
    return row.InUse(Element(row, i));
}

bool IsElement(TLayoutTable table, long long i) {
    const TTableRow& row = Table(table);
    // Unlike InUse, a number outside the table gives false and no RangeError, which suits numbers
    // read from a record, such as 0 or -1 for none.
    return i >= row.first && i <= row.last() && row.InUse(static_cast<int>(i));
}

int SymbolPlace(TLayoutTable table, long long i) {
    const TTableRow& row = Table(table);
    return row.SymbolPlace(Element(row, i));
}

bool HasSymbol(TLayoutTable table, long long i) {
    // A number outside the table raises RangeError through SymbolPlace and does not simply give
    // false.
    return SymbolPlace(table, i) >= 0;
}

bool IsCounted(TLayoutTable table, long long i) {
    const TTableRow& row = Table(table);
    if (row.shape != TTableShape::Growable) {
        return IsElement(table, i);
    }
    // Goes by the count beside the table and not by the length alone; the second bound matters
    // where the two differ: with count 5 and last 3, element 4 is not counted.
    return i >= row.first && i < *row.count && i <= row.last();
}

std::string Designation(TLayoutTable table, int i) {
    const TTableRow& row = Table(table);
    // A table without names gives an empty text before anything is read. The index is not checked
    // here, so the caller passes one within the table.
    return row.designation != nullptr ? row.designation(row.read(i)) : std::string{};
}

} // namespace varex
