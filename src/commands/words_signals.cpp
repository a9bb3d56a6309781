/*
 * Turns a command text into changes of one signal's record, its desk LED and its symbols. A word
 * that names a signal resolves it through SignalAus, and paired words share a helper that takes
 * the word, field or value that differs. Words with a check step run the same finder in the check
 * and again in the execution, so the execution does not lean on the earlier answer. A refusal
 * returns with no result flag set, while StateThere reports a wish already fulfilled. SBE and SBA
 * share SBZaehler: one raises it, the other lowers it, and at zero the indicator goes out.
 */
#include "commands/words_signals.h"

#include "data/layoutwindows.h"
#include "data/name_tables.h"
#include "data/signal_tab.h"
#include "data/strassen_tab.h"
#include "data/varexhard.h"
#include "engine/command_list.h"
#include "symbols/framework.h"
#include "symbols/signal.h"
#include "symbols/symbol_arrays.h"

#include <cstdint>
#include <limits>
#include <utility>

namespace varex {

namespace {

// Both symbols of the signal take its record, when it has them.
void SignalZeigen(int i) {
    // ArToSignal gets only the index, so both arrays are tested for range and null first; a signal
    // with just one of its two symbols is skipped.
    if (SymSignale.InRange(i) && SymSignale[i] != nullptr && SymSignaleB.InRange(i) &&
        SymSignaleB[i] != nullptr) {
        ArToSignal(i);
    }
}

// Sets the automatic-operation state of both symbols and repaints them.
void SymboleAuto(int i, int automatik) {
    // Each symbol is handled on its own here, so a signal with only one of them is still updated,
    // unlike in SignalZeigen.
    if (TSignal* d = SymSignale.InRange(i) ? SymSignale[i] : nullptr) {
        d->Auto = automatik;
        d->Refresh();
    }
    if (TSignalB* b = SymSignaleB.InRange(i) ? SymSignaleB[i] : nullptr) {
        b->Auto = automatik;
        b->Refresh();
    }
}

// "SS," and "BS,".
void Sperren(TBefehl& befehl, std::string_view wort) {
    const std::optional<int> i = SignalAus(befehl.Text, wort);
    if (!i || !IsValidLed(std::as_const(SignalTab)[*i].PsSpM)) {
        return;
    }
    TvarexSignal& s = SignalTab[*i];
    s.SpM = 1;
    SetLed(s.PsSpM, 1);
    SignalZeigen(*i);
    befehl.CmdOk = true;
}

// The signal of "SE," or "BE," when the command names one whose desk LED can be switched.
std::optional<int> Entsperrbar(const TBefehl& befehl, std::string_view wort) {
    // The word and its comma take three characters, so at least two must follow: "SE,A" is refused
    // here, "SE,AB" goes on to the lookup.
    if (befehl.Text.size() <= 4) {
        return std::nullopt;
    }
    const std::optional<int> i = SignalAus(befehl.Text, wort);
    if (!i || !IsValidLed(std::as_const(SignalTab)[*i].PsSpM)) {
        return std::nullopt;
    }
    return i;
}

void PruefeEntsperren(TBefehl& befehl, std::string_view wort) {
    const std::optional<int> i = Entsperrbar(befehl, wort);
    if (!i) {
        return;
    }
    // Reads only. A signal that was found gets exactly one of the two flags; one that was not gets
    // neither.
    if (std::as_const(SignalTab)[*i].SpM != 0) {
        befehl.CheckOk = true;
    } else {
        befehl.StateThere = true;
    }
}

void Entsperren(TBefehl& befehl, std::string_view wort) {
    const std::optional<int> i = Entsperrbar(befehl, wort);
    if (!i) {
        return;
    }
    // The lock is tested again rather than taken from the check; without one, the LED and the
    // symbols stay untouched.
    if (std::as_const(SignalTab)[*i].SpM == 0) {
        befehl.StateThere = true;
        return;
    }
    TvarexSignal& s = SignalTab[*i];
    s.SpM = 0;
    SetLed(s.PsSpM, 0);
    SignalZeigen(*i);
    befehl.CmdOk = true;
}

// The signal of "SBE," when it may be switched to automatic operation.
std::optional<int> SbEinschaltbar(const TBefehl& befehl) {
    const std::optional<int> i = SignalAus(befehl.Text, "SBE");
    if (!i || !IsValidLed(std::as_const(SignalTab)[*i].PAuto)) {
        return std::nullopt;
    }
    return i;
}

// "EE1," and "EE2,".
void Ersatzsignal(TBefehl& befehl, std::string_view wort, std::int16_t TvarexSignal::*feld) {
    const std::optional<int> i = SignalAus(befehl.Text, wort);
    if (!i) {
        return;
    }
    // The member pointer picks Zs1M or Zs7M. The value 2 is the one that HAGT later sets back to
    // 1.
    SignalTab[*i].*feld = 2;
    SignalZeigen(*i);
    befehl.CmdOk = true;
}

// "LSE" and "LSA": the overview symbols of type 8 draw the light.
void Licht(TBefehl& befehl, std::uint8_t ein) {
    // Set before the loop, so that a symbol repainted by Refresh already finds the new value.
    LSEin = ein;
    befehl.CmdOk = true;
    for (int i = 0; i < SignalTab.Length(); ++i) {
        if (std::as_const(SignalTab)[i].Typ != 8 || !SymSignaleB.InRange(i)) {
            continue;
        }
        if (TSignalB* b = SymSignaleB[i]) {
            b->Refresh();
        }
    }
}

} // namespace

std::optional<int> SignalAus(std::string_view text, std::string_view wort) {
    // The position in the xSignal list is used directly as the index into SignalTab, so both must
    // keep the same order; the range test covers a list that does not match the table's length.
    const int i = NameGrid(EditorGrid::xSignal).IndexOf(Bezeichnung(text, wort));
    if (!SignalTab.InRange(i)) {
        return std::nullopt;
    }
    return i;
}

void AusfuehrenHAGT(TBefehl& befehl) {
    const std::optional<int> i = SignalAus(befehl.Text, "HAGT");
    if (!i) {
        return;
    }
    TvarexSignal& s = SignalTab[*i];
    // The signals named by the record, before anything changes.
    const int vlink = s.VLink;
    // A negative VLink means no linked signal and passes; a number of 0 or more outside the table
    // refuses the whole command.
    if (vlink >= 0 && !SignalTab.InRange(vlink)) {
        return;
    }
    int vorsignal = -1;
    if (s.FstStart >= 0) {
        if (!StrassenTab.InRange(s.FstStart)) {
            return;
        }
        vorsignal = std::as_const(StrassenTab)[s.FstStart].VrStart;
        if (vorsignal >= 0 && !SignalTab.InRange(vorsignal)) {
            return;
        }
    }

    s.Wert = 0;
    // Only the value 2 falls back to 1; a 0, for example, stays 0.
    if (s.Zs1M == 2) {
        s.Zs1M = 1;
    }
    if (s.Zs7M == 2) {
        s.Zs7M = 1;
    }
    SignalZeigen(*i);

    // The record and the symbols have changed by now whatever RunCount says; at 0 just the queued
    // commands are left out, and the word still succeeds.
    if (RunCount.load() > 0) {
        QueueStop(*i);
        if (s.FVr0 > 0) {
            QueueSignal(5, *i);
        }
        if (vlink >= 0 && std::as_const(SignalTab)[vlink].FVr0 > 0 &&
            std::as_const(SignalTab)[vlink].FSh0 > 0) {
            QueueSignal(5, vlink);
        }
        if (vorsignal >= 0) {
            QueueSignal(10, vorsignal);
        }
    }
    befehl.CmdOk = true;
}

void AusfuehrenSS(TBefehl& befehl) {
    Sperren(befehl, "SS");
}

void AusfuehrenBS(TBefehl& befehl) {
    Sperren(befehl, "BS");
}

void PruefeSE(TBefehl& befehl) {
    PruefeEntsperren(befehl, "SE");
}

void PruefeBE(TBefehl& befehl) {
    PruefeEntsperren(befehl, "BE");
}

void AusfuehrenSE(TBefehl& befehl) {
    Entsperren(befehl, "SE");
}

void AusfuehrenBE(TBefehl& befehl) {
    Entsperren(befehl, "BE");
}

void PruefeSBE(TBefehl& befehl) {
    const std::optional<int> i = SbEinschaltbar(befehl);
    if (!i) {
        return;
    }
    if (std::as_const(SignalTab)[*i].Auto == 2) {
        befehl.StateThere = true;
    } else {
        befehl.CheckOk = true;
    }
}

void AusfuehrenSBE(TBefehl& befehl) {
    const std::optional<int> i = SbEinschaltbar(befehl);
    if (!i) {
        return;
    }
    if (std::as_const(SignalTab)[*i].Auto == 2) {
        befehl.StateThere = true;
        return;
    }
    TvarexSignal& s = SignalTab[*i];
    s.Auto = 2;
    SetLed(s.PAuto, 1);
    SymboleAuto(*i, 2);
    // Reached only when Auto was not yet 2, so repeating the word does not count a signal twice.
    // At 32767 the counter stays put instead of overflowing.
    if (SBZaehler < std::numeric_limits<std::int16_t>::max()) {
        ++SBZaehler;
    }
    GetLayoutWindows().SetSbIndicator(true);
    befehl.CmdOk = true;
}

void AusfuehrenSBA(TBefehl& befehl) {
    const std::optional<int> i = SignalAus(befehl.Text, "SBA");
    if (!i || !IsValidLed(std::as_const(SignalTab)[*i].PAuto)) {
        return;
    }
    TvarexSignal& s = SignalTab[*i];
    if (s.Auto == 2) {
        // With two signals counted, the first SBA leaves 1 and the indicator stays lit; the second
        // leaves 0 and puts it out. The counter does not go below 0.
        SBZaehler = static_cast<std::int16_t>(SBZaehler > 0 ? SBZaehler - 1 : 0);
        if (SBZaehler == 0) {
            GetLayoutWindows().SetSbIndicator(false);
        }
    }
    s.Auto = 1;
    SetLed(s.PAuto, 0);
    SymboleAuto(*i, 1);
    befehl.CmdOk = true;
}

void AusfuehrenEE1(TBefehl& befehl) {
    Ersatzsignal(befehl, "EE1", &TvarexSignal::Zs1M);
}

void AusfuehrenEE2(TBefehl& befehl) {
    Ersatzsignal(befehl, "EE2", &TvarexSignal::Zs7M);
}

void AusfuehrenLSE(TBefehl& befehl) {
    Licht(befehl, 1);
}

void AusfuehrenLSA(TBefehl& befehl) {
    Licht(befehl, 0);
}

} // namespace varex
