#include "commands/words_crossings.h"

#include "data/bahnug_tab.h"
#include "data/name_tables.h"
#include "data/varexhard.h"
#include "data/weichen_tab.h"
#include "engine/command_list.h"
#include "symbols/bahnug.h"
#include "symbols/symbol_arrays.h"

#include <cstdint>
#include <utility>

namespace varex {

namespace {

// Which state a word sets on the crossing's symbols.
enum class Merkmal { Auto, Dauer };

// Sets the automatic lock or the permanent closing on both symbols of crossing i (the overview
// draws them too) and repaints them; a crossing without symbols has nothing to show.
void SymboleSetzen(int i, Merkmal merkmal, std::uint8_t wert) {
    auto setzen = [&](auto* symbol) {
        if (symbol == nullptr) {
            return;
        }
        (merkmal == Merkmal::Auto ? symbol->Auto : symbol->Dauer) = wert;
        symbol->Refresh();
    };
    setzen(SymBahnUG.InRange(i) ? SymBahnUG[i] : nullptr);
    setzen(SymBahnUGB.InRange(i) ? SymBahnUGB[i] : nullptr);
}

// The crossing of an automatic-lock word when its LED can be switched.
std::optional<int> AutoSchaltbar(const TBefehl& befehl, std::string_view wort) {
    const std::optional<int> i = BahnUGAus(befehl.Text, wort);
    if (!i || !IsValidLed(std::as_const(BahnUGTab)[*i].LedAuto)) {
        return std::nullopt;
    }
    return i;
}

// The check of "UAS," (ein 1) and "UAE," (ein 0): "already there" when the lock is as asked.
void PruefeAuto(TBefehl& befehl, std::string_view wort, std::uint8_t ein) {
    const std::optional<int> i = AutoSchaltbar(befehl, wort);
    if (!i) {
        return;
    }
    const bool schon =
        ein != 0 ? std::as_const(BahnUGTab)[*i].Auto == 1 : std::as_const(BahnUGTab)[*i].Auto == 0;
    if (schon) {
        befehl.StateThere = true;
    } else {
        befehl.CheckOk = true;
    }
}

void AutoSchalten(TBefehl& befehl, std::string_view wort, std::uint8_t ein) {
    PruefeAuto(befehl, wort, ein);
    if (!befehl.CheckOk) {
        return;
    }
    befehl.CheckOk = false;
    const int i = *BahnUGAus(befehl.Text, wort);
    TvarexBahnUG& u = BahnUGTab[i];
    u.Auto = ein;
    SymboleSetzen(i, Merkmal::Auto, ein);
    SetLed(u.LedAuto, ein);
    befehl.CmdOk = true;
}

// The crossing of "UDE," (ein 1) or "UDA," (ein 0) when the barrier output it queues and the
// LEDs it switches can be used.
std::optional<int> DauerSchaltbar(const TBefehl& befehl, std::string_view wort, std::uint8_t ein) {
    const std::optional<int> i = BahnUGAus(befehl.Text, wort);
    if (!i) {
        return std::nullopt;
    }
    const TvarexBahnUG& u = std::as_const(BahnUGTab)[*i];
    const int weiche = ein != 0 ? u.Wzu : u.Wauf;
    if (weiche > 0 && !TWeichenTab::InRange(weiche)) {
        return std::nullopt;
    }
    for (const int led : {u.Lzu, u.Lauf, u.LedUDE, u.LedFrei}) {
        if (!IsValidLed(led)) {
            return std::nullopt;
        }
    }
    return i;
}

// Permanent closing on or off: the crossing, its barrier drive, its group's members, its LEDs.
void DauerSchalten(int i, std::uint8_t ein) {
    TvarexBahnUG& u = BahnUGTab[i];
    u.Dauer = ein;
    SymboleSetzen(i, Merkmal::Dauer, ein);
    SetLed(u.Lzu, ein);
    SetLed(u.Lauf, ein != 0 ? 0 : 1);
    const int weiche = ein != 0 ? u.Wzu : u.Wauf;
    if (weiche > 0) {
        QueueTurnout(ein != 0 ? 1 : 2, weiche);
    }
    for (int j = 0; j < BahnUGTab.Length(); ++j) {
        if (std::as_const(BahnUGTab)[j].Master == i) {
            BahnUGTab[j].Dauer = ein;
            SymboleSetzen(j, Merkmal::Dauer, ein);
        }
    }
    SetLed(u.LedUDE, ein);
    SetLed(u.LedFrei, ein);
}

} // namespace

std::optional<int> BahnUGAus(std::string_view text, std::string_view wort) {
    const int i = NameList(EditorList::liBahnUG).Find(Bezeichnung(text, wort));
    if (!BahnUGTab.InRange(i)) {
        return std::nullopt;
    }
    return i;
}

void AusfuehrenUE(TBefehl& befehl) {
    const std::optional<int> i = BahnUGAus(befehl.Text, "UE");
    if (!i) {
        return;
    }
    const int sicher = std::as_const(BahnUGTab)[*i].Sicher;
    if (sicher != 0 && sicher != 4 && sicher != 5) {
        return;
    }
    befehl.CmdOk = true;
    QueueCrossing(1, *i);
}

void PruefeUA(TBefehl& befehl) {
    const std::optional<int> i = BahnUGAus(befehl.Text, "UA");
    if (!i) {
        return;
    }
    // A failed check means the crossing is open already.
    befehl.StateThere = true;
    befehl.CheckOk = std::as_const(BahnUGTab)[*i].Sicher > 0;
}

void AusfuehrenUA(TBefehl& befehl) {
    PruefeUA(befehl);
    if (!befehl.CheckOk) {
        return;
    }
    befehl.CheckOk = false;
    QueueCrossing(2, *BahnUGAus(befehl.Text, "UA"));
    befehl.CmdOk = true;
}

void PruefeUAS(TBefehl& befehl) {
    PruefeAuto(befehl, "UAS", 1);
}

void AusfuehrenUAS(TBefehl& befehl) {
    AutoSchalten(befehl, "UAS", 1);
}

void PruefeUAE(TBefehl& befehl) {
    PruefeAuto(befehl, "UAE", 0);
}

void AusfuehrenUAE(TBefehl& befehl) {
    AutoSchalten(befehl, "UAE", 0);
}

void AusfuehrenUDE(TBefehl& befehl) {
    const std::optional<int> i = DauerSchaltbar(befehl, "UDE", 1);
    if (!i) {
        return;
    }
    befehl.CmdOk = true;
    DauerSchalten(*i, 1);
}

void PruefeUDA(TBefehl& befehl) {
    const std::optional<int> i = DauerSchaltbar(befehl, "UDA", 0);
    if (!i) {
        return;
    }
    if (std::as_const(BahnUGTab)[*i].Dauer != 0) {
        befehl.CheckOk = true;
    } else {
        befehl.StateThere = true;
    }
}

void AusfuehrenUDA(TBefehl& befehl) {
    PruefeUDA(befehl);
    if (!befehl.CheckOk) {
        return;
    }
    befehl.CheckOk = false;
    DauerSchalten(*BahnUGAus(befehl.Text, "UDA"), 0);
    befehl.CmdOk = true;
}

} // namespace varex
