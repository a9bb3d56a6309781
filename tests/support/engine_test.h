#pragma once
// The common ground of the engine's unit tests: the manual clock, a recording panel sink, the
// program's hardware component on an emulated board (in simulation until a test calls
// InitHardware), an empty layout to build on, the command lists open (as while a control thread
// runs), and the engine's and configuration's globals at their start values.
#include "data/config.h"
#include "engine/cab_display.h"
#include "engine/command_list.h"
#include "engine/engine_state.h"
#include "engine/route_labels.h"
#include "engine/short_circuits.h"
#include "support/emulated_board.h"
#include "support/engine_layout.h"
#include "support/manual_clock.h"
#include "support/recording_sink.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace varex::test {

// Whether this is the ThreadSanitizer build (there for the two threads; it runs the other tests
// many times slower).
#if defined(__SANITIZE_THREAD__)
inline constexpr bool kThreadSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
inline constexpr bool kThreadSanitizer = true;
#else
inline constexpr bool kThreadSanitizer = false;
#endif
#else
inline constexpr bool kThreadSanitizer = false;
#endif

class EngineTest : public ::testing::Test {
protected:
    EngineTest() {
        HardwareAktiv = 1;
        GleisBM = 0;
        STEin = 0;
        ShowErr = false;
        EditorVisible = false;
        ImpulsStandard = 200;
        ImpulsPause = 500;
        ImpulsAktuell = 200;
        for (auto& impulse : KartenImpulse) {
            impulse = 200;
        }
        for (auto& job : CrossingJobs) {
            job = TCrossingJob{};
        }
        CurrentRoute = -1;
        TurnoutStep = 0;
        RouteStep = 0;
        RouteElement = 0;
        RouteReversed = 0;
        // the cycle's previous second: that of the clock's start (10:00:00)
        LastSecond = 0;
        TraceText.clear();
        TraceSubText.clear();
        TraceNummer = 0;
        ShortCircuitList.clear();
        // drive and cab: no general stop, the default intervals and options, no cab train
        GeneralStop = false;
        FahrIntervall = 20;
        TastenIntervall = 100;
        DrehreglerIntervall = 50;
        StopRW = 0;
        RangDirekt = 0;
        FotosEin = 0;
        SekundeVorbei = 0;
        CycleCount = 1;
        CabTrain = 0;
        CabSliderValue = 0;
        SetTrainList({});
        ResetRouteLabels();
        ResetCabDisplay();
        ArmedRounds = 0;
        OpenCommandLists();
    }
    ~EngineTest() override {
        CloseCommandLists();
        GeneralStop = true;
        CabTrain = 0;
        SetTrainList({});
    }

    // The command texts waiting on the CommandList.
    static std::vector<std::string> Queued() { return CommandList.Items(); }

    ManualClock clock;
    ScopedClock scopedClock{clock};
    RecordingSink sink;
    ScopedSink scopedSink{sink};
    EmulatedHardware emulated;
    EmulatedBoard& board = emulated.board;
    TvarexHard& hard = emulated.hard;
    EngineLayout layout;
};

} // namespace varex::test
