// The program the flight recorder's kill test starts and kills (tests/commands/
// test_flight_crash.cpp): the control thread on the sample's layout in simulation, recorded into
// a folder, cycle after cycle until it is killed. Its clock is the manual one, going on as real
// time does and at least `step` ms a cycle, with `pause` microseconds of real time between two
// cycles (20 ms and 20 ms: the program's own pace, so that the tape is handed over and written as
// often as in the program); every `every`-th cycle the clock jumps `jump` ms ahead, so that a
// minute of recorded time, and with it a new picture, comes every second or so. Between cycles it
// sets its route again and moves a detector, on another thread under the layout lock, as the window
// thread would.
//
// After each cycle it notes the time (steady clock, ns) at which the cycle ended, at the cycle's
// place in the progress file (8 bytes a cycle, the file as long as the run may grow), shared
// with the test: what a kill finds there is what the program had recorded by then.
//
//   flight_recording_child FOLDER PROGRESS STEP PAUSE JUMP EVERY
#include "commands/flight_link.h"
#include "data/config.h"
#include "data/layout_record.h"
#include "engine/command_list.h"
#include "engine/engine_state.h"
#include "engine/vaction.h"
#include "platform/layout_lock.h"
#include "support/emulated_board.h"
#include "support/manual_clock.h"
#include "support/recording_layout_windows.h"
#include "support/sample_layout.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

using namespace varex;

int main(int argc, char* argv[]) {
    if (argc != 7) {
        std::fprintf(stderr, "flight_recording_child FOLDER PROGRESS STEP PAUSE JUMP EVERY\n");
        return 2;
    }
    const std::string folder = argv[1];
    const int step = std::atoi(argv[3]);
    const int pause = std::atoi(argv[4]);
    const int jump = std::atoi(argv[5]);
    const std::size_t every = static_cast<std::size_t>(std::atoi(argv[6]));
    const int fd = ::open(argv[2], O_RDWR | O_CLOEXEC);
    const off_t size = fd >= 0 ? ::lseek(fd, 0, SEEK_END) : -1;
    if (size <= 0) {
        std::fprintf(stderr, "no progress file\n");
        return 2;
    }
    auto* progress = static_cast<std::int64_t*>(
        ::mmap(nullptr, static_cast<std::size_t>(size), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0));
    const std::size_t most = static_cast<std::size_t>(size) / sizeof(std::int64_t);

    test::ManualClock clock;
    test::ScopedClock scoped(clock);
    test::EmulatedHardware emulated;
    TvarexHard& hard = emulated.hard;
    SetVarex(&hard);
    test::RecordingLayoutWindows windows;
    test::SampleLayout();
    {
        LayoutGuard guard(LayoutLock());
        windows.CreateSymbols();
    }
    SetChannelCounts(hard, test::SampleChannelCounts());
    HardwareAktiv = 0;
    MelderIntervall = 20;
    GeneralStop = false;
    OperationSwitch = true;
    trdAction thread(hard);
    thread.Begin();
    SetTrainList({test::sample::kTrain1, test::sample::kTrain2});
    TFlightRecording recording(thread, hard, {folder, 30, "Test", "Beispiel.dat"});
    constexpr int kDetector = 21;
    auto last = std::chrono::steady_clock::now();
    for (std::size_t cycle = 1; cycle < most; ++cycle) {
        if (cycle % 40 == 1 || cycle % 7 == 0) {
            // On a thread of its own, as the window thread writes.
            std::thread([&] {
                LayoutGuard guard(LayoutLock());
                if (cycle % 40 == 1) {
                    PushCommand(CmdSetRoute, 1, test::sample::kRoute1);
                }
                if (cycle % 7 == 0) {
                    hard.MelderBelegt[kDetector] = hard.MelderBelegt[kDetector] != 0 ? 0 : 1;
                }
            }).join();
        }
        // The clock goes on as real time does (the program's own clock), at least `step` a
        // cycle: a child slowed by a busy machine hands its tape over as often in real time.
        const auto now = std::chrono::steady_clock::now();
        const int passed = static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(now - last).count());
        last = now;
        clock.Advance(cycle % every == 0 ? jump : std::max(step, passed));
        thread.Cycle();
        progress[cycle] = std::chrono::duration_cast<std::chrono::nanoseconds>(
                              std::chrono::steady_clock::now().time_since_epoch())
                              .count();
        std::this_thread::sleep_for(std::chrono::microseconds(pause));
    }
    return 0;
}
