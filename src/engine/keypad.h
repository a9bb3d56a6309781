#pragma once
// The desk's keypad: a letter key and two digits set a preset of the cab's train ("#A12"),
// three digits select a train or a storage-yard block ("#F047"). Every key is shown on the
// desk's seven-segment display; a finished entry goes to the command line and the command
// processor runs on it (on the GUI thread), which judges it.
//
// The entry in progress is the thread's `KeypadPos` (keys entered, 0 = none) and
// `KeypadText`. Control thread with the layout lock held.
namespace varex {

class TThreadState;

// The eight letter keys, in the order of the desk's key fields `Va`, `Vb`, `Vc`, `Vs`, `Vhp2`,
// `Vhp3`, `Vmin`, `Vmax`.
enum class KeypadKey { A, B, C, S, H2, H3, U, O };

// A letter key starts a new entry ("#A", "#B", "#C", "#S", "#H2", "#H3", "#U", "#O"), whatever
// was typed before, and shows its letter on digit 1 with the other digits blank.
void KeypadLetter(TThreadState& thread, KeypadKey key);
// Key k of the twelve-key block (0 .. 9, 10 "*", 11 "#"; the entry gets the character 48 + k:
// "0" .. "9", ":", ";"). The first key of an entry without a letter starts "#" and a digit; the
// third key finishes the entry: "#O10", "#O11", "#O12" become "#O100", "#O110", "#O120", an
// entry started with a digit becomes "#F" and its three keys, and the entry goes to the
// command line with "ping.wav" and the command processor runs on it.
void KeypadDigit(TThreadState& thread, int k);

} // namespace varex
