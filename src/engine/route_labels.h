#pragma once
// The route labels of the main window that the engine writes: the cab's route sequence
// (`FstFolgeLabels`), route labels (`ZugF1` to `ZugF3`) and stop-data labels of the cab's
// train, and the train-run indicator `lbZL`. The engine keeps what it last wrote to them,
// since some of its steps read a label's state (whether `ZugF1` is empty, whether `lbZL` is
// shown); every engine writer of these labels goes through the routines here.
//
// Under the layout lock (control thread, or the GUI thread for the cab's route deletion).
#include "engine/panel_sink.h"

#include <string>
#include <utility>
#include <vector>

namespace varex {

// The texts last written to the cab labels through SetCabLabel, each control once, in the
// controls' order (one block of memory: the recorder reads it at every letting go of the lock),
// and whether lbZL is shown (steps of the cycle read both).
using TCabLabelTexts = std::vector<std::pair<PanelControl, std::string>>;
extern TCabLabelTexts CabLabelTexts;
extern bool RouteRequestOn;
// The kept text of a cab label, made empty when the control has none yet.
std::string& KeptCabLabel(PanelControl control);

// Number texts of the route list's cab labels: a block or detector number as its decimal text,
// 0 as empty; a route index as its decimal text, -1 as empty.
std::string BlockLabelText(int n);
std::string RouteLabelText(int r);
// Number texts of the route choice: "X" for -1, empty for 0, else the decimal number.
std::string ChoiceLabelText(int n);

// Writes the text of a cab label and keeps it.
void SetCabLabel(PanelControl control, const std::string& text);
// The text last written to a cab label through SetCabLabel ("" when none).
std::string CabLabel(PanelControl control);

// The cab's route labels of train Zug, only when Zug is above 0 and the cab's train: the route
// sequence from the block list entries 1 to 7, the route labels from the route list entries 1
// to 3, the stop-data labels from the train's stop data.
void ShowCabRouteLabels(int Zug);

// A train-run or timetable route request refused: lbZL yellow while the train moves, red while
// it stands, shown, and lbInfo "ZL Zug = " + train + " Strasse " + route.
void ShowRouteRequestRefused(int Zug, int Strasse);
// A train-run or timetable route request admitted: lbInfo emptied when lbZL was shown, lbZL
// hidden.
void RouteRequestAdmitted();
// lbZL hidden (a train-run or timetable switch turned off), the info line left as it is.
void HideRouteRequest();
// Whether lbZL is shown.
bool RouteRequestShown();

// Forgets the kept label states (the cab's labels empty, lbZL hidden).
void ResetRouteLabels();

} // namespace varex
