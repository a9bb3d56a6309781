#include "editor/element_delete.h"

#include "data/bahnug_tab.h"
#include "data/block_tab.h"
#include "data/field_rules.h"
#include "data/gleis_tab.h"
#include "data/layout_tables.h"
#include "data/layoutdefaults.h"
#include "data/program_events.h"
#include "data/signal_tab.h"
#include "data/sonst_tab.h"
#include "data/strassen_tab.h"
#include "data/strecken_tab.h"
#include "data/weichen_tab.h"
#include "data/zug_tab.h"
#include "data/zuglaeufe_tab.h"
#include "platform/convert.h"
#include "platform/errors.h"
#include "platform/layout_lock.h"
#include "symbols/create.h"
#include "symbols/symbol_tables.h"

#include <cstring>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace varex {

namespace {

// The completion text of a removal: the kind's first line, then the common advice.
std::string Removed(const std::string& first, const std::string& more) {
    return first +
           ", bitte unter anderem Namen sichern und prüfen!\n\rACHTUNG\n\r Vorher keine "
           "weiteren Aktionen durchführen - Programm muss erst reorganisiert werden\n\res "
           "können aber weitere " +
           more + ".";
}

// What a delete may change, as it stood before the change: every table of the layout by its row
// (its records and its count), the train runs (a list outside the tables whose route steps a
// route's delete lowers) and the count of the signals in automatic operation (which the signals'
// load rules count afresh). The counts of the symbols are the rebuild's: it frees a table's symbols
// and counts them anew.
struct TSnapshot {
    struct TTableImage {
        std::string records;
        std::int16_t count = 0;
    };
    std::vector<TTableImage> tables;
    GrowTable<TvarexZNummer> zugLaeufe;
    std::int16_t anzZugLaeufe, sbZaehler;

    TSnapshot() : zugLaeufe(ZugLaeufe), anzZugLaeufe(AnzZugLaeufe), sbZaehler(SBZaehler) {
        for (const TTableRow& t : AllTables()) {
            tables.push_back(
                {std::string(t.image()), t.count != nullptr ? *t.count : std::int16_t{0}});
        }
    }

    // Each table that differs from its image is replaced by it as a whole (as the tables' own
    // operations write, so that every reader that follows the tables' writes sees it), its count
    // as it was.
    void Restore() const {
        const std::span<const TTableRow> rows = AllTables();
        for (std::size_t k = 0; k < rows.size(); ++k) {
            const TTableRow& t = rows[k];
            const TTableImage& was = tables[k];
            if (t.image() != was.records) {
                t.replace(was.records, TLoadRules::None);
            }
            if (t.count != nullptr) {
                *t.count = was.count;
            }
        }
        ZugLaeufe = zugLaeufe;
        AnzZugLaeufe = anzZugLaeufe;
        SBZaehler = sbZaehler;
    }
};

// One delete: checks (argument, cross-reference test, own references), then the change of
// the tables and the rebuild of the kind's symbols and name tables.
struct TDeleteSteps {
    std::function<bool()> exists;                            // under the lock
    const TLinkTest* links = nullptr;                        // without the lock
    std::function<void(std::vector<std::string>&)> ownLinks; // under the lock
    std::function<void()> change;                            // under the lock
    std::function<void()> rebuild;                           // under the lock
    std::string done;
};

TDeleteOutcome Run(int n, const TDeleteSteps& steps, LayoutWindows& w, const TBusy& busy) {
    try {
        LayoutGuard guard(LayoutLock());
        if (!steps.exists()) {
            return {DeleteResult::Failed, kDeleteFailure};
        }
    } catch (const std::exception&) {
        return {DeleteResult::Failed, kDeleteFailure};
    }
    // The report of the test is shown modally: no lock while it runs.
    if (steps.links != nullptr && *steps.links && (*steps.links)(n)) {
        return {DeleteResult::Refused, kLinksRefusal};
    }
    std::unique_ptr<TSnapshot> before;
    {
        LayoutGuard guard(LayoutLock());
        std::vector<std::string> found;
        if (steps.ownLinks) {
            steps.ownLinks(found);
        }
        if (!found.empty()) {
            std::string text = kLinksRefusal;
            for (const std::string& line : found) {
                text += "\n" + line;
            }
            return {DeleteResult::Refused, text};
        }
        before = std::make_unique<TSnapshot>();
        if (busy) {
            busy(true);
        }
        try {
            steps.change();
            steps.rebuild();
        } catch (const std::exception&) {
            before->Restore();
            try {
                steps.rebuild();
            } catch (const std::exception&) {
                // The symbols stay as far as they were built; the tables are whole.
            }
            before.reset();
        }
    }
    w.NameTablesChanged();
    if (busy) {
        busy(false);
    }
    if (!before) {
        return {DeleteResult::Failed, kDeleteFailure};
    }
    NoteProgramEvent(ProgramEvent::ElementDeleted, steps.done);
    return {DeleteResult::Done, steps.done};
}

// Lowers a reference above n by one; -1 and 0 (none) stay.
void Lower(std::int16_t& field, int n) {
    if (field > n) {
        --field;
    }
}

// Whether block b is one the cross-reference test does not search: a storage-yard block or a
// block without symbols.
bool Unsearched(int b) {
    return IsPaternosterBlock(b) || !HasSymbol(TLayoutTable::Bloecke, b);
}

void Add(std::vector<std::string>& found, bool hit, const std::string& line) {
    if (hit) {
        found.push_back(line);
    }
}

// The lines of the references to element n of the kind that the cross-reference test does not
// search: the fields of the blocks it passes over, with their lines of the report, then every
// field with a line of the own check (field tables, data/record_fields.cpp). The element does
// not count its own references.
void OwnLinks(TRefKind kind, int n, std::vector<std::string>& found) {
    const TRefKinds kinds = Kinds(kind);
    auto search = [&](const TTableRow& t, TReport report, bool (*searched)(int)) {
        const std::vector<TReportField> fields = ReportFields(t.Fields(), kinds, report);
        if (fields.empty()) {
            return;
        }
        const int last = t.LastCounted();
        for (int i = t.first; i <= last; ++i) {
            if ((t.kind == kind && i == n) || (searched != nullptr && !searched(i))) {
                continue;
            }
            for (const TReportField& rf : fields) {
                ForEachReference(rf, kinds, t.read(i), i, true, [&](const TReference& r) {
                    Add(found, !r.invalid && r.value == n, r.Line());
                });
            }
        }
    };
    search(Table(TLayoutTable::Bloecke), TReport::Links, Unsearched);
    for (const TTableRow& t : AllTables()) {
        search(t, TReport::Delete, nullptr);
    }
}

// Lowers by one every reference to the kind above n in every table: each field that the
// cross-reference report or the own check names (field tables, data/record_fields.cpp), lists up
// to their end.
void LowerReferencesTo(TRefKind kind, int n) {
    for (const TTableRow& t : AllTables()) {
        if (!HasLoweredReferences(t.Fields(), kind)) {
            continue;
        }
        const int last = t.LastCounted();
        for (int i = t.first; i <= last; ++i) {
            LowerReferences(t.Fields(), t.write(i), kind, n);
        }
    }
}

// Train-run steps that name a route in Code.
bool IsRouteStep(const TvarexZLauf& s) {
    const std::string_view typ = s.Typ.view();
    return typ == "Fst" || typ == "Fs2" || typ == "FsU" || typ == "FsA";
}

// The alternative route of an "FsU" step, or -1.
int AlternativeRoute(const TvarexZLauf& s) {
    int alt = -1;
    if (s.Typ == "FsU" && TryStrToInt(Trim(s.Gleis.view()), alt) && alt >= 0) {
        return alt;
    }
    return -1;
}

template <typename F> void RunSteps(F visit) {
    for (int r = 0; r < ZugLaeufe.Length(); ++r) {
        TvarexZNummer& run = ZugLaeufe[r];
        for (int k = 0; k < run.ZLauf.Length(); ++k) {
            visit(run, k, run.ZLauf[k]);
        }
    }
}

std::string StepName(const TvarexZNummer& run, int k) {
    return "Zuglauf " + IntToStr(run.Num) + " Schritt " + IntToStr(k + 1);
}

// The train runs are lists of their own, outside the tables: their route steps name routes.
void RouteStepLinks(int n, std::vector<std::string>& found) {
    RunSteps([&](const TvarexZNummer& run, int k, const TvarexZLauf& step) {
        Add(found, IsRouteStep(step) && step.Code == n, StepName(run, k));
        Add(found, AlternativeRoute(step) == n, StepName(run, k) + " Ausweichfahrstrasse");
    });
}
void LowerRouteSteps(int n) {
    RunSteps([n](const TvarexZNummer&, int, TvarexZLauf& step) {
        if (IsRouteStep(step)) {
            Lower(step.Code, n);
        }
        const int alt = AlternativeRoute(step);
        if (alt > n) {
            step.Gleis = IntToStr(alt - 1);
        }
    });
}

// A train that stands on the layout is not deleted.
bool TrainOnLayout(int n) {
    return std::as_const(ZugTab)[n].Ort != 0;
}

// What a delete does to its table.
enum class TDeleteShape : std::uint8_t {
    Deactivate, // the element keeps its number; its Index 0, every Index above it lowered
    Remove,     // the element of the growable table goes, the later ones move down one place
    Slot,       // the slot's line goes: the slots behind it up to the last one in use move down
                // one, the last one takes the defaults of an empty slot, every Index above the
                // removed one's is lowered
    Reset,      // the record's rows marked as reset by a delete take their defaults
};

// The delete of a kind: its table, what it does, its checks and its completion text.
struct TDeleteRow {
    DeleteKind kind; // its own place: the rows stand in the order of DeleteKind
    TLayoutTable table;
    TDeleteShape shape;
    // The element's own number, lowered with the elements that move down (Remove), or the
    // Index lowered over the whole table (Deactivate, Slot).
    std::int16_t& (*own)(void* record);
    // References to the kind exist: the cross-reference test and the own references are
    // checked first, and a delete that moves elements lowers them.
    bool referenced;
    // What else names the kind's elements (the train runs' route steps): checked and lowered
    // with the references; null: nothing.
    void (*moreLinks)(int n, std::vector<std::string>& found);
    void (*lowerMore)(int n);
    // Whether element n is still on the layout, where that refuses its delete; null: never.
    bool (*onLayout)(int n);
    // Afterwards the table takes the rules of a load without the operating state.
    bool loadRules;
    const char* done; // the completion text's first line (without more: the whole text)
    const char* more; // "... es können aber weitere <more>."
};

template <typename R, std::int16_t R::*Member> std::int16_t& Own(void* record) {
    return static_cast<R*>(record)->*Member;
}
template <typename R> constexpr auto OwnIndex = Own<R, &R::Index>;

using D = DeleteKind;
using T = TLayoutTable;
using Shape = TDeleteShape;

constexpr TDeleteRow kDeletes[] = {
    {D::Block, T::Bloecke, Shape::Deactivate, OwnIndex<TvarexBlock>, true, nullptr, nullptr,
     nullptr, false, "Block wurde deaktiviert", "Blöcke deaktiviert werden"},
    {D::Gleis, T::Gleise, Shape::Remove, OwnIndex<TvarexGleis>, true, nullptr, nullptr, nullptr,
     true, "Gleis wurde entfernt", "Gleise gelöscht werden"},
    {D::Weiche, T::Weichen, Shape::Deactivate, OwnIndex<TvarexWeiche>, true, nullptr, nullptr,
     nullptr, true, "Weiche wurde deaktiviert", "Weichen deaktiviert werden"},
    {D::Signal, T::Signale, Shape::Remove, OwnIndex<TvarexSignal>, true, nullptr, nullptr, nullptr,
     true, "Signal wurde entfernt", "Signale gelöscht werden"},
    {D::Strasse, T::Strassen, Shape::Remove, Own<TvarexStrasse, &TvarexStrasse::Num>, true,
     RouteStepLinks, LowerRouteSteps, nullptr, false, "Fahrstrasse wurde entfernt",
     "Fahrstrassen gelöscht werden"},
    {D::BahnUG, T::BahnUG, Shape::Remove, OwnIndex<TvarexBahnUG>, true, nullptr, nullptr, nullptr,
     true, "Bahnübergang wurde entfernt", "Bahnübergänge gelöscht werden"},
    {D::Zug, T::Zuege, Shape::Reset, nullptr, false, nullptr, nullptr, TrainOnLayout, false,
     "Zug wurde deaktiviert!", nullptr},
    {D::Element, T::Sonstige, Shape::Remove, OwnIndex<TvarexSonst>, false, nullptr, nullptr,
     nullptr, true, "Element wurde entfernt", "Elemente gelöscht werden"},
    {D::Strecke, T::Strecken, Shape::Slot, OwnIndex<TvarexStrecke>, true, nullptr, nullptr, nullptr,
     true, "Eingleisige Strecke wurde entfernt", "Strecken gelöscht werden"},
};

constexpr bool InKindOrder() {
    for (std::size_t i = 0; i < std::size(kDeletes); ++i) {
        if (static_cast<std::size_t>(kDeletes[i].kind) != i) {
            return false;
        }
    }
    return std::size(kDeletes) == kDeleteKinds;
}
static_assert(InKindOrder(), "the deletes stand in the order of DeleteKind, one for each");

// Whether n names an element the delete can take: an element with symbols (Deactivate, Slot),
// a counted element (Remove), a slot of the table (Reset).
bool Exists(const TDeleteRow& d, int n) {
    const TTableRow& t = Table(d.table);
    switch (d.shape) {
    case Shape::Deactivate:
    case Shape::Slot:
        return t.HasSymbol(n);
    case Shape::Remove:
        return IsCounted(d.table, n);
    case Shape::Reset:
        return n >= t.first && n <= t.last();
    }
    return false;
}

// Every own number of the table above b lowered by one.
void LowerOwn(const TDeleteRow& d, int from, int b) {
    const TTableRow& t = Table(d.table);
    for (int k = from; k <= t.LastCounted(); ++k) {
        Lower(d.own(t.write(k)), b);
    }
}

void Change(const TDeleteRow& d, int n) {
    const TTableRow& t = Table(d.table);
    if (d.referenced && d.shape != Shape::Deactivate) {
        LowerReferencesTo(t.kind, n);
        if (d.lowerMore != nullptr) {
            d.lowerMore(n);
        }
    }
    switch (d.shape) {
    case Shape::Deactivate: {
        const int b = d.own(t.write(n));
        d.own(t.write(n)) = 0;
        LowerOwn(d, t.first, b);
        break;
    }
    case Shape::Remove:
        t.remove(n);
        LowerOwn(d, n, n);
        break;
    case Shape::Slot: {
        int last = n;
        for (int k = n + 1; k <= t.last(); ++k) {
            if (t.InUse(k)) {
                last = k;
            }
        }
        const int b = d.own(t.write(n));
        for (int k = n; k < last; ++k) {
            std::memcpy(t.write(k), t.write(k + 1), t.recordSize);
        }
        // The freed slot holds no element: the defaults of an empty slot.
        t.apply(t.write(last), TOccasion::Default, last);
        LowerOwn(d, t.first, b);
        break;
    }
    case Shape::Reset:
        // The rows marked as reset by a delete take their defaults (data/record_fields.cpp).
        t.apply(t.write(n), TOccasion::Delete, n);
        break;
    }
    // The symbols of the elements that moved go with them.
    if (d.shape == Shape::Remove || d.shape == Shape::Slot) {
        if (const auto free = SymbolTable(d.table).free) {
            free();
        }
    }
    if (d.loadRules) {
        LoadRules(t, TLoadRules::WithoutState);
    }
}

} // namespace

TDeleteOutcome Loesche(DeleteKind kind, int n, const TLinkTest& links, LayoutWindows& w,
                       const TBusy& busy) {
    const auto index = static_cast<std::size_t>(kind);
    if (index >= std::size(kDeletes)) {
        return {DeleteResult::Failed, kDeleteFailure};
    }
    const TDeleteRow& d = kDeletes[index];
    if (d.onLayout != nullptr) {
        LayoutGuard guard(LayoutLock());
        if (Exists(d, n) && d.onLayout(n)) {
            return {DeleteResult::Refused, kTrainOnLayout};
        }
    }
    TDeleteSteps s;
    s.exists = [&d, n] { return Exists(d, n); };
    if (d.referenced) {
        s.links = &links;
        s.ownLinks = [&d, n](std::vector<std::string>& found) {
            OwnLinks(Table(d.table).kind, n, found);
            if (d.moreLinks != nullptr) {
                d.moreLinks(n, found);
            }
        };
    }
    s.change = [&d, n] { Change(d, n); };
    s.rebuild = [&d, &w] { RebuildSymbols(d.table, w); };
    s.done = d.more != nullptr ? Removed(d.done, d.more) : std::string(d.done);
    return Run(n, s, w, busy);
}

} // namespace varex
