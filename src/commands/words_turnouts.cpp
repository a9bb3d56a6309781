#include "commands/words_turnouts.h"

#include "data/layoutdefaults.h"
#include "data/varexhard.h"
#include "data/weichen_tab.h"
#include "engine/command_list.h"
#include "platform/convert.h"
#include "platform/win1252.h"
#include "symbols/symbol_arrays.h"
#include "symbols/weichen.h"

#include <string>
#include <utility>

namespace varex {

namespace {

bool Verfuegbar(const TvarexWeiche& w) {
    return w.PosX > 0 && w.bSpM == 0;
}

// The detail symbol of a turnout, or null when it has none.
TWeiche* DetailSymbol(const TvarexWeiche& w) {
    const int slot = w.Index - 1;
    return SymWeichen.InRange(slot) ? SymWeichen[slot] : nullptr;
}

// The throw of "WU," and "WHU,": the record shows the new position at once, and the coil
// command follows it.
void Umstellen(int n) {
    TvarexWeiche& w = WeichenTab[n];
    w.Links = w.Links == 1 ? 0 : 1;
    w.Liegt = 1;
    QueueTurnout(w.Links == 1 ? 2 : 1, n);
}

// The lock of "WUS," and "WUE,": record, detail symbol and lock LED.
void Sperren(int n, std::uint8_t gesperrt) {
    TvarexWeiche& w = WeichenTab[n];
    w.bSpM = gesperrt;
    if (TWeiche* symbol = DetailSymbol(w)) {
        symbol->bSpM = gesperrt;
        symbol->Refresh();
    }
    SetLed(w.WSpM, gesperrt);
}

// The turnout of "WHU," when its check passes.
std::optional<int> HilfsUmstellbar(const TBefehl& befehl) {
    const std::optional<int> n = WeicheAus(befehl.Text, "WHU");
    if (!n || !Verfuegbar(std::as_const(WeichenTab)[*n]) || !TurnoutSwitchable(*n, 0)) {
        return std::nullopt;
    }
    return n;
}

// The turnout of "WUE," when the command names a placed turnout whose lock LED can be
// switched; its lock decides between CheckOk and StateThere.
std::optional<int> Entsperrbar(const TBefehl& befehl) {
    if (befehl.Text.size() <= 4) {
        return std::nullopt;
    }
    const std::optional<int> n = WeicheAus(befehl.Text, "WUE");
    if (!n || std::as_const(WeichenTab)[*n].PosX <= 0 ||
        !IsValidLed(std::as_const(WeichenTab)[*n].WSpM)) {
        return std::nullopt;
    }
    return n;
}

} // namespace

std::optional<int> WeicheAus(std::string_view text, std::string_view wort) {
    // The first character after the word and its comma (0-based).
    const std::size_t beginn = wort.size() + 1;
    if (text.size() <= beginn) {
        return std::nullopt;
    }
    const std::size_t w = text.find('W', beginn);
    if (w == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view name = text.substr(w + 1);
    int nummer = 0;
    if (TryStrToInt(name, nummer)) {
        if (!TWeichenTab::InRange(nummer) || !WeicheInUse(nummer)) {
            return std::nullopt;
        }
        return nummer;
    }
    // The word and its comma stand before the designation, so two characters always do.
    const std::string_view bereich = text.substr(w >= 2 ? w - 2 : 0, 2);
    for (int n = 1; n <= MaxWeichen; ++n) {
        const TvarexWeiche& r = std::as_const(WeichenTab)[n];
        if (WeicheInUse(n) && Win1252ToUtf8(r.Bereich.view()) == bereich &&
            Win1252ToUtf8(r.Weiche.view()) == name) {
            return n;
        }
    }
    return std::nullopt;
}

void AusfuehrenWU(TBefehl& befehl) {
    const std::optional<int> n = WeicheAus(befehl.Text, "WU");
    if (!n) {
        return;
    }
    const TvarexWeiche& w = std::as_const(WeichenTab)[*n];
    if (!Verfuegbar(w) || w.VrMa > 0) {
        return;
    }
    Umstellen(*n);
    befehl.CmdOk = true;
}

void PruefeWHU(TBefehl& befehl) {
    befehl.CheckOk = HilfsUmstellbar(befehl).has_value();
}

void AusfuehrenWHU(TBefehl& befehl) {
    const std::optional<int> n = HilfsUmstellbar(befehl);
    if (!n) {
        return;
    }
    Umstellen(*n);
    befehl.CmdOk = true;
}

void AusfuehrenWUS(TBefehl& befehl) {
    const std::optional<int> n = WeicheAus(befehl.Text, "WUS");
    if (!n || !Verfuegbar(std::as_const(WeichenTab)[*n]) ||
        !IsValidLed(std::as_const(WeichenTab)[*n].WSpM)) {
        return;
    }
    Sperren(*n, 1);
    befehl.CmdOk = true;
}

void PruefeWUE(TBefehl& befehl) {
    const std::optional<int> n = Entsperrbar(befehl);
    if (!n) {
        return;
    }
    if (std::as_const(WeichenTab)[*n].bSpM != 0) {
        befehl.CheckOk = true;
    } else {
        befehl.StateThere = true;
    }
}

void AusfuehrenWUE(TBefehl& befehl) {
    const std::optional<int> n = Entsperrbar(befehl);
    if (!n) {
        return;
    }
    if (std::as_const(WeichenTab)[*n].bSpM == 0) {
        befehl.StateThere = true;
        return;
    }
    Sperren(*n, 0);
    befehl.CmdOk = true;
}

} // namespace varex
