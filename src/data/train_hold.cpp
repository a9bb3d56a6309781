#include "data/train_hold.h"

#include "data/zug_tab.h"
#include "platform/checked.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace varex {

namespace {
CheckedArray<std::int32_t, 1, MaxZuege> holds{};

std::int16_t Shown(std::int32_t ms) {
    return static_cast<std::int16_t>(std::min<std::int32_t>(ms, 32767));
}
} // namespace

void SetHoldMs(int z, std::int64_t ms) {
    const auto value = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(ms, 0, std::numeric_limits<std::int32_t>::max()));
    TvarexZug& zug = ZugTab[z];
    holds[z] = value;
    zug.TimerV = Shown(value);
}

std::int32_t HoldMs(int z) {
    const TvarexZug& zug = std::as_const(ZugTab)[z];
    std::int32_t& hold = holds[z];
    if (Shown(hold) != zug.TimerV) {
        hold = std::max<std::int32_t>(zug.TimerV, 0);
    }
    return hold;
}

void LowerHoldMs(int z, std::int64_t elapsed) {
    SetHoldMs(z, HoldMs(z) - std::max<std::int64_t>(elapsed, 0));
}

} // namespace varex
