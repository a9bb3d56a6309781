#pragma once
// The lines of the window "Aktuelle Verbindungen", computed from the layout tables without Qt:
// the cross references of one element (who refers to block 12, to signal index 3, ...), the
// users of an LED, button, coil, turnout or detector number, the numbers of the configured
// hardware that nothing uses, and the steps of the browsable LED and button reports. The
// window TfLinks only shows the lines. Lines are UTF-8.
//
// The users of a number and the free lists search the same fields, so that a number the free
// list calls unused has no user, and a number with a user is never listed as unused.
//
// Every routine takes the layout lock while it reads the tables and reads them only within
// their ranges and lengths.
#include "data/config.h"

#include <string>
#include <string_view>
#include <vector>

namespace varex {

// The element kinds that other elements refer to.
enum class LinkKind { Block, Melder, Signal, Weiche, Strasse, Gleis, BahnUG, Strecke };

// A cross-reference report: the first line, an empty line, then each section's title and the
// references it found, sections parted by an empty line.
struct LinkReport {
    std::vector<std::string> lines;
    bool found = false; // at least one reference (or finding) was listed
};

// The first line of the report on element n. designation is the element's designation as
// the editor page shows it (area and name joined; the route's name), used by the signal,
// route, track, level-crossing and line reports.
std::string LinkFirstLine(LinkKind kind, int n, std::string_view designation);

// The cross references of element n of the kind (block, detector, turnout and line by number;
// signal, route, track and level crossing by table index). A route's turnout setting whose
// number is not a whole number is listed as a finding in the turnout report.
LinkReport CrossReferences(LinkKind kind, int n, std::string_view designation);

// Users of a number: the first line, then one line per field that holds the number.
std::vector<std::string> LedEintraegeLines(int n);
std::vector<std::string> TasterEintraegeLines(int n);
std::vector<std::string> SpuleEintraegeLines(int n);
std::vector<std::string> WeicheEintraegeLines(int n);
std::vector<std::string> MelderEintraegeLines(int n);

// True when nothing uses the number (a detector with an LED of its own is used).
bool IstLedFrei(int n);
bool IstTasterFrei(int n);
bool IstMelderFrei(int n);

// The lists of unused numbers of the configured chains and cards.
std::vector<std::string> FreieLedsLines(const ChannelCounts& counts);
std::vector<std::string> FreieTasterLines(const ChannelCounts& counts);
std::vector<std::string> FreieMelderLines(const ChannelCounts& counts);

// The buttons of the block cards: twice BlockAnzahl, at most 256.
int BlockCardButtons(const ChannelCounts& counts);

// The browse steps of the LED and button reports: the number shown after the arrow button,
// or t itself at the end of a range (the button then does nothing).
enum class BrowseKind { Led, Taster };
int BrowseForward(BrowseKind kind, int t, const ChannelCounts& counts);
int BrowseBack(BrowseKind kind, int t);

} // namespace varex
