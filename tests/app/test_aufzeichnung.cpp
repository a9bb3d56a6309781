// The flight recorder's minutes on the disk, in the whole program on the sample: the first start
// after a program was killed while operation ran offers "Aufzeichnung sichern" once, and the file
// saved replays equal; a recording saved while operation runs on behind the file dialog counts in
// its summary what its replay runs; the runs before "Varex aus" and "ein" are saved with the
// last; a full disk is told once, and operation goes on.
#include "commands/flight_link.h"
#include "data/config.h"
#include "engine/flight_recorder.h"
#include "panel/tolvane.h"
#include "support/app/sample_program.h"
#include "support/faulty_append.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>

namespace varex {
namespace {

namespace fs = std::filesystem;

class Aufzeichnung : public ::testing::Test {
protected:
    void SetUp() override {
        program_.recording = true;
        program_.Start();
        program_.LoadAll();
    }
    // How many of the messages shown or asked hold `text`.
    int Shown(const std::string& text) const {
        int n = 0;
        for (const std::string& m : program_.prompter.messages) {
            n += m.find(text) != std::string::npos ? 1 : 0;
        }
        return n;
    }
    // "Aufzeichnung sichern ..." into `name` in the program's folder: the summary shown.
    std::string Save(const std::string& name) {
        program_.prompter.files.push_back(File(name));
        program_.Main().mnuAufzeichnung->trigger();
        const std::string& shown = program_.prompter.messages.back();
        EXPECT_EQ(shown.rfind("Aufzeichnung gesichert: " + File(name) + "\n", 0), 0u) << shown;
        return shown.substr(shown.find('\n') + 1);
    }
    std::string File(const std::string& name) const { return (program_.Folder() / name).string(); }
    // The headless check of a saved file: "gleich: <n> Zyklen" or what it said instead.
    static std::string Check(const std::string& file) {
        std::ostringstream out, err;
        ReplayHeadless(file, out, err);
        const std::string text = out.str() + err.str();
        const std::size_t at = text.find("gleich: ");
        return at == std::string::npos ? text : text.substr(at, text.find('\n', at) - at);
    }
    // The cycles a summary counts, as the check says them.
    static std::string Counted(const std::string& summary) {
        return "gleich: " + summary.substr(summary.rfind(", ") + 2);
    }
    void OperationOff() {
        program_.Main().btnHardwareOff->click();
        ASSERT_TRUE(program_.PumpUntil([this] { return !program_.Main().BetriebAktiv(); }));
    }

    test::SampleProgram program_{"aufzeichnung"};
};

TEST_F(Aufzeichnung, AfterAKillTheFirstStartOffersTheSavingOnce) {
    ASSERT_TRUE(program_.OperationOnAndRunning());
    ASSERT_TRUE(program_.Pass(1500));
    // What a kill leaves: the recorder's folder as it stands while operation runs (its run's
    // lock file there, but no program holding it).
    const fs::path folder = AufzeichnungOrdner();
    const fs::path kept = program_.Folder() / "beim_abbruch";
    program_.Main().Recording()->Recorder().Store()->Flush();
    fs::copy(folder, kept);
    program_.Stop();
    fs::remove_all(folder);
    fs::rename(kept, folder);

    const std::string question = "nicht ordnungsgemäß beendet";
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        program_.Start();
        program_.prompter.answers.push_back(MsgResult::Yes);
        program_.prompter.files.push_back(File("abbruch.vaz"));
        program_.Main().OfferRecordingLeftBehind(); // as the program's start does
        QCoreApplication::processEvents();
        EXPECT_EQ(Shown(question), 1);
        program_.prompter.answers.clear();
        program_.prompter.files.clear();
        program_.Stop();
    }
    EXPECT_EQ(Shown("Aufzeichnung gesichert: " + File("abbruch.vaz")), 1);
    EXPECT_EQ(Check(File("abbruch.vaz")).rfind("gleich: ", 0), 0u) << Check(File("abbruch.vaz"));
}

// Operation runs on while the file's name is asked for: the file holds the recording up to the
// saving, and its summary counts what its replay runs. The run before "Varex aus" and "Varex
// ein" is saved with the one after it.
TEST_F(Aufzeichnung, TheSavedFileCountsWhatItsReplayRunsAndKeepsTheRunsBefore) {
    ASSERT_TRUE(program_.OperationOnAndRunning());
    ASSERT_TRUE(program_.Pass(1500));
    OperationOff();
    ASSERT_TRUE(program_.OperationOnAndRunning());
    ASSERT_TRUE(program_.Pass(1000));
    program_.prompter.whileFileDialog = [this] { ASSERT_TRUE(program_.Pass(4000)); };
    const std::string summary = Save("zwei.vaz");
    program_.prompter.whileFileDialog = nullptr;
    EXPECT_NE(summary.find("(2 Abschnitte)"), std::string::npos) << summary;
    OperationOff();
    EXPECT_EQ(Check(File("zwei.vaz")), Counted(summary));
}

TEST_F(Aufzeichnung, AFullDiskIsToldOnceAndOperationGoesOn) {
    test::FaultyAppend disk;
    ASSERT_TRUE(program_.OperationOnAndRunning());
    ASSERT_TRUE(program_.Pass(1000));
    program_.Main().Recording()->Recorder().Store()->Flush();
    disk.writeError = ENOSPC;
    const std::string told = "Aufzeichnung: Die Minuten können nicht geschrieben werden "
                             "(Datenträger voll, Ordner „" +
                             AufzeichnungOrdner() + "“)";
    ASSERT_TRUE(program_.PumpUntil([&] { return Shown(told) > 0; }));
    const std::uint64_t cycles = program_.Main().Recording()->Recorder().Cycles();
    ASSERT_TRUE(program_.Pass(3000));
    EXPECT_GT(program_.Main().Recording()->Recorder().Cycles(), cycles + 100)
        << "operation goes on";
    EXPECT_EQ(Shown(told), 1);
    disk.writeError = 0;
    const std::string summary = Save("voll.vaz");
    OperationOff();
    EXPECT_EQ(Check(File("voll.vaz")), Counted(summary));
}

} // namespace
} // namespace varex
