// The lines of the cross-reference window: cross references, users of a number, free lists.
#include "editor/link_report.h"

#include "data/fst_element_kind.h"
#include "data/varexallg.h"
#include "platform/convert.h"
#include "platform/layout_lock.h"
#include "platform/win1252.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

namespace varex {

namespace {

constexpr int kLetzterBlock = ErsterPaternosterBlock - 1; // blocks the references search

std::string Cat(std::string_view prefix, long long number, std::string_view suffix = {}) {
    std::string s(prefix);
    s += IntToStr(number);
    s += suffix;
    return s;
}

bool BlockInUse(int b) {
    return std::as_const(BlockTab)[b].Index > 0;
}

bool WeicheInUse(int w) {
    return std::as_const(WeichenTab)[w].Index > 0;
}

// ---- Cross references

// The report being written: sections parted by an empty line.
class Report {
public:
    explicit Report(std::string first) {
        report_.lines.push_back(std::move(first));
        report_.lines.emplace_back();
    }
    void Section(std::string_view title) {
        if (sections_++ > 0) {
            report_.lines.emplace_back();
        }
        report_.lines.emplace_back(title);
    }
    // One line when the field holds the number.
    void Test(int field, int n, std::string line) {
        if (field == n) {
            Hit(std::move(line));
        }
    }
    void Hit(std::string line) {
        report_.lines.push_back(std::move(line));
        report_.found = true;
    }
    LinkReport Take() { return std::move(report_); }

private:
    LinkReport report_;
    int sections_ = 0;
};

constexpr std::string_view kZuBloecken = "Es gibt folgende Verbindungen zu anderen Blöcken";
constexpr std::string_view kZuGleisen = "Es gibt folgende Verbindungen zu anderen Gleisen";
constexpr std::string_view kZuWeichen = "Es gibt folgende Verbindungen zu Weichen";
constexpr std::string_view kZuSignalen = "Es gibt folgende Verbindungen zu Signalen";
constexpr std::string_view kZuFahrstrassen = "Es gibt folgende Verbindungen zu Fahrstrassen";
constexpr std::string_view kZuBahnuebergaengen = "Es gibt folgende Verbindungen zu Bahnübergängen";
constexpr std::string_view kZuZuegen = "Es gibt folgende Verbindungen zu Zügen";

void BlockSections(Report& r, int n) {
    r.Section(kZuBloecken);
    for (int i = 1; i <= kLetzterBlock; ++i) {
        if (BlockInUse(i)) {
            const TvarexBlock& b = std::as_const(BlockTab)[i];
            r.Test(b.HBlock, n, Cat("Hauptblock ", i));
            r.Test(b.AltBlk, n, Cat("Alt-Block ", i));
        }
    }
    r.Section(kZuGleisen);
    for (int i = 0; i < GleisTab.Length(); ++i) {
        r.Test(std::as_const(GleisTab)[i].Block, n, Cat("Gleis ", i));
    }
    r.Section(kZuWeichen);
    for (int i = 1; i <= MaxWeichen; ++i) {
        if (WeicheInUse(i)) {
            r.Test(std::as_const(WeichenTab)[i].Block, n, Cat("Weiche ", i));
            r.Test(std::as_const(WeichenTab)[i].BlockD, n, Cat("Weiche ", i, " im Feld Kreuzung"));
        }
    }
    r.Section("Es gibt folgende Verbindungen zu Trennstellen");
    for (int i = 1; i <= MaxTrenn; ++i) {
        r.Test(TrennTab[i].VBlock, n, Cat("Trennstelle ", i, " von Block"));
        r.Test(TrennTab[i].NBlock, n, Cat("Trennstelle ", i, " nach Block"));
    }
    r.Section(kZuSignalen);
    for (int i = 0; i < SignalTab.Length(); ++i) {
        const TvarexSignal& s = std::as_const(SignalTab)[i];
        r.Test(s.Block, n, Cat("Signal ", i, " im Feld Block"));
        r.Test(s.FstAuB, n, Cat("Signal ", i, " im Feld Auslöser Block"));
        r.Test(s.FstAuHB, n, Cat("Signal ", i, " im Feld Auslöser HBlock"));
    }
    r.Section(kZuFahrstrassen);
    for (int i = 0; i < StrassenTab.Length(); ++i) {
        const TvarexStrasse& s = std::as_const(StrassenTab)[i];
        r.Test(s.Von, n, Cat("Fahrstrasse ", i, " im Feld von"));
        r.Test(s.Nach, n, Cat("Fahrstrasse ", i, " im Feld nach"));
        // Every position, also behind the end of the list.
        for (const TvarexFstElement& e : s.Elemente) {
            if (IsBlockElement(e)) {
                r.Test(e.Num, n, Cat("Fahrstrasse ", i, " im Überblock"));
            }
        }
    }
    r.Section(kZuBahnuebergaengen);
    for (int i = 0; i < BahnUGTab.Length(); ++i) {
        const TvarexBahnUG& u = std::as_const(BahnUGTab)[i];
        r.Test(u.Block, n, Cat("Bahnübergang ", i));
        // The forward set, then the backward set, with the same lines.
        const std::int16_t sets[2][6] = {
            {u.ABlock, u.AHBlock, u.AufBlock, u.AufHBlock, u.ZuBlock, u.ZuHBlock},
            {u.ABlockR, u.AHBlockR, u.AufBlockR, u.AufHBlockR, u.ZuBlockR, u.ZuHBlockR}};
        static constexpr std::string_view kLines[6] = {"Anrückblock ", "Anrückhilfsblock ",
                                                       "Auf-Block ",   "Auf-Hilfsblock ",
                                                       "Zu-Block ",    "Zu-Hilfsblock "};
        for (const auto& set : sets) {
            for (int k = 0; k < 6; ++k) {
                r.Test(set[k], n, Cat(kLines[k], i));
            }
        }
    }
    r.Section("Es gibt folgende Verbindungen zu Eingl. Strecken");
    for (int i = 1; i <= MaxStrecken; ++i) {
        for (std::int16_t b : StreckenTab[i].Block) {
            r.Test(b, n, Cat("Eingl. Strecke ", i));
        }
    }
    r.Section(kZuZuegen);
    for (int t = 1; t <= MaxZuege; ++t) {
        const TvarexZug& z = std::as_const(ZugTab)[t];
        r.Test(z.Ort, n, Cat("Im Block steht Zug ", t));
        for (std::int16_t b : z.Block) {
            r.Test(b, n, Cat("Block steht in der Blockliste von Zug ", t));
        }
    }
}

void MelderSections(Report& r, int n) {
    r.Section(kZuBloecken);
    for (int i = 1; i <= kLetzterBlock; ++i) {
        const TvarexBlock& b = std::as_const(BlockTab)[i];
        r.Test(b.HPv, n, Cat("Haltmelder vorw. ", i));
        r.Test(b.HPr, n, Cat("Haltmelder rückw. ", i));
        r.Test(b.HPvK, n, Cat("Haltmelder vorw. kurz ", i));
        r.Test(b.HPrK, n, Cat("Haltmelder rückw. kurz ", i));
        r.Test(b.BPv, n, Cat("Bremsmelder vorw. ", i));
        r.Test(b.BPr, n, Cat("Bremsmelder rückw. ", i));
        r.Test(b.BPvK, n, Cat("Bremsmelder vorw. kurz ", i));
        r.Test(b.BPrK, n, Cat("Bremsmelder rückw. kurz ", i));
    }
    r.Section(kZuGleisen);
    for (int i = 0; i < GleisTab.Length(); ++i) {
        r.Test(std::as_const(GleisTab)[i].Melder, n, Cat("Gleis ", i));
    }
    r.Section(kZuWeichen);
    for (int i = 1; i <= MaxWeichen; ++i) {
        if (WeicheInUse(i)) {
            r.Test(std::as_const(WeichenTab)[i].Melder, n, Cat("Weiche ", i));
            r.Test(std::as_const(WeichenTab)[i].MelderD, n, Cat("Weiche ", i, " im Feld Kreuzung"));
        }
    }
    r.Section(kZuSignalen);
    for (int i = 0; i < SignalTab.Length(); ++i) {
        r.Test(std::as_const(SignalTab)[i].FstAuM, n,
               Cat("Signal ", i, " im Feld Auslöser Melder"));
    }
    r.Section(kZuFahrstrassen);
    for (int i = 0; i < StrassenTab.Length(); ++i) {
        const TvarexStrasse& s = std::as_const(StrassenTab)[i];
        r.Test(s.Bfrei1, n, Cat("Melder1 frei ", i));
        r.Test(s.Bfrei2, n, Cat("Melder2 frei ", i));
        r.Test(s.BMv, n, Cat("Melder vorw. bes. ", i));
        r.Test(s.BMr, n, Cat("Melder rückw. bes. ", i));
    }
    r.Section(kZuBahnuebergaengen);
    for (int i = 0; i < BahnUGTab.Length(); ++i) {
        const TvarexBahnUG& u = std::as_const(BahnUGTab)[i];
        r.Test(u.Melder, n, Cat("Bahnübergang ", i));
        const std::int16_t sets[2][3] = {{u.AMelder, u.AufMelder, u.ZuMelder},
                                         {u.AMelderR, u.AufMelderR, u.ZuMelderR}};
        static constexpr std::string_view kLines[3] = {"Anrückmelder ", "Auf-Melder ",
                                                       "Zu-Melder "};
        for (const auto& set : sets) {
            for (int k = 0; k < 3; ++k) {
                r.Test(set[k], n, Cat(kLines[k], i));
            }
        }
    }
}

void SignalSections(Report& r, int n) {
    r.Section(kZuBloecken);
    for (int i = 1; i <= kLetzterBlock; ++i) {
        if (BlockInUse(i)) {
            r.Test(std::as_const(BlockTab)[i].SigV, n, Cat("Block ", i, " in Vorwärtsrichtung"));
            r.Test(std::as_const(BlockTab)[i].SigR, n, Cat("Block ", i, " in Rückwärtsrichtung"));
        }
    }
    r.Section(kZuSignalen);
    for (int i = 0; i < SignalTab.Length(); ++i) {
        r.Test(std::as_const(SignalTab)[i].VLink, n,
               Cat("Signal ", i, " im Feld Link (Vorsignal)"));
    }
    r.Section(kZuFahrstrassen);
    for (int i = 0; i < StrassenTab.Length(); ++i) {
        const TvarexStrasse& s = std::as_const(StrassenTab)[i];
        r.Test(s.StartS, n, Cat("Fahrstrasse ", i, " als Startsignal"));
        r.Test(s.ZielS, n, Cat("Fahrstrasse ", i, " als Zielsignal"));
        r.Test(s.VrStart, n, Cat("Fahrstrasse ", i, " als Vorsignal S"));
        r.Test(s.VrZw, n, Cat("Fahrstrasse ", i, " als Vorsignal Zw"));
        r.Test(s.VrZiel, n, Cat("Fahrstrasse ", i, " als Vorsignal Z"));
    }
}

void WeicheSections(Report& r, int n) {
    r.Section("Die Weiche wird in folgenden Fahrstrassen geschaltet");
    for (int i = 0; i < StrassenTab.Length(); ++i) {
        for (const PString<5>& setting : std::as_const(StrassenTab)[i].Weiche) {
            bool ok = true;
            const int w = TurnoutOfSetting(setting.view(), ok);
            if (!ok) {
                // A setting that names no number: shown, so that nothing relies on it.
                r.Hit(Cat("In Fahrstrasse ", i, " ungültiger Eintrag ") +
                      Win1252ToUtf8(setting.view()));
            } else if (setting.view().size() >= 2) {
                r.Test(w, n, Cat("In Fahrstrasse ", i));
            }
        }
    }
    r.Section(kZuBahnuebergaengen);
    for (int i = 0; i < BahnUGTab.Length(); ++i) {
        r.Test(std::as_const(BahnUGTab)[i].Wauf, n, Cat("Bahnübergang auf ", i));
        r.Test(std::as_const(BahnUGTab)[i].Wzu, n, Cat("Bahnübergang zu ", i));
    }
}

void StrasseSections(Report& r, int n) {
    r.Section(kZuBloecken);
    for (int i = 1; i <= kLetzterBlock; ++i) {
        if (BlockInUse(i)) {
            const TvarexBlock& b = std::as_const(BlockTab)[i];
            r.Test(b.FstStart, n, Cat("Block ", i, " Start Fst"));
            r.Test(b.FstZiel, n, Cat("Block ", i, " Ziel Fst"));
            r.Test(b.AusFstV, n, Cat("Block ", i, " Auto ausweichen vorw."));
            r.Test(b.AusFstR, n, Cat("Block ", i, " Auto ausweichen rückw."));
            r.Test(b.FaFstV, n, Cat("Block ", i, " Auto Ausfahrt vorw."));
            r.Test(b.FaFstR, n, Cat("Block ", i, " Auto Ausfahrt rückw."));
        }
    }
    r.Section(kZuSignalen);
    for (int i = 0; i < SignalTab.Length(); ++i) {
        const TvarexSignal& s = std::as_const(SignalTab)[i];
        r.Test(s.FstAuto, n, Cat("Fahrstrasse ", i, " für Automatik"));
        r.Test(s.FstStart, n, Cat("Fahrstrasse ", i, " abgehend"));
        r.Test(s.FstZiel, n, Cat("Fahrstrasse ", i, " ankommend"));
    }
    r.Section(kZuZuegen);
    for (int t = 1; t <= MaxZuege; ++t) {
        for (int k = 1; k <= 5; ++k) {
            r.Test(std::as_const(ZugTab)[t].Str[k], n,
                   Cat("Fahrstrasse ", t, " für Zug ") + IntToStr(k));
        }
    }
}

// The track and level-crossing elements of the routes' element lists.
void ElementSection(Report& r, int n, FstElementKind kind, bool anBU) {
    r.Section(kZuFahrstrassen);
    for (int i = 0; i < StrassenTab.Length(); ++i) {
        const TvarexStrasse& s = std::as_const(StrassenTab)[i];
        for (const TvarexFstElement& e : s.Elemente) {
            if (KindOf(e) == kind) {
                r.Test(e.Num, n, Cat("Fahrstrasse ", i, " im Überblock"));
            }
        }
        if (anBU) {
            r.Test(s.AnBU, n, Cat("Fahrstrasse ", i, " Anrückmelder"));
        }
    }
}

void StreckeSection(Report& r, int n) {
    r.Section(kZuFahrstrassen);
    for (int i = 0; i < StrassenTab.Length(); ++i) {
        r.Test(std::as_const(StrassenTab)[i].Strecke, n, Cat("In Fahrstrasse ", i));
    }
}

// ---- Users of a number

// Each visitor calls f(value, line) for every field of its kind, in report order; line() makes
// the field's report line (only called for a field that matches).

template <class F> void VisitLeds(F&& f) {
    auto field = [&f](int value, std::string_view prefix, int i) {
        f(value, [&] { return Cat(prefix, i); });
    };
    auto fixed = [&f](int value, std::string_view text) {
        f(value, [&] { return std::string(text); });
    };
    for (int i = 1; i <= MaxBloecke; ++i) {
        field(std::as_const(BlockTab)[i].BLed, "BLed in Block-Nr. ", i);
        field(std::as_const(BlockTab)[i].FLed, "FLed in Block-Nr. ", i);
    }
    for (int i = 1; i <= MaxWeichen; ++i) {
        const TvarexWeiche& w = std::as_const(WeichenTab)[i];
        field(w.fLedR, "fLedR in Weiche-Nr. ", i);
        field(w.bLedR, "bLedR in Weiche-Nr. ", i);
        field(w.fLedL, "fLedL in Weiche-Nr. ", i);
        field(w.bLedL, "bLedL in Weiche-Nr. ", i);
        field(w.fgLedR, "fgLedR in Weiche-Nr. ", i);
        field(w.bgLedR, "bgLedR in Weiche-Nr. ", i);
        field(w.fgLedL, "fgLedL in Weiche-Nr. ", i);
        field(w.bgLedL, "bgLedL in Weiche-Nr. ", i);
        field(w.fLedS, "fLedS in Weiche-Nr. ", i);
        field(w.bLedS, "bLedS in Weiche-Nr. ", i);
        field(w.WSpM, "WSpM in Weiche-Nr. ", i);
        field(w.WVrM, "WVrM in Weiche-Nr. ", i);
    }
    for (int i = 1; i <= MaxMelder; ++i) {
        field(MelderTab[i].Ledan, "Ledan in Melder-Nr. ", i);
        field(MelderTab[i].Ledaus, "Ledaus in Melder-Nr. ", i);
    }
    for (int i = 0; i < SignalTab.Length(); ++i) {
        const TvarexSignal& s = std::as_const(SignalTab)[i];
        field(s.LHp0, "LHp0 in Signal-Nr. ", i);
        field(s.LHp1, "LHp1 in Signal-Nr. ", i);
        field(s.LHp2, "LHp2 in Signal-Nr. ", i);
        field(s.LSh0, "LSh0 in Signal-Nr. ", i);
        field(s.LSh1, "LSh1 in Signal-Nr. ", i);
        field(s.LVrRO, "LVrRO in Signal-Nr. ", i);
        field(s.LVrRU, "LVrRU in Signal-Nr. ", i);
        field(s.LVrLO, "LVrLO in Signal-Nr. ", i);
        field(s.LVrLU, "LVrLU in Signal-Nr. ", i);
        field(s.PHp0, "PHp0 in Signal-Nr. ", i);
        field(s.PHp1, "PHp1 in Signal-Nr. ", i);
        field(s.PHp2, "PHp2 in Signal-Nr. ", i);
        field(s.PSh0, "PSh0 in Signal-Nr. ", i);
        field(s.PSh1, "PSh1 in Signal-Nr. ", i);
        field(s.PVr0, "PVr0 in Signal-Nr. ", i);
        field(s.PVr1, "PVr1 in Signal-Nr. ", i);
        field(s.PFuM, "PFuM in Signal-Nr. ", i);
        // The desk LEDs of the lock and of automatic operation (the panel lights these).
        field(s.PsSpM, "PsSpM in Signal-Nr. ", i);
        field(s.PAuto, "PAuto in Signal-Nr. ", i);
    }
    for (int i = 0; i < StrassenTab.Length(); ++i) {
        for (std::int16_t led : std::as_const(StrassenTab)[i].Led) {
            field(led, "In Strasse-Nr. ", i);
        }
    }
    for (int i = 0; i < BahnUGTab.Length(); ++i) {
        const TvarexBahnUG& u = std::as_const(BahnUGTab)[i];
        field(u.LedB, "LedB in BahnUG-Nr. ", i);
        field(u.LedUDE, "LedUDE in BahnUG-Nr. ", i);
        field(u.LedFrei, "LedFrei in BahnUG-Nr. ", i);
        field(u.LedAuto, "LedAuto in BahnUG-Nr. ", i);
        field(u.LedVors, "LedVors in BahnUG-Nr. ", i);
        field(u.LedFHT, "LedFHT in BahnUG-Nr. ", i);
        field(u.LedErr, "LedErr in BahnUG-Nr. ", i);
        field(u.Lauf, "Lauf in BahnUG-Nr. ", i);
        field(u.Lzu, "Lzu in BahnUG-Nr. ", i);
    }
    for (int i = 0; i < SonstTab.Length(); ++i) {
        if (std::as_const(SonstTab)[i].Typ == 6) {
            field(std::as_const(SonstTab)[i].LenB, "Led für Entkuppler-Nr. ", i);
        }
    }
    for (int i = 1; i <= MaxStrecken; ++i) {
        field(StreckenTab[i].Led1, "Led1 in Strecke-Nr. ", i);
        field(StreckenTab[i].Led2, "Led2 in Strecke-Nr. ", i);
        field(StreckenTab[i].LSpM, "LSpM in Strecke-Nr. ", i);
    }
    for (int i = 1; i <= MaxSchalter; ++i) {
        field(SchalterTab[i].Led, "Led für Schalter-Nr. ", i);
    }
    const TvarexPult& p = Stellpult;
    for (int k = 0; k <= 15; ++k) {
        f(p.L[k], [&] { return Cat("Led", k, " für Tempoanzeige"); });
    }
    for (int d = 1; d <= 3; ++d) {
        for (int s = 1; s <= 8; ++s) {
            f(p.S[d][s], [&] { return Cat("Led", d) + IntToStr(s) + " 7-Segmentanzeige"; });
        }
    }
    fixed(p.LGHalt, "Led für Generalnothalt");
    fixed(p.LRangier, "Led für Rangieren");
    fixed(p.LKU, "Led für Kurzzug");
    fixed(p.LRv, "Led für Vorwärts-Richtung");
    fixed(p.LRr, "Led für Rückwärts-Richtung");
    fixed(p.Green, "Led Stelltisch Signal Grün");
    fixed(p.Red1, "Led Stelltisch Signal Rot1");
    fixed(p.Red2, "Led Stelltisch Signal Rot2");
    fixed(p.White, "Led Stelltisch Signal Weiss1");
    fixed(p.Yellow, "Led Stelltisch Signal Gelb");
    fixed(p.Ein, "Led Stelltisch ein");
    fixed(p.Aus, "Led Stelltisch aus");
    // The other desk LEDs the panel lights.
    fixed(p.LEHalt, "Led für Nothalt");
    fixed(p.Vyo, "Led Stelltisch Vorsignal Gelb oben");
    fixed(p.Vgo, "Led Stelltisch Vorsignal Grün oben");
    fixed(p.Vyu, "Led Stelltisch Vorsignal Gelb unten");
    fixed(p.Vgu, "Led Stelltisch Vorsignal Grün unten");
    fixed(p.lRte, "Led für Route");
    fixed(p.lFpl, "Led für Fahrplan");
    fixed(p.LFstH, "Led für Fahrstrassen halten");
    fixed(p.LInAct, "Led für Zug inaktiv");
}

// The first four and the second four characters of a push-button key, as whole numbers.
bool KeyButton(std::string_view key, int from, int& button) {
    return TryStrToInt(Copy(key, from, 4), button);
}

template <class F> void VisitTaster(F&& f) {
    auto field = [&f](int value, std::string_view prefix, int i) {
        f(value, [&] { return Cat(prefix, i); });
    };
    auto fixed = [&f](int value, std::string_view text) {
        f(value, [&] { return std::string(text); });
    };
    for (int i = 1; i <= MaxBloecke; ++i) {
        const TvarexBlock& b = std::as_const(BlockTab)[i];
        field(b.Tast, "Taster in Block-Nr. ", i);
        field(b.SAwFstV, "Ausweichschalter vw in Block-Nr. ", i);
        field(b.SAwFstR, "Ausweichschalter rw in Block-Nr. ", i);
        field(b.SFaFstV, "Auto-Schalter vw in Block-Nr. ", i);
        field(b.SFaFstR, "Auto-Schalter rw in Block-Nr. ", i);
    }
    for (int i = 1; i <= MaxWeichen; ++i) {
        field(std::as_const(WeichenTab)[i].WGT, "WGT in Weiche-Nr. ", i);
        field(std::as_const(WeichenTab)[i].WTr, "WTr in Weiche-Nr. ", i);
        field(std::as_const(WeichenTab)[i].WTl, "WTl in Weiche-Nr. ", i);
    }
    for (int i = 0; i < SignalTab.Length(); ++i) {
        field(std::as_const(SignalTab)[i].Taster, "Taster in Signal-Nr. ", i);
        field(std::as_const(SignalTab)[i].SBET, "SBET in Signal-Nr. ", i);
        field(std::as_const(SignalTab)[i].SBRT, "SBRT in Signal-Nr. ", i);
    }
    for (int i = 0; i < StrassenTab.Length(); ++i) {
        field(std::as_const(StrassenTab)[i].Tast1, "Taster1 in Fst-Nr. ", i);
        field(std::as_const(StrassenTab)[i].Tast2, "Taster2 in Fst-Nr. ", i);
    }
    for (int i = 0; i < BahnUGTab.Length(); ++i) {
        field(std::as_const(BahnUGTab)[i].Taster, "Taster in BÜ-Nr. ", i);
    }
    for (int i = 0; i < SonstTab.Length(); ++i) {
        if (std::as_const(SonstTab)[i].Typ == 6) {
            field(std::as_const(SonstTab)[i].PosXB, "Taster1 für Entkuppler-Nr. ", i);
            field(std::as_const(SonstTab)[i].PosYB, "Taster2 für Entkuppler-Nr. ", i);
        }
    }
    for (int i = 1; i <= MaxStrecken; ++i) {
        field(StreckenTab[i].Tast1, "Taster1 in Strecke-Nr. ", i);
        field(StreckenTab[i].Tast2, "Taster2 in Strecke-Nr. ", i);
    }
    for (int i = 0; i < SondertastenTab.Length(); ++i) {
        const TvarexSondertaste& s = std::as_const(SondertastenTab)[i];
        f(s.Num, [&] { return "Sondertaste " + Win1252ToUtf8(s.Bez.view()); });
    }
    const TvarexPult& p = Stellpult;
    fixed(p.DrehA, "Drehregler A");
    fixed(p.DrehB, "Drehregler B");
    fixed(p.DrehTast, "Drehregler Taster");
    for (int k = 0; k <= 15; ++k) {
        field(p.V[k], "V-Taste Nr. ", k);
    }
    fixed(p.Rv, "Richtung vorw.");
    fixed(p.Rr, "Richtung rückw.");
    fixed(p.Vplus, "Taste +");
    fixed(p.Vminus, "Taste -");
    fixed(p.GHalt, "Generalnothalt");
    fixed(p.EHalt, "Nothalt");
    fixed(p.Rangier, "Rangiertaste");
    fixed(p.KU, "Kurzzug");
    fixed(p.Va, "a-Taste");
    fixed(p.Vb, "b-Taste");
    fixed(p.Vc, "c-Taste");
    fixed(p.Vs, "s-Taste");
    fixed(p.Bfrei, "Blockfrei-Taste");
    fixed(p.Vmax, "o-Taste");
    fixed(p.Vmin, "u-Taste");
    fixed(p.Vhp2, "hp2-Taste");
    fixed(p.Vhp3, "hp3-Taste");
    for (int k = 0; k <= 11; ++k) {
        field(p.ZB[k], "Zehnerblock Taste ", k);
    }
    // The other desk keys the panel reads.
    fixed(p.Rte, "Rte-Taste");
    fixed(p.Fpl, "Fpl-Taste");
    fixed(p.FstH, "FstH-Taste");
    fixed(p.InAct, "InAct-Taste");
    for (int i = 0; i <= MaxSchalter; ++i) {
        const TvarexSchalter& s = SchalterTab[i];
        field(s.TastA, "Taster für Schalter ", i);
        field(s.TastEin, "Taster ein für Schalter ", i);
        field(s.TastAus, "Taster aus für Schalter ", i);
    }
    // Row 0 holds the column titles.
    for (int i = 1; i < TastenBefehlTab.Length(); ++i) {
        const TvarexTastenBefehl& row = std::as_const(TastenBefehlTab)[i];
        const std::string key(row.Taste.view());
        auto line = [&] {
            return "Tastenkombi " + Win1252ToUtf8(Copy(key, 1, 4)) + " / " +
                   Win1252ToUtf8(Copy(key, 5, 4)) + "    " + Win1252ToUtf8(row.Befehl.view());
        };
        for (int from : {1, 5}) {
            int button = 0;
            if (KeyButton(key, from, button)) {
                f(button, line);
            }
        }
    }
}

template <class F> void VisitSpulen(F&& f) {
    auto field = [&f](int value, std::string_view prefix, int i) {
        f(value, [&] { return Cat(prefix, i); });
    };
    for (int i = 0; i < SignalTab.Length(); ++i) {
        const TvarexSignal& s = std::as_const(SignalTab)[i];
        field(s.FHp0, "Spule Hp0 in Signal-Nr. ", i);
        field(s.FHp1, "Spule Hp1 in Signal-Nr. ", i);
        field(s.FHp2, "Spule Hp2 in Signal-Nr. ", i);
        field(s.FSh0, "Spule Sh0 in Signal-Nr. ", i);
        field(s.FSh1, "Spule Sh1 in Signal-Nr. ", i);
        field(s.FVr0, "Spule Vr0 in Signal-Nr. ", i);
        field(s.FVr1, "Spule Vr1 in Signal-Nr. ", i);
        field(s.FVr2, "Spule Vr2 in Signal-Nr. ", i);
    }
    for (int i = 0; i < BahnUGTab.Length(); ++i) {
        field(std::as_const(BahnUGTab)[i].Sauf, "Spule AUF in BÜ-Nr. ", i);
        field(std::as_const(BahnUGTab)[i].Szu, "Spule ZU in BÜ-Nr. ", i);
    }
}

template <class F> void VisitMelder(F&& f) {
    auto field = [&f](int value, std::string_view prefix, int i) {
        f(value, [&] { return Cat(prefix, i); });
    };
    for (int i = 1; i <= MaxBloecke; ++i) {
        const TvarexBlock& b = std::as_const(BlockTab)[i];
        field(b.HPv, "Melder HPv in Block-Nr. ", i);
        field(b.HPr, "Melder HPr in Block-Nr. ", i);
        field(b.BPv, "Melder BPv in Block-Nr. ", i);
        field(b.BPr, "Melder BPr in Block-Nr. ", i);
        field(b.HPvK, "Melder HPvK in Block-Nr. ", i);
        field(b.HPrK, "Melder HPrK in Block-Nr. ", i);
        field(b.BPvK, "Melder BPvK in Block-Nr. ", i);
        field(b.BPrK, "Melder BPrK in Block-Nr. ", i);
    }
    for (int i = 0; i < GleisTab.Length(); ++i) {
        field(std::as_const(GleisTab)[i].Melder, "Melder in Gleis-Nr. ", i);
    }
    for (int i = 1; i <= MaxWeichen; ++i) {
        field(std::as_const(WeichenTab)[i].Melder, "Melder in Weiche-Nr. ", i);
        field(std::as_const(WeichenTab)[i].MelderD, "DMelder in Weiche-Nr. ", i);
    }
    for (int i = 0; i < SignalTab.Length(); ++i) {
        field(std::as_const(SignalTab)[i].FstAuM, "Melder in Signal-Nr. ", i);
    }
    for (int i = 0; i < StrassenTab.Length(); ++i) {
        const TvarexStrasse& s = std::as_const(StrassenTab)[i];
        field(s.Bfrei1, "Melder Bfrei1 in Fst. ", i);
        field(s.Bfrei2, "Melder Bfrei2 in Fst. ", i);
        field(s.BMv, "Melder BMv in Fst. ", i);
        field(s.BMr, "Melder BMr in Fst. ", i);
    }
    for (int i = 0; i < BahnUGTab.Length(); ++i) {
        const TvarexBahnUG& u = std::as_const(BahnUGTab)[i];
        field(u.Melder, "Melder in BÜ-Nr. ", i);
        field(u.AMelder, "Melder Anr. in BÜ-Nr. ", i);
        field(u.AufMelder, "Melder Auf in BÜ-Nr. ", i);
        field(u.ZuMelder, "Melder Zu in BÜ-Nr. ", i);
        // The backward set names detectors just as well.
        field(u.AMelderR, "Melder Anr. rw in BÜ-Nr. ", i);
        field(u.AufMelderR, "Melder Auf rw in BÜ-Nr. ", i);
        field(u.ZuMelderR, "Melder Zu rw in BÜ-Nr. ", i);
    }
}

// The lines of the fields the visitor finds holding n.
template <class Visitor> std::vector<std::string> Users(std::string first, int n, Visitor visit) {
    std::vector<std::string> lines{std::move(first)};
    LayoutGuard guard(LayoutLock());
    visit([&](int value, auto&& line) {
        if (value == n) {
            lines.push_back(line());
        }
    });
    return lines;
}

// Every number the visitor finds in its fields.
template <class Visitor> std::unordered_set<int> Used(Visitor visit) {
    std::unordered_set<int> used;
    visit([&](int value, auto&&) { used.insert(value); });
    return used;
}

auto LedVisitor() {
    return [](auto&& f) { VisitLeds(f); };
}
auto TasterVisitor() {
    return [](auto&& f) { VisitTaster(f); };
}
auto MelderVisitor() {
    return [](auto&& f) { VisitMelder(f); };
}

// The detectors in use: named by a record, or with an LED of their own.
std::unordered_set<int> UsedMelder() {
    std::unordered_set<int> used = Used(MelderVisitor());
    for (int i = 1; i <= MaxMelder; ++i) {
        if (MelderTab[i].Ledan >= 1 || MelderTab[i].Ledaus >= 1) {
            used.insert(i);
        }
    }
    return used;
}

void FreeRange(std::vector<std::string>& lines, const std::unordered_set<int>& used,
               std::string_view prefix, int from, int to) {
    for (int n = from; n <= to; ++n) {
        if (!used.contains(n)) {
            lines.push_back(Cat(prefix, n));
        }
    }
}

} // namespace

// ---- Cross references

std::string LinkFirstLine(LinkKind kind, int n, std::string_view designation) {
    const std::string d(designation);
    switch (kind) {
    case LinkKind::Block:
        return Cat("Prüfung von Block Nr. ", n);
    case LinkKind::Melder:
        return Cat("Prüfung von Belegtmelder Nr. ", n);
    case LinkKind::Signal:
        return Cat("Prüfung von Signal Idx. ", n, " Bez. ") + d;
    case LinkKind::Weiche:
        return Cat("Prüfung von Weiche Nr. ", n);
    case LinkKind::Strasse:
        return Cat("Prüfung von Fahrstrasse Idx. ", n, " Kennung ") + d;
    case LinkKind::Gleis:
        return Cat("Prüfung von Gleis Idx. ", n, "  Bez. ") + d;
    case LinkKind::BahnUG:
        return Cat("Prüfung von BÜ Idx. ", n, "  Bez. ") + d;
    case LinkKind::Strecke:
        return Cat("Prüfung von Strecke Nr. ", n, "  Bez. ") + d;
    }
    return {};
}

LinkReport CrossReferences(LinkKind kind, int n, std::string_view designation) {
    Report r(LinkFirstLine(kind, n, designation));
    LayoutGuard guard(LayoutLock());
    switch (kind) {
    case LinkKind::Block:
        BlockSections(r, n);
        break;
    case LinkKind::Melder:
        MelderSections(r, n);
        break;
    case LinkKind::Signal:
        SignalSections(r, n);
        break;
    case LinkKind::Weiche:
        WeicheSections(r, n);
        break;
    case LinkKind::Strasse:
        StrasseSections(r, n);
        break;
    case LinkKind::Gleis:
        ElementSection(r, n, FstElementKind::Gleis, false);
        break;
    case LinkKind::BahnUG:
        ElementSection(r, n, FstElementKind::BahnUG, true);
        break;
    case LinkKind::Strecke:
        StreckeSection(r, n);
        break;
    }
    return r.Take();
}

int TurnoutOfSetting(std::string_view setting, bool& ok) {
    ok = true;
    if (setting.size() < 2) {
        return 0;
    }
    const char last = setting.back();
    const std::size_t cut = (last >= '1' && last <= '9') ? 2 : 1;
    int w = 0;
    ok = TryStrToInt(setting.substr(0, setting.size() - cut), w);
    return ok ? w : 0;
}

// ---- Users of a number

std::vector<std::string> LedEintraegeLines(int n) {
    return Users(Cat("Die Led-Nr ", n, " hat folgende Einträge..."), n, LedVisitor());
}

std::vector<std::string> TasterEintraegeLines(int n) {
    return Users(Cat("Der Taster-Nr ", n, " hat folgende Einträge..."), n, TasterVisitor());
}

std::vector<std::string> SpuleEintraegeLines(int n) {
    return Users(Cat("Die Spule-Nr ", n, " hat folgende Einträge..."), n,
                 [](auto&& f) { VisitSpulen(f); });
}

std::vector<std::string> WeicheEintraegeLines(int n) {
    std::vector<std::string> lines{Cat("Die Weiche-Nr ", n, " hat folgende Einträge...")};
    LayoutGuard guard(LayoutLock());
    for (int i = 0; i < StrassenTab.Length(); ++i) {
        for (const PString<5>& setting : std::as_const(StrassenTab)[i].Weiche) {
            if (setting.view().empty()) {
                break;
            }
            bool ok = true;
            const int w = TurnoutOfSetting(setting.view(), ok);
            if (!ok || setting.view().size() < 2) {
                // A setting that names no turnout: shown, the search goes on.
                lines.push_back(Cat("Weiche in Fst. ", i, " ungültiger Eintrag ") +
                                Win1252ToUtf8(setting.view()));
            } else if (w == n) {
                lines.push_back(Cat("Weiche in Fst. ", i));
            }
        }
    }
    for (int i = 0; i < BahnUGTab.Length(); ++i) {
        if (std::as_const(BahnUGTab)[i].Wauf == n) {
            lines.push_back(Cat("Weiche AUF in BÜ-Nr. ", i));
        }
        if (std::as_const(BahnUGTab)[i].Wzu == n) {
            lines.push_back(Cat("Weiche ZU in BÜ-Nr. ", i));
        }
    }
    return lines;
}

std::vector<std::string> MelderEintraegeLines(int n) {
    return Users(Cat("Der Melder-Nr ", n, " hat folgende Einträge..."), n, MelderVisitor());
}

bool IstLedFrei(int n) {
    return LedEintraegeLines(n).size() == 1;
}

bool IstTasterFrei(int n) {
    return TasterEintraegeLines(n).size() == 1;
}

bool IstMelderFrei(int n) {
    LayoutGuard guard(LayoutLock());
    if (n >= 1 && n <= MaxMelder && (MelderTab[n].Ledan >= 1 || MelderTab[n].Ledaus >= 1)) {
        return false;
    }
    return MelderEintraegeLines(n).size() == 1;
}

// ---- Free lists

std::vector<std::string> FreieLedsLines(const ChannelCounts& counts) {
    LayoutGuard guard(LayoutLock());
    const std::unordered_set<int> used = Used(LedVisitor());
    std::vector<std::string> lines{"Die folgenden Led der Kette 1 sind noch nicht belegt:"};
    FreeRange(lines, used, "Led-Nr.   ", 1, counts.led1Anzahl);
    if (counts.led2Anzahl != 0) {
        lines.emplace_back();
        lines.emplace_back("Die folgenden Led der Kette 2 sind noch nicht belegt:");
        FreeRange(lines, used, "Led-Nr.   ", 1001, 1000 + counts.led2Anzahl);
    }
    if (counts.led3Anzahl != 0) {
        lines.emplace_back();
        lines.emplace_back("Die folgenden Led der Kette 3 sind noch nicht belegt:");
        FreeRange(lines, used, "Led-Nr.   ", 2001, 2000 + counts.led3Anzahl);
    }
    return lines;
}

int BlockCardButtons(const ChannelCounts& counts) {
    return std::clamp(2 * counts.blockAnzahl, 0, 256);
}

std::vector<std::string> FreieTasterLines(const ChannelCounts& counts) {
    LayoutGuard guard(LayoutLock());
    const std::unordered_set<int> used = Used(TasterVisitor());
    std::vector<std::string> lines{"Diese Taster der Blöcke sind noch nicht belegt:"};
    FreeRange(lines, used, "Taster-Nr:   ", 1, BlockCardButtons(counts));
    if (counts.hBlockAnzahl != 0) {
        lines.emplace_back();
        lines.emplace_back("Diese Taster der Hilfsböcke sind noch nicht belegt:");
        FreeRange(lines, used, "Taster-Nr.   ", 257, 256 + counts.hBlockAnzahl);
    }
    if (counts.taster1Anzahl != 0) {
        lines.emplace_back();
        lines.emplace_back("Diese Taster der Kette 1 sind noch nicht belegt:");
        FreeRange(lines, used, "Taster-Nr.   ", 1001, 1000 + counts.taster1Anzahl);
    }
    if (counts.taster2Anzahl != 0) {
        lines.emplace_back();
        lines.emplace_back("Diese Taster der Kette 2 sind noch nicht belegt:");
        FreeRange(lines, used, "Taster-Nr.   ", 2001, 2000 + counts.taster2Anzahl);
    }
    return lines;
}

std::vector<std::string> FreieMelderLines(const ChannelCounts& counts) {
    LayoutGuard guard(LayoutLock());
    const std::unordered_set<int> used = UsedMelder();
    std::vector<std::string> lines{"Diese Melder kommen in keinem Fornular vor:"};
    FreeRange(lines, used, " ", 1, counts.melderAnzahl);
    return lines;
}

// ---- Browsing

int BrowseForward(BrowseKind kind, int t, const ChannelCounts& c) {
    // Each range check runs on the number as the one before left it.
    if (kind == BrowseKind::Led) {
        if (t < c.led1Anzahl) {
            ++t;
        }
        if (t >= 1000 && t < 1000 + c.led2Anzahl) {
            ++t;
        }
        if (t >= 2000 && t < 2000 + c.led3Anzahl) {
            ++t;
        }
        return t;
    }
    if (t < BlockCardButtons(c)) {
        ++t;
    }
    if (t >= 257 && t < 256 + c.hBlockAnzahl) {
        ++t;
    }
    if (t > 1000 && t < 1000 + c.taster1Anzahl) {
        ++t;
    }
    if (t > 2000 && t < 2000 + c.taster2Anzahl) {
        ++t;
    }
    return t;
}

int BrowseBack(BrowseKind kind, int t) {
    const bool start = t == 1001 || t == 2001 || (kind == BrowseKind::Taster && t == 257);
    return t > 1 && !start ? t - 1 : t;
}

} // namespace varex
