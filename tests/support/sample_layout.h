#pragma once
// The sample layout shipped in samples/: two stations, Adorf (area "1") and Bstadt (area "2"),
// joined by a single-track line (area "3") with a level crossing; two trains, each in a
// station track of Adorf, and a train run that takes the second to Bstadt.
//
//   Adorf                                                                    Bstadt
//   1B1 ==N1>------ W1 - 1B3 - 3B1 (3U1) - 3B2 (V2) - 2B3 - W2 ------ 2B1 ==N1>
//               .-'                                         '-.
//   1B2 ==N2>--'                                               '--- 2B2 ==N2>
//
// Blocks 1 to 8 (1B1, 1B2, 1B3, 3B1, 3B2, 2B3, 2B1, 2B2), all on the block cards; turnout 1
// in block 3 with its point on the right, turnout 2 in block 6 with its point on the left,
// both branching off downwards to the lower track: turnout 1 reaches the upper track thrown
// right ("1R", coil 1) and the lower one thrown left ("1L", coil 2); turnout 2 the upper
// track thrown left ("2L", coil 2) and the lower one thrown right ("2R", coil 1). Exit
// signals 1N1, 1N2, 2N1, 2N2 (light signals) on their tracks and the distant signal 3V2 of
// Bstadt; line 1 over blocks 4 and 5; the crossing 3U1 in block 4, closed by the setting of a
// route over it (before the start signal shows proceed) and opened by the train reaching
// block 5, its barriers on the coils of turnout output 9. Routes 0 "1N1.2N1" (over 1R and 2L)
// and 1 "1N2.2N2" (over 1L and 2R). Train 1 (number 1001) stands in 1B1, train 2 (number
// 90002) in 1B2. Two runs: the timetable run 1001 (marked "F"), which the timetable start
// gives train 1: it leaves 1B1 at 06:04 over route 0 and arrives in 2B1 at 06:09; and the
// train run 90002, which requests route 1, leaves Adorf and ends in Bstadt. Beside the
// layout: the graphical timetable of the hours 6 to 7 that draws both runs between the two
// stations, and the automatic route table that gives train 2 in 1B2 the run 90002.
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
                     kBlockB3 = 6, kBlockB1 = 7, kBlockB2 = 8;
inline constexpr int kTurnoutA = 1, kTurnoutB = 2, kBarrier = 9;
inline constexpr int kSignalA1 = 0, kSignalA2 = 1, kSignalB1 = 2, kSignalB2 = 3, kDistant = 4;
inline constexpr int kRoute1 = 0, kRoute2 = 1;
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
inline constexpr int kLedBarrierClosed = 11, kLedBarrierOpen = 12;
} // namespace sample

// The card counts of the sample's interface: four block cards (blocks 1 to 8), two turnout cards
// (turnouts 1 to 16: the two turnouts and the barrier outputs 9), one card of each other kind but
// the buttons.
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
