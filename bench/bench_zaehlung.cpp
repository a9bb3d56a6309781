// What a release with counting costs the main window on a folder: the journal keeps the counted
// check on the disk before "ZW" counts, and the window waits for that write (the control thread
// does not). The journal of a layout in the folder given, and counted checks recorded as the
// command processor records them, one every 20 ms; the time each record takes is printed
// (median, 90th percentile, greatest). A slow medium (an SD card, a USB stick, a network folder)
// shows its time for one write here.
//
//   bench_zaehlung <folder> [checks]
#include "commands/betriebsprotokoll.h"
#include "commands/command_record.h"
#include "data/config.h"
#include "data/program_events.h"
#include "data/protokoll_datei.h"
#include "engine/command_source.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

int main(int argc, char* argv[]) {
    using namespace varex;
    using Clock = std::chrono::steady_clock;
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_zaehlung <folder> [checks]\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    const int checks = argc > 2 ? std::atoi(argv[2]) : 200;
    const std::string layout =
        (folder / ("bench_zaehlung_" + std::to_string(::getpid()) + ".dat")).string();
    std::vector<double> ms;
    {
        TBetriebsprotokoll journal;
        DatenDatei = layout;
        NoteProgramEvent(ProgramEvent::LayoutLoaded, layout);
        journal.Flush();
        for (int i = 0; i < checks; ++i) {
            const auto start = Clock::now();
            const std::string why = RecordCommand({.kind = CommandEvent::Kind::Checked,
                                                   .source = CommandSource::Tastatur,
                                                   .line = "FHA,20N1",
                                                   .reply = "FHA,20N1 KF mit Zählung",
                                                   .release = true,
                                                   .counted = true,
                                                   .counterBefore = i % 10000,
                                                   .counterAfter = (i + 1) % 10000});
            ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            if (!why.empty()) {
                std::fprintf(stderr, "%s\n", why.c_str());
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        journal.Flush();
        DatenDatei.clear();
    }
    std::error_code ec;
    std::filesystem::remove(ProtokollPfad(layout), ec);
    if (ms.empty()) {
        return 1;
    }
    std::sort(ms.begin(), ms.end());
    std::printf("%zu counted checks in %s: median %.1f ms, 90%% %.1f ms, greatest %.1f ms\n",
                ms.size(), folder.string().c_str(), ms[ms.size() / 2], ms[ms.size() * 9 / 10],
                ms.back());
    return 0;
}
