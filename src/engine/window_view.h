#pragma once
// What the main window shows of operation, part by part, as text: the train list (each listed
// train with its block and its drive mark), the cab (its train's number and name), the command line
// "EIN", the reply line "VQ", the release counter "ZW" and the buttons (the general stop "Stop" and
// the others as the window noted them, ShownButtons). The flight recorder notes a view check of
// each part once a second of the recorded time (its 'F' event, engine/flight_tape.h), taken from
// the engine's copies of the widgets (EngineView); a replay takes the same at the same cycle and
// compares, and the replay window compares what its own widgets show (they write the same texts
// with the same helpers).
#include "engine/flight_tape.h"

#include <array>
#include <cstdint>
#include <string>

namespace varex {

enum class ViewPart : std::uint8_t { Zugliste, Fahrpult, Ein, VQ, ZW, Knoepfe };
inline constexpr int kViewParts = 6;
using TViewTexts = std::array<std::string, kViewParts>;
using TViewChecks = std::array<std::uint32_t, kViewParts>;

// The part's German name as a replay names it ("Zugliste", "EIN", "Knöpfe").
const char* ViewPartName(int part);

// The texts of the parts, written the same way from the engine's copies and from the widgets.
// A row of the train list: the train's number, its block and its drive mark as the list's cells
// show them.
void AddTrainRow(std::string& text, const std::string& train, const std::string& block,
                 const std::string& mark);
// The cab: the number on `ZugNr` and, while a train is shown, its name.
std::string CabText(const std::string& number, const std::string& name);
// The general stop pressed or released, and the other buttons' states (ShownButtons).
std::string ButtonsText(bool stopDown, const std::string& others);

// The parts as the engine's copies of the widgets have them (layout lock held).
TViewTexts EngineView();
TViewChecks ViewChecks(const TViewTexts& texts);

// The view's event on the tape ('F' and the parts' view checks), and back (false: no view
// event).
std::string ViewEvent(const TViewChecks& checks);
bool ReadViewEvent(std::string_view bytes, TViewChecks& checks);
// The first part whose view checks differ, -1 none.
int FirstViewDifference(const TViewChecks& recorded, const TViewChecks& now);

} // namespace varex
