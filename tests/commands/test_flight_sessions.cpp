// The flight recorder's runs on the disk, with the control thread on the sample's layout (the
// manual clock): the tape reaches the store every half second of the clock; a saved recording
// counts in its summary exactly the cycles its minutes hold, saved at any moment while the
// recording runs, and its replay runs to the last of them ("gleich" with that count); the runs of
// "Varex aus" and "ein" are kept side by side, saved in one file and replayed one after the
// other, a difference in the second named with its cycle counted from the file's first.
#include "commands/flight_link.h"
#include "data/block_tab.h"
#include "engine/flight_recorder.h"
#include "engine/flight_store.h"
#include "engine/flight_tape.h"
#include "platform/filereplace.h"
#include "support/operation_test.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace varex {
namespace {

class FlightSessions : public test::OperationTest {
protected:
    void Layout() override {
        test::SampleLayout();
        LayoutGuard guard(LayoutLock());
        windows_.CreateSymbols();
    }
    std::string Folder() const { return dir_.Dir().string() + "/minuten/"; }
    std::unique_ptr<TFlightRecording> Recording() {
        return std::make_unique<TFlightRecording>(
            *thread_, hard, TFlightRecorder::Options{Folder(), 30, "Test", "Beispiel.dat"});
    }
    // The folder saved (with the running run's minutes, when one runs): its summary's count.
    std::uint64_t SavedCount(const std::string& running = {}) {
        const std::string summary = SaveRecordingFile(Folder(), File(), "Test", running);
        return std::stoull(summary.substr(summary.rfind(", ") + 2));
    }
    // The headless check of the saved file; its count of equal cycles (0 for anything else).
    std::uint64_t Replayed(const std::string& file, std::string& text) {
        std::ostringstream out, err;
        const int rc = ReplayHeadless(file, out, err);
        text = out.str() + err.str();
        {
            LayoutGuard guard(LayoutLock());
            windows_.CreateSymbols(); // the check frees the symbols; the thread goes on after it
        }
        const std::size_t at = text.find("gleich: ");
        return rc == 0 && at != std::string::npos ? std::stoull(text.substr(at + 8)) : 0;
    }
    std::string File() const { return dir_.Dir().string() + "/gesichert.vaz"; }

    test::TempFolder dir_{"flight_sessions"};
};

// The control thread hands its tape to the store every half second of its clock (the store
// writes what it is handed at its next look): a crash loses less than a second.
TEST_F(FlightSessions, TheTapeReachesTheStoreEveryHalfSecond) {
    const auto recording = Recording();
    TFlightStore& store = *recording->Recorder().Store();
    const std::int64_t start = clock.TimeOfDayMs();
    thread_->Cycle(); // the first picture
    store.Flush();
    EXPECT_EQ(SavedCount(store.Session()), 0u) << "the picture alone";
    std::uint64_t handed = 0;
    while (handed == 0) {
        ASSERT_LT(clock.TimeOfDayMs() - start, 1000) << "nothing handed over";
        clock.Advance(1);
        thread_->Cycle();
        store.Flush();
        handed = SavedCount(store.Session());
    }
    EXPECT_GE(clock.TimeOfDayMs() - start, TFlightStore::kHandOverMs);
    EXPECT_LT(clock.TimeOfDayMs() - start, TFlightStore::kHandOverMs + 50);
    EXPECT_EQ(handed, recording->Recorder().Cycles()) << "every cycle up to the handing over";
}

// Saved at any moment while the recording runs, without handing anything over first: the
// summary counts what the file holds, and the replay runs to its last cycle.
TEST_F(FlightSessions, TheSummaryCountsTheCyclesTheReplayRuns) {
    std::vector<std::pair<std::string, std::uint64_t>> saved; // file, its summary's count
    {
        const auto recording = Recording();
        const std::string session = recording->Recorder().Store()->Session();
        for (const int ms : {300, 1700, 2500}) {
            Cycles(ms);
            std::uint64_t counted = 0;
            try {
                counted = SavedCount(session);
            } catch (const flight::TapeError&) {
                continue; // the writer has not looked yet: nothing to save
            }
            saved.emplace_back(dir_.Dir().string() + "/nach" + std::to_string(ms) + ".vaz",
                               counted);
            std::filesystem::copy_file(File(), saved.back().first);
            EXPECT_LE(counted, recording->Recorder().Cycles());
        }
        recording->Recorder().Flush();
        saved.emplace_back(File(), SavedCount(session));
        EXPECT_EQ(saved.back().second, recording->Recorder().Cycles())
            << "handed over, the file holds every cycle";
    }
    for (const auto& [file, counted] : saved) {
        SCOPED_TRACE(file);
        std::string text;
        EXPECT_EQ(Replayed(file, text), counted) << text;
    }
}

// "Varex aus" and "Varex ein": the first run's minutes are kept beside the second's, the saved
// file holds both, and the replay runs them one after the other, each from its picture.
TEST_F(FlightSessions, TheRunsOfVarexAusAndEinAreKeptSavedAndReplayed) {
    std::uint64_t first = 0, second = 0, plantedAt = 0;
    {
        const auto recording = Recording();
        Cycles(1500);
        first = recording->Recorder().Cycles();
    }
    {
        LayoutGuard guard(LayoutLock());
        hard.MelderBelegt[23] = 1; // the window thread between the runs
    }
    // A stage that reads the system's time in the second run (planted): its cycle is named.
    {
        const auto recording = Recording();
        const TFlightRecorder& recorder = recording->Recorder();
        int scans = 0;
        thread_->Probe = [&](const std::string& step) {
            if (step == "ScanTracks" && ++scans == 7) {
                const auto now = std::chrono::system_clock::now().time_since_epoch().count();
                BlockTab[599].BLed = static_cast<std::int16_t>(0x4000 | (now & 0x3FFF));
                plantedAt = recorder.Cycles();
            }
        };
        Cycles(2000);
        thread_->Probe = nullptr;
        second = recording->Recorder().Cycles();
    }
    ASSERT_GT(plantedAt, 0u);
    const std::string summary = SaveRecordingFile(Folder(), File(), "Test");
    EXPECT_NE(summary.find("(2 Abschnitte), " + std::to_string(first + second) + " Zyklen"),
              std::string::npos)
        << summary;
    TFlightReplay replay(ReadWholeFile(File()));
    ASSERT_EQ(replay.File().runs.size(), 2u);
    replay.Install(hard, windows_);
    while (replay.Step()) {
    }
    EXPECT_EQ(replay.Fault(), "");
    const TReplayDifference& d = replay.Difference();
    ASSERT_TRUE(d.found) << "the planted read went unnoticed";
    EXPECT_EQ(d.cycle, first + plantedAt) << d.Text();
    EXPECT_EQ(d.part, CyclePart::Tracks) << d.Text();
}

// Without the plant, both runs replay equal to the end: as many cycles as the summary counts.
TEST_F(FlightSessions, TwoRunsReplayEqualToTheLastCycle) {
    for (const int ms : {1200, 900}) {
        const auto recording = Recording();
        Cycles(ms);
    }
    const std::uint64_t counted = SavedCount();
    std::string text;
    EXPECT_EQ(Replayed(File(), text), counted) << text;
    EXPECT_GT(counted, 90u);
}

} // namespace
} // namespace varex
