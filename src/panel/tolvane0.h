#pragma once
// The program's start: the fourteen windows, created in their order and kept for the whole run.
#include <vector>

class QWidget;

namespace varex {

// Creates TfTolvane, TfMonitor2, TfVedit, TfInfo, TfLinks, TfZug, TfErrFinder, TfZugLauf,
// TfBildfpl, TfFarbDef, TfBfpl, TfFplZuege, TfAutoRoute and TfBetrStd in this order (each
// creation runs that window's start-up at once) and returns them in that order.
std::vector<QWidget*> CreateProgramWindows();

} // namespace varex
