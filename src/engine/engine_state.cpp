/*
 * Defines the engine's shared state values and lists them in one constexpr table, from which the
 * recorded ones are saved to bytes, loaded back and found again by byte offset. A recorded row
 * ties its variable to a Codec through SaveRow and LoadRow; a plain value's row also carries
 * address and size, so that SaveState can copy it without a call. SaveState, LoadState and
 * StateNameAt walk the table in the same order, and that order alone tells which bytes belong to
 * which value. The setters replace the train list and the shown texts under the layout lock.
 */
#include "engine/engine_state.h"

#include "data/bahnug_tab.h"
#include "data/bildfpl_tab.h"
#include "data/block_tab.h"
#include "data/config.h"
#include "data/gleis_tab.h"
#include "data/name_tables.h"
#include "data/signal_tab.h"
#include "data/sondertasten_tab.h"
#include "data/sonst_tab.h"
#include "data/strassen_tab.h"
#include "data/strecken_tab.h"
#include "data/tastenbefehl_tab.h"
#include "data/trenn_tab.h"
#include "data/weichen_tab.h"
#include "data/zuglaeufe_tab.h"
#include "engine/command_list.h"
#include "engine/drive.h"
#include "engine/keys.h"
#include "engine/route_labels.h"
#include "engine/short_circuits.h"
#include "platform/byte_codec.h"
#include "platform/checked.h"
#include "platform/errors.h"
#include "platform/layout_lock.h"

#include <cstring>
#include <ostream>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace varex {

std::ostream& operator<<(std::ostream& out, const TTraceText& t) {
    return out << t.view();
}

std::atomic<bool> OperationSwitch{false};
// The one flag defined here that starts as true: the general stop holds until something stores
// false.
WindowValue<bool> GeneralStop{true};
WindowValue<bool> ClockPaused{false};
WindowValue<bool> ShowErr{false};
WindowValue<bool> EditorVisible{false};
WindowValue<int> CabTrain{0};
WindowValue<int> CabSliderValue{0};
WindowValue<int> ZwStand{0};
// A plain vector without protection of its own: replace it through SetTrainList, which holds the
// layout lock and counts the generation, so that what was kept for the old list can be told from
// the new one.
std::vector<int> TrainList;
// Recorded with the Cycle kind, while the list itself goes with the Window kind. Loading writes
// both directly and does not pass through SetTrainList, so a loaded list counts nothing up.
std::uint64_t TrainListGeneration = 0;
// The three shown texts are ordinary strings, so unlike the window values above they must be read
// and written with the layout lock held.
std::string ShownCommandLine;
std::string ShownReply;
std::string ShownButtons;

// The types of the recorded values here are repeated in their table rows, and Row does not compile
// when the two differ. A changed width also changes the recorded bytes and shifts each later value
// of the same kind.
std::int32_t CycleCount = 0;
std::int32_t HeartbeatPhase = 0;
std::uint16_t LastSecond = 0;
// The three trace values have rows of kind Trace without save or load functions, so loading a
// recorded state leaves them as they are.
TTraceText TraceText;
TTraceText TraceSubText;
std::int32_t TraceNummer = 0;
TDateTime Modellzeit = 0.0;
std::int16_t Zeitfaktor = 1;
std::uint8_t SekundeVorbei = 0;
std::int16_t ArmedRounds = 0;
std::int32_t InfoZaehler = 0;
std::uint8_t STEin = 0;

// The starting values from here to RouteReversed equal those the table rows give for a run's
// start: -1 for the two routes, 0 for the steps. Keep both in line when one changes.
std::int32_t CurrentRoute = -1;
std::int32_t AdvancedRoute = -1;
std::int32_t TurnoutStep = 0;
std::int32_t RouteStep = 0;
std::int32_t RouteElement = 0;
std::int32_t RouteReversed = 0;

// Has no codec of its own and is recorded as the raw bytes of the whole array. TCrossingJob must
// therefore stay trivially copyable; a std::string member, for example, would stop the build at
// the codec's assertion.
std::array<TCrossingJob, kCrossingJobs> CrossingJobs{};

// Takes the list by value, so a caller's copy is made before the lock is taken and only the move
// happens under it.
void SetTrainList(std::vector<int> trains) {
    const LayoutGuard guard(LayoutLock());
    TrainList = std::move(trains);
    // Counted under the same guard as the replacement, so a reader holding the lock cannot see the
    // new list with the old number. It counts even when the new list equals the old one.
    ++TrainListGeneration;
}

// Both lines change under one guard, so a reader with the lock gets a command line and the reply
// that was passed along with it.
void SetShownLines(const std::string& commandLine, const std::string& reply) {
    const LayoutGuard guard(LayoutLock());
    // An equal text is left untouched: a repeated call costs a comparison under the lock but no
    // assignment. Each line is compared for itself, so a new reply does not rewrite the command
    // line.
    if (ShownCommandLine != commandLine) {
        ShownCommandLine = commandLine;
    }
    if (ShownReply != reply) {
        ShownReply = reply;
    }
}

void SetShownButtons(const std::string& buttons) {
    const LayoutGuard guard(LayoutLock());
    if (ShownButtons != buttons) {
        ShownButtons = buttons;
    }
}

// ---- the declaration

namespace {

// How a value goes into a group's bytes and back: plain values as their bytes, window values
// and atomics as the bytes of what they hold, texts and lists with their lengths.
template <typename T> struct Codec {
    // Stops types that own memory, whose bytes would mean nothing after loading. A raw pointer
    // passes this check and would be stored as an address, so a variable holding one must not get
    // a recorded row.
    static_assert(std::is_trivially_copyable_v<T>, "a value without a codec of its own");
    static void Save(std::string& out, const T& v) {
        out.append(reinterpret_cast<const char*>(&v), sizeof v);
    }
    static void Load(TByteReader& r, T& v, bool write) {
        // Read whether or not the value is to be written: the dry run has to move on by the same
        // number of bytes, or the rows after this one would be checked at the wrong place.
        const std::string_view bytes = r.Raw(sizeof(T));
        if (write) {
            // Copied rather than read through a cast pointer, because a value can begin at any
            // offset in the record and need not be aligned for its type.
            std::memcpy(static_cast<void*>(&v), bytes.data(), sizeof(T));
        }
    }
};

// Goes through load and store and leaves the bytes to the codec of the held type, so a window
// value and a plain value of the same type have the same form in the record.
template <typename T> struct Codec<WindowValue<T>> {
    static void Save(std::string& out, const WindowValue<T>& v) { Codec<T>::Save(out, v.load()); }
    static void Load(TByteReader& r, WindowValue<T>& v, bool write) {
        T x{};
        // The true here concerns only the local x, which has to be filled to be stored below. The
        // caller's write flag decides about the variable itself.
        Codec<T>::Load(r, x, true);
        if (write) {
            v.store(x);
        }
    }
};

// An atomic cannot be copied as an object, so the value it holds is taken out and put back by the
// same steps as for a window value.
template <typename T> struct Codec<std::atomic<T>> {
    static void Save(std::string& out, const std::atomic<T>& v) { Codec<T>::Save(out, v.load()); }
    static void Load(TByteReader& r, std::atomic<T>& v, bool write) {
        T x{};
        Codec<T>::Load(r, x, true);
        if (write) {
            v.store(x);
        }
    }
};

// No length is written, since the bounds are part of the type: the elements simply follow one
// another. Changing Low or High therefore changes the size of the record; 1 to 32 with four-byte
// values gives 128 bytes.
template <typename T, int Low, int High> struct Codec<CheckedArray<T, Low, High>> {
    static void Save(std::string& out, const CheckedArray<T, Low, High>& a) {
        for (const T& v : a) {
            Codec<T>::Save(out, v);
        }
    }
    static void Load(TByteReader& r, CheckedArray<T, Low, High>& a, bool write) {
        for (T& v : a) {
            // The flag is handed on, so a dry run passes over every element without changing one.
            // In a writing run the elements change one by one, which is why LoadState checks the
            // whole input first.
            Codec<T>::Load(r, v, write);
        }
    }
};

template <> struct Codec<std::string> {
    static void Save(std::string& out, const std::string& v) { TByteWriter(out).Bytes(v); }
    static void Load(TByteReader& r, std::string& v, bool write) {
        // The length comes from the input, so the reader is given a bound of 1 << 20, that is
        // 1048576 bytes, before the text is taken.
        const std::string_view bytes = r.Bytes(1 << 20);
        if (write) {
            v.assign(bytes);
        }
    }
};

// A list of numbers: its length, then the numbers as they lie (one copy, not one call per number:
// the train list is read at every letting go of the lock).
template <> struct Codec<std::vector<int>> {
    static void Save(std::string& out, const std::vector<int>& v) {
        TByteWriter w(out);
        // The count goes first, because Load must know how many bytes to take; the numbers
        // themselves follow without separators or lengths of their own.
        w.Unsigned(v.size());
        w.Raw(v.data(), v.size() * sizeof(int));
    }
    static void Load(TByteReader& r, std::vector<int>& v, bool write) {
        // The bound is applied before the multiplication below: with at most 100000 numbers of
        // four bytes, the size stays at 400000 bytes and cannot overflow.
        const std::uint64_t n = r.Unsigned(100000);
        const std::string_view bytes = r.Raw(static_cast<std::size_t>(n) * sizeof(int));
        if (write) {
            v.resize(static_cast<std::size_t>(n));
            // An empty vector may give a null data pointer, which memcpy must not receive even for
            // zero bytes. The resize above has already emptied the list in this case.
            if (n != 0) {
                std::memcpy(v.data(), bytes.data(), bytes.size());
            }
        }
    }
};

template <> struct Codec<TCabLabelTexts> {
    static void Save(std::string& out, const TCabLabelTexts& m) {
        TByteWriter w(out);
        w.Unsigned(m.size());
        for (const auto& [control, text] : m) {
            w.Unsigned(static_cast<std::uint64_t>(control));
            w.Bytes(text);
        }
    }
    // Read through the list's own insertion: each control once, in order, however they came.
    static void Load(TByteReader& r, TCabLabelTexts& m, bool write) {
        const std::uint64_t n = r.Unsigned(10000);
        // All pairs are collected first and the texts held as views, so a broken entry in the
        // middle raises its error while the list is still as it was.
        std::vector<std::pair<PanelControl, std::string_view>> read;
        for (std::uint64_t i = 0; i < n; ++i) {
            const auto control = static_cast<PanelControl>(r.Unsigned(0xFFFF));
            read.emplace_back(control, r.Bytes(4096));
        }
        if (write) {
            // KeptCabLabel is given only the control and not m, so this codec works only for the
            // list that KeptCabLabel keeps. Clearing first removes labels that the record does not
            // hold; if a control came twice, its later text would stand.
            m.clear();
            for (const auto& [control, text] : read) {
                KeptCabLabel(control) = text;
            }
        }
    }
};

template <> struct Codec<TKeyState> {
    static void Save(std::string& out, const TKeyState& k) {
        TByteWriter w(out);
        // The order of these five numbers is their only identification, so it must match the list
        // of pointers in Load.
        for (int v : {k.first, k.second, k.lastDesk, k.encoderState, k.encoderChange}) {
            w.Signed(v);
        }
        w.Bytes(k.lastPair);
    }
    static void Load(TByteReader& r, TKeyState& k, bool write) {
        // Filled completely before k is replaced, so k never holds a mixture of old and new
        // fields. A field added to TKeyState but missing from Save and Load would be set to its
        // default by each load.
        TKeyState read;
        for (int* v :
             {&read.first, &read.second, &read.lastDesk, &read.encoderState, &read.encoderChange}) {
            *v = Narrow<int>(r.Signed());
        }
        read.lastPair = std::string(r.Bytes(64));
        if (write) {
            k = std::move(read);
        }
    }
};

// The variable is a template argument, so each row gets a function of its own that needs only the
// output string. That lets the table hold plain function pointers and stay constexpr.
template <auto& V> void SaveRow(std::string& out) {
    Codec<std::remove_cvref_t<decltype(V)>>::Save(out, V);
}
// Reads one value from the front of bytes and shortens the view by what was read, so calling the
// rows in turn walks through the record. When the codec raises an error, the view is left
// unshortened.
template <auto& V> void LoadRow(std::string_view& bytes, bool write) {
    TByteReader r(bytes);
    // For a reference parameter decltype(V) names a reference type; it is stripped so that the
    // codec of the variable's own type is chosen.
    Codec<std::remove_cvref_t<decltype(V)>>::Load(r, V, write);
    bytes.remove_prefix(r.Position());
}

// Whether a value's group bytes are its own bytes as they lie (what its codec writes): a trivially
// copyable value, a window value of one, an array of such.
template <typename T> struct PlainBytes : std::bool_constant<std::is_trivially_copyable_v<T>> {};
// The size comparison keeps out a window value that carries anything besides the held value: its
// raw bytes would be longer than what its codec writes, and SaveState and LoadState would
// disagree.
template <typename T>
struct PlainBytes<WindowValue<T>>
    : std::bool_constant<PlainBytes<T>::value && sizeof(WindowValue<T>) == sizeof(T)> {};
// Asks the same of an array: it must be exactly its elements. For 32 plain four-byte elements the
// array has to measure 128 bytes; anything stored beside them makes the row use the codec.
template <typename T, int Low, int High>
struct PlainBytes<CheckedArray<T, Low, High>>
    : std::bool_constant<PlainBytes<T>::value &&
                         sizeof(CheckedArray<T, Low, High>) ==
                             CheckedArray<T, Low, High>::length * sizeof(T)> {};

template <auto& V, typename Declared>
constexpr TStateRow Row(const char* name, const char* type, TStateKind kind, const char* reset) {
    using T = std::remove_cvref_t<decltype(V)>;
    // The type is also kept as text in the row. This check ties that text to the variable, so a
    // type changed in only one of the two places is found at compile time.
    static_assert(std::is_same_v<T, Declared>, "the row's type is the variable's");
    // SaveState copies these rows as raw memory, but LoadState still reads them through the codec.
    // A trivially copyable type with a codec that writes some other form must therefore be made an
    // exception in PlainBytes.
    if constexpr (PlainBytes<T>::value) {
        return {name, type, reset, kind, &SaveRow<V>, &LoadRow<V>, &V, sizeof(T)};
    } else {
        // No address and size are given here: SaveState tells by a size of 0 that it has to call
        // the save function.
        return {name, type, reset, kind, &SaveRow<V>, &LoadRow<V>};
    }
}

// A value that is not recorded (a recorded kind's row names its variable: VAREX_STATE).
constexpr TStateRow Named(const char* name, const char* type, TStateKind kind, const char* reset) {
    // The table is constexpr, so a row that reaches the throw does not compile. Without this, a
    // value of a recorded kind could be listed with null functions and be silently left out of
    // each record.
    if (kind == TStateKind::Cycle || kind == TStateKind::Window || kind == TStateKind::Setting) {
        throw std::logic_error("a recorded value's row names its variable");
    }
    // The null functions are what SaveState, LoadState and StateNameAt test to pass over a row, so
    // rows of this sort add no bytes.
    return {name, type, reset, kind, nullptr, nullptr};
}

// A recorded value: its variable, type, kind and what resets it.
#define VAREX_STATE(name, type, kind, reset) Row<name, type>(#name, #type, TStateKind::kind, reset)

// (Types whose names hold a comma.)
using TCrossingJobSlots = std::array<TCrossingJob, kCrossingJobs>;
using TCardPulses = CheckedArray<WindowValue<std::int32_t>, 1, 32>;
using TTrainMarks = CheckedArray<char, 1, MaxZuege>;

// The table. The recorded kinds' rows keep their order on the tape (the record signature
// changes with any row).
constexpr TStateRow kRows[] = {
    // -- the cycle's own state (Cycle): recorded, and held by the self-check
    VAREX_STATE(CycleCount, std::int32_t, Cycle, "0 at a run's start and each new second"),
    VAREX_STATE(HeartbeatPhase, std::int32_t, Cycle, "0 at a run's start and after a beat"),
    VAREX_STATE(LastSecond, std::uint16_t, Cycle, "each cycle: the second it saw"),
    VAREX_STATE(Modellzeit, TDateTime, Cycle, "the operating state's load; 'Zeit' command"),
    VAREX_STATE(Zeitfaktor, std::int16_t, Cycle, "the operating state's load; 'Zeit' command"),
    VAREX_STATE(SekundeVorbei, std::uint8_t, Cycle, "0 once the drive stage used it"),
    VAREX_STATE(ArmedRounds, std::int16_t, Cycle, "0 when a push-button command is placed"),
    VAREX_STATE(InfoZaehler, std::int32_t, Cycle, "0 when the info line is emptied"),
    VAREX_STATE(STEin, std::uint8_t, Cycle, "'#STEIN'/'#STAUS', 0 at operation's end"),
    VAREX_STATE(CurrentRoute, std::int32_t, Cycle, "-1 at a run's start and a route set"),
    VAREX_STATE(AdvancedRoute, std::int32_t, Cycle, "-1 at a run's start"),
    VAREX_STATE(TurnoutStep, std::int32_t, Cycle, "0 at a run's start and a route set"),
    VAREX_STATE(RouteStep, std::int32_t, Cycle, "0 at a run's start and a route set"),
    VAREX_STATE(RouteElement, std::int32_t, Cycle, "0 at a run's start and a route set"),
    VAREX_STATE(RouteReversed, std::int32_t, Cycle, "0 at a run's start and a route set"),
    VAREX_STATE(CrossingJobs, TCrossingJobSlots, Cycle, "a slot freed when its sequence ends"),
    VAREX_STATE(TrainListGeneration, std::uint64_t, Cycle, "counts on; never reset"),
    VAREX_STATE(ShortCircuitList, std::string, Cycle, "the short-circuit check, each scan"),
    VAREX_STATE(KeyMemory, TKeyState, Cycle, "EncoderReset at a run's start"),
    VAREX_STATE(CabLabelTexts, TCabLabelTexts, Cycle,
                "ResetRouteLabels; each write of a cab label"),
    VAREX_STATE(RouteRequestOn, bool, Cycle, "ResetRouteLabels; a route request admitted"),
    VAREX_STATE(DriveFactor100, int, Cycle, "DriveStart at a run's start, from FahrIntervall"),
    VAREX_STATE(DriveFactor200, int, Cycle, "DriveStart at a run's start, from FahrIntervall"),
    VAREX_STATE(TrainMarks, TTrainMarks, Cycle,
                "the drive stage's pass of a train; ForgetTrainMark: its row dropped"),
    VAREX_STATE(AnzHGleise, std::int16_t, Cycle, "a layout's load and close; the editor"),
    VAREX_STATE(AnzWeichen, std::int16_t, Cycle, "a layout's load and close; the editor"),
    VAREX_STATE(AnzStrecken, std::int16_t, Cycle, "a layout's load and close; the editor"),
    VAREX_STATE(AnzSignale, std::int16_t, Cycle, "a layout's load and close; the editor"),
    VAREX_STATE(AnzStrassen, std::int16_t, Cycle, "a layout's load and close; the editor"),
    VAREX_STATE(AnzSonstige, std::int16_t, Cycle, "a layout's load and close; the editor"),
    VAREX_STATE(AnzBahnUG, std::int16_t, Cycle, "a layout's load and close; the editor"),
    VAREX_STATE(AnzGleise, std::int16_t, Cycle, "a layout's load and close; the editor"),
    VAREX_STATE(AnzTrenn, std::int16_t, Cycle, "a layout's load and close; the editor"),
    VAREX_STATE(AnzTastenBefehle, std::int16_t, Cycle, "a layout's load and close; the editor"),
    VAREX_STATE(AnzSondertasten, std::int16_t, Cycle, "a layout's load and close; the editor"),
    VAREX_STATE(AnzZugLaeufe, std::int16_t, Cycle, "the train runs' load and close"),
    VAREX_STATE(AnzBildfplZeilen, std::int16_t, Cycle, "the graphical timetable's load"),
    VAREX_STATE(SBZaehler, std::int16_t, Cycle, "a load without the operating state"),
    VAREX_STATE(EditGeaendert, std::uint8_t, Cycle, "0 when the editor stores or loads"),
    // -- copies of widget states (Window): the window thread writes them, recorded
    VAREX_STATE(GeneralStop, WindowValue<bool>, Window, "'Stop'pressed or released"),
    VAREX_STATE(ClockPaused, WindowValue<bool>, Window, "the clock label's tag"),
    VAREX_STATE(ShowErr, WindowValue<bool>, Window, "the editor's check box ShowErr"),
    VAREX_STATE(EditorVisible, WindowValue<bool>, Window, "the editor shown or hidden"),
    VAREX_STATE(CabTrain, WindowValue<int>, Window, "the cab shows another train"),
    VAREX_STATE(CabSliderValue, WindowValue<int>, Window, "the cab's slider moved"),
    VAREX_STATE(HardwareAktiv, WindowValue<std::uint8_t>, Window, "the switch 'Hardware'"),
    VAREX_STATE(RunCount, std::atomic<int>, Window, "1 at operation's start, 0 at its end"),
    VAREX_STATE(ZwStand, WindowValue<int>, Window, "each release with counting"),
    VAREX_STATE(TrainList, std::vector<int>, Window, "SetTrainList: the train list rebuilt"),
    VAREX_STATE(ShownCommandLine, std::string, Window, "SetShownLines: lbEin changed"),
    VAREX_STATE(ShownReply, std::string, Window, "SetShownLines: lbVQ changed"),
    VAREX_STATE(ShownButtons, std::string, Window, "SetShownButtons: a button changed"),
    // -- the ini values the cycle reads (Setting): recorded
    VAREX_STATE(MelderIntervall, WindowValue<int>, Setting, "the ini file; the settings"),
    VAREX_STATE(FahrIntervall, WindowValue<int>, Setting, "the ini file; the settings"),
    VAREX_STATE(TastenIntervall, WindowValue<int>, Setting, "the ini file; the settings"),
    VAREX_STATE(DrehreglerIntervall, WindowValue<int>, Setting, "the ini file; the settings"),
    VAREX_STATE(RWPause, WindowValue<int>, Setting, "the ini file; the settings"),
    VAREX_STATE(WLage, WindowValue<std::uint8_t>, Setting, "the ini file; the settings"),
    VAREX_STATE(StopRW, WindowValue<std::uint8_t>, Setting, "the ini file; the settings"),
    VAREX_STATE(GleisBM, WindowValue<std::uint8_t>, Setting, "the ini file; the settings"),
    VAREX_STATE(RangDirekt, WindowValue<std::uint8_t>, Setting, "the ini file; the settings"),
    VAREX_STATE(FotosEin, WindowValue<std::uint8_t>, Setting, "the ini file; the settings"),
    VAREX_STATE(ImpulsStandard, WindowValue<std::int32_t>, Setting, "the ini file; the settings"),
    VAREX_STATE(ImpulsPause, WindowValue<std::int32_t>, Setting, "the ini file; the settings"),
    VAREX_STATE(ImpulsAktuell, WindowValue<std::int32_t>, Setting, "each coil pulse's card"),
    VAREX_STATE(AnzLupen, WindowValue<std::int16_t>, Setting, "the ini file; the settings"),
    VAREX_STATE(AnzBerue, WindowValue<std::int16_t>, Setting, "the ini file; the settings"),
    VAREX_STATE(KartenImpulse, TCardPulses, Setting, "the ini file; the settings"),
    // -- recorded in a group of their own (Group)
    Named("CommandList", "CommandTextList", TStateKind::Group,
          "'Befehlslisten'; emptied at operation's start"),
    Named("DeferredList", "CommandTextList", TStateKind::Group,
          "'Befehlslisten'; emptied at operation's start"),
    // -- not recorded: read only between cycles
    Named("OperationSwitch", "std::atomic<bool>", TStateKind::Tool,
          "'Varex ein'/'Varex aus': read by the loop's condition between cycles, never by a "
          "stage"),
    // -- the memories of the stages, and what the engine last sent to the windows (Memory)
    Named("TrackWrites()::notes", "TNotedWrites", TStateKind::Memory,
          "tracks written since the track scan's last run; forgotten with the table's count"),
    Named("RouteWrites()::notes", "TNotedWrites", TStateKind::Memory,
          "routes written since the route watch's last run; forgotten with the table's count"),
    Named("shown", "Shown", TStateKind::Memory,
          "the cab's displays as last sent: ResetCabDisplay at a run's start, another cab train"),
    Named("shownBlockCell", "CheckedArray<std::string, 1, MaxZuege>", TStateKind::Memory,
          "the train list's cells as last sent: DriveStart, a new train list"),
    Named("markWritten", "CheckedArray<bool, 1, MaxZuege>", TStateKind::Memory,
          "the drive marks sent since the list was rebuilt: DriveStart, a new train list"),
    Named("shownBlock", "CheckedArray<std::int16_t, 1, MaxZuege>", TStateKind::Memory,
          "the block each train's list cell shows: DriveStart, a new train list"),
    Named("shownGeneration", "std::uint64_t", TStateKind::Memory,
          "the train list the cells belong to: DriveStart, a new train list"),
    // -- where the thread is (Trace)
    Named("TraceText", "TTraceText", TStateKind::Trace, "each stage at its beginning"),
    Named("TraceSubText", "TTraceText", TStateKind::Trace, "each sub-stage at its beginning"),
    Named("TraceNummer", "std::int32_t", TStateKind::Trace, "each element handled"),
    // -- the machinery around the cycle (Tool)
    Named("MemoryTrust", "std::atomic<TMemoryTrust>", TStateKind::Tool,
          "how long the memories are trusted: set only by measurements and tests"),
    Named("SelfCheckOn", "std::atomic<bool>", TStateKind::Tool,
          "the self-check switched on: the environment at the start, tests"),
    Named("failureHandler", "std::function<void(const std::string&)>", TStateKind::Tool,
          "what the self-check does with a difference: tests"),
    Named("failureMutex", "std::mutex", TStateKind::Tool, "guards failureHandler"),
    Named("Run()::before", "Snapshot", TStateKind::Tool,
          "the self-check's snapshot, taken anew before each full handling (its room kept)"),
    Named("SelfCheckPass()::now", "std::vector<std::uint8_t>", TStateKind::Tool,
          "the self-check's inputs read anew at each check (its room kept)"),
    Named("installed", "std::atomic<PanelSink*>", TStateKind::Tool,
          "the panel's sink: installed by the program and the tests"),
    Named("checkSink", "PanelSink*", TStateKind::Tool,
          "the self-check's sink while a full handling runs"),
    Named("Remembering()::sink", "RememberingSink", TStateKind::Tool,
          "what each thread last sent on each control, for the self-check"),
    Named("NoPanelSink()::none", "NullSink", TStateKind::Tool, "a sink that shows nothing"),
    Named("ListLock()::lock", "std::mutex", TStateKind::Tool, "guards the command lists"),
    Named("Buckets()::buckets", "ChoiceBuckets", TStateKind::Tool,
          "the route choice's index, built anew by each drive stage (its room kept)"),
    Named("currentPass", "const RouteChoicePass*", TStateKind::Tool,
          "the route choice's index while a drive stage runs, null after it"),
    Named("RouteChoicePass::From()::none", "const std::vector<int>", TStateKind::Tool,
          "an empty list of routes (never written)"),
    Named("kFalscheWeicheText", "const std::string", TStateKind::Tool, "a fixed text"),
    Named("inPortBackend", "thread_local bool", TStateKind::Tool,
          "set while the recorder's port backend works within one access"),
    Named("flight::Tables()::tables", "const std::array<TapTable, 13>", TStateKind::Tool,
          "the tables the recording watches, made once"),
};

#undef VAREX_STATE

} // namespace

// The span points at the constant table itself, which lasts as long as the program, so callers may
// keep it and the names in it.
std::span<const TStateRow> StateRows() {
    return kRows;
}

// Appends to out without clearing it. No lock is taken here, while the setters above replace their
// values under the layout lock, so the caller must keep them from running meanwhile.
void SaveState(TStateKind kind, std::string& out) {
    // The plain values one after the other into a buffer, which goes into out in one piece
    // before each value with a codec of its own and at the end.
    char plain[512];
    std::size_t n = 0;
    for (const TStateRow& row : kRows) {
        if (row.kind != kind || row.save == nullptr) {
            continue;
        }
        // A row that fills the buffer exactly still fits: 496 + 16 = 512. With 500 bytes held, a
        // row of 16 does not, so the 500 are flushed and the 16 go straight to out; the resulting
        // bytes are the same either way.
        if (row.size != 0 && n + row.size <= sizeof plain) {
            std::memcpy(plain + n, row.bytes, row.size);
            n += row.size;
            continue;
        }
        // The buffered values belong to earlier rows and must reach out before this one, otherwise
        // the record would no longer follow the table's order.
        out.append(plain, n);
        n = 0;
        // A plain value gets here when it did not fit into the rest of the buffer, which includes
        // one larger than the whole buffer. It is appended directly, in the form its codec would
        // give it.
        if (row.size != 0) {
            out.append(static_cast<const char*>(row.bytes), row.size);
        } else {
            row.save(out);
        }
    }
    // Brings out the plain values since the last flush; with n at 0 it adds nothing.
    out.append(plain, n);
}

// Replaces the values of one kind from what SaveState wrote for the same kind and the same table.
// The variables are written directly and no lock is taken here.
void LoadState(TStateKind kind, std::string_view bytes) {
    // Read through once without writing: bytes that do not fit change nothing.
    std::string_view check = bytes;
    for (const TStateRow& row : kRows) {
        if (row.kind == kind && row.load != nullptr) {
            // Works on the copy of the view, so bytes still begins at the first row when the
            // writing pass starts.
            row.load(check, false);
        }
    }
    // Input that is too long gets through every row and shows only here, as a remainder. A kind
    // whose rows have no load functions, such as Trace, accepts nothing but empty input.
    if (!check.empty()) {
        throw ByteCodecError("Werte falscher Länge");
    }
    for (const TStateRow& row : kRows) {
        if (row.kind == kind && row.load != nullptr) {
            // Takes the same steps over the same bytes as the dry run, so a length or bound that
            // passed there passes here as well.
            row.load(bytes, true);
        }
    }
}

// Tells which value of a saved group a byte belongs to, for instance the first byte in which two
// records differ. Rows are decoded without writing, since texts and lists have no fixed length to
// calculate with.
std::string StateNameAt(TStateKind kind, std::string_view bytes, std::size_t offset) {
    // Kept before the loop because each row shortens bytes; the difference between the two sizes
    // is the end of the row just read.
    const std::size_t size = bytes.size();
    try {
        for (const TStateRow& row : kRows) {
            if (row.kind == kind && row.load != nullptr) {
                row.load(bytes, false);
                // The first row that ends beyond the offset contains it. For the Cycle kind,
                // CycleCount ends at 4 and HeartbeatPhase at 8, so offset 5 fails 5 < 4, passes 5
                // < 8 and gives HeartbeatPhase.
                if (offset < size - bytes.size()) {
                    return row.name;
                }
            }
        }
    } catch (const ByteCodecError&) {
    }
    // An empty name means that no row was found: the offset lies at or beyond the end of the
    // values, the kind has no recorded rows, or the bytes could not be decoded as far as the
    // offset.
    return {};
}

} // namespace varex
