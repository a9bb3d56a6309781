#include "engine/engine_state.h"

#include "platform/layout_lock.h"

#include <ostream>
#include <utility>

namespace varex {

std::ostream& operator<<(std::ostream& out, const TTraceText& t) {
    return out << t.view();
}

std::atomic<bool> OperationSwitch{false};
WindowValue<bool> GeneralStop{true};
WindowValue<bool> ClockPaused{false};
WindowValue<bool> ShowErr{false};
WindowValue<bool> EditorVisible{false};
WindowValue<int> CabTrain{0};
WindowValue<int> CabSliderValue{0};
WindowValue<int> ZwStand{0};
std::vector<int> TrainList;
std::uint64_t TrainListGeneration = 0;

std::int32_t CycleCount = 0;
std::int32_t HeartbeatPhase = 0;
std::uint16_t LastSecond = 0;
TTraceText TraceText;
TTraceText TraceSubText;
std::int32_t TraceNummer = 0;
TDateTime Modellzeit = 0.0;
std::int16_t Zeitfaktor = 1;
std::uint8_t SekundeVorbei = 0;
std::int16_t ArmedRounds = 0;
std::int32_t InfoZaehler = 0;
std::uint8_t STEin = 0;

std::int32_t CurrentRoute = -1;
std::int32_t AdvancedRoute = -1;
std::int32_t TurnoutStep = 0;
std::int32_t RouteStep = 0;
std::int32_t RouteElement = 0;
std::int32_t RouteReversed = 0;

std::array<TCrossingJob, kCrossingJobs> CrossingJobs{};

void SetTrainList(std::vector<int> trains) {
    const LayoutGuard guard(LayoutLock());
    TrainList = std::move(trains);
    ++TrainListGeneration;
}

} // namespace varex
