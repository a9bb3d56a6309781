#pragma once
// The sample layout shipped in samples/: two stations, Adorf (area "10") and Bstadt (area
// "20"), joined by a single-track line (area "30") with a level crossing; two trains, each in
// a station track of Adorf, and a train run that takes the second to Bstadt. Adorf's track 4
// stays free, so that routes from it can be released element by element.
//
//   Adorf
//   10B4 ==N4>--.
//                '-.
//   10B1 ==N1>------ W1 - W3 - 10B3 - 30B1 (30U1) - 30B2 (V2) - 20B3 - W2 ------ 20B1 ==N1>
//               .-'                                                     '-.
//   10B2 ==N2>--'                                                          '--- 20B2 ==N2>
//                                                                                 Bstadt
//
// Blocks 1 to 9 (10B1, 10B2, 10B3, 30B1, 30B2, 20B3, 20B1, 20B2, and 10B4 last), all on the
// block cards; turnouts 1 and 3 in block 3 with their point on the right, turnout 1 branching
// off downwards to track 2, turnout 3 upwards to track 4; turnout 2 in block 6 with its point
// on the left, branching off downwards to Bstadt's track 2. Turnout 1 reaches the upper track
// thrown right ("1R", coil 1) and the lower one thrown left ("1L", coil 2); turnout 3 lets the
// upper track through thrown left ("3L") and takes track 4 thrown right ("3R"); turnout 2
// reaches the upper track thrown left ("2L", coil 2) and the lower one thrown right ("2R",
// coil 1). Exit signals 10N1, 10N2, 10N4, 20N1, 20N2 (light signals) on their tracks and the
// distant signal 30V2 of Bstadt; line 1 "A-B" over blocks 4 and 5; the crossing 30U1 in block
// 4, closed by the setting of a route over it (before the start signal shows proceed) and
// opened by the train reaching block 5, its barriers on the coils of turnout output 9. Routes
// 0 "10N1.20N1" (over 1R, 3L and 2L), 1 "10N2.20N2" (over 1L, 3L and 2R), 2 "10N4.20N1" (over
// 3R and 2L) and the shunting route 3 "F,10N4.20N2" (over 3R and 2R). The uncoupler 10EK1 on
// track 4 and the desk switch 1. Train 1 (number 1001) stands in 10B1, train 2 (number 90002)
// in 10B2. Two runs: the timetable run 1001 (marked "F"), which the timetable start gives
// train 1: it leaves 10B1 at 06:04 over route 0 and arrives in 20B1 at 06:09; and the train
// run 90002, which requests route 1, leaves Adorf and ends in Bstadt. Beside the layout: the
// graphical timetable of the hours 6 to 7 that draws both runs between the two stations, and
// the automatic route table that gives train 2 in 10B2 the run 90002.
//
// The diagram fills the detail view of the main window at its default size, the overview
// shows the same in thin lines.
#include "data/config.h"
#include "data/zeilendatei.h"

#include <string>

namespace varex::test {

// Numbers of the sample that tests use.
namespace sample {
inline constexpr int kBlockA1 = 1, kBlockA2 = 2, kBlockA3 = 3, kBlockL1 = 4, kBlockL2 = 5,
                     kBlockB3 = 6, kBlockB1 = 7, kBlockB2 = 8, kBlockA4 = 9;
inline constexpr int kBlocks = 9; // blocks 1 to 9
inline constexpr int kTurnoutA = 1, kTurnoutB = 2, kTurnoutC = 3, kBarrier = 9;
inline constexpr int kSignalA1 = 0, kSignalA2 = 1, kSignalB1 = 2, kSignalB2 = 3, kDistant = 4,
                     kSignalA4 = 5;
// The routes from tracks 1 and 2, the train route from track 4 and the shunting route from
// track 4.
inline constexpr int kRoute1 = 0, kRoute2 = 1, kRoute3 = 2, kRoute4 = 3;
inline constexpr int kCrossing = 0;
inline constexpr int kLine = 1;
inline constexpr int kTrain1 = 1, kTrain2 = 2;
inline constexpr int kRun = 90002;         // train runs that "Rte." drives are numbered from 90000
inline constexpr int kTimetableRun = 1001; // the timetable run of train 1, its number
inline constexpr const char* kTimetableNumber = "01001"; // the number the timetable start gives
// LEDs of the exit signals' lamps: Hp0 and Hp1 of signal s at 2 s + 1 and 2 s + 2.
inline constexpr int kLedHp0(int s) {
    return 2 * s + 1;
}
inline constexpr int kLedHp1(int s) {
    return 2 * s + 2;
}
inline constexpr int kLedBarrierClosed = 13, kLedBarrierOpen = 14;
inline constexpr int kLedUncoupler = 15, kLedSwitch = 16;
inline constexpr int kUncoupler = 2; // in the table of other elements, after the two names
inline constexpr int kSwitch = 1;
} // namespace sample

// The card counts of the sample's interface: five block cards (blocks 1 to 10), two turnout cards
// (turnouts 1 to 16: the three turnouts and the barrier outputs 9), one card of each other kind
// but the buttons.
ChannelCounts SampleChannelCounts();

// Empties the layout and fills the tables (train runs included) with the sample.
void SampleLayout();

// The rows of the graphical timetable's layout ("Gruppe", "Code", "Typ", "Text", "Position")
// and of the automatic route table ("Zug", "Block", "Route V", "Route R").
TZeilen SampleFplZeilen();
TZeilen SampleAutoRouteZeilen();

// Writes the sample into folder dir (which must exist and hold none of the files) with the
// layout writer, the operating-state writer, the train-run writer and the row-file writer of
// the timetable windows: Beispiel.dat, Beispiel.bda, Beispiel.zlf, Beispiel.fpl and
// Beispiel.aur. Leaves the sample in the tables.
void WriteSampleFiles(const std::string& dir);

// The names of the sample's files.
inline constexpr const char* kSampleFiles[] = {"Beispiel.dat", "Beispiel.bda", "Beispiel.zlf",
                                               "Beispiel.fpl", "Beispiel.aur"};

} // namespace varex::test
