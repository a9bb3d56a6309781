#pragma once
// Turnout switching: one turnout thrown by one coil pulse. SwitchTurnoutCoil1 pulses coil 1
// (the right position), SwitchTurnoutCoil2 coil 2 (the left position); a coupled turnout (kinds
// 10 to 13) is thrown by its driving turnout, with the coil that follows from the positions of
// both halves. Both record the pulse in the thread's pulse state, with the pulse time of the
// turnout's card (ImpulsAktuell), so that the cycle ends it after that time and lets the
// dispatcher run again only after the pause. A single turnout that already lies with the coil
// last pulsed, or that lies beyond the configured turnout count, gets no pulse.
//
// The position shown is the record's (`TvarexWeiche.Links`), which the caller has set; the
// caller has also exchanged the coils of a turnout whose connections are swapped. Both refresh
// the turnout's symbols, switch its route LEDs for an entry letter "R" or "L" (exactly), mark it
// as lying, and with the lock flag lock it for the route (TurnoutSwitched). The switching is
// announced in panel 0 of the editor's status bar while the editor is visible.
//
// Control thread, inside a dispatcher pass, layout lock held. A turnout number outside 1..256
// raises RangeError before anything changes.
#include <string_view>

namespace varex {

class TThreadState;

void SwitchTurnoutCoil1(TThreadState& thread, int Weiche, std::string_view Letter, bool Lock);
void SwitchTurnoutCoil2(TThreadState& thread, int Weiche, std::string_view Letter, bool Lock);

// A turnout switched by a route: its lock LED on, its lock count up by one, its detail symbol
// locked (repainted by the caller).
void TurnoutSwitched(int Weiche);

} // namespace varex
