#pragma once
// Command texts and the two command lists.
//
// Every change asked of a turnout, a signal, a route or a level crossing travels as a short
// text of decimal digits: the kind (one digit), the sub-code (two digits, "0" in front below
// 10) and the element number without leading zeros ("20112": kind 2, sub-code 1, route 12).
// The control thread's dispatcher takes at most one text per pass off the CommandList; a route
// request that cannot be admitted yet waits on the DeferredList and goes back to the end of the
// CommandList once a second.
//
// Both lists live as long as the program and share one lock of their own; every operation
// below acts on them as one indivisible step. The queue operations read the layout tables and
// take the layout lock before the lists' lock (never the other way round). Nothing is queued
// while RunCount is 0: the end of operation closes that gate before it empties the lists.
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace varex {

// Kinds of command texts.
inline constexpr int CmdTurnout = 1;      // sub-code 1 right, 2 left; turnout number
inline constexpr int CmdSetRoute = 2;     // sub-code the route's VR; route index
inline constexpr int CmdSignal = 3;       // sub-code the aspect 0..12; signal index
inline constexpr int CmdReleaseRoute = 4; // sub-code the route's VR; route index
inline constexpr int CmdCancelRoute = 6;  // sub-code the route's VR; route index
inline constexpr int CmdCrossing = 7;     // sub-code 1 close, 2 open; crossing index

// The text of a command. A kind outside 1..9, a sub-code outside 0..99 or a negative number
// cannot be written so that it reads back, and raise RangeError.
std::string CommandText(int Art, int Zustand, int Nummer);
// Reads a text back by position: character 1 the kind, 2 and 3 the sub-code, the rest the
// number. A text that is not of that form raises EConvertError.
void SplitCommandText(const std::string& text, int& Art, int& Zustand, int& Nummer);

// The announcement of a command for the info line ("Weiche 5 rechts", "Fst 1.2 vorwärts");
// reads the designation from the tables (layout lock held by the caller).
std::string CommandAnnouncement(int Art, int Zustand, int Nummer);

// An ordered list of command texts. Its own methods take the lists' lock.
class CommandTextList {
public:
    int Count() const;
    std::vector<std::string> Items() const;
    bool Contains(const std::string& text) const;

private:
    friend struct CommandListAccess;
    std::vector<std::string> items_;
};

extern CommandTextList CommandList;
extern CommandTextList DeferredList;

// The number of running control threads (0 or 1). Queue calls do nothing while it is 0.
extern std::atomic<int> RunCount;

// Start of operation: empties both lists and opens the gate (RunCount := 1).
void OpenCommandLists();
// End of operation: closes the gate (RunCount := 0) and then empties both lists, as one step,
// so that no queue call lands in a list that is being emptied.
void CloseCommandLists();

// Appends a text unless the CommandList holds an equal one; announces it when ShowErr is set.
void PushCommand(int Art, int Zustand, int Nummer);
// Takes the first text off the CommandList; Art = 0 when it was empty.
void PopCommand(int& Art, int& Zustand, int& Nummer);
// Parks a refused route request on the DeferredList (unless it is already queued again).
void PushDeferred(int Art, int Zustand, int Nummer);
// The once-a-second move back: the first deferred text goes to the end of the CommandList
// (without the duplicate test). Returns the count of the texts still deferred, or -1 when the
// DeferredList was empty and nothing moved.
int MoveDeferredBack();
// "Warteliste leeren": empties the DeferredList; true when it held at least one text.
bool ClearDeferredList();

// Both lists as bytes (for the flight recorder's pictures) and back: the texts in order.
// LoadCommandLists raises ByteCodecError for bytes that are not such lists, before anything
// changes.
std::string SaveCommandLists();
// The same appended to out.
void SaveCommandLists(std::string& out);
void LoadCommandLists(std::string_view bytes);

// A turnout may be thrown unless the operator locked it or two routes hold it.
bool TurnoutSwitchable(int Weiche, int Lage);
// Lage 1 right, 2 left; exchanged for a turnout whose coil connections are swapped.
void QueueTurnout(int Lage, int Weiche);
// Art 2 set, 4 release, 6 cancel; the route's VR is the sub-code (0: nothing is queued).
void QueueRoute(int Art, int Strasse);
void QueueSignal(int Bild, int Signal);
// "Hp0" for the signal, then "Sh0" where it has that coil.
void QueueStop(int Signal);
void QueueCrossing(int Zustand, int BahnUG);
// Drops the forward (Ri 1) or backward signal of a block to stop after a train passed it.
void SignalsToStop(int Ri, int Block);

} // namespace varex
