#pragma once
// Deleting the element shown on an editor page ("Datensatz löschen" of the tools menu).
//
// Blocks, turnouts and trains keep their number and are only deactivated; tracks, signals,
// routes, level crossings, other elements and single-track lines are removed: the later
// elements move down one place and every reference above the removed one is lowered by one,
// so that it still names the same element. Afterwards the kind's symbols and name tables are
// built again.
//
// Every delete checks first and changes afterwards: the argument must name an element, the
// cross-reference test (given by the caller, the window's report) must find nothing, and the
// references that test does not search (blocks 456..600 and blocks not in use, a level
// crossing's Master, a train's preferred-track signals and routes and its LaufFst, the route
// steps of the train runs) must not name the element either. A refused or failed delete
// leaves every table byte for byte as it was: a failure while changing restores them and
// builds the kind's symbols again from them.
//
// No Qt here; messages are returned, not shown, so that the caller shows them after its
// hourglass.
#include "data/layoutwindows.h"

#include <cstddef>
#include <functional>
#include <string>

namespace varex {

enum class DeleteKind { Block, Gleis, Weiche, Signal, Strasse, BahnUG, Zug, Element, Strecke };
inline constexpr std::size_t kDeleteKinds = 9;

enum class DeleteResult {
    Done,    // changed; message is the completion text (a warning box)
    Refused, // references or a train on the layout; nothing changed; message says why
    Failed   // bad argument or an error while changing; nothing changed; the error box text
};

struct TDeleteOutcome {
    DeleteResult Result = DeleteResult::Failed;
    std::string Message; // UTF-8
};

// The cross-reference test of the kind in its silent mode: true when references exist (the
// test has then shown its report). Kinds without a test (trains, other elements) ignore it.
using TLinkTest = std::function<bool(int n)>;
// The hourglass: on (true) after the checks, before the change; off (false) when it ends.
using TBusy = std::function<void(bool on)>;

inline constexpr const char* kLinksRefusal =
    "Es gibt noch Links zu anderen Elementen - Löschen nicht erlaubt!";
inline constexpr const char* kDeleteFailure = "Fehler beim Löschen - Daten bitte nicht sichern ...";
inline constexpr const char* kTrainOnLayout =
    "Dieser Zug befindet sich noch auf der Anlage - Löschen nicht erlaubt!";

// The delete of element n of the kind: n is the block, turnout or train number, the line's
// slot 1..16, or the table index of the other kinds. The symbols are built on the views of w.
// One routine for every kind, fed by the kind's row (element_delete.cpp) and its table's rows.
TDeleteOutcome Loesche(DeleteKind kind, int n, const TLinkTest& links, LayoutWindows& w,
                       const TBusy& busy = {});

} // namespace varex
