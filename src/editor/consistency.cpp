// The consistency checks: the shared check routines and the nine sections.
#include "editor/consistency.h"

#include "data/fst_element_kind.h"
#include "data/varexallg.h"
#include "data/varexhard.h"
#include "platform/convert.h"
#include "platform/layout_lock.h"

#include <algorithm>
#include <utility>

namespace varex {

namespace {

using enum ReportColour;

bool BlockExists(int n) {
    return n >= 1 && n <= MaxBloecke && std::as_const(BlockTab)[n].Index != 0;
}

bool WeicheExists(int n) {
    return n >= 1 && n <= MaxWeichen && std::as_const(WeichenTab)[n].Index != 0;
}

bool StreckeExists(int n) {
    return n >= 1 && n <= MaxStrecken && StreckenTab[n].Index != 0;
}

// The rows of a growable table to check: its count, never beyond its length.
template <class Table> int RowsOf(const Table& table, int count) {
    return std::clamp(count, 0, static_cast<int>(table.Length()));
}

} // namespace

ReportRgb RgbOf(ReportColour colour) {
    switch (colour) {
    case Navy:
        return {0, 0, 128};
    case Red:
        return {255, 0, 0};
    case Maroon:
        return {128, 0, 0};
    case Fuchsia:
        return {255, 0, 255};
    case Purple:
        return {128, 0, 128};
    case Blue:
        return {0, 0, 255};
    case Teal:
        return {0, 128, 128};
    case Green:
        return {0, 128, 0};
    case Black:
        break;
    }
    return {0, 0, 0};
}

std::string SectionHeading(CheckSection section) {
    switch (section) {
    case CheckSection::Bloecke:
        return "Prüfung der Blöcke";
    case CheckSection::Gleise:
        return "Prüfung der Gleise";
    case CheckSection::Weichen:
        return "Prüfung der Weichen";
    case CheckSection::Belegtmelder:
        return "Prüfung der Belegtmelder";
    case CheckSection::Signale:
        return "Prüfung der Signale";
    case CheckSection::Fahrstrassen:
        return "Prüfung der Fahrstrassen";
    case CheckSection::Bahnuebergaenge:
        return "Prüfung der Bahnübergänge";
    case CheckSection::EinglStrecken:
        return "Prüfung der Eingleisige Strecken";
    case CheckSection::Trennstellen:
        return "Prüfung der Trennstellen";
    }
    return {};
}

std::string SectionClosing(CheckSection section) {
    if (section == CheckSection::EinglStrecken) {
        return "Prüfung der Eingleisigen Strecken abgeschlossen";
    }
    return SectionHeading(section) + " abgeschlossen";
}

ChannelCounts ChannelCountsOf(const TvarexHard& hard) {
    ChannelCounts c;
    c.blockAnzahl = hard.BlockAnzahl.load();
    c.hBlockAnzahl = hard.HBlockAnzahl.load();
    c.melderAnzahl = hard.MelderAnzahl.load();
    c.weichenAnzahl = hard.WeichenAnzahl.load();
    c.signalAnzahl = hard.SignalAnzahl.load();
    c.taster1Anzahl = hard.Taster1Anzahl.load();
    c.taster2Anzahl = hard.Taster2Anzahl.load();
    c.led1Anzahl = hard.Led1Anzahl.load();
    c.led2Anzahl = hard.Led2Anzahl.load();
    c.led3Anzahl = hard.Led3Anzahl.load();
    return c;
}

// ---- Lines

void TConsistencyCheck::Add(ReportColour colour, std::string text, bool bold) {
    lines_.push_back(ReportLine{colour, bold, std::move(text)});
}

void TConsistencyCheck::Line(ReportColour colour, std::string_view element, int number,
                             std::string_view text, std::string_view field) {
    std::string line(element);
    line += IntToStr(number);
    line += text;
    line += field;
    Add(colour, std::move(line));
}

// ---- The shared check routines

void TConsistencyCheck::CheckBlock(int value, int number, std::string_view element,
                                   std::string_view field) {
    if (value >= 1 && value < ErsterPaternosterBlock && BlockExists(value)) {
        return;
    }
    Line(Red, element, number, " enthält einen ungültigen Block in ", field);
}

void TConsistencyCheck::CheckBlockAlle(int value, int number, std::string_view element,
                                       std::string_view field) {
    if (BlockExists(value)) {
        return;
    }
    Line(Red, element, number,
         value <= 0 ? " fehlt der Blockeintrag in " : " enthält einen ungültigen Block in ", field);
}

void TConsistencyCheck::CheckMBlock(int value, int number, std::string_view element,
                                    std::string_view field) {
    if (value <= counts_.blockAnzahl) {
        return;
    }
    Line(Maroon, element, number, " enthält einen ungültigen Block in ", field);
}

void TConsistencyCheck::CheckHBlock(int value, int number, std::string_view element,
                                    std::string_view field) {
    if (value >= 201 && value <= 200 + counts_.hBlockAnzahl) {
        return;
    }
    Line(Maroon, element, number, " enthält einen ungültigen Block in ", field);
}

void TConsistencyCheck::CheckMelder(int value, int number, std::string_view element,
                                    std::string_view field) {
    if (value <= counts_.melderAnzahl) {
        return;
    }
    Line(Maroon, element, number, " enthält einen ungültigen Melder in ", field);
}

void TConsistencyCheck::CheckLed(int value, int number, std::string_view element,
                                 std::string_view field) {
    if (value <= counts_.led1Anzahl || (value >= 1001 && value <= 1000 + counts_.led2Anzahl) ||
        (value >= 2001 && value <= 2000 + counts_.led3Anzahl)) {
        return;
    }
    Line(Fuchsia, element, number, " enthält eine ungültige Led in ", field);
}

void TConsistencyCheck::CheckTaster(int value, int number, std::string_view element,
                                    std::string_view field, bool schalter) {
    if (value <= 2 * counts_.blockAnzahl || (value >= 257 && value <= 256 + counts_.hBlockAnzahl) ||
        (value >= 1001 && value <= 1000 + counts_.taster1Anzahl) ||
        (value >= 2001 && value <= 2000 + counts_.taster2Anzahl) ||
        (schalter && value >= 513 && value <= 1000)) {
        return;
    }
    Line(Purple, element, number, " enhält einen ungültigen Taster in ", field);
}

void TConsistencyCheck::CheckSignal(int value, int number, std::string_view element,
                                    std::string_view field) {
    if (value == -1) {
        Line(Red, element, number, " enthält keinen Signaleintrag in ", field);
    } else if (value > AnzSignale) {
        Line(Blue, element, number, " enthält einen ungültiges Signal in ", field);
    }
}

void TConsistencyCheck::CheckWeiche(int value, int number, std::string_view element,
                                    std::string_view field) {
    if (value <= 0 || (value <= 255 && WeicheExists(value))) {
        return;
    }
    Line(Red, element, number, " enthält eine ungültige Weiche in ", field);
}

void TConsistencyCheck::CheckSpule(int value, int number, std::string_view element,
                                   std::string_view field) {
    if (value <= counts_.signalAnzahl) {
        return;
    }
    Line(Red, element, number, " enthält eine ungültige Spule in ", field);
}

void TConsistencyCheck::CheckFst(int value, int number, std::string_view element,
                                 std::string_view field) {
    if (value >= -1 && value <= AnzStrassen) {
        return;
    }
    Line(Red, element, number, " enthält ungültige Fst in ", field);
}

bool TConsistencyCheck::SettingTurnout(std::string_view setting, int& turnout) {
    if (setting.empty()) {
        return false;
    }
    const char last = setting.back();
    const std::size_t cut = last >= '1' && last <= '9' ? 2 : 1;
    if (setting.size() < cut) {
        return false;
    }
    return TryStrToInt(setting.substr(0, setting.size() - cut), turnout);
}

// ---- The sections

void TConsistencyCheck::Run(CheckSection section) {
    LayoutGuard guard(LayoutLock());
    Add(Navy, SectionHeading(section), true);
    switch (section) {
    case CheckSection::Bloecke:
        Blocks();
        break;
    case CheckSection::Gleise:
        Tracks();
        break;
    case CheckSection::Weichen:
        Turnouts();
        break;
    case CheckSection::Belegtmelder:
        Detectors();
        break;
    case CheckSection::Signale:
        Signals();
        break;
    case CheckSection::Fahrstrassen:
        Routes();
        break;
    case CheckSection::Bahnuebergaenge:
        Crossings();
        break;
    case CheckSection::EinglStrecken:
        Lines16();
        break;
    case CheckSection::Trennstellen:
        SeparationPoints();
        break;
    }
    Add(Navy, SectionClosing(section));
}

void TConsistencyCheck::Blocks() {
    constexpr std::string_view E = "Block ";
    const int blocks = counts_.blockAnzahl;
    const int lastHBlock = 200 + counts_.hBlockAnzahl;
    for (int b = 1; b <= MaxBloecke; ++b) {
        const TvarexBlock& r = std::as_const(BlockTab)[b];
        if (r.Index == 0) {
            continue;
        }
        const std::string n = IntToStr(b);
        const int h = r.HBlock;
        if (r.Num > blocks && r.Num <= 200) {
            Add(Red, "Blocknummer " + n + " exsistiert hardwaremäßig nicht");
        } else if (r.Num > blocks) {
            if (h < 1) {
                if (r.Typ == 0) {
                    Add(Red, "In Block " + n + " fehlt ein gültiger Hauptblock");
                }
            } else if (r.Num > lastHBlock) {
                // a pseudo block
                if (h > lastHBlock) {
                    Add(Red, "Der Hauptblock in Block " + n + " ist ein Pseudoblock");
                }
            } else if (h > blocks) {
                // an auxiliary block
                Add(Red, "In Block " + n + " fehlt ein gültiger Hauptblock");
            } else if (!BlockExists(h)) {
                Add(Red, "Der Hauptblock in Block " + n + " existiert nicht");
            }
        } else if (h != 0) {
            Add(Black, "In Hauptblock " + n + " darf kein Hauptblock stehen");
        }

        if (r.SigV >= 0) {
            CheckSignal(r.SigV, b, E, " Signal vorw.");
        }
        if (r.SigR >= 0) {
            CheckSignal(r.SigR, b, E, " Signal rückw.");
        }
        CheckMelder(r.HPv, b, E, " HPv");
        CheckMelder(r.HPr, b, E, " HPr");
        CheckMelder(r.BPv, b, E, " BPv");
        CheckMelder(r.BPr, b, E, " BPr");
        CheckMelder(r.HPvK, b, E, " HPvK");
        CheckMelder(r.HPrK, b, E, " HPrK");
        CheckMelder(r.BPvK, b, E, " BPvK");
        CheckMelder(r.BPrK, b, E, " BPrK");
        CheckLed(r.BLed, b, E, " Belegt-Led");
        CheckLed(r.FLed, b, E, " Fahrstr.-Led");
        CheckTaster(r.Tast, b, E, " Taster", false);
        CheckTaster(r.SAwFstV, b, E, " SAwFstV", true);
        CheckTaster(r.SAwFstR, b, E, " SAwFstR", true);
        CheckTaster(r.SFaFstV, b, E, " SAusf-FstV", true);
        CheckTaster(r.SFaFstR, b, E, " SAusf-FstR", true);
        if (r.AltBlk > blocks && r.AltBlk <= 200) {
            Add(Red, "Alt.-Block " + n + " exsistiert hardwaremäßig nicht");
        }
        CheckFst(r.AusFstV, b, E, " AwFstV");
        CheckFst(r.AusFstR, b, E, " AwFstR");
        CheckFst(r.FaFstV, b, E, " Ausf-FstV");
        CheckFst(r.FaFstR, b, E, " Ausf-FstR");
    }
}

void TConsistencyCheck::Tracks() {
    const int count = RowsOf(GleisTab, AnzGleise);
    for (int i = 0; i < count; ++i) {
        const TvarexGleis& g = std::as_const(GleisTab)[i];
        if (g.Block > 0 && (g.Block >= ErsterPaternosterBlock || !BlockExists(g.Block))) {
            Add(Red, "Blocknummer " + IntToStr(i) + " exsistiert nicht");
        }
        CheckMelder(g.Melder, i, "Gleis ", " Melder");
    }
}

void TConsistencyCheck::Turnouts() {
    constexpr std::string_view E = "Weiche ";
    for (int i = 1; i <= MaxWeichen; ++i) {
        const TvarexWeiche& w = std::as_const(WeichenTab)[i];
        if (w.Index == 0) {
            continue;
        }
        auto blockLink = [&](int block, std::string_view field) {
            if (block <= 200) {
                CheckMBlock(block, i, E, field);
            } else {
                CheckHBlock(block, i, E, field);
            }
        };
        if (w.Block > 0 && w.Melder == 0) {
            blockLink(w.Block, " Blocklink");
        }
        if (w.BlockD > 0 && w.Typ < 10 && w.MelderD == 0) {
            blockLink(w.BlockD, " Blocklink D");
        }
        if (w.Melder > 0) {
            CheckMelder(w.Melder, i, E, " Melderlink");
        }
        if (w.MelderD > 0 && w.Typ < 10) {
            CheckMelder(w.MelderD, i, E, " Melderlink D");
        }
        CheckLed(w.fLedR, i, E, " Fst. Lage rechts");
        CheckLed(w.fLedL, i, E, " Fst. Lage links");
        CheckLed(w.bLedR, i, E, " Belegt Lage rechts");
        CheckLed(w.bLedL, i, E, " Belegt Lage links");
        CheckLed(w.fgLedR, i, E, " Fst. Gleis Lage rechts");
        CheckLed(w.fgLedL, i, E, " Fst. Gleis Lage links");
        CheckLed(w.bgLedR, i, E, " Belegt Gleis Lage rechts");
        CheckLed(w.bgLedL, i, E, " Belegt Gleis Lage links");
        CheckLed(w.fLedS, i, E, " Fst. Gleis Spitze");
        CheckLed(w.bLedS, i, E, " Belegt Gleis Spitze");
        CheckLed(w.WSpM, i, E, " Sperrmelder");
        CheckLed(w.WVrM, i, E, " Verriegelungsmelder");
        CheckTaster(w.WGT, i, E, "WGT", false);
        CheckTaster(w.WTr, i, E, "Taster rechts", false);
        CheckTaster(w.WTl, i, E, "Taster links", false);
    }
}

void TConsistencyCheck::Detectors() {
    const int count = std::min(counts_.melderAnzahl, MaxMelder);
    for (int d = 1; d <= count; ++d) {
        const TvarexMelder& m = MelderTab[d];
        CheckLed(m.Ledan, d, "Belegtmelder ", " Ledan");
        CheckLed(m.Ledaus, d, "Belegtmelder ", " Ledaus");
    }
}

void TConsistencyCheck::Signals() {
    constexpr std::string_view E = "Signal ";
    const int count = RowsOf(SignalTab, AnzSignale);
    for (int n = 0; n < count; ++n) {
        const TvarexSignal& s = std::as_const(SignalTab)[n];
        const std::string nr = IntToStr(n);
        if (s.Block > 0 && !BlockExists(s.Block)) {
            Add(Red, "In Signal " + nr + " existiert der Block nicht");
        }
        CheckLed(s.LHp0, n, E, " Hp0-Led");
        CheckLed(s.LHp1, n, E, " Hp1-Led");
        CheckLed(s.LHp2, n, E, " Hp2-Led");
        CheckLed(s.PHp0, n, E, " Hp0-Led Pult");
        CheckLed(s.PHp1, n, E, " Hp1-Led Pult");
        CheckLed(s.PHp2, n, E, " Hp2-Led Pult");
        CheckLed(s.LSh0, n, E, " Sh0-Led");
        CheckLed(s.LSh1, n, E, " Sh1-Led");
        CheckLed(s.PSh0, n, E, " Sh0-Led Pult");
        CheckLed(s.PSh1, n, E, " Sh1-Led Pult");
        CheckLed(s.LVrRO, n, E, " Vr-Led ro");
        CheckLed(s.LVrRU, n, E, " Vr-Led ru");
        CheckLed(s.LVrLO, n, E, " Vr-Led lo");
        CheckLed(s.LVrLU, n, E, " Vr-Led lu");
        CheckLed(s.PVr0, n, E, " Vr0-Led Pult");
        CheckLed(s.PVr1, n, E, " Vr1-Led Pult");
        CheckLed(s.PFuM, n, E, " FÜM-Led");
        CheckLed(s.PAuto, n, E, " SB-Auto-Led");
        CheckLed(s.PsSpM, n, E, " Sperrmelder-Led");
        CheckSpule(s.FHp0, n, E, " Spule Hp0");
        CheckSpule(s.FHp1, n, E, " Spule Hp1");
        CheckSpule(s.FHp2, n, E, " Spule Hp2");
        CheckSpule(s.FSh0, n, E, " Spule Sh0");
        CheckSpule(s.FSh1, n, E, " Spule Sh1");
        CheckSpule(s.FVr0, n, E, " Spule Vr0");
        CheckSpule(s.FVr1, n, E, " Spule Vr1");
        CheckSpule(s.FVr2, n, E, " Spule Vr2");
        if (s.VLink >= 0) {
            CheckSignal(s.VLink, n, E, " Vors.-Link");
        }
        CheckTaster(s.Taster, n, E, " Taster", false);
        CheckTaster(s.SBET, n, E, " SBET", false);
        CheckTaster(s.SBRT, n, E, " SBRT", false);
        if (s.FstAuto >= 0 && s.FstAuto >= AnzStrassen) {
            Add(Red, "In Signal " + nr + " existiert die Auto-Fst. nicht");
        }
        if (s.FstAuB > 0 && s.FstAuB > counts_.blockAnzahl) {
            Add(Red, "In Signal " + nr + " existiert der FstAuto-Block nicht");
        }
        if (s.FstAuHB > 200 && s.FstAuHB > 200 + counts_.hBlockAnzahl) {
            Add(Red, "In Signal " + nr + " existiert der FstAuto-HBlock nicht");
        }
        if (s.FstAuM > 0) {
            CheckMelder(s.FstAuM, n, E, " Fst-Auto-Melder");
        }
    }
}

void TConsistencyCheck::Routes() {
    constexpr std::string_view E = "Fahrstrasse ";
    const int count = RowsOf(StrassenTab, AnzStrassen);
    for (int n = 0; n < count; ++n) {
        const TvarexStrasse& r = std::as_const(StrassenTab)[n];
        const std::string head = "Fahrstrasse " + IntToStr(n);
        CheckBlockAlle(r.Von, n, E, " Von Block (Start)");
        CheckBlockAlle(r.Nach, n, E, " Nach Block (Ziel)");
        CheckTaster(r.Tast1, n, E, " Taster 1", false);
        CheckTaster(r.Tast2, n, E, " Taster 2", false);
        CheckMelder(r.Bfrei1, n, E, " BM frei 1");
        CheckMelder(r.Bfrei2, n, E, " BM frei 2");
        CheckMelder(r.BMv, n, E, " BM vorw.");
        CheckMelder(r.BMr, n, E, " BM rückw.");
        CheckSignal(r.StartS, n, E, " Signal am Start");
        CheckSignal(r.ZielS, n, E, " Signal am Ziel");
        if (r.VrStart >= 0) {
            CheckSignal(r.VrStart, n, E, " Vorsignal am Start");
        }
        if (r.VrZw >= 0) {
            CheckSignal(r.VrZw, n, E, " Vorsignal Zwischen");
        }
        if (r.VrZiel >= 0) {
            CheckSignal(r.VrZiel, n, E, " Vorsignal am Ziel");
        }
        if (r.Trenn > 0) {
            if (r.Trenn > MaxTrenn || TrennTab[r.Trenn].VBlock == 0 ||
                TrennTab[r.Trenn].NBlock == 0) {
                Add(Red, head + " enthält eine ungültige Trennstelle");
            } else if (r.RiWe > 0) {
                CheckBlock(r.RiWe, n, E, " in RiWe");
            }
        }
        if (r.Strecke > 0 && !StreckeExists(r.Strecke)) {
            Add(Red, head + " enthält eine ungültige Eingl. Strecke");
        }
        if (r.AnBU > AnzBahnUG) {
            Add(Teal, head + " enthält einen ungültigen Anrückmelder BÜ");
        }
        for (int k = 1; k <= 20; ++k) {
            const TvarexFstElement& e = r.Elemente[k - 1];
            if (e.Num < 0) {
                break;
            }
            const std::string pos = IntToStr(k);
            const FstElementKind kind = KindOf(e);
            if (e.Typ.empty()) {
                Add(Red, head + " Eintrag im Überblock fehlt in Pos " + pos);
            } else if (IsBlockKind(kind)) {
                CheckBlock(e.Num, n, E, " Überblock " + pos);
            } else if (kind == FstElementKind::Gleis) {
                if (e.Num > AnzGleise) {
                    Add(Teal, head + " enthält ein ungültiges Gleis in Pos " + pos);
                }
            } else if (kind == FstElementKind::BahnUG) {
                if (e.Num > AnzBahnUG) {
                    Add(Teal, head + " enthält einen ungültigen BÜ in Pos " + pos);
                }
            } else {
                Add(Red, head + " Ungültiges Kennzeichen im Überblock fehlt in Pos " + pos);
            }
        }
        for (int k = 1; k <= 20; ++k) {
            const std::string_view setting = r.Weiche[k - 1].view();
            if (setting.size() <= 1) {
                continue;
            }
            // A number part that is no number is reported like any other bad turnout.
            int turnout = 0;
            if (!SettingTurnout(setting, turnout) || turnout < 1 || turnout > 255 ||
                !WeicheExists(turnout)) {
                Add(Green, head + " enthält eine ungültige Weiche in Pos " + IntToStr(k));
            }
        }
        for (int k = 0; k <= 19; ++k) {
            CheckLed(r.Led[k], n, E, " Led " + IntToStr(k));
        }
    }
}

void TConsistencyCheck::Crossings() {
    constexpr std::string_view E = "Bahnübergang ";
    const int count = RowsOf(BahnUGTab, AnzBahnUG);
    for (int i = 0; i < count; ++i) {
        const TvarexBahnUG& u = std::as_const(BahnUGTab)[i];
        CheckBlockAlle(u.Block, i, E, " Block");
        CheckMelder(u.Melder, i, E, " Melder");
        CheckTaster(u.Taster, i, E, " Taste", false);
        CheckLed(u.LedB, i, E, " Anschalt-Led");
        CheckLed(u.LedUDE, i, E, " UDE-Led");
        CheckLed(u.LedFrei, i, E, " Frei-Led");
        CheckLed(u.LedAuto, i, E, " Auto-Led");
        CheckLed(u.LedVors, i, E, " Vorsicht-Led");
        CheckLed(u.LedFHT, i, E, " FHT-Led");
        CheckLed(u.LedErr, i, E, " Fehler-Led");
        CheckLed(u.Lauf, i, E, " Auf-Led-Ausgang");
        CheckLed(u.Lzu, i, E, " Zu-Led-Ausgang");
        CheckWeiche(u.Wauf, i, E, " Auf-Weiche-Ausgang");
        CheckWeiche(u.Wzu, i, E, " Zu-Weiche-Ausgang");
        CheckSpule(u.Sauf, i, E, " Auf-Spule-Ausgang");
        CheckSpule(u.Szu, i, E, " Zu-Spule-Ausgang");
        CheckMBlock(u.ABlock, i, E, " Anrück-Block");
        CheckMBlock(u.AufBlock, i, E, " Auf-Block");
        CheckMBlock(u.ZuBlock, i, E, " Zu-Block");
        CheckMBlock(u.AHBlock, i, E, " Anrück-HBlock");
        CheckMBlock(u.AufHBlock, i, E, " Auf-HBlock");
        CheckMBlock(u.ZuHBlock, i, E, " Zu-HBlock");
        CheckMelder(u.AMelder, i, E, " Anrück-Melder");
        CheckMelder(u.AufMelder, i, E, " Auf-Melder");
        CheckMelder(u.ZuMelder, i, E, " Zu-Melder");
    }
}

void TConsistencyCheck::Lines16() {
    constexpr std::string_view E = "Eingl. Strecke ";
    for (int i = 1; i <= MaxStrecken; ++i) {
        const TvarexStrecke& s = StreckenTab[i];
        if (s.Index == 0) {
            continue;
        }
        CheckTaster(s.Tast1, i, E, " Taster 1", false);
        CheckTaster(s.Tast2, i, E, " Taster 2", false);
        CheckLed(s.Led1, i, E, " Led 1");
        CheckLed(s.Led2, i, E, " Led 2");
        for (int k = 1; k <= 16; ++k) {
            if (s.Block[k] > 0) {
                CheckBlock(s.Block[k], i, E, " Block Nr." + IntToStr(k));
            }
        }
    }
}

void TConsistencyCheck::SeparationPoints() {
    for (int i = 1; i <= MaxTrenn; ++i) {
        const TvarexTrenn& t = TrennTab[i];
        if (t.VBlock > 0 || t.NBlock > 0) {
            CheckBlockAlle(t.VBlock, i, "Trennstelle ", " von");
            CheckBlockAlle(t.NBlock, i, "Trennstelle ", " nach");
        }
    }
}

std::vector<ReportLine> CheckReport(CheckSection section, const ChannelCounts& counts) {
    TConsistencyCheck check(counts);
    check.Run(section);
    return check.Lines();
}

std::vector<ReportLine> CheckAllReport(const ChannelCounts& counts) {
    TConsistencyCheck check(counts);
    for (CheckSection section : kAllSections) {
        check.Run(section);
    }
    return check.Lines();
}

} // namespace varex
