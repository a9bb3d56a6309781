// The flight recorder on the control thread alone (the sample's layout, the manual clock): a
// direct read of the system time planted in one stage is named by the replay, with its cycle and
// stage, and so is a window write that lands within a cycle, while one through a window value
// waits for the cycle; a second recording on the same thread (after a headless check of the
// first, too) replays equal; saved recordings that are damaged, cut off, foreign or of other
// records are refused with a German message, never a crash.
#include "commands/flight_link.h"
#include "data/block_tab.h"
#include "data/record_fields.h"
#include "data/varexhard.h"
#include "data/zug_tab.h"
#include "engine/drive.h"
#include "engine/engine_state.h"
#include "engine/flight_recorder.h"
#include "engine/flight_store.h"
#include "engine/flight_tape.h"
#include "engine/self_check.h"
#include "platform/byte_codec.h"
#include "platform/filereplace.h"
#include "platform/window_value.h"
#include "support/operation_test.h"
#include "support/reader_checks.h"
#include "support/self_check_guard.h"
#include "support/temp_folder.h"
#include "symbols/hauptgleis.h"
#include "symbols/symbol_arrays.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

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

    // Records `ms` of operation and saves it; returns the file's bytes. arm: puts what a case
    // plants into the recorded thread (its probe or part marks), given the recorder.
    std::string Record(int ms, const std::function<void(const TFlightRecorder&)>& arm = {}) {
        // A folder of its own: the recording's run alone is saved.
        const std::string folder =
            dir_.Dir().string() + "/minuten" + std::to_string(++records_) + "/";
        {
            TFlightRecording recording(*thread_, hard, {folder, 30, "Test", "Beispiel.dat"});
            if (arm) {
                arm(recording.Recorder());
            }
            Cycles(ms);
            thread_->Probe = nullptr;
            thread_->PartMark = nullptr;
        }
        const std::string file = dir_.Dir().string() + "/tag.vaz";
        SaveRecordingFile(folder, file, "Test");
        return ReadWholeFile(file);
    }

    // The headless check of a saved recording, as "--wiedergabe DATEI --pruefen" runs it: 0 when
    // it replays equal. The check replays on this process's tables and symbols and frees every
    // symbol at its end (it is the whole of its process); the symbols of the tables it leaves
    // are made again here, as a load makes them, so that the thread can go on after it.
    int CheckHeadless(const std::string& bytes, std::string& text) {
        const std::string file = dir_.Dir().string() + "/pruefen.vaz";
        ReplaceFile(file, bytes);
        std::ostringstream out, err;
        const int rc = ReplayHeadless(file, out, err);
        text = out.str() + err.str();
        LayoutGuard guard(LayoutLock());
        windows_.CreateSymbols();
        return rc;
    }

    // Two recordings of a second each on the emulated board, one after the other on the same
    // thread (the first checked headless in between when asked): the second replays equal, and
    // neither reports an error.
    void RecordTwiceAndReplayTheSecond(bool checkBetween) {
        hard.InitHardware();
        HardwareAktiv = 1;
        ASSERT_EQ(hard.PortSimulation(), 0);
        const std::string first = Record(1000);
        if (checkBetween) {
            std::string text;
            EXPECT_EQ(CheckHeadless(first, text), 0) << text;
        }
        const std::string second = Record(1000);
        for (const std::string& call : sink.Calls()) {
            EXPECT_EQ(call.find("Fehler"), std::string::npos) << call;
        }
        TFlightReplay replay(second);
        replay.Install(hard, windows_);
        while (replay.Step()) {
        }
        EXPECT_EQ(replay.Fault(), "");
        EXPECT_FALSE(replay.Difference().found) << replay.Difference().Text();
        EXPECT_GT(replay.Cycles(), 40u);
    }

    test::TempFolder dir_{"flight_link"};
    int records_ = 0;
    int scans_ = 0;
};

TEST_F(FlightLink, APlantedReadOfTheSystemTimeIsNamedWithItsCycleAndStage) {
    std::uint64_t planted = 0;
    const std::string bytes =
        Record(600, [&](const TFlightRecorder& r) { thread_->Probe = Plant(&planted, &r); });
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
    const std::string bytes = Record(600);
    const std::string file = dir_.Dir().string() + "/gleich.vaz";
    ReplaceFile(file, bytes);
    std::ostringstream out, err;
    EXPECT_EQ(ReplayHeadless(file, out, err), 0) << out.str() << err.str();
    EXPECT_NE(out.str().find("gleich: "), std::string::npos) << out.str();
}

// A value the window thread writes and the cycle reads (here the general stop, released by
// another thread just as the once-a-second part of a cycle begins, before that part reads it to
// let the model clock run) never changes under a running stage: the write waits until the cycle
// lets the layout lock go (its scan's pause or its end), and the replay, which applies the change
// where the recorder took it, is equal.
TEST_F(FlightLink, AWindowWriteWithinACycleWaitsForTheLock) {
    GeneralStop = true;
    std::uint64_t plantedCycle = 0;
    std::thread writer;
    std::atomic<bool> wrote{false};
    bool sawWriteWithinStage = true;
    const std::string bytes = Record(2600, [&](const TFlightRecorder& r) {
        thread_->PartMark = [&, seconds = 0, armed = false](CyclePart part) mutable {
            if (part == CyclePart::Second && ++seconds == 2) {
                plantedCycle = r.Cycles();
                armed = true;
                const std::uint64_t waited = WindowWritesWaited.load();
                writer = std::thread([&] {
                    GeneralStop = false;
                    wrote = true;
                });
                // Until the writer has written, or waits for the layout lock the cycle holds.
                while (!wrote.load() && WindowWritesWaited.load() == waited) {
                    std::this_thread::yield();
                }
                sawWriteWithinStage = wrote.load();
            } else if (part == CyclePart::End && armed) {
                armed = false;
                writer.join();
            }
        };
    });
    ASSERT_GT(plantedCycle, 0u);
    EXPECT_FALSE(sawWriteWithinStage) << "the write landed while the cycle held the lock";
    EXPECT_TRUE(wrote.load());
    EXPECT_FALSE(GeneralStop.load());
    TFlightReplay replay(bytes);
    replay.Install(hard, windows_);
    while (replay.Step()) {
    }
    EXPECT_EQ(replay.Fault(), "");
    EXPECT_FALSE(replay.Difference().found) << replay.Difference().Text();
    EXPECT_GT(replay.Cycles(), plantedCycle);
    GeneralStop = true;
}

// A window write that does not wait for the lock (planted: an input image byte set within the
// cycle, just before the block scan reads it) is named by the replay with its cycle and stage.
TEST_F(FlightLink, AWindowWriteThatDoesNotWaitIsNamedWithItsCycleAndStage) {
    std::uint64_t plantedCycle = 0;
    const std::string bytes = Record(600, [&](const TFlightRecorder& r) {
        thread_->PartMark = [&, scans = 0](CyclePart part) mutable {
            if (part == CyclePart::Blocks && ++scans == 5) {
                plantedCycle = r.Cycles();
                hard.BlockMel[test::sample::kBlockL2] = 1;
            }
        };
    });
    hard.BlockMel[test::sample::kBlockL2] = 0;
    ASSERT_GT(plantedCycle, 0u);
    TFlightReplay replay(bytes);
    replay.Install(hard, windows_);
    while (replay.Step()) {
    }
    const TReplayDifference& d = replay.Difference();
    ASSERT_TRUE(d.found) << "the write within the cycle went unnoticed";
    EXPECT_EQ(d.cycle, plantedCycle);
    EXPECT_EQ(d.part, CyclePart::Blocks) << d.Text();
    EXPECT_NE(d.what.find("BlockTab[" + std::to_string(test::sample::kBlockL2) + "]"),
              std::string::npos)
        << d.Text();
}

// Between two cycles the recorder compares the images and the groups only when another thread
// took the layout lock meanwhile (every window write takes it). With the test builds' self-check
// off, as the program runs: window writes between cycles (an input image byte and a widget copy,
// each under the lock) are taken as the window thread's and the run replays equal.
TEST_F(FlightLink, WindowWritesBetweenCyclesAreTakenWithoutTheSelfCheck) {
    const test::SelfCheckOff off;
    int written = 0;
    const std::string bytes = Record(1500, [&](const TFlightRecorder&) {
        thread_->PartMark = [&, cycles = 0](CyclePart part) mutable {
            if (part != CyclePart::End || ++cycles % 7 != 0) {
                return;
            }
            std::thread window([&] {
                {
                    LayoutGuard guard(LayoutLock());
                    hard.BlockMel[test::sample::kBlockL2] = (written % 2 == 0) ? 1 : 0;
                }
                CabSliderValue = 10 + written;
            });
            window.join();
            ++written;
        };
    });
    hard.BlockMel[test::sample::kBlockL2] = 0;
    CabSliderValue = 0;
    ASSERT_GT(written, 4);
    TFlightReplay replay(bytes);
    replay.Install(hard, windows_);
    while (replay.Step()) {
    }
    EXPECT_EQ(replay.Fault(), "");
    EXPECT_FALSE(replay.Difference().found) << replay.Difference().Text();
}

// A block that fell free under a standing train shows its number without the train's colour,
// while its record keeps the colour (the symbols are made from the records): the replay begins
// with the panel's colours as the operator saw them, not as the records would make them.
TEST_F(FlightLink, TheReplayBeginsWithTheTrainNumberColoursAsShown) {
    const int block = test::sample::kBlockL2;
    const int k = std::as_const(BlockTab)[block].Index - 1;
    auto colour = [k](int c) {
        LayoutGuard guard(LayoutLock());
        SymHGleise.At(k).ZugNrFarbe = c;
        SymHGleiseB.At(k).ZugNrFarbe = c;
    };
    {
        LayoutGuard guard(LayoutLock());
        BlockTab[block].ZugStat = 1;
    }
    colour(0);
    const std::string bytes = Record(300);
    colour(2);
    TFlightReplay replay(bytes);
    replay.Install(hard, windows_);
    EXPECT_EQ(SymHGleise.At(k).ZugNrFarbe, 0);
    EXPECT_EQ(SymHGleiseB.At(k).ZugNrFarbe, 0);
    while (replay.Step()) {
    }
    EXPECT_EQ(replay.Fault(), "");
    EXPECT_FALSE(replay.Difference().found) << replay.Difference().Text();
    LayoutGuard guard(LayoutLock());
    BlockTab[block].ZugStat = 0;
}

// Writes the recorder must not take on trust: an image byte written between two cycles without
// the layout lock, image bytes written past their stores (as plain bytes: an input image, an LED
// of a chain written in every scan, an input's image byte with the input changed on the board).
// Every build compares what they touch, so each is recorded where it came, and the run replays
// equal with the self-check off, as in the user's build.
TEST_F(FlightLink, WritesPastTheStoresAndTheLockAreRecordedInEveryBuild) {
    const test::SelfCheckOff off;
    hard.InitHardware(); // the emulated board
    HardwareAktiv = 1;
    hard.LedNurAenderung = 0; // every chain in every scan
    ASSERT_EQ(hard.PortSimulation(), 0);
    ASSERT_GT(hard.Led1Anzahl.load(), 0);
    auto flip = [](ImageByte& byte) {
        auto* raw = reinterpret_cast<unsigned char*>(&byte);
        *raw = static_cast<unsigned char>(*raw ^ 1);
    };
    const int block = test::sample::kBlockL2;
    const std::pair<const char*, std::function<void(int)>> plants[] = {
        {"an input image byte without the lock",
         [&](int cycle) {
             if (cycle == 5 || cycle == 9) {
                 hard.BlockMel[block] = cycle == 5 ? 1 : 0;
             }
         }},
        {"an input image byte past its store",
         [&](int cycle) {
             if (cycle == 5) {
                 LayoutGuard guard(LayoutLock());
                 flip(hard.BlockMel[block]);
             }
         }},
        {"an LED past its store",
         [&](int cycle) {
             if (cycle == 5) {
                 LayoutGuard guard(LayoutLock());
                 flip(hard.Led1Dat[1]);
             }
         }},
        {"an input changed on the board, its image byte past its store",
         [&](int cycle) {
             if (cycle == 5) {
                 LayoutGuard guard(LayoutLock());
                 const auto changed = static_cast<std::uint8_t>(hard.EinDat[1] ^ 0x40);
                 board.SetRawInput(1, changed);
                 *reinterpret_cast<std::uint8_t*>(&hard.EinDat[1]) = changed;
             }
         }},
    };
    for (const auto& [name, plant] : plants) {
        SCOPED_TRACE(name);
        const std::string bytes = Record(1000, [&](const TFlightRecorder&) {
            thread_->PartMark = [&, cycles = 0](CyclePart part) mutable {
                if (part == CyclePart::End) {
                    plant(++cycles);
                }
            };
        });
        hard.BlockMel[block] = 0;
        hard.Led1Dat[1] = 0;
        board.SetRawInput(1, 0);
        TFlightReplay replay(bytes);
        replay.Install(hard, windows_);
        while (replay.Step()) {
        }
        EXPECT_EQ(replay.Fault(), "");
        EXPECT_FALSE(replay.Difference().found) << replay.Difference().Text();
        EXPECT_GT(replay.Cycles(), 40u);
    }
}

// What other threads write of the declared values reaches the tape as each lets the layout lock
// go (the cycle compares the groups only as it gives the lock up): a window text written under a
// guard, a window value whose store takes the lock itself, a value the control thread writes
// between two cycles, a text written in one hold and written back in the next. Each replays
// equal; with the lock's release hook taken away (planted) the replay names a window value.
TEST_F(FlightLink, WhatOtherThreadsWriteReachesTheTapeAsTheyLetTheLockGo) {
    const test::SelfCheckOff off;
    const auto elsewhere = [](const std::function<void()>& write) { std::thread(write).join(); };
    const auto reply = [&](const char* text) {
        elsewhere([text] {
            LayoutGuard guard(LayoutLock());
            ShownReply = text;
        });
    };
    const int pause = RWPause;
    const std::pair<const char*, std::function<void(int)>> writers[] = {
        {"a window text under a guard",
         [&](int cycle) {
             if (cycle == 5) {
                 reply("WHU,10W1");
             }
         }},
        {"a window value taking the lock itself",
         [&](int cycle) {
             if (cycle == 5) {
                 elsewhere([] { RWPause = RWPause + 1; });
             }
         }},
        {"the control thread between two cycles",
         [&](int cycle) {
             if (cycle == 5) {
                 LayoutGuard guard(LayoutLock());
                 InfoZaehler = 3;
             }
         }},
        {"written and written back",
         [&](int cycle) {
             if (cycle == 5) {
                 reply("WHU,10W1");
                 reply("");
             }
         }},
    };
    auto record = [&](const std::function<void(int)>& write, bool planted) {
        return Record(300, [&](const TFlightRecorder&) {
            if (planted) {
                LayoutGuard guard(LayoutLock());
                LayoutLock().SetReleaseHook(nullptr, nullptr);
            }
            thread_->PartMark = [&write, cycles = 0](CyclePart part) mutable {
                if (part == CyclePart::End) {
                    write(++cycles);
                }
            };
        });
    };
    auto replay = [&](const std::string& bytes) {
        {
            LayoutGuard guard(LayoutLock());
            ShownReply = "";
            InfoZaehler = 0;
        }
        RWPause = pause;
        TFlightReplay r(bytes);
        r.Install(hard, windows_);
        while (r.Step()) {
        }
        EXPECT_EQ(r.Fault(), "");
        return std::pair(r.Difference(), r.Cycles());
    };
    for (const auto& [name, write] : writers) {
        SCOPED_TRACE(name);
        const auto [d, cycles] = replay(record(write, false));
        EXPECT_FALSE(d.found) << d.Text();
        EXPECT_GT(cycles, 10u);
    }
    // (The first write the recording then misses is the window's, in the scan's pause.)
    const TReplayDifference planted = replay(record(writers[0].second, true)).first;
    EXPECT_TRUE(planted.found);
    EXPECT_NE(planted.Text().find("Fensterzustand."), std::string::npos) << planted.Text();
    LayoutGuard guard(LayoutLock());
    ShownReply = "";
    InfoZaehler = 0;
    RWPause = pause;
}

// The inputs read as the minute's last whole read had them go to the tape in a short form, which
// the replay takes for that read: a detector set on the board and cleared again replays equal,
// with reads in their short form while it is set and after (the inputs are read about twice a
// second here). A replay that asks the input chain for fewer bytes (planted) is named at its
// next read, with the short form it met there.
TEST_F(FlightLink, InputsReadAsBeforeGoShortAndAReadOtherwiseIsNamed) {
    hard.InitHardware(); // the emulated board
    HardwareAktiv = 1;
    ASSERT_EQ(hard.PortSimulation(), 0);
    const std::string bytes = Record(2500, [&](const TFlightRecorder&) {
        thread_->PartMark = [this, cycles = 0](CyclePart part) mutable {
            if (part == CyclePart::End && (++cycles == 5 || cycles == 50)) {
                board.SetDetector(5, cycles == 5);
            }
        };
    });
    thread_->PartMark = nullptr;
    for (const bool planted : {false, true}) {
        SCOPED_TRACE(planted ? "fewer bytes asked in the replay" : "as recorded");
        const std::uint16_t inputBytes = hard.EinDatenBytes;
        std::uint64_t plantedCycle = 0;
        bool sawDetector = false;
        TFlightReplay replay(bytes);
        replay.Install(hard, windows_);
        replay.Thread()->PartMark = [&](CyclePart part) {
            if (part != CyclePart::End) {
                return;
            }
            sawDetector = sawDetector || (hard.EinDat[5] & 0x10) != 0;
            if (planted && replay.Cycles() == 70) {
                plantedCycle = replay.Cycles() + 1;
                hard.EinDatenBytes = static_cast<std::uint16_t>(inputBytes - 1);
            }
        };
        while (replay.Step()) {
        }
        hard.EinDatenBytes = inputBytes;
        EXPECT_EQ(replay.Fault(), "");
        EXPECT_TRUE(sawDetector) << "the detector set on the board never reached the replay";
        const TReplayDifference& d = replay.Difference();
        if (!planted) {
            EXPECT_FALSE(d.found) << d.Text();
            continue;
        }
        ASSERT_TRUE(d.found) << "the read of fewer bytes went unnoticed";
        EXPECT_GE(d.cycle, plantedCycle);
        EXPECT_LT(d.cycle, plantedCycle + 30) << d.Text();
        EXPECT_NE(d.what.find("aufgezeichnet: Eingangskette gelesen wie zuvor; jetzt: "
                              "Eingangskette gelesen (" +
                              std::to_string(inputBytes - 1) + " Bytes"),
                  std::string::npos)
            << d.Text();
    }
}

// The recording on disk never holds more than the set length plus the minute being written:
// with one minute set, four and a half minutes of operation (the manual clock a quarter second
// a cycle) leave at most two minute files after every flush, and the saved file reaches back
// no more than two minutes. The saved recording begins with a later minute, which replays alone:
// in simulation, and on the emulated board, whose chains are written every cycle and mostly as
// before (a minute's short forms stand for its own chains only).
TEST_F(FlightLink, TheDiskHoldsNoMoreThanTheSetLengthAndAMinute) {
    for (const bool board : {false, true}) {
        SCOPED_TRACE(board ? "on the emulated board" : "in simulation");
        if (board) {
            hard.InitHardware(); // the chains are written and read
            HardwareAktiv = 1;
            ASSERT_EQ(hard.PortSimulation(), 0);
        }
        const std::string folder = dir_.Dir().string() + (board ? "/karte/" : "/minuten/");
        auto minuteFiles = [&] {
            std::size_t n = 0;
            for (const auto& entry : std::filesystem::directory_iterator(folder)) {
                n += entry.path().extension() == ".vrm" ? 1 : 0;
            }
            return n;
        };
        std::size_t most = 0;
        {
            TFlightRecording recording(*thread_, hard, {folder, 1, "Test", "Beispiel.dat"});
            for (int step = 0; step < 4 * 240 + 120; ++step) {
                clock.Advance(250);
                thread_->Cycle();
                if (step % 40 == 0) {
                    recording.Recorder().Store()->Flush();
                    most = std::max(most, minuteFiles());
                }
            }
        }
        most = std::max(most, minuteFiles());
        EXPECT_GE(most, 2u) << "the recording did not reach a second minute";
        EXPECT_LE(most, 2u);
        const std::string file = dir_.Dir().string() + "/kurz.vaz";
        SaveRecordingFile(folder, file, "Test");
        TFlightReplay replay(ReadWholeFile(file));
        const TRecordingFile& saved = replay.File();
        ASSERT_EQ(saved.runs.size(), 1u) << saved.summary;
        EXPECT_LE(saved.runs[0].size(), 2u) << saved.summary;
        // The later minutes' pictures are built in the rooms of the earlier ones (kept by the
        // store): what is left of a room must never reach a picture.
        std::ostringstream out, err;
        EXPECT_EQ(ReplayHeadless(file, out, err), 0) << out.str() << err.str();
        LayoutGuard guard(LayoutLock());
        windows_.CreateSymbols(); // the check frees the symbols; the thread goes on after it
    }
}

// The hardware component's long chains go to the tape as one event each (the bytes an LED chain
// or the block chain is given, the bytes the input chain read), their register accesses straight
// to the board (the day's recording on the emulated board replays equal, tests/app); a chain
// written as it was last written in the minute goes in a short form. A block's output byte set
// within a cycle just before the block chain is written (planted) is named by the replay with its
// cycle, the stage, the chain and the block: planted while recording, in the first cycle (the
// chain on the tape whole), and planted in the replay of a later cycle, whose recorded chain is
// the short form standing for the last one written.
TEST_F(FlightLink, AChainWrittenOtherwiseIsNamedWithItsElement) {
    hard.InitHardware(); // the emulated board: the chains are written and read
    HardwareAktiv = 1;
    ASSERT_EQ(hard.PortSimulation(), 0);
    auto plant = [this](int atOutputs, std::function<std::uint64_t()> cycle,
                        std::uint64_t& planted) {
        return [this, atOutputs, cycle, &planted, outputs = 0](CyclePart part) mutable {
            if (part == CyclePart::BlockOutputs && ++outputs == atOutputs) {
                planted = cycle();
                hard.BlockDat[2] = static_cast<std::uint8_t>(hard.BlockDat[2] ^ 0x40);
            }
        };
    };
    for (const bool inReplay : {false, true}) {
        SCOPED_TRACE(inReplay ? "planted in the replay" : "planted while recording");
        std::uint64_t plantedCycle = 0;
        const std::string bytes = Record(1000, [&](const TFlightRecorder& r) {
            if (!inReplay) {
                thread_->PartMark = plant(
                    1, [&r] { return r.Cycles(); }, plantedCycle);
            }
        });
        thread_->PartMark = nullptr;
        TFlightReplay replay(bytes);
        replay.Install(hard, windows_);
        if (inReplay) {
            replay.Thread()->PartMark = plant(
                2, [&replay] { return replay.Cycles(); }, plantedCycle);
        }
        while (replay.Step()) {
        }
        EXPECT_EQ(replay.Fault(), "");
        ASSERT_GT(plantedCycle, 0u);
        const TReplayDifference& d = replay.Difference();
        ASSERT_TRUE(d.found) << "the planted output went unnoticed";
        EXPECT_EQ(d.cycle, plantedCycle);
        EXPECT_EQ(d.part, CyclePart::BlockOutputs) << d.Text();
        EXPECT_NE(d.what.find("Blockkette, Block 2: aufgezeichnet $"), std::string::npos)
            << d.Text();
    }
}

// A recording that begins within a run of the thread (its memories, its cycle's state and the
// component's chains as the run left them) holds all of that in its first picture.
TEST_F(FlightLink, ASecondRecordingOnTheBoardReplaysEqual) {
    RecordTwiceAndReplayTheSecond(false);
}

// The same after a headless check of the first recording in between, which leaves the tables as
// its replay ended (in this process, not as the thread left them) and makes the recorded thread
// handle every element again: the second recording's picture holds what the check left.
TEST_F(FlightLink, ASecondRecordingAfterAHeadlessCheckReplaysEqual) {
    RecordTwiceAndReplayTheSecond(true);
}

// Every damaged form of a recording gets a German message and exit code 2 (or, where the damage
// still reads as a recording, the replay's report of a difference), never a crash.
TEST_F(FlightLink, DamagedFilesAreRefusedWithAGermanMessage) {
    const std::string good = Record(300);
    const std::string magic = kRecordingMagic;
    struct Case {
        const char* name;
        std::string bytes;
        const char* message; // part of the message ("" any)
    };
    std::string otherRecords;
    {
        // A file as a program whose records differ saves it.
        TRecordingFile file = ReadRecordingFile(good);
        file.signature[0] = file.signature[0] == '0' ? '1' : '0';
        otherRecords = RecordingFileBytes(file);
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
        const int rc = ReplayHeadless(file, out, err);
        EXPECT_NE(rc, 0);
        if (rc == 2) {
            EXPECT_NE(err.str().find("Aufzeichnung"), std::string::npos) << err.str();
            EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
        } else {
            EXPECT_NE(out.str().find("Unterschied"), std::string::npos) << out.str();
        }
    }
}

// A port access that fails is an input like any other: the recording holds it, and the replay,
// whose accesses fail where the recorded ones did, is equal. (A recorder that left the failure off
// the tape would give the replay the next recorded event there, and the replay would name a
// difference.) On the emulated board: every access of the fifth cycle refused (its first write
// fails), and the reads alone refused from the eighth to the fortieth (the input chain, read about
// twice a second here, fails).
TEST_F(FlightLink, AFailedPortAccessReplaysEqual) {
    HardwareAktiv = 1;
    const std::pair<const char*, std::function<void(CyclePart, int&)>> cases[] = {
        {"every access of a cycle",
         [this](CyclePart part, int& cycles) {
             cycles += part == CyclePart::Start ? 1 : 0;
             emulated.port.SetRefuse(cycles == 5 && part != CyclePart::End);
         }},
        {"the reads of a cycle",
         [this](CyclePart part, int& cycles) {
             cycles += part == CyclePart::Start ? 1 : 0;
             emulated.port.SetRefuseReads(cycles >= 8 && cycles < 40 && part != CyclePart::End);
         }},
    };
    for (const auto& [name, plant] : cases) {
        SCOPED_TRACE(name);
        hard.InitHardware(); // (a failure before may have left the board for the simulation)
        ASSERT_EQ(hard.PortSimulation(), 0);
        const std::size_t refusedBefore = emulated.port.Refused();
        const std::string bytes = Record(1000, [&](const TFlightRecorder&) {
            thread_->PartMark = [&, cycles = 0](CyclePart part) mutable { plant(part, cycles); };
        });
        emulated.port.SetRefuse(false);
        emulated.port.SetRefuseReads(false);
        ASSERT_GT(emulated.port.Refused(), refusedBefore) << "no access failed";
        TFlightReplay replay(bytes);
        replay.Install(hard, windows_);
        while (replay.Step()) {
        }
        EXPECT_EQ(replay.Fault(), "");
        EXPECT_FALSE(replay.Difference().found) << replay.Difference().Text();
        EXPECT_GT(replay.Cycles(), 5u);
    }
}

// A difference planted in the replay within each stage of the cycle (a record the recorded cycle
// left alone, written as the stage's second run begins) is named with that stage: the replay
// compares what every stage writes, the drive stage's included. The table holds every stage a
// cycle of the sample runs in simulation with the lock held (the encoder is polled only on the
// board); each is seen while recording.
TEST_F(FlightLink, ADifferencePlantedInEachStageIsNamedWithThatStage) {
    const std::pair<CyclePart, const char*> stages[] = {
        {CyclePart::Start, "Start Thread-Schleife"},
        {CyclePart::Second, "Sekundentakt"},
        {CyclePart::Inputs, "Eingänge"},
        {CyclePart::Blocks, "Block"},
        {CyclePart::Detectors, "Melder"},
        {CyclePart::Turnouts, "Weiche"},
        {CyclePart::Tracks, "Gleise"},
        {CyclePart::Crossings, "BahnUG"},
        {CyclePart::Leds, "LEDs"},
        {CyclePart::Routes, "Fahrstrassen"},
        {CyclePart::CrossingTest, "BahnUG-Test"},
        {CyclePart::ShortCircuits, "Kurzschluss"},
        {CyclePart::Pulses, "Schalten auslösen"},
        {CyclePart::Keys, "Tasten"},
        {CyclePart::Drive, "Fahren"},
        {CyclePart::BlockOutputs, "Blockausgänge"},
        {CyclePart::Release, "Ende des Zyklus"},
    };
    std::vector<CyclePart> seen;
    const std::string bytes = Record(2600, [&](const TFlightRecorder&) {
        thread_->PartMark = [&](CyclePart part) {
            if (std::find(seen.begin(), seen.end(), part) == seen.end()) {
                seen.push_back(part);
            }
        };
    });
    for (const auto& [part, name] : stages) {
        SCOPED_TRACE(name);
        ASSERT_NE(std::find(seen.begin(), seen.end(), part), seen.end()) << "never ran";
        TFlightReplay replay(bytes);
        replay.Install(hard, windows_);
        replay.Thread()->PartMark = [part = part, runs = 0](CyclePart p) mutable {
            if (p == part && ++runs == 2) {
                BlockTab[599].BLed =
                    static_cast<std::int16_t>(std::as_const(BlockTab)[599].BLed ^ 0x10);
            }
        };
        while (replay.Step()) {
        }
        const TReplayDifference& d = replay.Difference();
        ASSERT_TRUE(d.found) << "the planted write went unnoticed";
        EXPECT_EQ(d.part, part) << d.Text();
        EXPECT_NE(d.Text().find(std::string("Stufe „") + name + "“"), std::string::npos)
            << d.Text();
        EXPECT_NE(d.what.find("BlockTab[599].BLed"), std::string::npos) << d.Text();
    }
}

// What the windows show is compared once a second by the headless replay too: an engine copy of
// a widget changed in the replay between two cycles (by nothing the recording saw) is named with
// its part at the next view check.
TEST_F(FlightLink, AViewPartPlantedInTheReplayIsNamedAtTheNextViewCheck) {
    const std::string bytes = Record(2600);
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"Zugliste", [] { TrainList.push_back(MaxZuege); }},
        {"Zugliste",
         [] {
             // A listed train's drive mark other than its row showed.
             char& mark = TrainMarks[TrainList.at(0)];
             mark = mark == 'x' ? ' ' : 'x';
         }},
        {"EIN", [] { ShownCommandLine = "WHU,10W1"; }},
        {"VQ", [] { ShownReply = "WHU,10W1"; }},
        {"ZW", [] { ZwStand = ZwStand.load() + 1; }},
    };
    for (const auto& [part, plant] : cases) {
        SCOPED_TRACE(part);
        TFlightReplay replay(bytes);
        replay.Install(hard, windows_);
        ASSERT_TRUE(replay.Step());
        {
            LayoutGuard guard(LayoutLock());
            plant();
        }
        while (replay.Step()) {
        }
        const TReplayDifference& d = replay.Difference();
        ASSERT_TRUE(d.found) << "the planted view went unnoticed";
        EXPECT_EQ(d.what.rfind(std::string("Ansicht: ") + part + " zeigt", 0), 0u) << d.Text();
        EXPECT_GT(d.cycle, 1u);
        EXPECT_LT(d.cycle, 80u) << "within a second of the plant";
    }
}

// Mutations of a valid recording through the reader's check (the fuzz target's,
// fuzz/aufzeichnung.cpp).
// The cycle check is taken in pieces when a save hands the tape over within a cycle:
// however its bytes are cut, the value is the same; a byte changed anywhere (in a full block of
// four lanes or in the tail) or a byte more changes it.
TEST(FlightCycleCheck, TheSameForTheSameBytesHoweverCutAndOtherForOtherBytes) {
    std::string bytes;
    for (int i = 0; i < 1000; ++i) {
        bytes.push_back(static_cast<char>((i * 37) ^ (i >> 3)));
    }
    auto whole = [](std::string_view b) {
        flight::CycleCheck c;
        c.Add(b.data(), b.size());
        return c.Value();
    };
    const std::uint32_t value = whole(bytes);
    for (const std::size_t cut :
         {std::size_t{0}, std::size_t{1}, std::size_t{7}, std::size_t{31}, std::size_t{32},
          std::size_t{33}, std::size_t{500}, std::size_t{999}}) {
        flight::CycleCheck c;
        c.Add(bytes.data(), cut);
        c.Add(bytes.data() + cut, 1);
        c.Add(bytes.data() + cut + 1, bytes.size() - cut - 1);
        EXPECT_EQ(c.Value(), value) << "cut at " << cut;
    }
    for (const std::size_t at : {std::size_t{0}, std::size_t{40}, std::size_t{990}}) {
        std::string other = bytes;
        other[at] = static_cast<char>(other[at] ^ 1);
        EXPECT_NE(whole(other), value) << "byte " << at;
    }
    EXPECT_NE(whole(bytes + '\0'), value);
    EXPECT_NE(whole(std::string_view(bytes).substr(0, 999)), value);
}

// The widget copies' group keeps the train list's bytes and builds them again only when the
// list differs: a list of the same length with other trains, a list as the replay writes it
// (without a new generation) and the first list again each give their own bytes, the same as
// built afresh on another thread.
TEST(FlightGroups, TheTrainListIsBuiltAgainWhenItsTrainsChange) {
    TvarexHard hard;
    const std::vector<int> kept = TrainList;
    auto build = [&hard] { return flight::BuildGroup(flight::Group::Window, hard); };
    auto fresh = [&build] {
        std::string bytes;
        std::thread([&] { bytes = build(); }).join();
        return bytes;
    };
    SetTrainList({1, 2, 3});
    const std::string first = build();
    EXPECT_EQ(build(), first);
    SetTrainList({1, 2, 300});
    const std::string other = build();
    EXPECT_NE(other, first);
    EXPECT_EQ(other, fresh());
    TrainList = {1, 2, 3}; // as the replay writes it
    EXPECT_EQ(build(), first);
    TrainList.clear();
    EXPECT_EQ(build(), fresh());
    EXPECT_NE(build(), first);
    SetTrainList(kept);
}

// The record signature covers every field's name and meaning as the field rows give it: a field
// renamed, given another type, another default, another reference or moved changes it, so that a
// recording of records that mean something else is refused.
TEST(FlightSignature, AFieldRenamedOrGivenAnotherMeaningChangesIt) {
    const std::span<const TRecordField> block = RecordFields<TvarexBlock>();
    ASSERT_GT(block.size(), 3u);
    auto signature = [](std::span<const TRecordField> fields) {
        std::string s;
        flight::AppendFieldsSignature(s, fields);
        return s;
    };
    const std::string original = signature(block);
    const std::pair<const char*, std::function<void(TRecordField&)>> changes[] = {
        {"renamed", [](TRecordField& f) { f.name = "Umbenannt"; }},
        {"another type", [](TRecordField& f) { f.type = TFieldType::Bytes; }},
        {"another default", [](TRecordField& f) { f.deflt.number += 1; }},
        {"another load value", [](TRecordField& f) { f.load.kind = TFieldValue::Kind::Slot; }},
        {"another reference", [](TRecordField& f) { f.ref.kind = TRefKind::Led; }},
        {"another range", [](TRecordField& f) { f.input.max += 1; }},
        {"moved", [](TRecordField& f) { f.offset += 1; }},
    };
    for (const auto& [what, change] : changes) {
        std::vector<TRecordField> fields(block.begin(), block.end());
        change(fields[2]);
        EXPECT_NE(signature(fields), original) << what;
    }
    EXPECT_EQ(signature(block), original);
}

TEST(FlightRecordingReader, MutationsNeverCrashAndAreRefusedInGerman) {
    const std::unique_ptr<test::ReaderCheck> check = test::MakeRecordingCheck();
    const test::MutationResult r = test::RunMutations(*check, 60, 7);
    EXPECT_EQ(r.faults, std::vector<std::string>{});
}

} // namespace
} // namespace varex
