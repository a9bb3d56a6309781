#pragma once
// The desk's words, all beginning with "#": the control thread writes them into the command
// line for the desk keypad and for push-button pairs whose row holds such a text.
// - "#F,<block>" shows the train of a block in the cab, "#F<number>" train 1..399, or sets the
//   route into or out of storage-yard block 456..599;
// - "#A", "#B", "#C", "#S", "#H2", "#H3", "#U", "#O" and their digits set a speed preset of
//   the cab's train;
// - "#STEIN" and "#STAUS" switch the desk on and off;
// - "#S,<switch>.<digit>" switches a switch on (digit 1..9) or off.
// None needs a release.
//
// Every number a word uses is checked before the first change: a refused word leaves every
// record as it was.
//
// GUI thread, layout lock held by the command processor.
#include "commands/befehle.h"
#include "data/zug_tab.h"
#include "engine/panel_sink.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace varex {

// "#F,<block>": the block's train (standing, else announced, else parked; 1..399) is selected
// in the train list and shown in the cab and on the desk (ReglerShow). A block outside 1..600
// is refused.
void AusfuehrenFBlock(TBefehl& befehl);
// "#F<digits>" (no comma): a train 1..399 as "#F,"; a storage-yard block 456..599 sets the
// route out of the block when it is occupied or reserved, else the route into it (the command
// line shows the route's name, and the command counts as accepted whatever the route setting
// says); any other number is refused.
void AusfuehrenFNummer(TBefehl& befehl);

// The route of "#F" for storage-yard block n (456..599).
std::string PaternosterStrasse(int n);

// How a preset is stored in the train.
enum class TVorgabeArt : std::uint8_t {
    Feld, // the value itself
    Min,  // value x 10 as Min; Max - 30 when that is not below Max
    Max,  // value x 10 as Max; Min + 30 when Min is not below it
};

// A speed preset of the cab's train: the word, where its value stands in the text (1-based
// position and length; length 0: to the end), its default when the text there is no number,
// its limits (a value below Unter becomes UnterWert, above Ober becomes Ober), the train's
// field and the cab's label.
struct TVorgabe {
    std::string_view Wort;
    int Stelle;
    int Laenge;
    int Vorgabe;
    int Unter;
    int UnterWert;
    int Ober;
    TVorgabeArt Art;
    std::int16_t TvarexZug::*Feld;
    bool MitLabel;
    PanelControl Label;
};
std::span<const TVorgabe> Vorgaben();

// The value a preset takes from the text: read, defaulted and kept within its limits.
int VorgabeWert(const TVorgabe& vorgabe, std::string_view text);

// "#A", "#B", "#C", "#S", "#H2", "#H3", "#U", "#O": refused while the cab shows no train.
void AusfuehrenVorgabeA(TBefehl& befehl);
void AusfuehrenVorgabeB(TBefehl& befehl);
void AusfuehrenVorgabeC(TBefehl& befehl);
void AusfuehrenVorgabeS(TBefehl& befehl);
void AusfuehrenVorgabeH2(TBefehl& befehl);
void AusfuehrenVorgabeH3(TBefehl& befehl);
void AusfuehrenVorgabeU(TBefehl& befehl);
void AusfuehrenVorgabeO(TBefehl& befehl);

// "#STEIN": desk on (LED `Ein` on, `Aus` off). "#STAUS": desk off, and the route LEDs of every
// free turnout in use go off.
void AusfuehrenSTEIN(TBefehl& befehl);
void AusfuehrenSTAUS(TBefehl& befehl);

// "#S,<n>.<digit>": defined switch n (1..2512) on when the last character is a digit 1..9,
// else off, with its LED.
void AusfuehrenSchalter(TBefehl& befehl);

} // namespace varex
