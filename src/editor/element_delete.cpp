#include "editor/element_delete.h"

#include "data/field_rules.h"
#include "data/layout_tables.h"
#include "data/layoutdefaults.h"
#include "data/name_tables.h"
#include "data/program_events.h"
#include "data/varexallg.h"
#include "platform/convert.h"
#include "platform/errors.h"
#include "platform/layout_lock.h"
#include "symbols/create.h"
#include "symbols/symbol_arrays.h"

#include <memory>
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

// Every table a delete changes, with its count, as it stood before the change.
struct TSnapshot {
    TBlockTab blocks;
    TWeichenTab weichen;
    TStreckenTab strecken;
    TZugTab zuege;
    GrowTable<TvarexSignal> signale;
    GrowTable<TvarexStrasse> strassen;
    GrowTable<TvarexSonst> sonstige;
    GrowTable<TvarexBahnUG> bahnUG;
    GrowTable<TvarexGleis> gleise;
    GrowTable<TvarexZNummer> zugLaeufe;
    std::int16_t anzHGleise, anzWeichen, anzStrecken, anzSignale, anzStrassen, anzSonstige,
        anzBahnUG, anzGleise, anzZugLaeufe, sbZaehler;

    TSnapshot()
        : blocks(BlockTab), weichen(WeichenTab), strecken(StreckenTab), zuege(ZugTab),
          signale(SignalTab), strassen(StrassenTab), sonstige(SonstTab), bahnUG(BahnUGTab),
          gleise(GleisTab), zugLaeufe(ZugLaeufe), anzHGleise(AnzHGleise), anzWeichen(AnzWeichen),
          anzStrecken(AnzStrecken), anzSignale(AnzSignale), anzStrassen(AnzStrassen),
          anzSonstige(AnzSonstige), anzBahnUG(AnzBahnUG), anzGleise(AnzGleise),
          anzZugLaeufe(AnzZugLaeufe), sbZaehler(SBZaehler) {}

    void Restore() const {
        BlockTab = blocks;
        WeichenTab = weichen;
        StreckenTab = strecken;
        ZugTab = zuege;
        SignalTab = signale;
        StrassenTab = strassen;
        SonstTab = sonstige;
        BahnUGTab = bahnUG;
        GleisTab = gleise;
        ZugLaeufe = zugLaeufe;
        AnzHGleise = anzHGleise;
        AnzWeichen = anzWeichen;
        AnzStrecken = anzStrecken;
        AnzSignale = anzSignale;
        AnzStrassen = anzStrassen;
        AnzSonstige = anzSonstige;
        AnzBahnUG = anzBahnUG;
        AnzGleise = anzGleise;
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
// block not in use.
bool Unsearched(int b) {
    return IsPaternosterBlock(b) || std::as_const(BlockTab)[b].Index <= 0;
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

// Removes element n of a growable table: the later elements move down one place, their own
// number (own) with them, and the count follows the table.
template <typename Tab, typename R>
void CloseUp(Tab& table, std::int16_t R::*own, std::int16_t& count, int n) {
    table.Remove(n);
    for (int k = n; k < table.Length(); ++k) {
        Lower(table[k].*own, n);
    }
    count = Narrow<std::int16_t>(table.Length());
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

template <typename Sym> void FreeSymbols(Sym& detail, auto& overview) {
    detail.SetLength(0);
    overview.SetLength(0);
}

} // namespace

TDeleteOutcome LoescheBlock(int n, const TLinkTest& links, LayoutWindows& w, const TBusy& busy) {
    TDeleteSteps s;
    s.exists = [n] { return n >= 1 && n <= MaxBloecke && std::as_const(BlockTab)[n].Index > 0; };
    s.links = &links;
    s.ownLinks = [n](std::vector<std::string>& found) { OwnLinks(TRefKind::Block, n, found); };
    s.change = [n] {
        const int b = std::as_const(BlockTab)[n].Index;
        BlockTab[n].Index = 0;
        for (int k = 1; k <= MaxBloecke; ++k) {
            Lower(BlockTab[k].Index, b);
        }
    };
    s.rebuild = [&w] {
        FreeSymbols(SymHGleise, SymHGleiseB);
        NameList(EditorList::liBlock).Clear();
        AnzHGleise = 0;
        CreateHGleise(w);
    };
    s.done = Removed("Block wurde deaktiviert", "Blöcke deaktiviert werden");
    return Run(n, s, w, busy);
}

TDeleteOutcome LoescheWeiche(int n, const TLinkTest& links, LayoutWindows& w, const TBusy& busy) {
    TDeleteSteps s;
    s.exists = [n] { return n >= 1 && n <= MaxWeichen && std::as_const(WeichenTab)[n].Index > 0; };
    s.links = &links;
    s.ownLinks = [n](std::vector<std::string>& found) { OwnLinks(TRefKind::Weiche, n, found); };
    s.change = [n] {
        const int b = std::as_const(WeichenTab)[n].Index;
        WeichenTab[n].Index = 0;
        for (int k = 1; k <= MaxWeichen; ++k) {
            Lower(WeichenTab[k].Index, b);
        }
        LoadRules(Table(TLayoutTable::Weichen), TLoadRules::WithoutState);
    };
    s.rebuild = [&w] {
        FreeSymbols(SymWeichen, SymWeichenB);
        NameList(EditorList::liWeiche).Clear();
        AnzWeichen = 0;
        CreateWeichen(w);
    };
    s.done = Removed("Weiche wurde deaktiviert", "Weichen deaktiviert werden");
    return Run(n, s, w, busy);
}

TDeleteOutcome LoescheGleis(int n, const TLinkTest& links, LayoutWindows& w, const TBusy& busy) {
    TDeleteSteps s;
    s.exists = [n] { return IsCounted(TLayoutTable::Gleise, n); };
    s.links = &links;
    s.ownLinks = [n](std::vector<std::string>& found) { OwnLinks(TRefKind::Gleis, n, found); };
    s.change = [n] {
        LowerReferencesTo(TRefKind::Gleis, n);
        CloseUp(GleisTab, &TvarexGleis::Index, AnzGleise, n);
        FreeSymbols(SymGleise, SymGleiseB);
        LoadRules(Table(TLayoutTable::Gleise), TLoadRules::WithoutState);
    };
    s.rebuild = [&w] {
        FreeSymbols(SymGleise, SymGleiseB);
        NameGrid(EditorGrid::xGleis).Clear();
        CreateNGleis(w);
    };
    s.done = Removed("Gleis wurde entfernt", "Gleise gelöscht werden");
    return Run(n, s, w, busy);
}

TDeleteOutcome LoescheSignal(int n, const TLinkTest& links, LayoutWindows& w, const TBusy& busy) {
    TDeleteSteps s;
    s.exists = [n] { return IsCounted(TLayoutTable::Signale, n); };
    s.links = &links;
    s.ownLinks = [n](std::vector<std::string>& found) { OwnLinks(TRefKind::Signal, n, found); };
    s.change = [n] {
        LowerReferencesTo(TRefKind::Signal, n);
        CloseUp(SignalTab, &TvarexSignal::Index, AnzSignale, n);
        FreeSymbols(SymSignale, SymSignaleB);
        LoadRules(Table(TLayoutTable::Signale), TLoadRules::WithoutState);
    };
    s.rebuild = [&w] {
        FreeSymbols(SymSignale, SymSignaleB);
        NameGrid(EditorGrid::xSignal).Clear();
        CreateSignale(w);
        CreateSignaleBeru(w);
    };
    s.done = Removed("Signal wurde entfernt", "Signale gelöscht werden");
    return Run(n, s, w, busy);
}

TDeleteOutcome LoescheStrasse(int n, const TLinkTest& links, LayoutWindows& w, const TBusy& busy) {
    TDeleteSteps s;
    s.exists = [n] { return IsCounted(TLayoutTable::Strassen, n); };
    s.links = &links;
    s.ownLinks = [n](std::vector<std::string>& found) {
        OwnLinks(TRefKind::Strasse, n, found);
        // The train runs are lists of their own, outside the tables: their route steps.
        RunSteps([&](const TvarexZNummer& run, int k, const TvarexZLauf& step) {
            Add(found, IsRouteStep(step) && step.Code == n, StepName(run, k));
            Add(found, AlternativeRoute(step) == n, StepName(run, k) + " Ausweichfahrstrasse");
        });
    };
    s.change = [n] {
        LowerReferencesTo(TRefKind::Strasse, n);
        RunSteps([n](const TvarexZNummer&, int, TvarexZLauf& step) {
            if (IsRouteStep(step)) {
                Lower(step.Code, n);
            }
            const int alt = AlternativeRoute(step);
            if (alt > n) {
                step.Gleis = IntToStr(alt - 1);
            }
        });
        CloseUp(StrassenTab, &TvarexStrasse::Num, AnzStrassen, n);
    };
    // The route grid is built again from the routes: it may have been sorted by name.
    s.rebuild = [] {
        NameGrid(EditorGrid::xStrasse).Clear();
        CreateStrassen();
    };
    s.done = Removed("Fahrstrasse wurde entfernt", "Fahrstrassen gelöscht werden");
    return Run(n, s, w, busy);
}

TDeleteOutcome LoescheBahnUG(int n, const TLinkTest& links, LayoutWindows& w, const TBusy& busy) {
    TDeleteSteps s;
    s.exists = [n] { return IsCounted(TLayoutTable::BahnUG, n); };
    s.links = &links;
    s.ownLinks = [n](std::vector<std::string>& found) { OwnLinks(TRefKind::BahnUG, n, found); };
    s.change = [n] {
        LowerReferencesTo(TRefKind::BahnUG, n);
        CloseUp(BahnUGTab, &TvarexBahnUG::Index, AnzBahnUG, n);
        FreeSymbols(SymBahnUG, SymBahnUGB);
        LoadRules(Table(TLayoutTable::BahnUG), TLoadRules::WithoutState);
    };
    s.rebuild = [&w] {
        FreeSymbols(SymBahnUG, SymBahnUGB);
        NameList(EditorList::liBahnUG).Clear();
        CreateBahnUG(w);
    };
    s.done = Removed("Bahnübergang wurde entfernt", "Bahnübergänge gelöscht werden");
    return Run(n, s, w, busy);
}

TDeleteOutcome LoescheElement(int n, LayoutWindows& w, const TBusy& busy) {
    TDeleteSteps s;
    s.exists = [n] { return IsCounted(TLayoutTable::Sonstige, n); };
    s.change = [n] {
        CloseUp(SonstTab, &TvarexSonst::Index, AnzSonstige, n);
        FreeSymbols(SymSonstige, SymSonstigeB);
        LoadRules(Table(TLayoutTable::Sonstige), TLoadRules::WithoutState);
    };
    s.rebuild = [&w] {
        FreeSymbols(SymSonstige, SymSonstigeB);
        NameGrid(EditorGrid::xSonst).Clear();
        CreateSonstiges(w);
    };
    s.done = Removed("Element wurde entfernt", "Elemente gelöscht werden");
    return Run(n, s, w, busy);
}

TDeleteOutcome LoescheStrecke(int n, const TLinkTest& links, LayoutWindows& w, const TBusy& busy) {
    TDeleteSteps s;
    s.exists = [n] { return n >= 1 && n <= MaxStrecken && StreckenTab[n].Index > 0; };
    s.links = &links;
    s.ownLinks = [n](std::vector<std::string>& found) { OwnLinks(TRefKind::Strecke, n, found); };
    s.change = [n] {
        LowerReferencesTo(TRefKind::Strecke, n);
        // The lines behind n move down one slot; their symbols close up as the blocks' do.
        int last = n;
        for (int k = n + 1; k <= MaxStrecken; ++k) {
            if (StreckeInUse(k)) {
                last = k;
            }
        }
        const int b = StreckenTab[n].Index;
        for (int k = n; k < last; ++k) {
            StreckenTab[k] = StreckenTab[k + 1];
        }
        // The freed slot holds no line: the defaults of an empty slot.
        SetStreckeDefaults(StreckenTab[last], Narrow<std::int16_t>(last));
        for (int k = 1; k <= MaxStrecken; ++k) {
            Lower(StreckenTab[k].Index, b);
        }
        FreeSymbols(SymStrecken, SymStreckenB);
        AnzStrecken = 0;
        LoadRules(Table(TLayoutTable::Strecken), TLoadRules::WithoutState);
    };
    s.rebuild = [&w] {
        FreeSymbols(SymStrecken, SymStreckenB);
        NameList(EditorList::liStrecke).Clear();
        AnzStrecken = 0;
        CreateStrecken(w);
    };
    s.done = Removed("Eingleisige Strecke wurde entfernt", "Strecken gelöscht werden");
    return Run(n, s, w, busy);
}

TDeleteOutcome LoescheZug(int n, LayoutWindows& w, const TBusy& busy) {
    {
        LayoutGuard guard(LayoutLock());
        if (n < 1 || n > MaxZuege) {
            return {DeleteResult::Failed, kDeleteFailure};
        }
        if (std::as_const(ZugTab)[n].Ort != 0) {
            return {DeleteResult::Refused, kTrainOnLayout};
        }
    }
    TDeleteSteps s;
    s.exists = [] { return true; };
    s.change = [n] {
        // The rows marked as reset by a delete take their defaults (data/record_fields.cpp).
        ApplyFields(ZugTab[n], TOccasion::Delete);
    };
    // The train list is built again from the named trains: the entry of train n goes,
    // whichever entry is selected.
    s.rebuild = [] {
        NameList(EditorList::liZug).Clear();
        CreateZug();
    };
    s.done = "Zug wurde deaktiviert!";
    return Run(n, s, w, busy);
}

TDeleteOutcome Loesche(DeleteKind kind, int n, const TLinkTest& links, LayoutWindows& w,
                       const TBusy& busy) {
    switch (kind) {
    case DeleteKind::Block:
        return LoescheBlock(n, links, w, busy);
    case DeleteKind::Gleis:
        return LoescheGleis(n, links, w, busy);
    case DeleteKind::Weiche:
        return LoescheWeiche(n, links, w, busy);
    case DeleteKind::Signal:
        return LoescheSignal(n, links, w, busy);
    case DeleteKind::Strasse:
        return LoescheStrasse(n, links, w, busy);
    case DeleteKind::BahnUG:
        return LoescheBahnUG(n, links, w, busy);
    case DeleteKind::Zug:
        return LoescheZug(n, w, busy);
    case DeleteKind::Element:
        return LoescheElement(n, w, busy);
    case DeleteKind::Strecke:
        return LoescheStrecke(n, links, w, busy);
    }
    return {DeleteResult::Failed, kDeleteFailure};
}

} // namespace varex
