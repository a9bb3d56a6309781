#pragma once
// The panel's own operating state: route entry, command confirmation, views and the
// operating-data flag. The main window's creation resets it.
#include "platform/sort_options.h"
#include "symbols/framework.h"

#include <atomic>
#include <cstdint>

namespace varex {

// FstEingabe, FstArt, FstStrich, LSEin, KfRequired and KfCounting are shared with the symbols
// and live in symbols/framework.h; the state of the element-wise route release (FaeStrasse,
// FaeElement) belongs to its command words in commands/words_release.h.

// The desk switch STEin is read by the control thread and lives in engine/engine_state.h.
inline std::uint8_t VarexOption = 0;
// What "&Alles sichern" writes has changed since the last load or save (a layout is loaded):
// set by the closing from what a save would write now (TfTolvane::DatenGeaendert), cleared by
// "&Alles sichern" and "&Sichern direkt" while no control thread runs.
inline std::uint8_t BetriebGeaendert = 0;
// Views shown on the main window and on the second monitor (0 = none).
inline std::int16_t AnsichtMonitor1 = 1;
inline std::int16_t AnsichtMonitor2 = 0;
inline std::int16_t LupeIndex = 1;
inline std::int16_t BerueIndex = 1;
// 1: the arrow keys step through the detail views, 0: through the area overviews.
inline std::uint8_t PfeilLupen = 1;
// Two-step confirmation state of the command processor: the command line has been classified
// (KfRequired and KfCounting: symbols/framework.h).
inline std::uint8_t KfClassified = 0;

// The sort options of the sort grids.
inline TSortOptions GridSortOptions;

} // namespace varex
