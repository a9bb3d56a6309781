#pragma once
// The panel command words: how the command processor (TfTolvane::btnVerarbClick) classifies
// the text of the command line lbEin, and which procedure checks and which executes each word.
//
// This is the one place where a command word is tied to its procedures. A command word's own
// unit (routes, turnouts, signals, crossings, blocks, lines, uncouplers, train numbers, desk
// keypad) writes its procedures as free functions of type TBefehlProc and enters them in the
// rows of kPruefungen / kAusfuehrungen in befehle.cpp. A row without a procedure refuses its
// word ("  abgewiesen"), so a word is refused until its unit has landed.
//
// A procedure reads Text, changes records, symbols or LEDs or queues command texts, and reports
// only through the four result flags, never through a message box. An execution procedure may
// replace Text (the command line then shows the new text). A number that it takes from Text is
// range-checked before it indexes a table (NummerAus); a RangeError or EConvertError that a
// procedure raises anyway refuses the command like an unknown element.
//
// Qt-free; runs on the GUI thread with the layout lock held by the processor.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace varex {

// One press of the processor as a procedure sees it: the command text (UTF-8) and the result
// flags, all clear at the start of the press.
struct TBefehl {
    std::string Text;
    // Check procedures: the command may be released ("KF1" is asked for).
    bool CheckOk = false;
    // Execution procedures: the command was carried out.
    bool CmdOk = false;
    // On refusal: the element is already in the requested state.
    bool StateThere = false;
    // On success: clear the command line and leave the reply line as the procedure wrote it.
    bool KeepEntry = false;
    // On refusal: why, where the operator must be told (shown after the refusal).
    std::string Grund = {};
};

using TBefehlProc = void (*)(TBefehl&);

// ---- classification (first press of a command)

// One group of the classification: texts beginning with Anfang need the release "KF1"/"KF2";
// Zaehlung: a release with counting on lbZW.
struct TKfKlasse {
    std::string_view Anfang;
    bool Zaehlung;
};
// The classification in the order it is tested; the first row whose Anfang begins the text
// (case-sensitive) decides.
std::span<const TKfKlasse> KfKlassen();

// The class of a text: Required when a release is needed, Counting when it is one with
// counting. Texts of no group need neither.
struct TKfErgebnis {
    bool Required = false;
    bool Counting = false;
};
TKfErgebnis Klassifizieren(std::string_view text);

// ---- check and execution tables

// How a row's word is compared with the text.
enum class TWortTest : std::uint8_t {
    Anfang,    // the text begins with the word (case-sensitive)
    OhneKomma, // the text begins with the word and holds no comma anywhere ("#F")
    GanzGross, // the whole text in upper case is the word ("#STEIN")
    Sonst,     // any text whose first character begins no other row (the route name)
};

struct TBefehlsWort {
    // The word; a row is tested only for a text whose first character is the word's first.
    std::string_view Wort;
    TWortTest Test;
    // Tested only when the row before it in the same chain did not match (else-if): the rows
    // of one chain are consecutive, and a row without it starts a new chain.
    bool SonstWenn;
    // The procedure; nullptr: the word is refused.
    TBefehlProc Proc;
};

// The check procedures of the release words and the execution procedures of all words, in
// the order of their tests. The spans are writable so that tests can put procedures of their
// own into rows; program code enters procedures only in befehle.cpp.
std::span<TBefehlsWort> Pruefungen();
std::span<TBefehlsWort> Ausfuehrungen();

// Runs the rows of a table that match the text (the first character chooses the group; the
// rows of the group in order, each on its own unless it continues a chain). A text whose first
// character begins no row of the table runs the rows of test Sonst. Returns the number of
// procedures run (0 also when the matching rows have no procedure yet).
// RangeError and EConvertError raised by a procedure are caught: the command is refused
// (CheckOk and CmdOk cleared, StateThere and KeepEntry too).
int BefehlAusfuehren(std::span<const TBefehlsWort> tabelle, TBefehl& befehl);

// The check step and the execution step of a press.
inline int Pruefen(TBefehl& befehl) {
    return BefehlAusfuehren(Pruefungen(), befehl);
}
inline int Ausfuehren(TBefehl& befehl) {
    return BefehlAusfuehren(Ausfuehrungen(), befehl);
}

// ---- helpers for the procedures and the processor

// The designation of a command: the text from the character after the word and its comma
// (position = length of the word + 2) to the end; the comma's place may hold any character.
std::string Bezeichnung(std::string_view text, std::string_view wort);

// A number typed in the command line, accepted only when it is a whole number from lo to hi;
// otherwise none, and the procedure refuses the command like an unknown element.
std::optional<int> NummerAus(std::string_view text, int lo, int hi);

// The counter lbZW advanced by one release with counting: its number + 1 (a text that is not
// a number from 0 to 9999 counts as 0), 10000 becomes 0, shown with four digits.
std::string ZaehlerWeiter(std::string_view zw);

// Reply texts.
inline constexpr std::string_view kAbgewiesen = "  abgewiesen";
inline constexpr std::string_view kZustandVorhanden = "  Zustand bereits vorhanden";
inline constexpr std::string_view kKfMitZaehlung = " KF mit Zählung - \"KF1\" BEDIENEN";
inline constexpr std::string_view kKfOhneZaehlung = " KF ohne Zählung - \"KF1\" BEDIENEN";
inline constexpr std::string_view kKf2Bedienen = "\"KF2\" BEDIENEN";
// After a release that a change of the program's state ended, before the reason.
inline constexpr std::string_view kKfAbgebrochen = "  KF abgebrochen: ";
// The sound of a refusal.
inline constexpr std::string_view kSoundAbgewiesen = "err2.wav";

// The refusal of a command: its text followed by "  Zustand bereits vorhanden" when the
// element is already in the requested state, else by "  abgewiesen"; then ": " and the reason
// where the procedure gave one.
std::string Abweisung(const TBefehl& befehl);

// Whether the reply line holds a refusal that "Abbrechen" leaves readable.
bool IstAbweisung(std::string_view vq);

// The check of "AZG,": accepted at once.
void PruefeAZG(TBefehl& befehl);

} // namespace varex
