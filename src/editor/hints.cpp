// The input hints of the element pages.
#include "editor/hints.h"

#include "platform/convert.h"

#include <algorithm>

namespace varex::vedit {

namespace {

std::string N(long long v) {
    return IntToStr(v);
}

// The buttons: those of the block cards (two per block, at most 256), the auxiliary-block
// cards and the two button chains. The four switch fields of a block (TastSEnter) also accept
// 513..999.
std::string TasterHint(const HintCounts& c, bool switches) {
    const int blockButtons = std::min(2 * c.blockAnzahl, 256);
    if (blockButtons == 0) {
        return " Keine Tasterkarten definiert, Wert = 0";
    }
    std::string s = (switches ? " Taster 1-" : " Taster von 1-") + N(blockButtons);
    if (c.hBlockAnzahl > 0) {
        s += ", 257-" + N(256 + c.hBlockAnzahl);
    }
    if (c.taster1Anzahl > 0) {
        s += ", 1001-" + N(1000 + c.taster1Anzahl);
    }
    if (c.taster2Anzahl > 0) {
        s += ", 2001-" + N(2000 + c.taster2Anzahl);
    }
    return s + (switches ? ", 513-999 oder 0" : " oder 0");
}

std::string BlockLinkHint(const HintCounts& c) {
    if (c.blockAnzahl == 0) {
        return " Es sind keine Blöcke definiert";
    }
    std::string s = " Block von 1-" + N(c.blockAnzahl);
    if (c.hBlockAnzahl > 0) {
        s += ", 201-" + N(200 + c.hBlockAnzahl);
    }
    return s + " oder 0";
}

// The detectors; `more` follows the range.
std::string MelderHint(const HintCounts& c, const char* more) {
    if (c.melderAnzahl == 0) {
        return " Keine Melder definiert";
    }
    return " Melder von 1 - " + N(c.melderAnzahl) + more;
}

std::string LedHint(const HintCounts& c) {
    if (c.led1Anzahl == 0) {
        return " Keine Ledkarten definiert, Wert = 0";
    }
    std::string s = " Led von 1-" + N(c.led1Anzahl);
    if (c.led2Anzahl > 0) {
        s += ", 1001-" + N(1000 + c.led2Anzahl);
    }
    if (c.led3Anzahl > 0) {
        s += ", 2001-" + N(2000 + c.led3Anzahl);
    }
    return s + " oder 0";
}

} // namespace

std::optional<std::string> HintText(Hint hint, const HintCounts& c) {
    switch (hint) {
    case Hint::None:
        return std::nullopt;
    case Hint::AnzeigeExith:
        return std::string();
    case Hint::HBlockEnter:
        return " Block von 1 - " + N(c.blockAnzahl) + " oder 0";
    case Hint::HiBlockEnter:
        return " Hilfsblock von 201 - " + N(200 + c.hBlockAnzahl) + " oder 0";
    case Hint::BlockLinkEnter:
        return BlockLinkHint(c);
    case Hint::wBlockDEnter:
        return BlockLinkHint(c) + " oder Link (bei DKW)";
    case Hint::BlockAlleEnter:
        return " Block von 0 - 600 möglich (Definierte Blöcke)";
    case Hint::TastEnter:
        return TasterHint(c, false);
    case Hint::TastSEnter:
        return TasterHint(c, true);
    case Hint::LedEnter:
        return LedHint(c);
    case Hint::MelderEnter:
        return MelderHint(c, "");
    case Hint::MelderMEnter:
        return MelderHint(c, " oder -1 Abhängig von Fst");
    case Hint::wMelderDEnter:
        return MelderHint(c, " oder Link (bei DKW)");
    case Hint::FormSigEnter:
        if (c.signalAnzahl == 0) {
            return " Wert = 0, Es sind keine Signale (Spulen) definiert";
        }
        return " Spule von 1 - " + N(c.signalAnzahl) + " oder 0";
    case Hint::WeicheEnter:
        return " Es sind Weichen von 1 - " + N(c.weichenAnzahl) + " oder 0 möglich";
    case Hint::SignalEnter:
        if (c.anzSignale < 1) {
            return " Wert -1 (Es sind noch keine Signale definiert)";
        }
        return " Signal von 0 - " + N(c.anzSignale - 1) + " oder -1 (kein Signal)";
    case Hint::FstEnter:
        if (c.anzStrassen < 1) {
            return " Wert -1 (Es sind noch keine Fahrstrassen definiert)";
        }
        return " Fahrstr. von 0 - " + N(c.anzStrassen - 1) + " oder -1 (keine Fst)";
    case Hint::uMasterEnter:
        if (c.anzBahnUG < 1) {
            return " Wert = -1, es sind keine BÜ definiert";
        }
        return " BÜ von 0 - " + N(c.anzBahnUG - 1) + " oder -1";
    case Hint::TrennEnter:
        if (c.anzTrenn < 1) {
            return " Wert = 0, es sind keine Trennstellen definiert";
        }
        return " Trennstelle von 1 - " + N(c.anzTrenn) + " oder 0";
    case Hint::StreckeEnter:
        if (c.anzStrecken < 1) {
            return " Wert = 0, es sind keine Eingl. Strecken definiert";
        }
        return " Strecke von 1 - " + N(c.anzStrecken) + " oder 0";
    case Hint::LupeEnter:
        return " Lupe von 0 - " + N(c.lupe);
    case Hint::BeruEnter:
        return " Beru von 0 - " + N(c.beru);
    case Hint::PixelEnter:
        return " Wert in Pixel für Anzeige";
    case Hint::SpezialEnter:
        return " Speziell - siehe Handbuch";
    case Hint::Basis0Enter:
        return " Basiswert = 0 (Wird Intern belegt)";
    case Hint::Basis1Enter:
        return " Basiswert = -1 (Wird Intern belegt)";
    case Hint::Basis02Enter:
        return " Standartwert ist 0, wenn aktiv dann 1";
    case Hint::Text0Enter:
        return " Texteingabe (auch Ziffern)";
    case Hint::Text1Enter:
        return " leer, wenn keine Anzeige, sonst Gleis-Bez.";
    case Hint::bVmaxEnter:
        return " %-Wert < 100";
    case Hint::KorrEnter:
        return " Wert von -5 bis 5 (-50% - + 50%)";
    case Hint::VerzoegEnter:
        return " Es sind Werte von 0 - 60 Sekunden möglich";
    case Hint::bTypEnter:
        return " Es sind Typen von 0 - 3 möglich";
    case Hint::gTypEnter:
        return " Es sind Typen von 0 - 8 möglich";
    case Hint::wTypEnter:
        return " Es sind Typen von 0 - 13 möglich";
    case Hint::mtTypEnter:
        return " Es sind Typen von 0 - 2 möglich";
    case Hint::sTypEnter:
        return " Es sind Typen von 0 - 9 möglich";
    case Hint::oTypEnter:
        return " Es sind Typen von 0 - 4 möglich";
    case Hint::uTypEnter:
        return " Siehe Hilfedatei weil Bitkombinationen";
    case Hint::RichtungEnter:
        return " Es nur 0 oder 1 möglich";
    case Hint::RichtVarexEnter:
        return " Es nur 1 oder 2 möglich";
    case Hint::FstHpEnter:
        return " Nur 1 oder 2 möglich, und -1 (keine Anzeige)";
    case Hint::zNumEnter:
        return " Fahrreglernummern 1 - 400";
    case Hint::wImpulsEnter:
        return " Es sind Werte von 50 - 5000 ms möglich";
    case Hint::wPauseEnter:
        return " Es sind Werte von 200 - 5000 ms möglich";
    }
    return std::nullopt;
}

} // namespace varex::vedit
