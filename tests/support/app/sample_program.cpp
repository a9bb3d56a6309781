/*
 * Runs the complete program in one process by filling process-wide state (the current folder,
 * ProgrammPfadVorgabe, the hardware component set by SetVarex) and taking it back afterwards. The
 * constructor prepares the folder, Start builds the hardware component and the windows, and the
 * loading, operating and clicking methods need the main window that Start leaves in main_. Waiting
 * goes through PumpUntil or Pass, which share BetweenSteps, so window events and the layout's time
 * advance in turn on the calling thread. Stop undoes Start and leaves the folder in place, so
 * Start can follow again on the same files.
 */
#include "support/app/sample_program.h"

#include "app/program_windows.h"
#include "data/config.h"
#include "data/layout_hold.h"
#include "data/layout_record.h"
#include "data/name_tables.h"
#include "data/varexhard.h"
#include "editor/vedit.h"
#include "engine/engine_state.h"
#include "gui/view_panel.h"
#include "panel/tolvane.h"
#include "platform/portio.h"
#include "support/app/operation_off.h"
#include "support/fixture_layout.h"
#include "support/sample_layout.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <unistd.h>

namespace varex::test {

namespace fs = std::filesystem;

SampleProgram::SampleProgram(const std::string& name)
    : dir_(fs::temp_directory_path() / ("varex_" + name + "_" + std::to_string(::getpid()))) {
    // The folder name repeats for the same name within one process, so leftovers of an earlier
    // object are cleared first.
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "daten");
    old_ = fs::current_path();
    fs::current_path(dir_); // backups of saved files go to the current folder
    CopySample();
    SetPortIo(nullptr);
    EmptyLayout();
    ProgrammPfadVorgabe = dir_.string() + "/";
}

SampleProgram::~SampleProgram() {
    // Stop comes first, while the folder still exists. The lines after it reset globals that Stop
    // leaves as they are, so that a later test does not inherit them.
    Stop();
    SetPortIo(nullptr);
    ProgrammPfadVorgabe.clear();
    DatenDatei.clear();
    EditGeaendert = 0;
    CabTrain = 0;
    AufzeichnungEin = true;
    Zeitfaktor = 1;
    // The process leaves the folder before it is deleted; otherwise its current folder would no
    // longer exist.
    fs::current_path(old_);
    fs::remove_all(dir_);
}

std::string SampleProgram::LayoutFile() const {
    return (dir_ / "daten" / "Beispiel.dat").string();
}

void SampleProgram::CopySample() {
    for (const char* name : kSampleFiles) {
        fs::copy_file(fs::path(VAREX_SAMPLES_DIR) / name, dir_ / "daten" / name,
                      fs::copy_options::overwrite_existing);
    }
    // The sample comes without an operator's journal: one kept on the copy before goes with it.
    fs::remove(dir_ / "daten" / "Beispiel.protokoll");
}

void SampleProgram::Start() {
    hard_ = std::make_unique<TvarexHard>(nullptr);
    // The component is registered before the windows are created, so code run by their creation
    // already finds it.
    SetVarex(hard_.get());
    windows_ = CreateProgramWindows();
    main_ = fTolvane;
    main_->show();
    AufzeichnungEin = recording;
}

void SampleProgram::Start(const std::string& ini) {
    // The stream is a temporary: it is closed at the end of this statement, so the text is in the
    // file before Start runs.
    std::ofstream(dir_ / kIniFileName) << ini;
    Start();
}

void SampleProgram::SampleCards() {
    // Needs a preceding Start, and has to be repeated after each one, since Start makes a new
    // component.
    const ChannelCounts c = SampleChannelCounts();
    SetChannelCounts(*hard_, c);
    hard_->EinDatenBytes = static_cast<std::uint16_t>(c.einDatenBytes);
    hard_->InitHardware();
}

void SampleProgram::LoadAll() {
    // The prompter's messages accumulate, so the count is compared with the one before loading,
    // not with zero.
    const std::size_t shown = prompter.messages.size();
    prompter.files.push_back(LayoutFile());
    main_->mnuLoadAll->trigger();
    ASSERT_EQ(prompter.messages.size(), shown) << prompter.messages.back();
}

void SampleProgram::OperationOn() {
    main_->btnHardwareOn->click();
    ASSERT_TRUE(main_->BetriebAktiv());
    // Its first sleep is at the start of its run; until then PumpUntil lets no time pass.
    ASSERT_TRUE(PumpUntil([this] { return clock.Threads() > 0; }));
}

bool SampleProgram::OperationOnAndRunning() {
    OperationOn();
    // A failed ASSERT in OperationOn leaves only that function, so whether operation is on is
    // asked again here.
    return main_->BetriebAktiv() && PumpUntil([this] { return main_->lUmlauf->text() != "AUS"; });
}

void SampleProgram::Stop() {
    // main_ is null before the first Start and after a Stop, which lets the destructor call Stop
    // again. Operation goes off while the main window still exists, because switching it off works
    // through that window.
    if (main_ != nullptr) {
        SwitchOperationOff(*main_, clock);
    }
    windows_.reset();
    main_ = nullptr;
    // A hook set for one run does not survive it; after a restart it has to be set again.
    everyStep = nullptr;
    EmptyLayout();
    // The layout the program held goes with its end.
    ReleaseLayout();
    // The global pointer is cleared before the component is destroyed, so it never points to a
    // deleted object.
    SetVarex(nullptr);
    hard_.reset();
}

void SampleProgram::BetweenSteps() {
    if (everyStep) {
        everyStep();
    }
    QCoreApplication::processEvents();
}

bool SampleProgram::PumpUntil(const std::function<bool()>& cond, std::int64_t limitMs,
                              std::int64_t stepMs) {
    return RunUntil(clock, cond, limitMs, stepMs, [this] { BetweenSteps(); });
}

bool SampleProgram::Pass(std::int64_t ms) {
    // The last step is shortened to what is left: 25 ms run as 10, 10 and 5, with BetweenSteps
    // called four times in all.
    for (std::int64_t passed = 0; passed < ms; passed += kStepMs) {
        BetweenSteps();
        if (!clock.Run(std::min(kStepMs, ms - passed))) {
            return false;
        }
    }
    BetweenSteps();
    return true;
}

void SampleProgram::Click(TGraphicControl& symbol) {
    auto* view = dynamic_cast<TViewPanel*>(symbol.Parent());
    ASSERT_NE(view, nullptr);
    const QPoint at(symbol.Left() + symbol.Width() / 2, symbol.Top() + symbol.Height() / 2);
    // The click goes to the view, not to the symbol, so this makes sure no other symbol is found
    // at the centre.
    ASSERT_EQ(view->ControlAt(at.x(), at.y()), &symbol);
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, at);
}

void SampleProgram::ChooseTrain(int z) {
    const int row = main_->TrainListRow(z);
    // Row 0 is refused just as a negative row is.
    ASSERT_GT(row, 0) << "train " << z << " is not in the train list";
    const QRect rect = main_->grdZug->visualRect(main_->grdZug->model()->index(row, 0));
    QTest::mouseClick(main_->grdZug->viewport(), Qt::LeftButton, {}, rect.center());
}

std::string SampleProgram::Text(const QLabel* label) {
    return label->text().toStdString();
}

} // namespace varex::test
