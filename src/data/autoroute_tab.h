#pragma once
// The automatic route table: which train run a train gets when it is switched to train-run
// driving ("Rte.") while its number text names no run of its own. One row per assignment:
// the train ("999" for any train), the block it stands in, and the run for a train whose
// target direction is forward ("Route V") or backward ("Route R"). The runs so assigned are
// numbered from 90000.
//
// The window "Automatische Routenfindung" edits the rows in its grid and copies them here,
// under the layout lock, after every change; the cab's lookup reads them here, on the GUI
// thread or on the control thread (desk keys).
#include <cstdint>
#include <string>
#include <vector>

namespace varex {

// One row as the grid holds it: the cell texts (UTF-8).
struct TAutoRouteZeile {
    std::string Zug;
    std::string Block;
    std::string RouteV;
    std::string RouteR;
    friend bool operator==(const TAutoRouteZeile&, const TAutoRouteZeile&) = default;
};

// The lowest run number the table may assign.
inline constexpr int kErsteAutoRoute = 90000;
// The train number of a row that applies to every train.
inline constexpr int kJederZug = 999;

// The run for train zug standing in block (forward: RiSoll 1): the rows are walked in order;
// a row applies when its "Zug" is the train or 999 and its "Block" the block, compared as
// numbers ("007" is 7); it yields "Route V" or "Route R" (0 when empty or no number); the
// first applying row that yields a number above 0 ends the walk. Result: that number when it
// is 90000 or more, otherwise (none found included) 0: the switch is refused.
int FindAutoRoute(const std::vector<TAutoRouteZeile>& rows, int zug, int block, bool forward);
// The same on the table.
int FindAutoRoute(int zug, int block, bool forward);

// The table's rows (a copy) and their replacement, each under the layout lock.
std::vector<TAutoRouteZeile> AutoRouteZeilen();
void SetAutoRouteZeilen(std::vector<TAutoRouteZeile> rows);
// Counted up by every SetAutoRouteZeilen (the flight recorder takes the rows when it moved).
std::uint64_t AutoRouteGeneration();

} // namespace varex
