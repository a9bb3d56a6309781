#pragma once
// The timetable interpreter: drives a train along the steps of its train run against the model
// clock. A step whose `Zeit` carries a departure time does not act before the time of day of
// `Modellzeit` has reached it. It knows seven of the step codes ("Bhf", "Fst", "ZN", "ZB",
// "RfA", "RfE", "End"), counts its waiting times in calls (one a wall-clock second) and takes
// the run selection, the direction and speed of a step, the number changes and the end of a
// run from the train-run interpreter (run_step.h).
//
// The drive stage calls TimetableStep once a wall-clock second (while the general stop is
// released) for every listed train whose `bFpl` is set, after RunStep for the same train.
// Control thread, layout lock held; the table of runs is read afresh at every call.
#include "data/zuglaeufe_tab.h"

#include <cstdint>

namespace varex {

// A train that arrives at a stop more than this (in days, about a quarter of a second) after
// the departure time of the step that follows the stop does not wait there: it is late.
inline constexpr double kLateMargin = 3e-6;

// The current step of train Zug's timetable run.
void TimetableStep(int Zug);

// The departure time of a step: its `Zeit` read as a time of day ("hh:mm" or "hh:mm:ss"), in
// milliseconds since midnight; 0 when the text is no time of day, so that the step never
// waits for the clock.
std::int64_t DepartureMs(const TvarexZLauf& step);

// The time of day of the model clock in milliseconds since midnight. Whether or not the clock
// holds a date (it does until the timetable start sets a time without one), only the time of
// day counts.
std::int64_t ModelTimeOfDayMs();

} // namespace varex
