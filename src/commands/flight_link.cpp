#include "commands/flight_link.h"

#include "data/layout_record.h"
#include "data/layoutwindows.h"
#include "data/varexhard.h"
#include "engine/command_list.h"
#include "engine/flight_tape.h"
#include "engine/panel_sink.h"
#include "engine/vaction.h"
#include "platform/byte_codec.h"
#include "platform/errors.h"
#include "platform/filereplace.h"
#include "platform/layout_lock.h"
#include "symbols/create.h"
#include "symbols/symbol_arrays.h"

#include <algorithm>
#include <array>
#include <ostream>
#include <utility>
#include <vector>

namespace varex {

namespace {

// The first byte of an encoded event tells the decoder which fields follow. The values stand in
// recordings, so they must not be reused for something else.
constexpr std::uint8_t kCommandEvent = 1;
constexpr std::uint8_t kProgramEvent = 2;

// Views that hold the symbols of a headless replay.
class HeadlessView : public TControlHost {
public:
    void InsertControl(TGraphicControl& control) override { controls.push_back(&control); }
    void RemoveControl(TGraphicControl& control) override {
        controls.erase(std::remove(controls.begin(), controls.end(), &control), controls.end());
    }
    std::vector<TGraphicControl*> controls;
};

class HeadlessWindows : public NoLayoutWindows {
public:
    // The controls are told that their parent goes and the lists are emptied before the symbols
    // are freed, all while the views still exist. ParentDestroyed must not lead back to
    // RemoveControl, which would erase from the list being walked.
    ~HeadlessWindows() override {
        LayoutGuard guard(LayoutLock());
        auto detach = [](HeadlessView& v) {
            for (TGraphicControl* c : v.controls) {
                c->ParentDestroyed();
            }
            v.controls.clear();
        };
        std::for_each(lupen.begin(), lupen.end(), detach);
        std::for_each(berue.begin(), berue.end(), detach);
        FreeAllSymbols();
    }
    // Indexes 0 to 8 match the nine views of the array; others give null.
    TControlHost* LupenFlaeche(int i) override {
        return i >= 0 && i <= 8 ? &lupen[static_cast<std::size_t>(i)] : nullptr;
    }
    TControlHost* BeruFlaeche(int i) override {
        return i >= 0 && i <= 5 ? &berue[static_cast<std::size_t>(i)] : nullptr;
    }
    void CreateSymbols() override { CreateAllSymbols(*this); }
    std::array<HeadlessView, 9> lupen;
    std::array<HeadlessView, 6> berue;
};

} // namespace

// ---- events ------------------------------------------------------------------------------------

std::string EncodeFlightEvent(const CommandEvent& e) {
    // The order of the writes is the format: DecodeFlightEvent reads the same fields in the same
    // sequence, so the two must be changed together.
    std::string out;
    TByteWriter w(out);
    w.Byte(kCommandEvent);
    w.Unsigned(static_cast<std::uint64_t>(e.kind));
    w.Unsigned(static_cast<std::uint64_t>(e.source));
    w.Bytes(e.line);
    w.Bytes(e.reply);
    // Bit 0 is the release and bit 1 the counting, so a release with counting is stored as 3.
    w.Byte(static_cast<std::uint8_t>((e.release ? 1 : 0) | (e.counted ? 2 : 0)));
    w.Signed(e.counterBefore);
    w.Signed(e.counterAfter);
    w.Unsigned(static_cast<std::uint64_t>(e.end));
    // -1 stands for no event; the decoder accepts only 0 up to Fault.
    w.Signed(e.change ? static_cast<std::int64_t>(*e.change) : -1);
    return out;
}

std::string EncodeFlightEvent(const ProgramNote& note) {
    std::string out;
    TByteWriter w(out);
    w.Byte(kProgramEvent);
    w.Unsigned(static_cast<std::uint64_t>(note.event));
    w.Bytes(note.detail);
    return out;
}

// Gives nothing for an unknown first byte or when the reader throws a VarexError; what was read up
// to then is dropped.
std::optional<TFlightEvent> DecodeFlightEvent(std::string_view bytes) {
    try {
        TByteReader r(bytes);
        TFlightEvent event;
        const std::uint8_t kind = r.Byte();
        if (kind == kCommandEvent) {
            CommandEvent e;
            // The last enumerator is handed over as the bound for the value read, so a kind added
            // after LineChanged needs this line changed too.
            e.kind = static_cast<CommandEvent::Kind>(
                r.Unsigned(static_cast<std::uint64_t>(CommandEvent::Kind::LineChanged)));
            e.source = static_cast<CommandSource>(
                r.Unsigned(static_cast<std::uint64_t>(kLastCommandSource)));
            e.line = std::string(r.Bytes(4096));
            e.reply = std::string(r.Bytes(4096));
            const std::uint8_t flags = r.Byte();
            e.release = (flags & 1) != 0;
            e.counted = (flags & 2) != 0;
            e.counterBefore = Narrow<int>(r.Signed());
            e.counterAfter = Narrow<int>(r.Signed());
            e.end = static_cast<ReleaseEnd>(
                r.Unsigned(static_cast<std::uint64_t>(ReleaseEnd::Zustand)));
            const std::int64_t change = r.Signed();
            // A value outside the range leaves the change empty and does not spoil the rest of the
            // event; the -1 of the encoder takes this way.
            if (change >= 0 && change <= static_cast<std::int64_t>(ProgramEvent::Fault)) {
                e.change = static_cast<ProgramEvent>(change);
            }
            event.command = std::move(e);
        } else if (kind == kProgramEvent) {
            ProgramNote note{static_cast<ProgramEvent>(
                                 r.Unsigned(static_cast<std::uint64_t>(ProgramEvent::Fault))),
                             std::string(r.Bytes(4096))};
            event.program = std::move(note);
        } else {
            return std::nullopt;
        }
        return event;
    } catch (const VarexError&) {
        return std::nullopt;
    }
}

// The recorder is held by reference and has to outlive this link, which passes events on until its
// destructor has unregistered it.
TFlightCommandLink::TFlightCommandLink(TFlightRecorder& recorder) : recorder_(recorder) {
    AddCommandRecorder(this);
    AddProgramEventListener(this);
}

TFlightCommandLink::~TFlightCommandLink() {
    RemoveProgramEventListener(this);
    RemoveCommandRecorder(this);
}

// The answer is empty whatever happens to the note, so this recorder never causes a release to be
// refused.
std::string TFlightCommandLink::Record(const CommandEvent& event) {
    recorder_.NoteEvent(EncodeFlightEvent(event));
    return {};
}

void TFlightCommandLink::ProgramEventNoted(const ProgramNote& note) {
    recorder_.NoteEvent(EncodeFlightEvent(note));
}

// ---- recording ---------------------------------------------------------------------------------

TFlightRecording::TFlightRecording(trdAction& thread, TvarexHard& hard,
                                   TFlightRecorder::Options options)
    : thread_(thread), recorder_(hard, thread, std::move(options)), link_(recorder_) {
    // The recorder is started before the thread gets its pointer. The destructor goes the other
    // way round, clearing the pointer before Stop, so that the thread is not left pointing at a
    // stopped recorder.
    recorder_.Start();
    thread_.Recorder = &recorder_;
}

TFlightRecording::~TFlightRecording() {
    thread_.Recorder = nullptr;
    recorder_.Stop();
}

// ---- replay ------------------------------------------------------------------------------------

// The replayed cycles' effects on the panel go on to the sink installed before (the replay
// window shows them), but not a command placed on the command line (what the operator's window
// made of it is on the tape: his lines as its copies, his window's decisions as events), nor
// their records for the operator's journal: the replay is not
// operation, and the journal's taking of a record (it reads the time) would be an input of the
// replayed cycle that the recorded one, whose sink passed it to the window thread, never had.
class TFlightReplay::ReplaySink : public PanelSink {
public:
    explicit ReplaySink(PanelSink* inner) : inner_(inner) {}
    PanelSink* Inner() const { return inner_; }

    // The command and reply lines show what the recording's copies of them say (the replay
    // window writes them): what the cycle wrote there reached the operator's copies when his
    // window looked, and so it reaches the replay's.
    void SetText(PanelControl c, const std::string& t) override {
        if (c != PanelControl::lbEin && c != PanelControl::lbVQ) {
            Out().SetText(c, t);
        }
    }
    void SetFontColor(PanelControl c, PanelColor v) override { Out().SetFontColor(c, v); }
    void SetEnabled(PanelControl c, bool v) override { Out().SetEnabled(c, v); }
    void SetVisible(PanelControl c, bool v) override { Out().SetVisible(c, v); }
    void SetHeight(PanelControl c, int v) override { Out().SetHeight(c, v); }
    void SetColor(PanelControl c, PanelColor v) override { Out().SetColor(c, v); }
    void SetDown(PanelControl c, bool v) override { Out().SetDown(c, v); }
    void SetPosition(PanelControl c, int v) override { Out().SetPosition(c, v); }
    void SetTrainCell(int z, int col, const std::string& t) override {
        Out().SetTrainCell(z, col, t);
    }
    void ShowPhoto(const std::string& path) override { Out().ShowPhoto(path); }
    void SetStatusPanel(int panel, const std::string& t) override {
        Out().SetStatusPanel(panel, t);
    }
    void RunHandler(PanelHandler h) override { Out().RunHandler(h); }
    void ShowError(const std::string& t) override { Out().ShowError(t); }
    void PlaySound(const std::string& f) override { Out().PlaySound(f); }
    void PlaceCommand(CommandSource, const std::string&) override {}
    void Record(const EngineRecord&) override {}

private:
    // There may have been no sink when the replay was installed; the effects then go to
    // NoPanelSink().
    PanelSink& Out() { return inner_ != nullptr ? *inner_ : NoPanelSink(); }

    PanelSink* inner_;
};

// The file is read from the member because the argument has already been moved from. This needs
// bytes_ to be declared before file_ in the class, as members are initialised in that order.
TFlightReplay::TFlightReplay(std::string bytes)
    : bytes_(std::move(bytes)), file_(ReadRecordingFile(bytes_)) {
    // Checked before any run is set up: a recording whose record signature differs is refused as a
    // whole.
    if (file_.signature != flight::RecordSignature()) {
        throw flight::TapeError("Aufzeichnung: Sie stammt von Programmversion " + file_.version +
                                ", deren Datensätze sich von denen dieser Version unterscheiden; "
                                "sie kann nicht wiedergegeben werden.");
    }
}

TFlightReplay::~TFlightReplay() {
    if (recorder_) {
        recorder_->Stop();
    }
    if (thread_) {
        thread_->Recorder = nullptr;
        CloseCommandLists();
    }
    // The earlier sink comes back only while this one is still installed; a sink set by someone
    // else in the meantime stays.
    if (sink_ && InstalledPanelSink() == sink_.get()) {
        SetPanelSink(sink_->Inner());
    }
}

// Takes what stands between "Anlage " and the first comma: "Anlage Nord, 3 Fahrten" gives "Nord".
// Without a comma the count stays huge and substr takes the rest; without the prefix the name is
// empty.
std::string TFlightReplay::LayoutName() const {
    const std::string prefix = "Anlage ";
    const std::string& s = file_.summary;
    if (s.rfind(prefix, 0) == 0) {
        return s.substr(prefix.size(), s.find(',') - prefix.size());
    }
    return {};
}

void TFlightReplay::Install(TvarexHard& hard, LayoutWindows& windows) {
    // A second Install starts again at the first run but does not wrap the sink anew, which would
    // make this sink its own inner one.
    if (!sink_) {
        sink_ = std::make_unique<ReplaySink>(InstalledPanelSink());
        SetPanelSink(sink_.get());
    }
    // Both are kept as pointers and used again at each later run, so they must live as long as the
    // replay goes on.
    hard_ = &hard;
    windows_ = &windows;
    run_ = 0;
    cyclesBefore_ = 0;
    BeginRun();
}

// Sets up the run that run_ points to, which must be a valid index. The old recorder is destroyed
// before the old thread object, because it was built on it.
void TFlightReplay::BeginRun() {
    if (thread_) {
        thread_->Recorder = nullptr;
        recorder_->Stop();
        CloseCommandLists();
        recorder_.reset();
        thread_.reset();
    }
    thread_ = std::make_unique<trdAction>(*hard_);
    recorder_ = std::make_unique<TFlightRecorder>(*hard_, *thread_, file_.runs[run_]);
    // The handlers look up OnEvent and OnView at the time of the call, so these may be set after
    // Install. An event that cannot be decoded is passed over.
    recorder_->OnEvent = [this](std::string_view bytes) {
        if (OnEvent) {
            if (const std::optional<TFlightEvent> e = DecodeFlightEvent(bytes)) {
                OnEvent(*e);
            }
        }
    };
    recorder_->OnView = [this](const TViewChecks& checks) {
        if (OnView) {
            OnView(checks);
        }
    };
    recorder_->Install(*windows_);
    thread_->Recorder = recorder_.get();
    // Install already reaches this for the first run, so OnRunBegins must be set before Install to
    // be told of it.
    if (OnRunBegins) {
        OnRunBegins(run_);
    }
}

// Lets the window report a difference of its own, which ends the replay. Only the first one
// counts, and none is taken before a run exists.
void TFlightReplay::WindowDiffers(std::string what) {
    if (windowDifference_.found || !recorder_) {
        return;
    }
    windowDifference_ = recorder_->Difference();
    windowDifference_.found = true;
    // Cycles() already includes the earlier runs, so Difference returns this record without adding
    // them again.
    windowDifference_.cycle = Cycles();
    windowDifference_.time = recorder_->CycleTime();
    windowDifference_.part = recorder_->Part();
    windowDifference_.what = std::move(what);
}

bool TFlightReplay::Step() {
    if (!Running()) {
        return false;
    }
    thread_->Cycle();
    // A recorder that has stopped by itself, with neither a difference nor a fault, has reached
    // the end of its run.
    if (!recorder_->Running() && !recorder_->Difference().found && recorder_->TapeFault().empty() &&
        !windowDifference_.found && run_ + 1 < file_.runs.size()) {
        // The run replayed equal to its end: the next one from its picture.
        cyclesBefore_ += recorder_->Cycles();
        // The cycles had to be added first, because BeginRun replaces the recorder that counted
        // them. After runs of 100 and 50 cycles, Cycles() gives 150.
        ++run_;
        try {
            BeginRun();
        } catch (const std::exception& e) {
            // A set fault_ makes Running false, so this Step returns false and the caller's loop
            // ends; Fault() then gives the text.
            fault_ = e.what();
        }
    }
    return Running();
}

bool TFlightReplay::Running() const {
    return recorder_ && fault_.empty() && !windowDifference_.found && recorder_->Running();
}

std::uint64_t TFlightReplay::Cycles() const {
    return cyclesBefore_ + (recorder_ ? recorder_->Cycles() : 0);
}

std::int64_t TFlightReplay::Now() const {
    return recorder_ ? recorder_->Now() : 0;
}

// A difference the window reported goes before the recorder's. The recorder's is copied afresh at
// each call, so the offset is added just once: cycle 5 of a run that follows 100 cycles becomes
// 105. The next call may overwrite what the returned reference shows.
const TReplayDifference& TFlightReplay::Difference() const {
    if (windowDifference_.found) {
        return windowDifference_;
    }
    difference_ = recorder_ ? recorder_->Difference() : TReplayDifference();
    if (difference_.found) {
        difference_.cycle += cyclesBefore_; // counted from the file's first cycle
    }
    return difference_;
}

std::string TFlightReplay::Fault() const {
    if (!fault_.empty()) {
        return fault_;
    }
    return recorder_ ? recorder_->TapeFault() : std::string();
}

// Returns 0 when all runs replay equal, 1 when a difference is found and 2 for a fault or an
// exception.
int ReplayHeadless(const std::string& path, std::ostream& out, std::ostream& err) {
    try {
        std::string bytes = ReadWholeFile(path);
        // The replay's own hardware component: no port of this machine is ever touched.
        SimulatedPortIo noPorts;
        TvarexHard hard(&noPorts);
        // Declared before the windows and the replay and so destroyed after them: both are taken
        // down while the replay's own hardware is still the global one, and only then do the
        // earlier globals return.
        struct Restore {
            TvarexHard* hard = &Varex();
            LayoutWindows* windows = &GetLayoutWindows();
            ~Restore() {
                SetLayoutWindows(windows);
                SetVarex(hard);
            }
        } restore;
        SetVarex(&hard);
        HeadlessWindows windows;
        SetLayoutWindows(&windows);
        TFlightReplay replay(std::move(bytes));
        out << replay.File().summary << "\n";
        replay.Install(hard, windows);
        while (replay.Step()) {
        }
        // Asked before the difference, so a fault decides the result even if a difference was
        // found as well.
        if (!replay.Fault().empty()) {
            err << replay.Fault() << "\n";
            return 2;
        }
        if (replay.Difference().found) {
            out << "Unterschied in " << replay.Difference().Text() << "\n";
            return 1;
        }
        out << "gleich: " << replay.Cycles() << " Zyklen\n";
        return 0;
    } catch (const std::exception& e) {
        err << e.what() << "\n";
        return 2;
    }
}

} // namespace varex
