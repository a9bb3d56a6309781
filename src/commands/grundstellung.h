#pragma once
// The reset menu's commands on the layout: "&Formsignale Halt" (every semaphore signal to
// stop) and "&Grundstellen" (every element back to its basic position). The main window asks
// the question, clears the block outputs and shows "SS"; the work on the tables, the symbols,
// the LEDs and the command list is done here. It walks the tables by their rows (the elements in
// use, data/layout_tables.h; the symbols' refresh, symbols/symbol_tables.h).
//
// The commands queued go through the command list, which takes nothing while operation is off:
// then only the tables, symbols and LEDs are reset. Qt-free; takes the layout lock.
#include "data/layout_tables.h"

#include <vector>

namespace varex {

// The question of "&Grundstellen".
inline constexpr const char* kGrundstellenFrage = "Sollen alle Elemente grundgestellt werden?";

// "&Formsignale Halt": for every signal in table order, "Hp0" (aspect 0) when it has an Hp0
// coil (FHp0 above 0), the semaphore "Vr0" (aspect 5) when it has a Vr0 coil (FVr0) and the
// semaphore "Sh0" (aspect 8) when it has an Sh0 coil (FSh0).
void FormsignaleHalt();

// "&Grundstellen" once the operator has said Yes, in this order: every signal (aspects and
// route marks cleared, symbols refreshed, "Hp0" queued, its route-monitoring LED off); every
// block in use (states, route marks and signal marks cleared, an announced train forgotten,
// symbols refreshed, route LED off); every plain track; every turnout in use (states and locks
// cleared, symbols refreshed, its ten LEDs off); every route (not set, nothing passed, no
// train); every single-track line in use (no direction, symbols refreshed, its LEDs off);
// every level crossing (open); the separation points in use (state 2 where they change the
// direction, 1 where not, shown on their symbols); the cab's route labels and block sequence
// emptied. The trains are not changed. Which fields take which value, and which LEDs go out, the
// records' field tables say (their basic position, data/record_fields.cpp).
//
// An element whose symbols cannot be refreshed (a symbol missing) does not stop the reset of
// the others: the first such error is raised once everything else has been reset. An LED
// number that addresses no LED is skipped.
void Grundstellen();

// The tables "&Grundstellen" resets, in its order (each table whose rows have a basic position).
std::vector<TLayoutTable> BasicPositionTables();

} // namespace varex
