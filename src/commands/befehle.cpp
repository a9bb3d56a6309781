#include "commands/befehle.h"

#include "commands/words_blocks.h"
#include "commands/words_crossings.h"
#include "commands/words_keypad.h"
#include "commands/words_release.h"
#include "commands/words_routes.h"
#include "commands/words_signals.h"
#include "commands/words_turnouts.h"
#include "platform/convert.h"
#include "platform/errors.h"

#include <array>

namespace varex {

namespace {

using enum TWortTest;

// Classification, in the order of its groups: two, three, three and four characters.
constexpr std::array<TKfKlasse, 18> kKlassen{{
    {"F,", false},
    {"EL", false},
    {"FA", false},
    {"BE", false},
    {"SE", false},
    {"UA", false},
    {"FAE", false},
    {"SBE", false},
    {"UAE", false},
    {"UAS", false},
    {"UDA", false},
    {"WUE", false},
    {"AZG", true},
    {"BHA", true},
    {"FHA", true},
    {"DHA", true},
    {"WHU", true},
    {"FHAE", true},
}};

// Check procedures of the release words, by first character. No row begins with "D" or any
// other first character: "DHA" is therefore always refused at its check.
std::array<TBefehlsWort, 17> kPruefungen{{
    {"AZG,", Anfang, false, &PruefeAZG},
    {"BHA,", Anfang, false, &PruefeFHA},
    {"BE", Anfang, false, &PruefeBE}, // signal locked
    {"EL", Anfang, false, &PruefeEL}, // exactly one block of the line occupied
    {"F,", Anfang, false, &PruefeFstName},
    {"FA,", Anfang, false, &PruefeFA},
    {"FHA,", Anfang, false, &PruefeFHA},
    {"FAE,", Anfang, false, &PruefeFAE},
    {"FHAE,", Anfang, false, &PruefeFHAE},
    {"SBE", Anfang, false, &PruefeSBE}, // signal not yet automatic
    {"SE", Anfang, false, &PruefeSE},   // signal locked
    {"UA,", Anfang, false, &PruefeUA},  // crossing not open
    {"UAE", Anfang, false, &PruefeUAE}, // automatic lock on
    {"UAS", Anfang, false, &PruefeUAS}, // automatic lock off
    {"UDA", Anfang, false, &PruefeUDA}, // permanently closed
    {"WUE", Anfang, false, &PruefeWUE}, // turnout locked
    {"WHU", Anfang, false, &PruefeWHU}, // turnout may be thrown
}};

// Execution procedures of all words, by first character; each row is tested on its own except
// the "#S" chain. A text whose first character begins no row is a route name.
std::array<TBefehlsWort, 48> kAusfuehrungen{{
    // desk keypad and push-button commands
    {"#F,", Anfang, false, &AusfuehrenFBlock},
    {"#F", OhneKomma, false, &AusfuehrenFNummer},
    {"#A", Anfang, false, &AusfuehrenVorgabeA},
    {"#B", Anfang, false, &AusfuehrenVorgabeB},
    {"#C", Anfang, false, &AusfuehrenVorgabeC},
    {"#STEIN", GanzGross, false, &AusfuehrenSTEIN},
    {"#STAUS", GanzGross, true, &AusfuehrenSTAUS},
    {"#S,", Anfang, true, &AusfuehrenSchalter},
    {"#S", Anfang, true, &AusfuehrenVorgabeS},
    {"#U", Anfang, false, &AusfuehrenVorgabeU},
    {"#O", Anfang, false, &AusfuehrenVorgabeO},
    {"#H2", Anfang, false, &AusfuehrenVorgabeH2},
    {"#H3", Anfang, false, &AusfuehrenVorgabeH3},
    // train-number removal
    {"AZG,", Anfang, false, &AusfuehrenAZG},
    // route emergency release, signals
    {"BHA,", Anfang, false, &BefehlFHA},
    {"BS", Anfang, false, &AusfuehrenBS},
    {"BE", Anfang, false, &AusfuehrenBE},
    // line direction, substitute signals, uncoupler, line release
    {"EA", Anfang, false, &AusfuehrenEA},
    {"EE1", Anfang, false, &AusfuehrenEE1},
    {"EE2", Anfang, false, &AusfuehrenEE2},
    {"EK,", Anfang, false, &AusfuehrenEK},
    {"EL", Anfang, false, &AusfuehrenEL},
    // routes and element-wise release
    {"F,", Anfang, false, &FstStellen},
    {"FA,", Anfang, false, &BefehlFA},
    {"FHA,", Anfang, false, &BefehlFHA},
    {"FAE,", Anfang, false, &BefehlFAE},
    {"FHAE,", Anfang, false, &BefehlFHAE},
    // signal to stop
    {"HAGT", Anfang, false, &AusfuehrenHAGT},
    // light signals, block clearing
    {"LSE", Anfang, false, &AusfuehrenLSE},
    {"LSA", Anfang, false, &AusfuehrenLSA},
    {"LOE", Anfang, false, &AusfuehrenLOE},
    // signals
    {"SBE", Anfang, false, &AusfuehrenSBE},
    {"SBA", Anfang, false, &AusfuehrenSBA},
    {"SS", Anfang, false, &AusfuehrenSS},
    {"SE", Anfang, false, &AusfuehrenSE},
    // level crossings
    {"UA,", Anfang, false, &AusfuehrenUA},
    {"UAE", Anfang, false, &AusfuehrenUAE},
    {"UAS", Anfang, false, &AusfuehrenUAS},
    {"UDE", Anfang, false, &AusfuehrenUDE},
    {"UDA", Anfang, false, &AusfuehrenUDA},
    {"UE", Anfang, false, &AusfuehrenUE},
    // turnouts
    {"WUS", Anfang, false, &AusfuehrenWUS},
    {"WUE", Anfang, false, &AusfuehrenWUE},
    {"WHU", Anfang, false, &AusfuehrenWHU},
    {"WU,", Anfang, false, &AusfuehrenWU},
    // train numbers
    {"ZN ", Anfang, false, &AusfuehrenZNNeu},
    {"ZN,", Anfang, false, &AusfuehrenZNZeigen},
    // any other first character
    {"", Sonst, false, &FstStellen}, // a route name
}};

bool Beginnt(std::string_view text, std::string_view wort) {
    return text.substr(0, wort.size()) == wort;
}

bool Passt(const TBefehlsWort& row, std::string_view text) {
    switch (row.Test) {
    case Anfang:
        return Beginnt(text, row.Wort);
    case OhneKomma:
        return Beginnt(text, row.Wort) && text.find(',') == std::string_view::npos;
    case GanzGross:
        return UpperCase(text) == row.Wort;
    case Sonst:
        return true;
    }
    return false;
}

} // namespace

std::span<const TKfKlasse> KfKlassen() {
    return kKlassen;
}

TKfErgebnis Klassifizieren(std::string_view text) {
    for (const TKfKlasse& klasse : kKlassen) {
        if (Beginnt(text, klasse.Anfang)) {
            return {true, klasse.Zaehlung};
        }
    }
    return {};
}

std::span<TBefehlsWort> Pruefungen() {
    return kPruefungen;
}

std::span<TBefehlsWort> Ausfuehrungen() {
    return kAusfuehrungen;
}

int BefehlAusfuehren(std::span<const TBefehlsWort> tabelle, TBefehl& befehl) {
    const std::string text = befehl.Text;
    bool gruppe = false;
    if (!text.empty()) {
        for (const TBefehlsWort& row : tabelle) {
            if (row.Test != Sonst && !row.Wort.empty() && row.Wort.front() == text.front()) {
                gruppe = true;
                break;
            }
        }
    }
    int run = 0;
    bool kettePasst = false;
    try {
        for (const TBefehlsWort& row : tabelle) {
            const bool imSonst = row.Test == Sonst;
            if (imSonst == gruppe) {
                continue;
            }
            if (!imSonst && row.Wort.front() != text.front()) {
                continue;
            }
            if (!row.SonstWenn) {
                kettePasst = false;
            }
            if (kettePasst || !Passt(row, text)) {
                continue;
            }
            kettePasst = true;
            if (row.Proc != nullptr) {
                row.Proc(befehl);
                ++run;
            }
        }
    } catch (const RangeError&) {
        befehl.CheckOk = befehl.CmdOk = befehl.StateThere = befehl.KeepEntry = false;
    } catch (const EConvertError&) {
        befehl.CheckOk = befehl.CmdOk = befehl.StateThere = befehl.KeepEntry = false;
    }
    return run;
}

std::string Bezeichnung(std::string_view text, std::string_view wort) {
    return Copy(text, static_cast<long long>(wort.size()) + 2, static_cast<long long>(text.size()));
}

std::optional<int> NummerAus(std::string_view text, int lo, int hi) {
    int value = 0;
    if (!TryStrToInt(text, value) || value < lo || value > hi) {
        return std::nullopt;
    }
    return value;
}

std::string ZaehlerWeiter(std::string_view zw) {
    int n = 0;
    if (!TryStrToInt(zw, n) || n < 0 || n > 9999) {
        n = 0;
    }
    n += 1;
    if (n == 10000) {
        n = 0;
    }
    return IntToStrZero(n, 4);
}

std::string Abweisung(const TBefehl& befehl) {
    std::string text =
        befehl.Text + std::string(befehl.StateThere ? kZustandVorhanden : kAbgewiesen);
    if (!befehl.Grund.empty()) {
        text += ": " + befehl.Grund;
    }
    return text;
}

bool IstAbweisung(std::string_view vq) {
    return vq.find("abgew") != std::string_view::npos || vq.find("vorha") != std::string_view::npos;
}

void PruefeAZG(TBefehl& befehl) {
    befehl.CheckOk = true;
}

} // namespace varex
