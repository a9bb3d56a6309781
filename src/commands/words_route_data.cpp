/*
 * Turns typed designations into table numbers and decides whether a route's stored numbers can be
 * used as indices. FstDatenGueltig walks the route's blocks, elements, turnout settings, line,
 * signals and LEDs through the small validators and stops at the first failure. FstStellen calls
 * it before touching a mark or queueing anything, and only after it passes may the settings be
 * read with FstWeichenEintrag. The name searches compare area and name across a table. Records are
 * only read here; Zeige just repaints symbols.
 */
#include "commands/words_route_data.h"

#include "commands/befehle.h"
#include "data/bahnug_tab.h"
#include "data/block_tab.h"
#include "data/fst_element_kind.h"
#include "data/gleis_tab.h"
#include "data/layout_tables.h"
#include "data/name_tables.h"
#include "data/signal_tab.h"
#include "data/strassen_tab.h"
#include "data/strecken_tab.h"
#include "data/weichen_tab.h"
#include "platform/convert.h"
#include "platform/errors.h"
#include "platform/win1252.h"
#include "symbols/bahnug.h"
#include "symbols/gleis.h"
#include "symbols/hauptgleis.h"
#include "symbols/signal.h"
#include "symbols/sonst.h"
#include "symbols/strecke.h"
#include "symbols/symbol_arrays.h"
#include "symbols/symbol_tables.h"
#include "symbols/weichen.h"

#include <algorithm>
#include <utility>

namespace varex {

namespace {

// Signal numbers start at 0, so only a negative number means no signal.
bool SignalGueltig(int s) {
    return s < 0 || SignalTab.InRange(s);
}

// A signal that the words may set to stop: in the table, with its linked distant signal and
// its desk LED.
bool HaltSignalGueltig(int s) {
    if (s < 0) {
        return true;
    }
    // The range test must come before the record is read for its link and LED.
    if (!SignalTab.InRange(s)) {
        return false;
    }
    const TvarexSignal& r = std::as_const(SignalTab)[s];
    return SignalGueltig(r.VLink) && LedGueltig(r.PFuM);
}

// A block with its LEDs and the signals at both ends.
bool BlockGueltig(int n) {
    if (!TBlockTab::InRange(n)) {
        return false;
    }
    const TvarexBlock& b = std::as_const(BlockTab)[n];
    return LedGueltig(b.FLed) && LedGueltig(b.BLed) && HaltSignalGueltig(b.SigV) &&
           HaltSignalGueltig(b.SigR);
}

// Turnout 0 does not count as "none" here; FstDatenGueltig skips such entries before calling.
bool WeicheGueltig(int n) {
    if (!TWeichenTab::InRange(n)) {
        return false;
    }
    const TvarexWeiche& w = std::as_const(WeichenTab)[n];
    for (const int led : {w.fLedS, w.fLedR, w.fLedL, w.fgLedR, w.fgLedL, w.WVrM}) {
        if (!LedGueltig(led)) {
            return false;
        }
    }
    return true;
}

// The kind decides which table Num indexes, so the same number can pass as a track and fail as a
// block.
bool ElementGueltig(const TvarexFstElement& e) {
    switch (KindOf(e)) {
    case FstElementKind::Block:
    case FstElementKind::HBlock:
    case FstElementKind::PBlock:
        return BlockGueltig(e.Num);
    case FstElementKind::Gleis:
        return GleisTab.InRange(e.Num);
    case FstElementKind::BahnUG:
        return BahnUGTab.InRange(e.Num);
    case FstElementKind::Unknown:
        break;
    }
    // Elements of an unknown kind are read by no route word.
    return true;
}

} // namespace

int SignalNamens(std::string_view bezeichnung) {
    const int s = NameGrid(EditorGrid::xSignal).IndexOf(bezeichnung);
    return s >= 0 && SignalTab.InRange(s) ? s : -1;
}

// The bound is tested before the element is read, because a full list has no end mark. Nums 12, 0,
// -1, 7 give 2: the 7 behind the end mark is not reached.
int FstElementAnzahl(const TvarexStrasse& route) {
    int count = 0;
    while (count <= route.Elemente.high && route.Elemente[count].Num >= 0) {
        ++count;
    }
    return count;
}

int FstWeichenAnzahl(const TvarexStrasse& route) {
    int count = 0;
    while (count <= route.Weiche.high && route.Weiche[count].size() >= 2) {
        ++count;
    }
    return count;
}

// An unreadable setting throws here, whereas FstDatenGueltig reports the same case as false.
TTurnoutEntry FstWeichenEintrag(const TvarexStrasse& route, int k) {
    TTurnoutEntry entry;
    if (!ReadTurnoutEntry(route.Weiche[k].view(), entry)) {
        throw RangeError();
    }
    return entry;
}

// The result may be negative for a block end without a signal, so callers test it before indexing
// SignalTab.
int RichtungsSignal(int block, int vr) {
    const TvarexBlock& b = std::as_const(BlockTab)[block];
    return vr == 1 ? b.SigV : b.SigR;
}

bool VrQueuebar(int vr) {
    return vr >= 1 && vr <= 99;
}

// The thousands select the chain and the remainder the LED: 2800 passes as LED 800, 2801 and 1000
// (remainder 0) fail, and 3005 passes because its chain is ignored.
bool LedGueltig(int led) {
    if (led < 1 || led / 1000 > 2) {
        return true;
    }
    const int nummer = led % 1000;
    return nummer >= 1 && nummer <= 800;
}

bool FstDatenGueltig(const TvarexStrasse& route) {
    if (!BlockGueltig(route.Von) || !BlockGueltig(route.Nach)) {
        return false;
    }
    const int elemente = FstElementAnzahl(route);
    for (int k = 0; k < elemente; ++k) {
        if (!ElementGueltig(route.Elemente[k])) {
            return false;
        }
    }
    const int weichen = FstWeichenAnzahl(route);
    for (int k = 0; k < weichen; ++k) {
        TTurnoutEntry entry;
        if (!ReadTurnoutEntry(route.Weiche[k].view(), entry)) {
            return false;
        }
        if (entry.Nummer > 0 && !WeicheGueltig(entry.Nummer)) {
            return false;
        }
    }
    if (route.Strecke > 0 && !TStreckenTab::InRange(route.Strecke)) {
        return false;
    }
    // The start signal gets the stricter test, which also covers its distant signal and LED; the
    // target signal needs only a valid number.
    if (!SignalGueltig(route.ZielS) || !HaltSignalGueltig(route.StartS)) {
        return false;
    }
    // The first 0 ends the LED list, while a negative entry passes and the loop goes on.
    for (const std::int16_t led : route.Led) {
        if (led == 0) {
            break;
        }
        if (!LedGueltig(led)) {
            return false;
        }
    }
    return true;
}

// The symbol's place k and the element's number n can differ: built is asked by place, refresh is
// called by number.
void Zeige(TLayoutTable table, int n) {
    const TTableRow& t = Table(table);
    // Blocks, turnouts and lines: a number outside the table is a range error, as for their
    // records.
    const int k = t.inUse.symbolPlace != nullptr ? SymbolPlace(table, n) : t.SymbolPlace(n);
    const TSymbolTableRow& row = SymbolTable(table);
    if (k >= 0 && row.built != nullptr && row.built(k)) {
        row.refresh(n);
    }
}

namespace {

// Records hold Windows-1252 text and designations UTF-8, so the record is converted before
// comparing.
bool Gleich(std::string_view record, const std::string& utf8) {
    return Win1252ToUtf8(record) == utf8;
}

} // namespace

// "10B12" gives area "10", kind 'B' and name "12". The kind letter is not checked here; "10" alone
// still yields a result, with kind '\0'.
std::optional<TElementZiel> ElementZielAus(std::string_view text, std::string_view wort) {
    const std::string d = Bezeichnung(text, wort);
    TElementZiel z;
    z.Bereich = Copy(d, 1, 2);
    if (!NummerAus(z.Bereich, 10, 99)) {
        return std::nullopt;
    }
    // The area is two digits, so the kind letter is the third character.
    z.Art = d.size() >= 3 ? d[2] : '\0';
    z.Name = Copy(d, 4, static_cast<long long>(d.size()));
    return z;
}

// The search ignores z.Art, so the caller must pick the table by kind. With duplicate designations
// the lowest number wins, and bis is capped at the table's last block.
int BlockNamens(const TElementZiel& z, int bis) {
    for (int n = 1; n <= std::min(bis, MaxBloecke); ++n) {
        const TvarexBlock& b = std::as_const(BlockTab)[n];
        if (Gleich(b.Bereich.view(), z.Bereich) && Gleich(b.Gleis.view(), z.Name)) {
            return n;
        }
    }
    return 0;
}

int WeicheNamens(const TElementZiel& z) {
    for (int n = 1; n <= MaxWeichen; ++n) {
        const TvarexWeiche& w = std::as_const(WeichenTab)[n];
        if (Gleich(w.Bereich.view(), z.Bereich) && Gleich(w.Weiche.view(), z.Name)) {
            return n;
        }
    }
    return 0;
}

// Tracks count from 0, so "none" has to be -1 rather than the 0 used for blocks and turnouts. The
// smaller of count and table length bounds the loop, keeping every index inside the table.
int GleisNamens(const TElementZiel& z) {
    const int anzahl = std::min<int>(AnzGleise, GleisTab.Length());
    for (int n = 0; n < anzahl; ++n) {
        const TvarexGleis& g = std::as_const(GleisTab)[n];
        if (Gleich(g.Bereich.view(), z.Bereich) && Gleich(g.Bez.view(), z.Name)) {
            return n;
        }
    }
    return -1;
}

int BahnUGNamens(const TElementZiel& z) {
    const int anzahl = std::min<int>(AnzBahnUG, BahnUGTab.Length());
    for (int n = 0; n < anzahl; ++n) {
        const TvarexBahnUG& u = std::as_const(BahnUGTab)[n];
        if (Gleich(u.Bereich.view(), z.Bereich) && Gleich(u.Bez.view(), z.Name)) {
            return n;
        }
    }
    return -1;
}

} // namespace varex
