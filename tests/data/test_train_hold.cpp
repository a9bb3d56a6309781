/*
 * Checks that a train's hold time can be longer than its record shows: setting, lowering and
 * reading use the full milliseconds, while TimerV carries them capped at 32767.
 */
#include "data/train_hold.h"
#include "data/zug_tab.h"
#include "platform/errors.h"

#include <gtest/gtest.h>

namespace varex {
namespace {

TEST(TrainHold, LongPausesAreHeldWhileTheRecordShowsThemClamped) {
    ZugTab[5] = {};
    SetHoldMs(5, 60000);
    EXPECT_EQ(ZugTab[5].TimerV, 32767);
    EXPECT_EQ(HoldMs(5), 60000);
    LowerHoldMs(5, 20000);
    EXPECT_EQ(HoldMs(5), 40000);
    // 40000 ms are left, still above the cap, so the record does not move yet.
    EXPECT_EQ(ZugTab[5].TimerV, 32767);
    LowerHoldMs(5, 20000);
    EXPECT_EQ(ZugTab[5].TimerV, 20000);
    LowerHoldMs(5, 30000);
    EXPECT_EQ(HoldMs(5), 0);
    EXPECT_EQ(ZugTab[5].TimerV, 0);
    SetHoldMs(5, -3);
    EXPECT_EQ(HoldMs(5), 0);
    // A value written into the record by a file or a page counts.
    SetHoldMs(5, 45000);
    ZugTab[5].TimerV = 1200;
    EXPECT_EQ(HoldMs(5), 1200);
    ZugTab[5] = {};
    EXPECT_EQ(HoldMs(5), 0);
    EXPECT_THROW(SetHoldMs(401, 1), RangeError);
    EXPECT_THROW(HoldMs(0), RangeError);
}

} // namespace
} // namespace varex
