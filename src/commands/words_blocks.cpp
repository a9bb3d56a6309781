#include "commands/words_blocks.h"

#include "commands/command_panel.h"
#include "commands/timer_ek.h"
#include "commands/words_route_data.h"
#include "data/bahnug_tab.h"
#include "data/block_tab.h"
#include "data/gleis_tab.h"
#include "data/name_tables.h"
#include "data/signal_tab.h"
#include "data/sonst_tab.h"
#include "data/strecken_tab.h"
#include "data/varexhard.h"
#include "data/weichen_tab.h"
#include "data/zug_tab.h"
#include "engine/cab_switches.h"
#include "engine/engine_state.h"
#include "engine/panel_sink.h"
#include "platform/convert.h"
#include "platform/win1252.h"

#include <initializer_list>
#include <optional>
#include <utility>

namespace varex {

namespace {

// The uncoupler's time when its own is shorter than a second.
constexpr int kEntkupplerZeit = 2000;
// The type digit that follows an uncoupler's key in the list of other elements.
constexpr std::string_view kEntkupplerTyp = "6";

bool LedsGueltig(std::initializer_list<int> leds) {
    for (const int led : leds) {
        if (!LedGueltig(led)) {
            return false;
        }
    }
    return true;
}

void LedsAus(std::initializer_list<int> leds) {
    for (const int led : leds) {
        SetLed(led, 0);
    }
}

// The block test of a turnout, crossing or track: true when the block it lies in neither holds
// nor expects a train, or when it lies in none (0); none for a block number outside 1..600.
std::optional<bool> BlockOhneZug(int block) {
    if (block == 0) {
        return true;
    }
    if (!TBlockTab::InRange(block)) {
        return std::nullopt;
    }
    const TvarexBlock& b = std::as_const(BlockTab)[block];
    return b.Zug == 0 && b.ZugVor == 0;
}

bool BlockFrei(int block) {
    const std::optional<bool> frei = BlockOhneZug(block);
    return frei.value_or(false);
}

bool AzgBlock(int n) {
    const TvarexBlock& b = std::as_const(BlockTab)[n];
    if (b.Zug > 0) {
        // A train whose number lies outside the table cannot be looked at: refused.
        if (!TZugTab::InRange(b.Zug) || std::as_const(ZugTab)[b.Zug].Ort == n) {
            return false;
        }
    }
    for (const int s : {b.SigV, b.SigR}) {
        if (s >= 0 && !SignalTab.InRange(s)) {
            return false;
        }
    }
    if (!LedsGueltig({b.BLed, b.FLed})) {
        return false;
    }
    TvarexBlock& cleared = BlockTab[n];
    BlockVerlassen(cleared);
    cleared.HBzug = 0;
    cleared.RiSig = 0;
    cleared.VsM = 0;
    cleared.ZFMvo = 0;
    cleared.ZFMru = 0;
    cleared.FstStart = -1;
    cleared.FstZiel = -1;
    for (const int s : {b.SigV, b.SigR}) {
        if (s >= 0) {
            SignalTab[s].Status = 0;
        }
    }
    LedsAus({b.BLed, b.FLed});
    Zeige(TLayoutTable::Bloecke, n);
    for (const int s : {b.SigV, b.SigR}) {
        Zeige(TLayoutTable::Signale, s);
    }
    return true;
}

bool AzgWeiche(int n) {
    const TvarexWeiche& w = std::as_const(WeichenTab)[n];
    const std::initializer_list<int> leds = {w.fLedR,  w.fLedL,  w.bLedR,  w.bLedL,
                                             w.fgLedR, w.fgLedL, w.bgLedR, w.bgLedL,
                                             w.fLedS,  w.bLedS,  w.WVrM};
    if (!BlockFrei(w.Block) || !LedsGueltig(leds)) {
        return false;
    }
    TvarexWeiche& cleared = WeichenTab[n];
    cleared.Stat = 0;
    cleared.VrMa = 0;
    cleared.ShMa = 0;
    cleared.bShM = 0;
    LedsAus(leds);
    Zeige(TLayoutTable::Weichen, n);
    return true;
}

bool AzgBahnUG(int i) {
    const TvarexBahnUG& u = std::as_const(BahnUGTab)[i];
    if (!BlockFrei(u.Block) ||
        !LedsGueltig({u.LedUDE, u.LedFrei, u.LedAuto, u.LedVors, u.LedFHT, u.LedErr})) {
        return false;
    }
    TvarexBahnUG& cleared = BahnUGTab[i];
    cleared.Status = 0;
    cleared.Sicher = 0;
    cleared.Anr = 0;
    cleared.DauerBlk = 0;
    cleared.VorsBlk = 0;
    cleared.Auto = 1;
    SetLed(u.LedUDE, u.Dauer != 0 ? 1 : 0);
    LedsAus({u.LedFrei, u.LedAuto, u.LedVors, u.LedFHT, u.LedErr});
    Zeige(TLayoutTable::BahnUG, i);
    return true;
}

bool AzgGleis(int i) {
    if (!BlockFrei(std::as_const(GleisTab)[i].Block)) {
        return false;
    }
    TvarexGleis& g = GleisTab[i];
    g.Status = 0;
    g.VsM = 0;
    Zeige(TLayoutTable::Gleise, i);
    return true;
}

// The line of "EA," or "EL,": its position in the line list plus 1; none when the list has no
// such entry or the number lies outside 1..16.
std::optional<int> StreckeAus(std::string_view text, std::string_view wort) {
    const int n = NameList(EditorList::liStrecke).Find(Bezeichnung(text, wort)) + 1;
    if (!TStreckenTab::InRange(n)) {
        return std::nullopt;
    }
    return n;
}

// The direction permission of line n: its state, its LEDs and its symbols.
void Richtung(int n, std::int16_t voRu) {
    TvarexStrecke& l = StreckenTab[n];
    l.VoRu = voRu;
    if (voRu == 1) {
        SetLed(l.Led1, 0);
        SetLed(l.Led2, 1);
    } else {
        SetLed(l.Led2, 0);
        SetLed(l.Led1, 1);
    }
    Zeige(TLayoutTable::Strecken, n);
}

// The line of "EL," when exactly one of its blocks is occupied; StateThere otherwise (also for
// a line not found). A block number outside the table refuses the word.
std::optional<int> ElPruefung(TBefehl& befehl) {
    const std::optional<int> n = StreckeAus(befehl.Text, "EL");
    if (!n) {
        befehl.StateThere = true;
        return std::nullopt;
    }
    const TvarexStrecke& l = StreckenTab[*n];
    if (!LedsGueltig({l.Led1, l.Led2})) {
        return std::nullopt;
    }
    int belegt = 0;
    for (int i = 1; i <= 16; ++i) {
        const int block = l.Block[i];
        if (block == 0) {
            break;
        }
        if (!TBlockTab::InRange(block)) {
            return std::nullopt;
        }
        if (std::as_const(BlockTab)[block].Stat != 0) {
            ++belegt;
        }
    }
    if (belegt != 1) {
        befehl.StateThere = true;
        return std::nullopt;
    }
    return n;
}

// The block of "ZN,", "ZN " and "LOE,": the area (two characters), "B" and the block's name;
// 0 when no block 1..600 has that designation.
int BlockAus(std::string_view designation) {
    TElementZiel z;
    z.Bereich = Copy(designation, 1, 2);
    z.Art = designation.size() >= 3 ? designation[2] : '\0';
    z.Name = Copy(designation, 4, static_cast<long long>(designation.size()));
    if (z.Art != 'B' || z.Bereich.size() != 2) {
        return 0;
    }
    return BlockNamens(z, MaxBloecke);
}

// The train standing in block b, when it is one of the table; else 0.
int ZugImBlock(int b) {
    const int t = std::as_const(BlockTab)[b].Zug;
    return t > 0 && TZugTab::InRange(t) ? t : 0;
}

// A new train number of train t in block b: t's run starts again, the block shows the number,
// and so does the cab when it shows t.
void ZugnummerSetzen(int t, int b) {
    TvarexZug& zug = ZugTab[t];
    zug.Pos = 0;
    zug.LaufFst = -1;
    BlockTab[b].ZugNr = zug.NrFpl.view();
    Zeige(TLayoutTable::Bloecke, b);
    if (CabTrain.load() == t) {
        GetPanelSink().SetText(PanelControl::ZugFpl, Win1252ToUtf8(zug.NrFpl.view()));
    }
}

} // namespace

void AusfuehrenAZG(TBefehl& befehl) {
    const std::optional<TElementZiel> z = ElementZielAus(befehl.Text, "AZG");
    if (!z) {
        return;
    }
    bool ok = false;
    switch (z->Art) {
    case 'B':
        if (const int n = BlockNamens(*z, MaxBloecke); n > 0) {
            ok = AzgBlock(n);
        }
        break;
    case 'W':
        if (const int n = WeicheNamens(*z); n > 0) {
            ok = AzgWeiche(n);
        }
        break;
    case 'U':
        if (const int i = BahnUGNamens(*z); i >= 0) {
            ok = AzgBahnUG(i);
        }
        break;
    case 'G':
        if (const int i = GleisNamens(*z); i >= 0) {
            ok = AzgGleis(i);
        }
        break;
    default:
        break;
    }
    befehl.CmdOk = ok;
}

void AusfuehrenEA(TBefehl& befehl) {
    const std::optional<int> n = StreckeAus(befehl.Text, "EA");
    if (!n) {
        return;
    }
    const TvarexStrecke& l = StreckenTab[*n];
    // 2 and more: a route uses the line; other values are no permission state.
    if ((l.VoRu != 0 && l.VoRu != 1) || !LedsGueltig({l.Led1, l.Led2})) {
        return;
    }
    Richtung(*n, l.VoRu == 0 ? 1 : 0);
    befehl.CmdOk = true;
}

void PruefeEL(TBefehl& befehl) {
    befehl.CheckOk = ElPruefung(befehl).has_value();
}

void AusfuehrenEL(TBefehl& befehl) {
    const std::optional<int> n = ElPruefung(befehl);
    if (!n) {
        return;
    }
    Richtung(*n, StreckenTab[*n].VoRu == 2 ? 0 : 1);
    befehl.CmdOk = true;
}

void AusfuehrenEK(TBefehl& befehl) {
    const std::string key = Bezeichnung(befehl.Text, "EK") + std::string(kEntkupplerTyp);
    const int e = NameGrid(EditorGrid::xSonst).IndexOf(key);
    if (!SonstTab.InRange(e) || TimerEKBusy() || !LedGueltig(std::as_const(SonstTab)[e].LenB)) {
        return;
    }
    TvarexSonst& r = SonstTab[e];
    r.Len = 1;
    Zeige(TLayoutTable::Sonstige, e);
    const int ms = r.HoeB > 999 ? r.HoeB : kEntkupplerZeit;
    TimerEKStart(e, ms);
    GetCommandPanel().StartUncouplerTimer(ms);
    SetLed(r.LenB, 1);
    befehl.CmdOk = true;
}

void AusfuehrenZNZeigen(TBefehl& befehl) {
    const int b = BlockAus(Bezeichnung(befehl.Text, "ZN"));
    if (b == 0) {
        return;
    }
    const TvarexBlock& block = std::as_const(BlockTab)[b];
    const int t = block.Zug != 0 ? block.Zug : block.ZugParken;
    if (t <= 0) {
        GetCommandPanel().SetReply(std::string(kKeinFahrregler) + IntToStr(b));
    } else {
        // A train number outside the table, or a desk LED that cannot be switched: refused.
        if (!TZugTab::InRange(t) || !CabLedsValid()) {
            return;
        }
        ReglerShow(t);
    }
    befehl.CmdOk = true;
    befehl.KeepEntry = true;
}

std::string NeueZugnummer(std::string_view text) {
    int wert = 0;
    const bool ziffern =
        !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
    if (ziffern && text.size() < 5 && TryStrToInt(text, wert) && wert > 0) {
        return std::string(5 - text.size(), '0') + std::string(text);
    }
    return std::string(text);
}

void AusfuehrenZNNeu(TBefehl& befehl) {
    const std::string& text = befehl.Text;
    const int komma = Pos(",", text);
    if (komma == 0) {
        return;
    }
    const std::string nummer = Copy(text, 4, komma - 4);
    const long long ende = static_cast<long long>(text.size()) - 4;
    const std::string designation = Copy(text, komma + 1, ende - komma);
    const int b = BlockAus(designation);
    if (b == 0 || nummer.empty()) {
        return;
    }
    const int t = ZugImBlock(b);
    if (t == 0) {
        return;
    }
    // A number the record cannot hold whole is refused, not cut.
    const std::string neu = NeueZugnummer(nummer);
    if (!ZugnummerPasst(neu)) {
        befehl.Grund = std::string(kZugnummerZuLang);
        return;
    }
    TvarexZug& zug = ZugTab[t];
    zug.NrFplAlt = zug.NrFpl.view();
    zug.NrFpl = Utf8ToWin1252(neu);
    ZugnummerSetzen(t, b);
    befehl.CmdOk = true;
}

void AusfuehrenLOE(TBefehl& befehl) {
    const int b = BlockAus(Bezeichnung(befehl.Text, "LOE"));
    if (b == 0) {
        return;
    }
    const int t = ZugImBlock(b);
    if (t == 0) {
        return;
    }
    TvarexZug& zug = ZugTab[t];
    zug.NrFpl = zug.NrFplAlt.view();
    ZugnummerSetzen(t, b);
    befehl.CmdOk = true;
}

} // namespace varex
