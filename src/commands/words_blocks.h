#pragma once
// The block, line, uncoupler and train-number words of the panel:
// - "AZG," resets the run-time state of a block, turnout, level crossing or plain track
//   (released with "KF1"/"KF2" and counted);
// - "EA," toggles the direction permission of a single-track line, "EL," changes it while
//   exactly one of its blocks is occupied (released with "KF1"/"KF2");
// - "EK," switches an uncoupler on for its time (TimerEK switches it off);
// - "ZN," shows a block's train in the cab, "ZN " gives it a new train number and "LOE,"
//   brings the previous one back.
// All of them change records, symbols and LEDs at once; none queues a command.
//
// Every number a word uses (elements named by the data, their blocks and signals, LEDs, the
// train of a block) is checked before the first change: a refused word leaves every record as
// it was.
//
// GUI thread, layout lock held by the command processor.
#include "commands/befehle.h"

#include <string>
#include <string_view>

namespace varex {

// "AZG,<area><kind><name>": kind "B" a block (refused while the train standing in it is placed
// there), "W" a turnout, "U" a level crossing, "G" a plain track (each refused while the block
// it lies in holds or expects a train; an element without a block has none to test).
void AusfuehrenAZG(TBefehl& befehl);

// "EA,<line>": direction permission 0 <-> 1; a line that a route uses (2 or more) is refused.
void AusfuehrenEA(TBefehl& befehl);
// "EL,<line>": exactly one block of the line occupied, else "already there".
void PruefeEL(TBefehl& befehl);
// "EL,<line>": the check again; then 2 becomes 0 and every other state 1.
void AusfuehrenEL(TBefehl& befehl);

// "EK,<area><key text>": the uncoupler on, for its own time (`HoeB` from 1000 ms) or 2000 ms.
// Refused while another one is on.
void AusfuehrenEK(TBefehl& befehl);

// "ZN,<block>": the block's train (standing, else parked) into the cab (ReglerShow); a block
// without one is reported in the reply line "Kein Fahrregler im Block-Nr. <n>". The command line
// is emptied either way.
void AusfuehrenZNZeigen(TBefehl& befehl);
// "ZN <number>,<block> ZNS": the block's train gets the new train number; a positive number of
// fewer than 5 digits is padded with zeros to 5. The previous one is kept, the train run starts
// again from its beginning. A number longer than the record holds (kZugnummerZeichen) is
// refused with the reason kZugnummerZuLang.
void AusfuehrenZNNeu(TBefehl& befehl);
// "LOE,<block>": the previous train number back.
void AusfuehrenLOE(TBefehl& befehl);

// The train number that "ZN " gives: digits only with a value above 0 and fewer than 5
// characters are padded with leading zeros to 5; any other text is taken as it is.
std::string NeueZugnummer(std::string_view text);

// The text of "ZN," for a block without a train.
inline constexpr std::string_view kKeinFahrregler = "Kein Fahrregler im Block-Nr. ";

} // namespace varex
