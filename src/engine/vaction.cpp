#include "engine/vaction.h"

#include "data/config.h"
#include "data/stellpult.h"
#include "engine/block_scan.h"
#include "engine/command_list.h"
#include "engine/crossings.h"
#include "engine/cycle_recorder.h"
#include "engine/dispatcher.h"
#include "engine/drive.h"
#include "engine/element_occupancy.h"
#include "engine/engine_state.h"
#include "engine/keys.h"
#include "engine/occupancy.h"
#include "engine/panel_leds.h"
#include "engine/panel_sink.h"
#include "engine/route_passage.h"
#include "engine/short_circuits.h"
#include "platform/byte_codec.h"
#include "platform/clock.h"
#include "platform/convert.h"
#include "platform/datetime.h"
#include "platform/layout_lock.h"
#include "platform/thread_name.h"
#include "symbols/hauptgleis.h"
#include "symbols/symbol_arrays.h"

#include <exception>
#include <utility>
#include <vector>

namespace varex {

// The memories of the stages that pass over what has not changed (memory.h), one cycle to the
// next.
// No memory is trusted for longer than a second: each forgets at least once a second, in its own
// slot of the round (memory.h, TTrustLimit).
struct trdAction::Memories {
    TBlockScan blocks;            // "Block", "Hilfsblock", "Pseudoblock"
    TTurnoutScan turnouts;        // "Weiche"
    TTrackScan tracks;            // "Gleise"
    TCrossingScan crossings;      // "BahnUG"
    TRouteWatch routes;           // "Fahrstrassen"
    TCrossingTest crossingTest;   // "BahnUG-Test"
    TRestingTrains restingTrains; // the drive stage's trains
    TShownColours shownColours;   // the drive stage's train-number colours
    TTrustLimit trust;

    Memories() {
        blocks.LimitTrust(trust);
        turnouts.LimitTrust(trust);
        tracks.LimitTrust(trust);
        crossings.LimitTrust(trust);
        routes.LimitTrust(trust);
        crossingTest.LimitTrust(trust);
        restingTrains.LimitTrust(trust);
        shownColours.LimitTrust(trust);
    }
};

namespace {

// Seconds field of a time of day.
int SecondOf(std::int64_t ms) {
    return static_cast<int>((ms / 1000) % 60);
}

} // namespace

double ModelClockStep(int zeitfaktor) {
    switch (zeitfaktor) {
    case 2:
        return 0.000022148;
    case 3:
        return 0.000033722;
    case 4:
        return 0.000044296;
    case 5:
        return 0.00005587;
    default:
        return 0.000011574;
    }
}

const char* CyclePartName(CyclePart part) {
    switch (part) {
    case CyclePart::Start:
        return "Start";
    case CyclePart::Second:
        return "Second";
    case CyclePart::ScanPause:
        return "ScanPause";
    case CyclePart::Inputs:
        return "Inputs";
    case CyclePart::Blocks:
        return "Blocks";
    case CyclePart::Detectors:
        return "Detectors";
    case CyclePart::Turnouts:
        return "Turnouts";
    case CyclePart::Tracks:
        return "Tracks";
    case CyclePart::Crossings:
        return "Crossings";
    case CyclePart::Leds:
        return "Leds";
    case CyclePart::Routes:
        return "Routes";
    case CyclePart::CrossingTest:
        return "CrossingTest";
    case CyclePart::ShortCircuits:
        return "ShortCircuits";
    case CyclePart::Encoder:
        return "Encoder";
    case CyclePart::Pulses:
        return "Pulses";
    case CyclePart::Keys:
        return "Keys";
    case CyclePart::Drive:
        return "Drive";
    case CyclePart::BlockOutputs:
        return "BlockOutputs";
    case CyclePart::Release:
        return "Release";
    case CyclePart::End:
        return "End";
    }
    return "?";
}

int CrossingCountdown(int state) {
    switch (state) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 7:
    case 8:
    case 10:
    case 11:
    case 12:
    case 13:
    case 14:
        return state - 1;
    default:
        return state;
    }
}

trdAction::trdAction(TvarexHard& varex)
    : TThreadState(varex), memories_(std::make_unique<Memories>()) {
    LayoutGuard layout(LayoutLock());
    PulseStart = ReadTimeStamp();
    PulseEnd = PulseStart;
    StartTime = PulseStart.Time;
    PulseOn = 0;
    PulseIsSignal = 0;
    CurrentRoute = -1;
    AdvancedRoute = -1;
    TurnoutStep = 0;
    RouteStep = 0;
    RouteElement = 0;
    RouteReversed = 0;
    DriveStep = 0;
    OpenCommandLists();
    CycleCount = 0;
    HeartbeatPhase = 0;
    PanelSink& sink = GetPanelSink();
    sink.SetStatusPanel(1, IntToStr(CurrentRoute));
    sink.SetStatusPanel(2, IntToStr(AdvancedRoute));
}

trdAction::~trdAction() {
    Join();
}

void trdAction::Start(std::function<void()> onDone) {
    thread_ = std::thread([this, onDone = std::move(onDone)] {
        NameThisThread("trdAction");
        Execute();
        if (onDone) {
            onDone();
        }
    });
}

void trdAction::Join() {
    if (thread_.joinable()) {
        thread_.join();
    }
}

void trdAction::Execute() {
    Begin();
    // The loop itself never waits for a stage; its pause of 1 ms only hands the processor to
    // the other thread between cycles. In simulation the scan pauses anyway: the loop's pause
    // is taken there, with the scan's, so that a cycle costs the thread one sleep and one
    // wake-up, not two (the cycles keep their length).
    loopPause_ = true;
    while (OperationSwitch.load()) {
        Cycle();
        if (!scanPaused_) {
            GetClock().Sleep(1);
        }
    }
    loopPause_ = false;
    try {
        End();
    } catch (...) {
        // The end must not take the program with it; the lists are closed all the same.
        CloseCommandLists();
    }
    finished_.store(true);
}

void trdAction::Begin() {
    CycleLock lock(LayoutLock());
    PanelSink& sink = GetPanelSink();
    try {
        ArmedRounds = 0;
        KeypadPos = 0;
        Call("EncoderReset");
        EncoderReset(*this);
        Call("DriveStart");
        DriveStart(*this);
    } catch (...) {
        ReportError();
    }
    sink.SetText(PanelControl::lUmlauf, IntToStr(CycleCount));
    sink.SetFontColor(PanelControl::lbVQ, PanelColor::White);
    sink.SetText(PanelControl::lbVQ, "");
    sink.SetText(PanelControl::lbInfo, "");
    sink.SetEnabled(PanelControl::btnQuit, false);
    lock.Unlock();

    Clock& clock = GetClock();
    Hard.ResetChains();
    clock.Sleep(200);
    for (int i = 0; i < 10; ++i) {
        Hard.WatchdogLow();
        clock.Sleep(2);
        Hard.WatchdogHigh();
        clock.Sleep(2);
    }
    // "&Led aus" and "Led Re&fresh", on this thread.
    try {
        LedsAus(Hard);
        LedsRefresh(Hard);
    } catch (...) {
        LayoutGuard layout(LayoutLock());
        ReportError();
    }
}

void trdAction::Mark(CyclePart part) {
    if (Recorder != nullptr) {
        Recorder->PartBegins(part);
    }
    if (PartMark) {
        PartMark(part);
    }
}

void trdAction::Cycle() {
    scanPaused_ = false;
    CycleLock lock(LayoutLock());
    if (Recorder != nullptr) {
        Recorder->CycleBegins();
    }
    try {
        RunCycle(lock);
    } catch (const EInvalidOperation&) {
        if (!lock.OwnsLock()) {
            lock.Lock();
        }
        // Shown without waiting: the control thread goes on at once.
        GetPanelSink().ShowError("Threadfehler: " + TraceText.str());
    } catch (...) {
        if (!lock.OwnsLock()) {
            lock.Lock();
        }
        ReportError();
    }
    Mark(CyclePart::Release);
    if (Recorder != nullptr) {
        Recorder->CycleEnds();
    }
    lock.Unlock();
    if (PartMark) {
        PartMark(CyclePart::End);
    }
}

void trdAction::RunCycle(CycleLock& lock) {
    Clock& clock = GetClock();
    // 1. Watchdog and the time of this cycle.
    Mark(CyclePart::Start);
    Trace("Start Thread-Schleife");
    Hard.WatchdogLow();
    const std::int64_t first = clock.TimeOfDayMs();
    Hard.WatchdogHigh();
    CycleCount += 1;
    const std::int64_t now = clock.TimeOfDayMs();
    memories_->trust.Cycle(now);

    // 2. Once-a-second work. SekundeVorbei is not reset in the other cycles: the drive stage
    // clears it when it has used it.
    const int second = SecondOf(first);
    if (second != LastSecond) {
        Mark(CyclePart::Second);
        OnceASecond(second);
    }

    // 3. The message processing of the loop: every window effect is posted to the GUI thread,
    // so nothing is left to do here.
    Trace("ProcessMessages");

    // 4. Scan stage.
    if (ElapsedMs(ScanTime, now) > MelderIntervall.load()) {
        ScanStage(lock, now);
    }
    TraceSubText.clear();
    TraceNummer = 0;

    // 5. Encoder poll.
    if (ElapsedMs(EncoderTime, now) > DrehreglerIntervall.load() && Stellpult.DrehA > 0 &&
        HardwareAktiv.load() != 0) {
        EncoderTime = now;
        Mark(CyclePart::Encoder);
        Call("EncoderPoll");
        EncoderPoll(*this);
    }

    // 6. Coil pulses and commands.
    Mark(CyclePart::Pulses);
    PulseTiming();

    // 7. Key stage.
    if (ElapsedMs(KeyTime, now) > TastenIntervall.load()) {
        KeyTime = now;
        Mark(CyclePart::Keys);
        Trace("Tasten");
        Call("KeyStage");
        KeyStage(*this);
    }
    Trace("Nach Tasten");

    // 8. Drive stage. Its first run counts from the start of operation.
    if (ElapsedMs(DriveTime, now) > FahrIntervall.load()) {
        const std::int64_t previous = driveRan_ ? DriveTime : StartTime;
        DriveTime = now;
        driveRan_ = true;
        Mark(CyclePart::Drive);
        DriveFrame(ElapsedMs(previous, now));
    }
}

void trdAction::OnceASecond(int second) {
    PanelSink& sink = GetPanelSink();
    Trace("Umlauf Caption");
    const int remaining = MoveDeferredBack();
    if (remaining > 0) {
        sink.SetText(PanelControl::lbAListe, IntToStr(remaining));
    } else if (remaining == 0) {
        sink.SetText(PanelControl::lbAListe, "");
        if (ShowErr.load()) {
            sink.SetStatusPanel(5, "");
        }
    }

    if (!GeneralStop.load()) {
        if (!ClockPaused.load()) {
            Modellzeit += ModelClockStep(Zeitfaktor);
        }
        SekundeVorbei = 1;
    }
    sink.SetText(PanelControl::lbZeit, FormatTimeHMS(Modellzeit));

    // The cycles counted began in the second before this one. A cycle longer than a second
    // (port work that slow) leaves a second in which no cycle began: that second had none.
    const bool nextSecond = (second - LastSecond + 60) % 60 == 1;
    LastSecond = static_cast<std::uint16_t>(second);
    sink.SetText(PanelControl::lUmlauf, IntToStr(nextSecond ? CycleCount : 0));
    CycleCount = 0;

    Trace("Zeitgeber BÜ");
    for (TCrossingJob& job : CrossingJobs) {
        if (job.BahnUG >= 0) {
            job.State = CrossingCountdown(job.State);
        }
    }

    Trace("Watchdog");
    switch (HeartbeatPhase) {
    case 1:
        sink.SetVisible(PanelControl::Image2, true);
        sink.SetVisible(PanelControl::Image1, false);
        break;
    case 2:
        sink.SetVisible(PanelControl::Image3, true);
        sink.SetVisible(PanelControl::Image2, false);
        break;
    case 3:
        sink.SetVisible(PanelControl::Image4, true);
        sink.SetVisible(PanelControl::Image3, false);
        break;
    default:
        sink.SetVisible(PanelControl::Image1, true);
        sink.SetVisible(PanelControl::Image4, false);
        HeartbeatPhase = 0;
        break;
    }
    HeartbeatPhase += 1;
    const int height = HeartbeatPhase % 2 == 1 ? 14 : 7;
    for (PanelControl panel : {PanelControl::pBlue, PanelControl::pYellow, PanelControl::pRed,
                               PanelControl::pWhite, PanelControl::pGreen}) {
        sink.SetHeight(panel, height);
    }

    if (InfoZaehler > 0) {
        InfoZaehler -= 1;
        if (InfoZaehler == 0) {
            sink.SetText(PanelControl::lbInfo, "");
        }
    }
}

void trdAction::ScanStage(CycleLock& lock, std::int64_t now) {
    ScanTime = now;
    Trace("Belegmelderabfrage / ");
    if (HardwareAktiv.load() == 0) {
        // Simulation: the editor's pages feed the input images; the scan pauses for the
        // detector interval, without the layout lock.
        Mark(CyclePart::ScanPause);
        if (Recorder != nullptr) {
            Recorder->Unlocking();
        }
        lock.Unlock();
        GetClock().Sleep(MelderIntervall.load() + (loopPause_ ? 1 : 0));
        scanPaused_ = true;
        lock.Lock();
        if (Recorder != nullptr) {
            Recorder->Relocked();
        }
    }
    // An error ends the cycle, but the crossing test and the short-circuit check run in every
    // scan all the same: a lasting data error of an earlier sub-stage must not keep crossings
    // from closing or short-circuited blocks from being switched off. The first error of the
    // scan is reported, with the sub-stage and element it came from.
    std::exception_ptr error;
    std::string errorSub;
    std::int32_t errorNummer = 0;
    auto keep = [&] {
        if (!error) {
            error = std::current_exception();
            errorSub = TraceSubText;
            errorNummer = TraceNummer;
        }
    };
    try {
        if (DriveStep == 0) {
            Mark(CyclePart::Inputs);
            Call("ReadAllInputs");
            ReadAllInputs();
        }
        Mark(CyclePart::Blocks);
        memories_->blocks.Run(*this);
        Mark(CyclePart::Detectors);
        TraceSub("Melder");
        ScanDetectors(Hard);
        Mark(CyclePart::Turnouts);
        TraceSub("Weiche");
        Call("ScanTurnouts");
        memories_->turnouts.Run();
        Mark(CyclePart::Tracks);
        TraceSub("Gleise");
        Call("ScanTracks");
        memories_->tracks.Run();
        Mark(CyclePart::Crossings);
        TraceSub("BahnUG");
        Call("ScanCrossings");
        memories_->crossings.Run();
        Mark(CyclePart::Leds);
        Hard.WriteLeds();
        Mark(CyclePart::Routes);
        TraceSub("Fahrstrassen");
        Call("ScanRoutes");
        memories_->routes.Run(&memories_->tracks);
    } catch (...) {
        keep();
    }
    Mark(CyclePart::CrossingTest);
    TraceSub("BahnUG-Test");
    try {
        Call("TestCrossings");
        memories_->crossingTest.Run();
    } catch (...) {
        keep();
    }
    Mark(CyclePart::ShortCircuits);
    try {
        Call("CheckShortCircuits");
        CheckShortCircuits();
    } catch (...) {
        keep();
    }
    if (error) {
        TraceSubText.Set(errorSub);
        TraceNummer = errorNummer;
        std::rethrow_exception(error);
    }
}

void trdAction::PulseTiming() {
    PanelSink& sink = GetPanelSink();
    Clock& clock = GetClock();
    Trace("Schalten auslösen");
    if (PulseOn != 0) {
        if (wlColor_ != static_cast<int>(PanelColor::Black)) {
            wlColor_ = static_cast<int>(PanelColor::Black);
            sink.SetFontColor(PanelControl::lbWL, PanelColor::Black);
        }
        if (ElapsedMs(PulseStart.Time, clock.TimeOfDayMs()) > ImpulsAktuell.load()) {
            if (PulseIsSignal != 0) {
                Hard.EndSignalPulse();
            } else {
                Hard.EndTurnoutPulse();
            }
            PulseEnd = ReadTimeStamp();
            PulseOn = 0;
            PulseIsSignal = 0;
        }
    } else {
        if (wlColor_ != static_cast<int>(PanelColor::Yellow)) {
            wlColor_ = static_cast<int>(PanelColor::Yellow);
            sink.SetFontColor(PanelControl::lbWL, PanelColor::Yellow);
        }
        if (ElapsedMs(PulseEnd.Time, clock.TimeOfDayMs()) > ImpulsPause.load()) {
            Call("ProcessCommands");
            ProcessCommands(*this);
        }
    }
    Trace("Nach Schalten auslösen");
}

void trdAction::DriveFrame(std::int64_t elapsed) {
    Trace("Fahren - Begin");
    struct SecondUsed {
        ~SecondUsed() { SekundeVorbei = 0; }
    } used;
    // An error of the stage still lets the block outputs go out and the drive step advance:
    // otherwise the inputs, read only at drive step 0, would never be read again.
    std::exception_ptr error;
    try {
        Call("DriveStage");
        DriveStage(*this, elapsed, &memories_->restingTrains, &memories_->shownColours);
    } catch (...) {
        error = std::current_exception();
    }
    DriveStep = static_cast<std::int16_t>(DriveStep >= 7 ? 0 : DriveStep + 1);
    Mark(CyclePart::BlockOutputs);
    KeepShortedBlocksOff();
    Hard.WriteBlocks();
    if (error) {
        std::rethrow_exception(error);
    }
    Trace("Fahren - Ende");
}

std::string trdAction::SaveCycleState() const {
    std::string out;
    TByteWriter w(out);
    for (std::int64_t t : {ScanTime, EncoderTime, KeyTime, DriveTime, StartTime}) {
        w.Signed(t);
    }
    for (const TTimeStamp* s : {&PulseStart, &PulseEnd}) {
        w.Signed(s->Time);
        w.Signed(s->Date);
    }
    w.Byte(PulseOn);
    w.Byte(PulseIsSignal);
    w.Signed(DriveStep);
    w.Signed(KeypadPos);
    w.Bytes(KeypadText);
    w.Byte(driveRan_ ? 1 : 0);
    w.Byte(loopPause_ ? 1 : 0);
    w.Signed(wlColor_);
    w.Signed(wlVisible_);
    // The block symbols' train-number colours: a block that falls free under a standing train
    // loses its colour on the panel while its record keeps the train's, so the colours do not
    // follow from the tables the symbols are made from.
    w.Unsigned(static_cast<std::uint64_t>(SymHGleise.Length()));
    for (int k = 0; k < SymHGleise.Length(); ++k) {
        const THauptgleis* symbol = SymHGleise[k];
        w.Signed(symbol != nullptr ? symbol->ZugNrFarbe : 0);
    }
    return out;
}

void trdAction::LoadCycleState(std::string_view bytes) {
    TByteReader r(bytes);
    std::int64_t times[5];
    for (std::int64_t& t : times) {
        t = r.Signed();
    }
    TTimeStamp stamps[2];
    for (TTimeStamp& s : stamps) {
        s.Time = Narrow<std::int32_t>(r.Signed());
        s.Date = Narrow<std::int32_t>(r.Signed());
    }
    const std::uint8_t pulseOn = r.Byte();
    const std::uint8_t pulseIsSignal = r.Byte();
    const auto driveStep = Narrow<std::int16_t>(r.Signed());
    const auto keypadPos = Narrow<std::int32_t>(r.Signed());
    const std::string keypadText(r.Bytes(1024));
    const bool driveRan = r.Byte() != 0;
    const bool loopPause = r.Byte() != 0;
    const auto wlColor = Narrow<int>(r.Signed());
    const auto wlVisible = Narrow<int>(r.Signed());
    std::vector<int> colours(r.Unsigned(SymbolArray<THauptgleis>::maxLength));
    for (int& colour : colours) {
        colour = Narrow<int>(r.Signed());
    }
    ScanTime = times[0];
    EncoderTime = times[1];
    KeyTime = times[2];
    DriveTime = times[3];
    StartTime = times[4];
    PulseStart = stamps[0];
    PulseEnd = stamps[1];
    PulseOn = pulseOn;
    PulseIsSignal = pulseIsSignal;
    DriveStep = driveStep;
    KeypadPos = keypadPos;
    KeypadText = keypadText;
    driveRan_ = driveRan;
    loopPause_ = loopPause;
    wlColor_ = wlColor;
    wlVisible_ = wlVisible;
    for (int k = 0; k < SymHGleise.Length() && k < static_cast<int>(colours.size()); ++k) {
        THauptgleis* detail = SymHGleise[k];
        THauptgleisB* overview = SymHGleiseB.InRange(k) ? SymHGleiseB[k] : nullptr;
        if (detail == nullptr || overview == nullptr) {
            continue;
        }
        const int colour = colours[static_cast<std::size_t>(k)];
        detail->ZugNrFarbe = colour;
        overview->ZugNrFarbe = colour;
        detail->Refresh();
        overview->Refresh();
    }
}

const TTrackScan& trdAction::TrackScan() const {
    return memories_->tracks;
}

const TTurnoutScan& trdAction::TurnoutScan() const {
    return memories_->turnouts;
}

const TRouteWatch& trdAction::RouteWatch() const {
    return memories_->routes;
}

std::uint64_t trdAction::BlocksHandled() const {
    return memories_->blocks.Handled();
}

const TTrustLimit& trdAction::TrustLimit() const {
    return memories_->trust;
}

void trdAction::End() {
    CycleLock lock(LayoutLock());
    PanelSink& sink = GetPanelSink();
    Trace("Thread ok");
    sink.SetText(PanelControl::lbInfo, TraceText);
    sink.RunHandler(PanelHandler::btnHardwareOffClick);
    sink.SetEnabled(PanelControl::btnZugEdit, true);
    sink.SetEnabled(PanelControl::lBetrStd, true);
    CloseCommandLists();
}

} // namespace varex
