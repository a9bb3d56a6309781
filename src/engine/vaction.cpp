#include "engine/vaction.h"

#include "data/config.h"
#include "data/varexallg.h"
#include "engine/command_list.h"
#include "engine/crossings.h"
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
#include "platform/clock.h"
#include "platform/convert.h"
#include "platform/datetime.h"
#include "platform/layout_lock.h"
#include "platform/thread_name.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

namespace varex {

namespace {

// Days from 0001-01-01 to 1899-12-30, the origin of the day numbers of a time stamp.
constexpr std::int32_t kDateDelta = 693594;

// Seconds field of a time of day.
int SecondOf(std::int64_t ms) {
    return static_cast<int>((ms / 1000) % 60);
}

} // namespace

TTimeStamp ReadTimeStamp() {
    Clock& clock = GetClock();
    TTimeStamp stamp;
    stamp.Time = static_cast<std::int32_t>(clock.TimeOfDayMs());
    stamp.Date = static_cast<std::int32_t>(std::floor(clock.Now())) + kDateDelta + 1;
    return stamp;
}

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

trdAction::trdAction(TvarexHard& varex) : Hard(varex) {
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

void trdAction::Trace(TTraceText::Literal text) {
    TraceText = text;
    if (Probe) {
        Probe(std::string(text.view));
    }
}

void trdAction::TraceSub(TTraceText::Literal text) {
    TraceSubText = text;
    if (Probe) {
        Probe("/" + std::string(text.view));
    }
}

void trdAction::Call(const char* name) {
    if (Probe) {
        Probe(name);
    }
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

void trdAction::Cycle() {
    scanPaused_ = false;
    CycleLock lock(LayoutLock());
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
    lock.Unlock();
    Mark(CyclePart::End);
}

void trdAction::ReportStageError() {
    try {
        throw;
    } catch (const EInvalidOperation&) {
        GetPanelSink().ShowError("Threadfehler: " + TraceText.str());
    } catch (...) {
        ReportError();
    }
}

void trdAction::ReportError() {
    PanelSink& sink = GetPanelSink();
    sink.SetFontColor(PanelControl::lbVQ, PanelColor::Red);
    sink.SetText(PanelControl::lbVQ, "Fehler: " + TraceText.str() + TraceSubText.str() +
                                         " Nummer " + IntToStr(TraceNummer));
    sink.PlaySound("abgw.wav");
    sink.SetEnabled(PanelControl::btnQuit, true);
    sink.RunHandler(PanelHandler::btnNotHaltClick);
    // The report is made; a later error must not carry this one's sub-stage and element.
    TraceSubText.clear();
    TraceNummer = 0;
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
        lock.Unlock();
        GetClock().Sleep(MelderIntervall.load() + (loopPause_ ? 1 : 0));
        scanPaused_ = true;
        lock.Lock();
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
        ScanBlocksAndDetectors();
        Mark(CyclePart::Turnouts);
        TraceSub("Weiche");
        Call("ScanTurnouts");
        turnoutScan_.Run();
        Mark(CyclePart::Tracks);
        TraceSub("Gleise");
        Call("ScanTracks");
        trackScan_.Run();
        Mark(CyclePart::Crossings);
        TraceSub("BahnUG");
        Call("ScanCrossings");
        crossingScan_.Run();
        Mark(CyclePart::Leds);
        Hard.WriteLeds();
        Mark(CyclePart::Routes);
        TraceSub("Fahrstrassen");
        Call("ScanRoutes");
        routeWatch_.Run(&trackScan_);
    } catch (...) {
        keep();
    }
    Mark(CyclePart::CrossingTest);
    TraceSub("BahnUG-Test");
    try {
        Call("TestCrossings");
        crossingTest_.Run();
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

namespace {

// The eight detector fields of a block, in the order AnyDetector reads them.
std::array<std::int16_t, 8> DetectorFields(const TvarexBlock& b) {
    return {b.HPv, b.HPr, b.BPv, b.BPr, b.HPvK, b.HPrK, b.BPvK, b.BPrK};
}

} // namespace

// A field that is 0 reads entry 0 (most blocks have no detectors: eight times entry 0).
bool trdAction::AnyDetector(int block) {
    for (int d : DetectorFields(std::as_const(BlockTab)[block])) {
        if (Hard.MelderBelegt[d] != 0) {
            return true;
        }
    }
    return false;
}

// A free block whose record and LED are as the last handling left them, whose inputs still
// show it free, stays free: its handling (BlockFree) would only switch off an LED that is off.
// It is passed over (with the observer told, as for any block); every other block is handled.
// Whether a record may have changed, BlockTab's write counts tell.
// Kept inline in the loops over the blocks, as most blocks are passed over.
[[gnu::always_inline]] inline void trdAction::ScanBlock(int i, bool input, TvarexHard& leds) {
    TraceNummer = i;
    const BlockSeen& seen = blockSeen_[static_cast<std::size_t>(i)];
    if (seen.quiet && seen.writes == BlockTab.Writes(i)) {
        bool occupied = input || Hard.MelderBelegt[seen.detector] != 0;
        for (int k = 1; k < seen.detectorCount && !occupied; ++k) {
            occupied = Hard.MelderBelegt[moreDetectors_[static_cast<std::size_t>(i)]
                                                       [static_cast<std::size_t>(k - 1)]] != 0;
        }
        if (!occupied && (seen.led == nullptr || *seen.led == 0)) {
            if (Probe) {
                Probe("BlockFree " + IntToStr(i));
            }
            return;
        }
    }
    HandleBlock(i, input, leds);
}

void trdAction::HandleBlock(int i, bool input, TvarexHard& leds) {
    BlockSeen& seen = blockSeen_[static_cast<std::size_t>(i)];
    seen.quiet = false;
    ++blocksHandled_;
    const bool occupied = input || AnyDetector(i);
    if (Probe) {
        Probe(std::string(occupied ? "BlockOccupied " : "BlockFree ") + IntToStr(i));
    }
    if (occupied) {
        BlockOccupied(i);
    } else {
        BlockFree(i);
    }
    const TvarexBlock& b = std::as_const(BlockTab)[i];
    seen.writes = BlockTab.Writes(i);
    seen.auxiliary = b.HBlock != 0;
    seen.known = true;
    // The detectors it reads: the non-zero ones of its eight fields, then 0 when one of them is
    // 0 (entry 0 is read for a field that is 0).
    std::array<std::int16_t, 8> read{};
    std::size_t count = 0;
    bool zero = false;
    for (int d : DetectorFields(b)) {
        if (d == 0) {
            zero = true;
        } else {
            read[count++] = static_cast<std::int16_t>(d);
        }
    }
    if (zero) {
        read[count++] = 0;
    }
    seen.detector = read[0];
    seen.detectorCount = static_cast<std::uint8_t>(count);
    std::copy(read.begin() + 1, read.end(), moreDetectors_[static_cast<std::size_t>(i)].begin());
    // A free block's handling has just switched its LED, so the number names one (or none).
    const bool free = !occupied && (b.Stat & 1) == 0 && (b.Zug <= 0 || b.NoZNr != 0);
    seen.led = free ? leds.LedImage(b.BLed) : nullptr;
    seen.quiet = free && (seen.led == nullptr || *seen.led == 0);
}

void trdAction::ScanBlocksAndDetectors() {
    Mark(CyclePart::Blocks);
    // What was seen of the blocks holds while the table was not replaced or written as a whole
    // and the LEDs are those of the same component.
    TvarexHard& leds = Varex();
    if (blockSeen_.size() != TBlockTab::length + 1 || blockTable_ != BlockTab.AllWrites() ||
        blockLeds_ != &leds) {
        blockSeen_.assign(TBlockTab::length + 1, BlockSeen{});
        moreDetectors_.assign(TBlockTab::length + 1, {});
        blockTable_ = BlockTab.AllWrites();
        blockLeds_ = &leds;
    }
    TraceSub("Block");
    const int blocks = Hard.BlockAnzahl.load();
    for (int i = 1; i <= blocks; ++i) {
        ScanBlock(i, Hard.BlockMel[i] != 0, leds);
    }
    TraceSub("Hilfsblock");
    const int hblocks = Hard.HBlockAnzahl.load();
    for (int i = 201; i <= 200 + hblocks; ++i) {
        ScanBlock(i, Hard.HBlockMel[i - 200] != 0, leds);
    }
    TraceSub("Pseudoblock");
    for (int i = 201 + hblocks; i <= MaxBloecke; ++i) {
        BlockSeen& seen = blockSeen_[static_cast<std::size_t>(i)];
        const std::uint32_t writes = BlockTab.Writes(i);
        if (!seen.known || seen.writes != writes) {
            // Read anew; the block is handled when it is scanned.
            seen.auxiliary = std::as_const(BlockTab)[i].HBlock != 0;
            seen.writes = writes;
            seen.known = true;
            seen.quiet = false;
        }
        if (seen.auxiliary) {
            ScanBlock(i, false, leds);
        }
    }
    Mark(CyclePart::Detectors);
    TraceSub("Melder");
    const int detectors = Hard.MelderAnzahl.load();
    for (int i = 1; i <= detectors; ++i) {
        TraceNummer = i;
        TvarexMelder& m = MelderTab[i];
        if (Hard.MelderBelegt[i] == 1) {
            Hard.SetLed(m.Ledan, 1);
            Hard.SetLed(m.Ledaus, 0);
            m.Belegt = 1;
        } else if (m.Belegt != 0) {
            Hard.SetLed(m.Ledan, 0);
            m.Belegt = 0;
        }
    }
}

void trdAction::ShowTurnoutSwitching(bool visible) {
    if (wlVisible_ != static_cast<int>(visible)) {
        wlVisible_ = visible ? 1 : 0;
        GetPanelSink().SetVisible(PanelControl::lbWL, visible);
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
        DriveStage(*this, elapsed, &restingTrains_, &shownColours_);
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
