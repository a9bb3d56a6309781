// The store of the flight recorder's minutes, fed directly (its bytes are not a tape here): a
// minute's file byte for byte (its head, its picture and events as pieces of one zstd stream,
// each under its frame CRC, the mark of a whole minute once the next begins) and the saved
// file's frame; every damage of a saved file told as damage with the minute and its part named,
// every cut refused; the folder keeps the last minutes across runs and deletes only the store's
// own files, never a link, never a file of a run whose program runs; two runs of the same second
// share no file; a run left behind by a killed program is found, saved and offered once; a full
// disk is told once, the minutes written stay readable and the writing takes up again.
#include "engine/flight_store.h"
#include "engine/flight_tape.h"
#include "platform/compress.h"
#include "platform/errors.h"
#include "platform/filereplace.h"
#include "platform/session_lock.h"
#include "support/faulty_append.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace varex {
namespace {

namespace fs = std::filesystem;

constexpr std::int64_t kTen = 36000000; // 10:00:00

// Bytes from hexadecimal digits (blanks between them for reading).
std::string Hex(std::string_view digits) {
    std::string out;
    int high = -1;
    for (const char c : digits) {
        if (c == ' ') {
            continue;
        }
        const int v = c <= '9' ? c - '0' : c - 'a' + 10;
        if (high < 0) {
            high = v;
        } else {
            out.push_back(static_cast<char>(high * 16 + v));
            high = -1;
        }
    }
    return out;
}

class FlightStore : public ::testing::Test {
protected:
    std::string Folder() const { return dir_.Dir().string() + "/minuten/"; }
    std::unique_ptr<TFlightStore> Store(int minutes = 30,
                                        const std::string& session = "20260105-100000") {
        return std::make_unique<TFlightStore>(Folder(), minutes, session, "Beispiel.dat");
    }
    // Minute seq of a store, beginning at `at` (ms), with its picture and `frames` pieces of
    // events, each flushed to the disk on its own, the last at 10 cycles a piece.
    static void Minute(TFlightStore& store, int seq, std::int64_t at, int frames = 2) {
        EXPECT_TRUE(
            store.AppendPicture("Bild der Minute " + std::to_string(seq), {seq, at, at, 0}));
        store.Flush();
        for (int k = 1; k <= frames; ++k) {
            EXPECT_TRUE(store.Append("Ereignisse " + std::to_string(k) + " der Minute " +
                                         std::to_string(seq),
                                     {seq, at, at + 500 * k, 10u * static_cast<unsigned>(k)}));
            store.Flush();
        }
    }
    std::string File(const std::string& name) const {
        std::string bytes;
        EXPECT_TRUE(ReadOwnFile(Folder() + name, 1 << 20, bytes)) << name;
        return bytes;
    }
    std::set<std::string> Names() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(Folder())) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }
    // The folder saved; the saved file's bytes.
    std::string Saved(const std::string& running = {}) {
        const std::string file = dir_.Dir().string() + "/gesichert.vaz";
        SaveRecordingFile(Folder(), file, "Test", running);
        return ReadWholeFile(file);
    }

    test::TempFolder dir_{"flight_store"};
};

// A minute's file and a saved recording, byte for byte.
TEST_F(FlightStore, AMinutesFileAndTheSavedFileAreWrittenByteForByte) {
    auto store = Store();
    EXPECT_EQ(store->Session(), "20260105-100000");
    ASSERT_TRUE(store->AppendPicture("BILD", {1, kTen, kTen, 0}));
    ASSERT_TRUE(store->Append("EREIGNIS", {1, kTen, kTen + 500, 3}));
    store->Flush();
    const std::string minute =
        // the file's head: mark, format, minute 1, the run's and the layout's names, its CRC
        std::string(kMinuteMagic) + Hex("08000000 01000000 0f00") + "20260105-100000" +
        Hex("0c00") + "Beispiel.dat" + Hex("c47d3838") +
        // the picture: 13 bytes packed, 4 plain, 0 cycles, at 10:00:00, its CRC; the stream's
        // head (no size, no checksum, a window of 2 MB) and a block of 4 bytes as they are
        "B" + Hex("0d000000 04000000 00000000 00512502 cf9fa2e2") + Hex("28b52ffd 0058") +
        Hex("200000") + "BILD" +
        // events: 11 bytes packed, 8 plain, 3 cycles, up to 10:00:00,500; the stream goes on
        "E" + Hex("0b000000 08000000 03000000 f4522502 68992bd8") + Hex("400000") + "EREIGNIS";
    EXPECT_EQ(File("20260105-100000-0001.vrm"), minute);
    EXPECT_EQ(File("20260105-100000.lock"), "Varex-Rudova Aufzeichnung läuft\n");
    // The next minute begins: the first is whole (its mark, with its count and time).
    ASSERT_TRUE(store->AppendPicture("BILD2", {2, kTen + 60000, kTen + 60000, 0}));
    store->Flush();
    const std::string whole = minute + "Z" + Hex("00000000 00000000 03000000 f4522502 6b1f9a5f");
    EXPECT_EQ(File("20260105-100000-0001.vrm"), whole);
    store.reset();
    EXPECT_FALSE(fs::exists(Folder() + "20260105-100000.lock")) << "the run ended in order";

    // The saved file's frame: mark, format, version, signature, summary, the head's CRC, one run
    // of one minute.
    const std::string summary = "Anlage Beispiel.dat, 10:00:00 bis 10:00:00, 3 Zyklen";
    const std::string saved = RecordingFileBytes({"Test", "S", summary, {{whole}}});
    const std::string expected = std::string(kRecordingMagic) + Hex("08 04") + "Test" + Hex("01") +
                                 "S" + Hex("34") + summary + Hex("f71eee52") + Hex("01 01") +
                                 Hex("96 01") + whole;
    EXPECT_EQ(saved, expected);
    const TRecordingFile read = ReadRecordingFile(saved);
    EXPECT_EQ(read.summary, summary);
    ASSERT_EQ(read.runs.size(), 1u);
    ASSERT_EQ(read.runs[0].size(), 1u);
    EXPECT_EQ(UnpackMinute(read.runs[0][0]), "BILDEREIGNIS");
}

// Every damage of a saved recording is told as damage, German, with the minute and its part
// named; every cut is refused; no flipped byte anywhere is taken.
TEST_F(FlightStore, DamageIsToldWithTheMinuteAndItsPartNamed) {
    {
        auto store = Store();
        Minute(*store, 1, kTen);
        Minute(*store, 2, kTen + 60000);
    }
    const std::string good = Saved();
    const TRecordingFile file = ReadRecordingFile(good);
    ASSERT_EQ(file.runs.size(), 1u);
    ASSERT_EQ(file.runs[0].size(), 2u);
    // Where the parts lie in the saved file: each minute's frames (their offsets in the file).
    const std::size_t head = 20 + 8 + 2 + 15 + 2 + 12 + 4; // a minute file's head
    std::vector<std::vector<std::size_t>> frames;
    for (const std::string_view m : file.runs[0]) {
        std::vector<std::size_t>& at = frames.emplace_back();
        const std::size_t from = static_cast<std::size_t>(m.data() - good.data());
        for (std::size_t k = head; k < m.size();
             k += 21 + (static_cast<unsigned char>(m[k + 1]) |
                        static_cast<std::size_t>(static_cast<unsigned char>(m[k + 2])) << 8)) {
            at.push_back(from + k);
        }
    }
    // Minute 1: its picture, two pieces of events, its mark; minute 2, the last, no mark.
    ASSERT_EQ(frames[0].size(), 4u);
    ASSERT_EQ(frames[1].size(), 3u);
    const std::size_t m2 = frames[1][0] - head;
    struct Case {
        const char* name;
        std::size_t at; // the byte flipped
        const char* told;
    };
    const std::vector<Case> cases{
        {"the saved file's summary", good.find("Anlage"), "Die Datei ist beschädigt (ihr Kopf)"},
        {"a minute's head (its layout)", m2 + 50, "Minute 2 der Datei ist beschädigt (ihr Kopf)"},
        {"a minute's picture", frames[0][0] + 21 + 2,
         "Minute 1 der Datei ist beschädigt (ihr Bild)"},
        {"a picture's frame head (its size)", frames[0][0] + 1,
         "Minute 1 der Datei ist beschädigt (ihr Bild)"},
        {"a minute's events", frames[1][2] + 21 + 1,
         "Minute 2 der Datei (ab 10:01:00) ist beschädigt (ihre Ereignisse nach 10:01:00,500)"},
        {"an event frame's count of cycles", frames[1][1] + 9,
         "Minute 2 der Datei (ab 10:01:00) ist beschädigt (ihre Ereignisse nach 10:01:00,000)"},
        {"the mark of a whole minute", frames[0][3] + 20,
         "Minute 1 der Datei (ab 10:00:00) ist beschädigt (ihre Ereignisse nach 10:00:01,000)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bad = good;
        bad[c.at] = static_cast<char>(bad[c.at] ^ 0x20);
        try {
            ReadRecordingFile(bad);
            ADD_FAILURE() << "taken";
        } catch (const flight::TapeError& e) {
            EXPECT_EQ(std::string(e.what()), std::string("Aufzeichnung: ") + c.told + ".");
        }
    }
    // Cut at every boundary of a frame (and at every other byte): refused, never taken short.
    std::set<std::size_t> boundaries;
    for (std::size_t m = 0; m < frames.size(); ++m) {
        boundaries.insert(frames[m].begin(), frames[m].end());
        const std::string_view minute = file.runs[0][m];
        boundaries.insert(static_cast<std::size_t>(minute.data() - good.data()) + minute.size());
    }
    ASSERT_EQ(boundaries.size(), 9u);
    for (std::size_t cut = 0; cut < good.size(); ++cut) {
        try {
            ReadRecordingFile(good.substr(0, cut));
            ADD_FAILURE() << "cut at " << cut << " taken";
        } catch (const flight::TapeError& e) {
            if (boundaries.contains(cut)) {
                EXPECT_NE(std::string(e.what()).find("unvollständig"), std::string::npos)
                    << cut << ": " << e.what();
            }
        }
    }
    // Any byte flipped: refused with a German message.
    for (std::size_t at = 0; at < good.size(); ++at) {
        std::string bad = good;
        bad[at] = static_cast<char>(bad[at] ^ 0x01);
        try {
            ReadRecordingFile(bad);
            ADD_FAILURE() << "byte " << at << " flipped, taken";
        } catch (const flight::TapeError& e) {
            EXPECT_EQ(std::string(e.what()).rfind("Aufzeichnung", 0), 0u) << e.what();
        }
    }
}

// A recording of another format is refused with the message for it, its version named.
TEST_F(FlightStore, AnOlderFormatIsRefusedNamingItsVersion) {
    const std::string older = std::string(kRecordingMagic) + Hex("05 05") + "1.2.3" + "...";
    try {
        ReadRecordingFile(older);
        FAIL() << "taken";
    } catch (const flight::TapeError& e) {
        EXPECT_STREQ(e.what(), "Aufzeichnung: Die Datei hat ein anderes Format (Version 1.2.3) und "
                               "kann nicht gelesen werden.");
    }
}

// The folder keeps the set length and the minute being written, across runs ("Varex aus" and
// "ein", restarts): the oldest minutes go, of whichever run, but only the store's own files.
TEST_F(FlightStore, TheFolderKeepsTheLastMinutesOfEveryRunAndDeletesOnlyItsOwn) {
    {
        auto a = Store(3);
        Minute(*a, 1, kTen);
        Minute(*a, 2, kTen + 60000);
    }
    fs::create_directories(dir_.Dir() / "draussen");
    const std::string outside = (dir_.Dir() / "draussen" / "20260105-080000-0001.vrm").string();
    ReplaceFile(outside, File("20260105-100000-0001.vrm"));
    fs::create_symlink(outside, Folder() + "20260105-080000-0001.vrm");
    ReplaceFile(Folder() + "20260105-090000-0001.vrm", "fremd");
    ReplaceFile(Folder() + "20260105-070000.idx", "1 0 0 0\n");
    ReplaceFile(Folder() + "notizen.txt", "eigene Notizen");
    // Another program's run, older still, whose program runs (its lock held meanwhile).
    auto other = Store(30, "20260105-060000");
    Minute(*other, 1, kTen - 3600000);
    // "Varex aus" and "ein" in the same second: a name of its own.
    auto b = Store(3);
    EXPECT_EQ(b->Session(), "20260105-100000-2");
    const std::set<std::string> foreign{"20260105-080000-0001.vrm", "20260105-090000-0001.vrm",
                                        "20260105-070000.idx",      "notizen.txt",
                                        "20260105-060000-0001.vrm", "20260105-060000.lock",
                                        "20260105-100000-2.lock"};
    auto expect = [&](std::set<std::string> own) {
        own.insert(foreign.begin(), foreign.end());
        EXPECT_EQ(Names(), own);
    };
    Minute(*b, 1, kTen + 120000);
    expect({"20260105-100000-0001.vrm", "20260105-100000-0002.vrm", "20260105-100000-2-0001.vrm"});
    Minute(*b, 2, kTen + 180000);
    expect({"20260105-100000-0001.vrm", "20260105-100000-0002.vrm", "20260105-100000-2-0001.vrm",
            "20260105-100000-2-0002.vrm"});
    Minute(*b, 3, kTen + 240000);
    expect({"20260105-100000-0002.vrm", "20260105-100000-2-0001.vrm", "20260105-100000-2-0002.vrm",
            "20260105-100000-2-0003.vrm"});
    Minute(*b, 4, kTen + 300000);
    Minute(*b, 5, kTen + 360000);
    expect({"20260105-100000-2-0002.vrm", "20260105-100000-2-0003.vrm",
            "20260105-100000-2-0004.vrm", "20260105-100000-2-0005.vrm"});
    std::string target;
    ASSERT_TRUE(ReadOwnFile(outside, 1 << 20, target));
    EXPECT_EQ(target.substr(0, 20), kMinuteMagic) << "the link's target untouched";
}

// The saved file holds the kept minutes of every run whose program does not run (but this
// program's own), each run its minutes without a gap, counted in the summary.
TEST_F(FlightStore, TheSavedFileHoldsEveryRunKept) {
    {
        auto a = Store();
        Minute(*a, 1, kTen);
        Minute(*a, 2, kTen + 60000);
    }
    auto other = Store(30, "20260105-060000");
    Minute(*other, 1, kTen - 3600000);
    auto b = Store();
    Minute(*b, 1, kTen + 120000, 3);
    EXPECT_EQ(ReadRecordingFile(Saved()).runs.size(), 1u)
        << "a running program's runs are not saved";
    const std::string saved = Saved(b->Session());
    const TRecordingFile file = ReadRecordingFile(saved);
    ASSERT_EQ(file.runs.size(), 2u);
    EXPECT_EQ(file.runs[0].size(), 2u);
    EXPECT_EQ(file.runs[1].size(), 1u);
    EXPECT_EQ(file.summary, "Anlage Beispiel.dat, 10:00:00 bis 10:02:01 (2 Abschnitte), 70 Zyklen");
    EXPECT_EQ(UnpackMinute(file.runs[1][0]),
              "Bild der Minute 1Ereignisse 1 der Minute 1Ereignisse 2 der Minute 1"
              "Ereignisse 3 der Minute 1");
}

// What a killed program leaves (its files as they stood, its lock file unlocked) is found as a
// run left behind, saved up to its last whole frame, and offered once: its mark is removed.
TEST_F(FlightStore, ARunLeftBehindIsFoundSavedAndForgottenOnce) {
    auto store = Store();
    Minute(*store, 1, kTen);
    Minute(*store, 2, kTen + 60000, 1);
    const fs::path left = dir_.Dir() / "zurueckgelassen";
    fs::create_directories(left);
    for (const auto& entry : fs::directory_iterator(Folder())) {
        fs::copy_file(entry.path(), left / entry.path().filename());
    }
    store.reset();
    // The writing stopped in the middle of a frame.
    {
        std::ofstream cut(left / "20260105-100000-0002.vrm", std::ios::binary | std::ios::app);
        cut << "E" << Hex("ff000000 ff000000");
    }
    const std::string folder = left.string() + "/";
    EXPECT_EQ(LeftSessions(Folder()), std::vector<std::string>{}) << "ended in order";
    EXPECT_EQ(LeftSessions(folder), std::vector<std::string>{"20260105-100000"});
    const std::string file = dir_.Dir().string() + "/zurueck.vaz";
    EXPECT_EQ(SaveRecordingFile(folder, file, "Test"),
              "Anlage Beispiel.dat, 10:00:00 bis 10:01:00, 30 Zyklen");
    ForgetLeftSessions(folder);
    EXPECT_EQ(LeftSessions(folder), std::vector<std::string>{});
    EXPECT_FALSE(fs::exists(left / "20260105-100000.lock"));
    EXPECT_TRUE(fs::exists(left / "20260105-100000-0002.vrm")) << "its minutes stay";
    // A new run of the same second in that folder takes a name of its own.
    TFlightStore again(folder, 30, "20260105-100000");
    EXPECT_EQ(again.Session(), "20260105-100000-2");
}

// A full disk: told once, German, with the cause and the folder; what is handed over later is
// taken (operation goes on); the minutes written stay readable (a frame cut by the full disk
// ends its minute), and with room again the next minute is written.
TEST_F(FlightStore, AFullDiskIsToldOnceAndTheMinutesWrittenStayReadable) {
    test::FaultyAppend disk;
    std::mutex mutex;
    std::vector<std::string> told;
    auto store = Store();
    store->SetReport([&](const std::string& text) {
        std::lock_guard lock(mutex);
        told.push_back(text);
    });
    Minute(*store, 1, kTen);
    disk.writeBudget = 7;
    disk.writeError = ENOSPC;
    EXPECT_TRUE(store->Append("Ereignisse 3", {1, kTen, kTen + 1500, 30}));
    store->Flush();
    EXPECT_TRUE(store->Append("Ereignisse 4", {1, kTen, kTen + 2000, 40}));
    store->Flush();
    Minute(*store, 2, kTen + 60000);
    disk.writeError = 0;
    Minute(*store, 3, kTen + 120000);
    {
        std::lock_guard lock(mutex);
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0], "Aufzeichnung: Die Minuten können nicht geschrieben werden "
                           "(Datenträger voll, Ordner „" +
                               Folder() +
                               "“). Der Betrieb geht weiter; was schon aufgezeichnet ist, bleibt "
                               "lesbar.");
    }
    EXPECT_FALSE(fs::exists(Folder() + "20260105-100000-0002.vrm")) << "nothing of it was written";
    const std::string saved = Saved(store->Session());
    const TRecordingFile file = ReadRecordingFile(saved);
    EXPECT_EQ(file.summary, "Anlage Beispiel.dat, 10:00:00 bis 10:02:01 (2 Abschnitte), 40 Zyklen");
    ASSERT_EQ(file.runs.size(), 2u);
    EXPECT_EQ(UnpackMinute(file.runs[0][0]),
              "Bild der Minute 1Ereignisse 1 der Minute 1Ereignisse 2 der Minute 1");
}

} // namespace
} // namespace varex
