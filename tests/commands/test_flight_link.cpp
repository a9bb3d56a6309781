// The flight recorder on the control thread alone (the sample's layout, the manual clock): a
// direct read of the system time planted in one stage is named by the replay, with its cycle and
// stage; and saved recordings that are damaged, cut off, foreign or of other records are refused
// with a German message, never a crash.
#include "commands/flight_link.h"
#include "engine/flight_recorder.h"
#include "engine/flight_store.h"
#include "engine/flight_tape.h"
#include "platform/byte_codec.h"
#include "platform/filereplace.h"
#include "support/operation_test.h"
#include "support/reader_checks.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>

namespace varex {
namespace {

class FlightLink : public test::OperationTest {
protected:
    void Layout() override {
        test::SampleLayout();
        LayoutGuard guard(LayoutLock());
        windows_.CreateSymbols();
    }

    // A probe that, in the cycle of the seventh track scan, writes the system clock's time into
    // a record (of a block the sample does not use): the one input no recorder sees.
    std::function<void(const std::string&)> Plant(std::uint64_t* cycle,
                                                  const TFlightRecorder* recorder) {
        return [this, cycle, recorder](const std::string& step) {
            if (step == "ScanTracks" && ++scans_ == 7) {
                const auto now = std::chrono::system_clock::now().time_since_epoch().count();
                BlockTab[599].BLed = static_cast<std::int16_t>(0x4000 | (now & 0x3FFF));
                if (cycle != nullptr && recorder != nullptr) {
                    *cycle = recorder->Cycles();
                }
            }
        };
    }

    // Records `ms` of operation and saves it; returns the file's bytes.
    std::string Record(int ms, bool plant, std::uint64_t* plantedCycle = nullptr) {
        {
            TFlightRecording recording(
                *thread_, hard, {dir_.Dir().string() + "/minuten/", 30, "Test", "Beispiel.dat"});
            if (plant) {
                thread_->Probe = Plant(plantedCycle, &recording.Recorder());
            }
            Cycles(ms);
            thread_->Probe = nullptr;
            session_ = recording.Recorder().Store()->Session();
        }
        const std::string file = dir_.Dir().string() + "/tag.vaz";
        SaveRecordingFile(dir_.Dir().string() + "/minuten/", session_, file, "Test",
                          "Beispiel.dat");
        return ReadWholeFile(file);
    }

    test::TempFolder dir_{"flight_link"};
    std::string session_;
    int scans_ = 0;
};

TEST_F(FlightLink, APlantedReadOfTheSystemTimeIsNamedWithItsCycleAndStage) {
    std::uint64_t planted = 0;
    const std::string bytes = Record(600, true, &planted);
    ASSERT_GT(planted, 0u);

    TFlightReplay replay(bytes);
    replay.Install(hard, windows_);
    scans_ = 0;
    replay.Thread()->Probe = Plant(nullptr, nullptr); // the same code in the replay
    while (replay.Step()) {
    }
    EXPECT_EQ(replay.Fault(), "");
    const TReplayDifference& d = replay.Difference();
    ASSERT_TRUE(d.found) << "the planted read went unnoticed";
    EXPECT_EQ(d.cycle, planted);
    EXPECT_EQ(d.part, CyclePart::Tracks);
    EXPECT_NE(d.what.find("BlockTab[599].BLed"), std::string::npos) << d.Text();
    EXPECT_NE(d.Text().find("Stufe „Gleise“"), std::string::npos) << d.Text();
}

TEST_F(FlightLink, WithoutThePlantTheReplayIsEqual) {
    const std::string bytes = Record(600, false);
    const std::string file = dir_.Dir().string() + "/gleich.vaz";
    ReplaceFile(file, bytes);
    std::ostringstream out, err;
    EXPECT_EQ(CheckRecording(file, out, err), 0) << out.str() << err.str();
    EXPECT_NE(out.str().find("gleich: "), std::string::npos) << out.str();
}

// Every damaged form of a recording gets a German message and exit code 2 (or, where the damage
// still reads as a recording, the replay's report of a difference), never a crash.
TEST_F(FlightLink, DamagedFilesAreRefusedWithAGermanMessage) {
    const std::string good = Record(300, false);
    const std::string magic = kRecordingMagic;
    struct Case {
        const char* name;
        std::string bytes;
        const char* message; // part of the message ("" any)
    };
    std::string otherRecords = good;
    {
        // The signature follows the magic, the format and the version.
        const std::size_t at = good.find(flight::RecordSignature());
        ASSERT_NE(at, std::string::npos);
        otherRecords[at] = otherRecords[at] == '0' ? '1' : '0';
    }
    std::string flipped = good;
    flipped[good.size() / 2] = static_cast<char>(flipped[good.size() / 2] ^ 0x5A);
    const std::vector<Case> cases{
        {"empty", "", "leer"},
        {"foreign", "GIF89a....", "keine Aufzeichnung"},
        {"magic only", magic, "unvollständig"},
        {"cut in the header", good.substr(0, magic.size() + 6), "unvollständig"},
        {"cut in a minute", good.substr(0, good.size() - 40), "unvollständig"},
        {"trailing bytes", good + "xyz", "beschädigt"},
        {"other records", otherRecords, "Programmversion"},
        {"flipped byte", flipped, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = dir_.Dir().string() + "/schaden.vaz";
        ReplaceFile(file, c.bytes);
        std::ostringstream out, err;
        const int rc = CheckRecording(file, out, err);
        EXPECT_NE(rc, 0);
        if (rc == 2) {
            EXPECT_NE(err.str().find("Aufzeichnung"), std::string::npos) << err.str();
            EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
        } else {
            EXPECT_NE(out.str().find("Unterschied"), std::string::npos) << out.str();
        }
    }
}

// Mutations of a valid recording through the reader's check (the fuzz target's,
// fuzz/aufzeichnung.cpp).
TEST(FlightRecordingReader, MutationsNeverCrashAndAreRefusedInGerman) {
    const std::unique_ptr<test::ReaderCheck> check = test::MakeRecordingCheck();
    const test::MutationResult r = test::RunMutations(*check, 60, 7);
    EXPECT_EQ(r.faults, std::vector<std::string>{});
}

} // namespace
} // namespace varex
