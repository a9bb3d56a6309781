#pragma once
// Signal aspects: SetSignalAspect shows one aspect (`Bild`, a CmdSignal sub-code) on one
// signal: the aspect field of its record, its lamp LEDs on the layout and its desk LEDs, the
// coil pulse of a semaphore signal whose record names one for the aspect (recorded in the
// thread's pulse state with the default pulse time ImpulsStandard and announced in panel 0 of
// the editor's status bar while the editor is visible), the distant signal on the same mast and
// a linked distant signal for the main aspects, and the signal's symbols.
//
// Sub-codes: 0 "Hp0", 1 "Hp1", 2 "Hp2", 3 "Sh0", 4 "Sh1" of a light signal; 5 "Vr0", 6 "Vr1",
// 7 "Vr2", 8 "Sh0", 9 "Sh1" of a semaphore signal, which only pulse their coil; 10 "Vr0",
// 11 "Vr1", 12 "Vr2" of a distant signal.
//
// Control thread, inside a dispatcher pass, layout lock held. A signal index outside SignalTab
// or a sub-code outside 0..12 raises RangeError before anything changes.
namespace varex {

class TThreadState;

void SetSignalAspect(TThreadState& thread, int Bild, int Signal);

} // namespace varex
