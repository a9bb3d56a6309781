#include "editor/element_delete.h"

#include "data/fst_element_kind.h"
#include "data/layoutdefaults.h"
#include "data/name_tables.h"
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
    return {DeleteResult::Done, steps.done};
}

// Lowers a reference above n by one; -1 and 0 (none) stay.
void Lower(std::int16_t& field, int n) {
    if (field > n) {
        --field;
    }
}

// The references of blocks that the cross-reference test does not search: storage-yard blocks
// and blocks not in use.
template <typename F> void UnsearchedBlocks(F visit) {
    for (int b = 1; b <= MaxBloecke; ++b) {
        if (IsPaternosterBlock(b) || std::as_const(BlockTab)[b].Index <= 0) {
            visit(b, std::as_const(BlockTab)[b]);
        }
    }
}

void Add(std::vector<std::string>& found, bool hit, const std::string& line) {
    if (hit) {
        found.push_back(line);
    }
}

// The route-element entries of one kind up to the end of the list.
template <typename F> void RouteElements(FstElementKind kind, F visit) {
    for (int i = 0; i < AnzStrassen; ++i) {
        TvarexStrasse& f = StrassenTab[i];
        for (int k = 0; k <= 19 && f.Elemente[k].Num >= 0; ++k) {
            if (KindOf(f.Elemente[k]) == kind) {
                visit(f.Elemente[k].Num);
            }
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

template <typename Sym> void FreeSymbols(Sym& detail, auto& overview) {
    detail.SetLength(0);
    overview.SetLength(0);
}

} // namespace

TDeleteOutcome LoescheBlock(int n, const TLinkTest& links, LayoutWindows& w, const TBusy& busy) {
    TDeleteSteps s;
    s.exists = [n] { return n >= 1 && n <= MaxBloecke && std::as_const(BlockTab)[n].Index > 0; };
    s.links = &links;
    s.ownLinks = [n](std::vector<std::string>& found) {
        UnsearchedBlocks([&](int b, const TvarexBlock& r) {
            if (b != n) {
                Add(found, r.HBlock == n, "Hauptblock " + IntToStr(b));
                Add(found, r.AltBlk == n, "Alt-Block " + IntToStr(b));
            }
        });
    };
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
    s.change = [n] {
        const int b = std::as_const(WeichenTab)[n].Index;
        WeichenTab[n].Index = 0;
        for (int k = 1; k <= MaxWeichen; ++k) {
            Lower(WeichenTab[k].Index, b);
        }
        LoadResetWeichen(false);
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
    s.exists = [n] { return n >= 0 && n < AnzGleise && GleisTab.InRange(n); };
    s.links = &links;
    s.change = [n] {
        RouteElements(FstElementKind::Gleis, [n](std::int16_t& num) { Lower(num, n); });
        GleisTab.Remove(n);
        for (int k = n; k < GleisTab.Length(); ++k) {
            Lower(GleisTab[k].Index, n);
        }
        FreeSymbols(SymGleise, SymGleiseB);
        AnzGleise = Narrow<std::int16_t>(GleisTab.Length());
        LoadResetGleise(false);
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
    s.exists = [n] { return n >= 0 && n < AnzSignale && SignalTab.InRange(n); };
    s.links = &links;
    s.ownLinks = [n](std::vector<std::string>& found) {
        UnsearchedBlocks([&](int b, const TvarexBlock& r) {
            Add(found, r.SigV == n, "Block " + IntToStr(b) + " in Vorwärtsrichtung");
            Add(found, r.SigR == n, "Block " + IntToStr(b) + " in Rückwärtsrichtung");
        });
        for (int t = 1; t <= MaxZuege; ++t) {
            const TvarexZug& z = std::as_const(ZugTab)[t];
            Add(found, z.SB1sig == n, "Zug " + IntToStr(t) + " Signal für Vorzugsgleis 1");
            Add(found, z.SB2sig == n, "Zug " + IntToStr(t) + " Signal für Vorzugsgleis 2");
        }
    };
    s.change = [n] {
        for (int b = 1; b <= MaxBloecke; ++b) {
            Lower(BlockTab[b].SigV, n);
            Lower(BlockTab[b].SigR, n);
        }
        for (int i = 0; i < AnzStrassen; ++i) {
            TvarexStrasse& f = StrassenTab[i];
            for (std::int16_t* field : {&f.StartS, &f.ZielS, &f.VrStart, &f.VrZw, &f.VrZiel}) {
                Lower(*field, n);
            }
        }
        for (int i = 0; i < AnzSignale; ++i) {
            Lower(SignalTab[i].VLink, n);
        }
        for (int t = 1; t <= MaxZuege; ++t) {
            Lower(ZugTab[t].SB1sig, n);
            Lower(ZugTab[t].SB2sig, n);
        }
        SignalTab.Remove(n);
        for (int k = n; k < SignalTab.Length(); ++k) {
            Lower(SignalTab[k].Index, n);
        }
        FreeSymbols(SymSignale, SymSignaleB);
        AnzSignale = Narrow<std::int16_t>(SignalTab.Length());
        LoadResetSignale(false);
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
    s.exists = [n] { return n >= 0 && n < AnzStrassen && StrassenTab.InRange(n); };
    s.links = &links;
    s.ownLinks = [n](std::vector<std::string>& found) {
        UnsearchedBlocks([&](int b, const TvarexBlock& r) {
            const std::string i = "Block " + IntToStr(b);
            Add(found, r.FstStart == n, i + " Start Fst");
            Add(found, r.FstZiel == n, i + " Ziel Fst");
            Add(found, r.AusFstV == n, i + " Auto ausweichen vorw.");
            Add(found, r.AusFstR == n, i + " Auto ausweichen rückw.");
            Add(found, r.FaFstV == n, i + " Auto Ausfahrt vorw.");
            Add(found, r.FaFstR == n, i + " Auto Ausfahrt rückw.");
        });
        for (int t = 1; t <= MaxZuege; ++t) {
            const TvarexZug& z = std::as_const(ZugTab)[t];
            const std::string i = "Zug " + IntToStr(t);
            Add(found, z.SB1str == n, i + " Fahrstrasse für Vorzugsgleis 1");
            Add(found, z.SB2str == n, i + " Fahrstrasse für Vorzugsgleis 2");
            Add(found, z.LaufFst == n, i + " Fahrstrasse des Zuglaufs");
        }
        RunSteps([&](const TvarexZNummer& run, int k, const TvarexZLauf& step) {
            Add(found, IsRouteStep(step) && step.Code == n, StepName(run, k));
            Add(found, AlternativeRoute(step) == n, StepName(run, k) + " Ausweichfahrstrasse");
        });
    };
    s.change = [n] {
        for (int b = 1; b <= MaxBloecke; ++b) {
            TvarexBlock& r = BlockTab[b];
            for (std::int16_t* f :
                 {&r.FstStart, &r.FstZiel, &r.AusFstV, &r.AusFstR, &r.FaFstV, &r.FaFstR}) {
                Lower(*f, n);
            }
        }
        for (int i = 0; i < AnzSignale; ++i) {
            TvarexSignal& r = SignalTab[i];
            Lower(r.FstZiel, n);
            Lower(r.FstStart, n);
            Lower(r.FstAuto, n);
        }
        for (int t = 1; t <= MaxZuege; ++t) {
            TvarexZug& z = ZugTab[t];
            for (int k = 1; k <= 5; ++k) {
                Lower(z.Str[k], n);
            }
            Lower(z.SB1str, n);
            Lower(z.SB2str, n);
            Lower(z.LaufFst, n);
        }
        RunSteps([n](const TvarexZNummer&, int, TvarexZLauf& step) {
            if (IsRouteStep(step)) {
                Lower(step.Code, n);
            }
            const int alt = AlternativeRoute(step);
            if (alt > n) {
                step.Gleis = IntToStr(alt - 1);
            }
        });
        StrassenTab.Remove(n);
        for (int k = n; k < StrassenTab.Length(); ++k) {
            Lower(StrassenTab[k].Num, n);
        }
        AnzStrassen = Narrow<std::int16_t>(StrassenTab.Length());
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
    s.exists = [n] { return n >= 0 && n < AnzBahnUG && BahnUGTab.InRange(n); };
    s.links = &links;
    s.ownLinks = [n](std::vector<std::string>& found) {
        for (int i = 0; i < AnzBahnUG; ++i) {
            Add(found, i != n && std::as_const(BahnUGTab)[i].Master == n,
                "Bahnübergang " + IntToStr(i) + " im Feld Master");
        }
    };
    s.change = [n] {
        RouteElements(FstElementKind::BahnUG, [n](std::int16_t& num) { Lower(num, n); });
        for (int i = 0; i < AnzStrassen; ++i) {
            Lower(StrassenTab[i].AnBU, n);
        }
        for (int i = 0; i < AnzBahnUG; ++i) {
            Lower(BahnUGTab[i].Master, n);
        }
        BahnUGTab.Remove(n);
        for (int k = n; k < BahnUGTab.Length(); ++k) {
            Lower(BahnUGTab[k].Index, n);
        }
        FreeSymbols(SymBahnUG, SymBahnUGB);
        AnzBahnUG = Narrow<std::int16_t>(BahnUGTab.Length());
        LoadResetBahnUG(false);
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
    s.exists = [n] { return n >= 0 && n < AnzSonstige && SonstTab.InRange(n); };
    s.change = [n] {
        SonstTab.Remove(n);
        for (int k = n; k < SonstTab.Length(); ++k) {
            Lower(SonstTab[k].Index, n);
        }
        FreeSymbols(SymSonstige, SymSonstigeB);
        AnzSonstige = Narrow<std::int16_t>(SonstTab.Length());
        LoadResetSonstige(false);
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
    s.change = [n] {
        for (int i = 0; i < AnzStrassen; ++i) {
            Lower(StrassenTab[i].Strecke, n);
        }
        // The lines behind n move down one slot; their symbols close up as the blocks' do.
        int last = n;
        for (int k = n + 1; k <= MaxStrecken; ++k) {
            if (StreckenTab[k].Index != 0) {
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
        LoadResetStrecken(false);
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
        TvarexZug& z = ZugTab[n];
        z.Name = "";
        z.NrFpl = "";
        z.A = 10;
        z.B = 5;
        z.C = 1;
        z.Sch = 30;
        z.Hp2 = 60;
        z.Hp3 = 70;
        z.Min = 200;
        z.Max = 1200;
        for (std::int16_t* f : {&z.VSollK, &z.Ort, &z.Vsoll, &z.Vist, &z.RiSoll, &z.RiIst,
                                &z.BremsV, &z.HaltV, &z.BremsR, &z.HaltR, &z.HaltBV, &z.HaltBR}) {
            *f = 0;
        }
        for (std::uint8_t* f : {&z.InAkt, &z.bRng, &z.bKU, &z.bHp2, &z.bHp3, &z.bRiWe, &z.bNoth}) {
            *f = 0;
        }
        z.bStop = 1;
        z.bBrems = 1;
        for (auto& r : z.Str) {
            r = -1;
        }
        for (auto& b : z.Block) {
            b = 0;
        }
        for (auto& k : z.Korr) {
            k = 0;
        }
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
