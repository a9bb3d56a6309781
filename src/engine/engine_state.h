#pragma once
// The engine's shared state: the globals of the control cycle and the engine-side copies of
// the widget states that the control thread must read.
//
// Guarding: the plain globals are used under the layout lock (LayoutLock) by both threads.
// The widget copies are window values (platform/window_value.h): the GUI thread writes them
// whenever the widget changes, each write taking the layout lock, so that none lands within a
// cycle's stages; the control thread reads them without the lock.
#include "engine/trace_text.h"
#include "platform/datetime.h"
#include "platform/window_value.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace varex {

// ---- Engine-side copies of widget state (written by the GUI thread) ----

// "Varex ein" (`btnHardwareOn`) is down: the control loop goes on. Read only between cycles,
// by the loop's condition, never by a stage: a plain atomic.
extern std::atomic<bool> OperationSwitch;
// The general stop (`btnNotHalt`) is down.
extern WindowValue<bool> GeneralStop;
// The clock label `lbZeit` has a tag other than 0: the model clock is paused.
extern WindowValue<bool> ClockPaused;
// The editor's check box `ShowErr` is checked: queued and deferred commands are announced.
extern WindowValue<bool> ShowErr;
// The editor window is visible.
extern WindowValue<bool> EditorVisible;
// The train shown in the cab: the tag number of the cab label `ZugNr` (0: none). Engine
// operations compare a train with it before they write cab labels or desk LEDs. Written by the
// GUI thread when the cab shows another train and by the control thread when it puts a train
// into the cab.
extern WindowValue<int> CabTrain;
// The value of the cab's speed slider `ZugTempoSoll` (0 .. 100). The engine owns it while it
// changes a speed; the GUI writes it when the operator drags the slider.
extern WindowValue<int> CabSliderValue;
// The counter of the releases with counting as "ZW" shows it (0 .. 9999). No stage reads it;
// it is kept with the widget copies so that a recording's replay shows "ZW" as it stood.
extern WindowValue<int> ZwStand;

// The train list `grdZug`: the train numbers of its data rows in row order, up to the first
// empty row (a cell that is not a number reads as 0). Written by the GUI thread whenever the
// list changes, under the layout lock; the drive stage takes the trains from it.
extern std::vector<int> TrainList;
// Counted up by SetTrainList, so that the drive stage knows the window has rebuilt its list.
extern std::uint64_t TrainListGeneration;
// The GUI's writer of TrainList; takes the layout lock.
void SetTrainList(std::vector<int> trains);

// The command line `lbEin` and the reply line `lbVQ` as the main window shows them (UTF-8). No
// stage reads them: the window writes them when it looks at its lines (SetShownLines), so that a
// recording keeps what the operator saw there and its replay shows it.
extern std::string ShownCommandLine;
extern std::string ShownReply;
// The GUI's writer of both, only where they changed; takes the layout lock.
void SetShownLines(const std::string& commandLine, const std::string& reply);
// The main window's buttons other than "Stop" as it shows them: each button's caption and state
// (freed or locked, pressed, hidden), UTF-8. No stage reads it: the window writes it with the
// lines (SetShownButtons, only where it changed; takes the layout lock), so that a recording
// keeps what the operator saw of them and its replay shows it.
extern std::string ShownButtons;
void SetShownButtons(const std::string& buttons);

// ---- Globals of the control cycle (under the layout lock) ----

// Cycles counted in the current wall-clock second.
extern std::int32_t CycleCount;
// Phase of the once-a-second heartbeat.
extern std::int32_t HeartbeatPhase;
// Seconds field of the wall-clock time seen by the previous cycle.
extern std::uint16_t LastSecond;
// Stage or handler the control thread is in; panel handlers write "Sub - " and their name.
extern TTraceText TraceText;
// Sub-stage of the scan stage.
extern TTraceText TraceSubText;
// Number of the element being processed.
extern std::int32_t TraceNummer;
// The model clock and its rate (1 to 5).
extern TDateTime Modellzeit;
extern std::int16_t Zeitfaktor;
// 1 once the wall-clock second has changed while the general stop was released; kept until the
// drive stage has used it.
extern std::uint8_t SekundeVorbei;
// Key-stage runs since a push-button command was placed in the command line.
extern std::int16_t ArmedRounds;
// Seconds until the info line `lbInfo` is emptied (0: it stays).
extern std::int32_t InfoZaehler;
// The control desk is on ("#STEIN"): free turnouts that lie show their position on the desk.
extern std::uint8_t STEin;

// State of the route being set (route index or -1, turnout entry, signal step, element,
// direction change) and the route that became a train's first pre-selected route.
extern std::int32_t CurrentRoute;
extern std::int32_t AdvancedRoute;
extern std::int32_t TurnoutStep;
extern std::int32_t RouteStep;
extern std::int32_t RouteElement;
extern std::int32_t RouteReversed;

// One level-crossing job slot: a crossing index (-1: free) and its state 0 to 15.
struct TCrossingJob {
    std::int32_t BahnUG = -1;
    std::int32_t State = 0;
};
constexpr int kCrossingJobs = 5;
extern std::array<TCrossingJob, kCrossingJobs> CrossingJobs;

// ---- The declaration of the control thread's state
//
// Every variable of the engine that lives beyond one call (namespace scope, static, thread
// local), and every value outside the layout's tables and the hardware component that the
// control cycle reads or writes, has one row in StateRows() (engine_state.cpp): its name as the
// code spells it, its type, what resets it, and its kind. What needs the cycle's values is built
// from these rows and from nothing else:
// - the recording's picture and its groups of values (engine/flight_tape.cpp): one group per
//   recorded kind (Cycle, Window, Setting), each row's value in row order;
// - the self-check's snapshot (engine/self_check.cpp): every Cycle row, taken before a full
//   handling, compared after it, put back when it differs;
// - the names a replay gives a difference in a group ("CurrentRoute").
// tests/engine/test_engine_state.cpp reads the engine library's object files and refuses a
// writable variable without a row, so a value cannot leave the recording while it stays in the
// program: a new value of the cycle takes a row of kind Cycle, and the recording and the
// self-check have it.
enum class TStateKind : std::uint8_t {
    Cycle,   // the cycle's own state: recorded ("Globale Werte"), in the self-check's snapshot
    Window,  // a copy of a widget's state the window thread writes: recorded ("Fensterzustand")
    Setting, // an ini value the cycle reads, written by the window thread: recorded
             // ("Einstellungen")
    Group,   // recorded in a group of its own (the command lists: "Befehlslisten")
    Memory,  // a memory of a stage or what the engine last sent to the windows: not recorded, a
             // replay starts it afresh and the self-check holds it to the full pass
    Trace,   // where the thread is, for the error report; read by nothing of the cycle
    Tool,    // the program's machinery around the cycle (the recorder, the self-check, the
             // panel's sink, tables built once, rooms kept for their storage)
};

struct TStateRow {
    const char* name;  // as the code names it: "CurrentRoute", "flight::Tables()::tables"
    const char* type;  // its C++ type, as declared
    const char* reset; // what gives it its value again (or why it is no state of the cycle)
    TStateKind kind;
    // Its value appended to a group's bytes (the recorded kinds; null for the others).
    void (*save)(std::string& out) = nullptr;
    // Its value read from the front of bytes, which it leaves behind it; written only when
    // `write` (else only passed over). Raises the byte codec's errors for bytes that do not fit.
    void (*load)(std::string_view& bytes, bool write) = nullptr;
    // A value kept in the group as its bytes (a plain value, a window value of one, an array of
    // them): where they are and how many (0: a value with a codec of its own, saved by `save`).
    // The groups are built at every letting go of the lock: the plain values are copied as they
    // lie.
    const void* bytes = nullptr;
    std::size_t size = 0;
};

std::span<const TStateRow> StateRows();

// The rows of one recorded kind, their values in row order into out (appended), and back.
void SaveState(TStateKind kind, std::string& out);
// Raises the byte codec's errors (ByteCodecError) or RangeError for bytes that are not such a
// group; every row is read before any value is written.
void LoadState(TStateKind kind, std::string_view bytes);
// The name of the row whose value holds byte `offset` of the group's bytes ("" past its end).
std::string StateNameAt(TStateKind kind, std::string_view bytes, std::size_t offset);

} // namespace varex
