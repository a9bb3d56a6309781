#pragma once
// The push buttons, desk keys and the rotary encoder, read from the hardware component's
// button image `TasterEin` (index 1 .. 1536, not 0 = pressed).
//
// The key stage keeps the layout's switches wired to buttons, looks a pressed button pair (or a
// single button) up in the push-button command table and, when found, places its command in the
// command line and has the command processor run on it nine key-stage runs later (on the GUI
// thread), and hands each press of a desk key to its operation once. The encoder poll turns
// the encoder's two inputs into fine speed steps of the cab's train, and its push button into
// speed key 0.
//
// Control thread with the layout lock held: the push-button command table is changed only
// under that lock (loading, saving, closing the layout, the editor's table), so the lookup
// reads a table that cannot change under it.
#include <string>

namespace varex {

class TThreadState;

// What the key stage and the encoder poll keep from one run to the next.
struct TKeyState {
    int first = 0;        // first button of the current press
    int second = 0;       // second button of the current press
    int lastDesk = 0;     // last first button handed to the desk keys
    std::string lastPair; // last pair key found in the table
    // The encoder's inputs as last read, and their last change (6: none, so that the first change
    // never acts).
    int encoderState = 6;
    int encoderChange = 6;
};
extern TKeyState KeyMemory;

// Button numbers and image indexes: 1 .. 512 (block and auxiliary cards) the same, chain 1
// buttons 1001 .. 1512 at 513 .. 1024, chain 2 buttons 2001 .. 2512 at 1025 .. 1536.
// ButtonIndex gives 0 for a number that is no button (0 included).
int ButtonNumber(int index);
int ButtonIndex(int number);
// Whether button `number` is pressed; a number that is no button (a desk field of 0) reads as
// not pressed.
bool ButtonPressed(int number);

// The key of a button pair: both numbers with four digits, the first button first
// ("00121005"); a single button is the pair of that button with itself.
std::string ButtonPairKey(int first, int second);

// The row of `TastenBefehlTab` (1 .. AnzTastenBefehle - 1) whose key `Taste` equals key, by
// binary search over the character codes of the table's sorted copy (TastenBefehlZeile), so
// that a table whose keys are out of order or repeated still finds each key (of equal keys the
// first in table order); -1 when there is none.
int FindButtonPair(const std::string& key);

// The start of a run: the encoder's remembered input state set to none (so its first change
// never acts) and the key stage's state cleared.
void EncoderReset(TThreadState& thread);
// The encoder poll: reads the buttons; the held push button gives speed key 0; an input that
// changes twice in a row steps the cab train's target speed by one fine step (input A up,
// input B down).
void EncoderPoll(TThreadState& thread);
// The key stage. It reads the buttons only while the hardware is active; in simulation
// (HardwareAktiv 0) the button image is taken as it is set, so a simulated press acts as a
// real one.
void KeyStage(TThreadState& thread);

} // namespace varex
