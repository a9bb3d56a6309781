#pragma once
// The flight recorder (engine/flight_recorder.h) joined to the rest of the program: the command
// processor's decisions and the program's events noted with the cycle they came before, the
// recording begun and ended with the control thread, and the replay of a saved recording on a
// control thread of its own (the headless check of "Tolvane0 --wiedergabe FILE --pruefen" and
// the replay window).
#include "commands/command_record.h"
#include "data/program_events.h"
#include "engine/flight_recorder.h"
#include "engine/flight_store.h"

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace varex {

class trdAction;
class LayoutWindows;

// The processor's decisions and the program's events into the recorder, as long as it lives
// (added on the window thread).
class TFlightCommandLink : public CommandRecorder, public ProgramEventListener {
public:
    explicit TFlightCommandLink(TFlightRecorder& recorder);
    ~TFlightCommandLink() override;
    TFlightCommandLink(const TFlightCommandLink&) = delete;
    TFlightCommandLink& operator=(const TFlightCommandLink&) = delete;
    // Keeps the event; never refuses one.
    std::string Record(const CommandEvent& event) override;
    void ProgramEventNoted(const ProgramNote& note) override;

private:
    TFlightRecorder& recorder_;
};

// An event of the window thread as the tape keeps it, and back.
std::string EncodeFlightEvent(const CommandEvent& event);
std::string EncodeFlightEvent(const ProgramNote& note);
struct TFlightEvent {
    std::optional<CommandEvent> command;
    std::optional<ProgramNote> program;
};
// nullopt for bytes that are no such event.
std::optional<TFlightEvent> DecodeFlightEvent(std::string_view bytes);

// The recording of one run of the control thread: made when operation is switched on (before
// the thread starts), ended when the thread has ended.
class TFlightRecording {
public:
    TFlightRecording(trdAction& thread, TvarexHard& hard, TFlightRecorder::Options options);
    ~TFlightRecording();
    TFlightRecording(const TFlightRecording&) = delete;
    TFlightRecording& operator=(const TFlightRecording&) = delete;
    TFlightRecorder& Recorder() { return recorder_; }

private:
    trdAction& thread_;
    TFlightRecorder recorder_;
    TFlightCommandLink link_;
};

// A saved recording replayed: run after run of the control thread, each from its first
// minute's picture on a control thread of its own; the cycles counted from the file's first.
class TFlightReplay {
public:
    // bytes: the saved file's (kept by the replay). TapeError (German) for a file that is no
    // recording, is damaged or cut off, or was made by a program whose records differ.
    explicit TFlightReplay(std::string bytes);
    ~TFlightReplay();
    TFlightReplay(const TFlightReplay&) = delete;
    TFlightReplay& operator=(const TFlightReplay&) = delete;

    const TRecordingFile& File() const { return file_; }
    // The layout's name the recording was made on.
    std::string LayoutName() const;
    // Puts the first picture in place on the hardware component (the program's, Varex()) and
    // shows it through windows; TapeError when it cannot be read.
    void Install(TvarexHard& hard, LayoutWindows& windows);
    // One cycle; false when none is left (the end, a difference or a damaged minute).
    bool Step();
    bool Running() const;
    std::uint64_t Cycles() const;
    std::int64_t Now() const;
    const TReplayDifference& Difference() const;
    // A damaged part met during the replay, German ("" none).
    std::string Fault() const;
    // The replay's control thread (after Install; for tests that plant something in it).
    trdAction* Thread() { return thread_.get(); }
    // The processor's decisions and program events, as they come.
    std::function<void(const TFlightEvent&)> OnEvent;
    // A view check met and found equal on the engine's side (engine/window_view.h), with the
    // values recorded, and a run's first picture put in place (the run's number, from 0).
    std::function<void(const TViewChecks&)> OnView;
    std::function<void(std::size_t run)> OnRunBegins;
    // What a window shows differs from the recording at the view check being met: the replay
    // stops with this difference (German, "Ansicht im Fenster: Zugliste ...").
    void WindowDiffers(std::string what);

private:
    class ReplaySink;
    // The run's first picture in place, on a control thread of its own (the run before ended).
    void BeginRun();

    std::string bytes_;
    TRecordingFile file_;
    TvarexHard* hard_ = nullptr;
    LayoutWindows* windows_ = nullptr;
    std::size_t run_ = 0;
    std::uint64_t cyclesBefore_ = 0; // of the runs replayed before
    std::string fault_;              // a run's picture that cannot be put in place
    mutable TReplayDifference difference_;
    TReplayDifference windowDifference_;
    // In front of the sink installed at Install while the replay lives.
    std::unique_ptr<ReplaySink> sink_;
    std::unique_ptr<trdAction> thread_;
    std::unique_ptr<TFlightRecorder> recorder_;
};

// "--wiedergabe FILE --pruefen": replays the file headless, as fast as it goes, and writes
// "gleich: <n> Zyklen" or the first difference to out, a fault of the file to err. Exit code 0
// equal, 1 a difference, 2 a file that cannot be read. It is the whole of its process: the replay
// runs on the process's layout tables and symbol arrays (with a hardware component and views of
// its own, the installed ones given back at its end), leaves the tables as the replay ended and
// frees every symbol with its views; a caller that goes on with a layout loads it again (or makes
// its symbols again).
int ReplayHeadless(const std::string& path, std::ostream& out, std::ostream& err);

} // namespace varex
