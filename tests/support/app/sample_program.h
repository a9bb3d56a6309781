#pragma once
// The whole program headless on a copy of the sample layout (samples/Beispiel.*), as the tests
// that run it the way a user does drive it: its windows created as the program's start creates them
// and the main window shown, the sample loaded through the file menu, operation switched on and off
// with its buttons, the symbols clicked where the views show them, the trains chosen in the train
// list.
//
// The control thread runs as in the program, on a stepped clock: it runs only as far as the test
// lets the layout's time pass, so that the same cycles run between two looks at the layout however
// fast the machine is. PumpUntil lets the time pass in small steps, handling the windows' events,
// until the state the test expects holds.
#include "support/manual_clock.h"
#include "support/scripted_prompter.h"
#include "support/stepped_clock.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QLabel;
class QWidget;

namespace varex {

class ProgramWindows;
class TfTolvane;
class TGraphicControl;
class TvarexHard;

namespace test {

class SampleProgram {
public:
    // The step in which PumpUntil and Pass let the layout's time pass.
    static constexpr std::int64_t kStepMs = 10;

    // A temporary folder of its own, named after `name` and the process, with the sample's files
    // in its folder "daten"; the program's folder and the current folder are the temporary
    // folder; the tables empty; no port access (the program starts in simulation) until a test
    // installs a port backend.
    explicit SampleProgram(const std::string& name);
    // Stops the program and puts back what it changed; the folder is removed.
    ~SampleProgram();
    SampleProgram(const SampleProgram&) = delete;
    SampleProgram& operator=(const SampleProgram&) = delete;

    const std::filesystem::path& Folder() const { return dir_; }
    // The sample's layout file in the folder "daten".
    std::string LayoutFile() const;
    // Copies the sample's files into the folder "daten" again, over what is there; the
    // operator's journal kept there goes (the sample has none).
    void CopySample();

    // The program's start: a new hardware component (on the installed port backend), the
    // windows in their order, the main window shown; operation recorded as `recording` says.
    void Start();
    // Start with the ini file (kIniFileName in the program's folder) written first.
    void Start(const std::string& ini);
    // The card counts of the sample's interface (five block cards, two turnout cards, one card
    // of each other kind but the buttons) in the hardware component, which then sets up its
    // ports.
    void SampleCards();
    // "A&lles laden" of the sample's layout file (with its operating state, train runs,
    // graphical timetable and automatic routes); fails when loading shows a message.
    void LoadAll();
    // "Varex ein"; returns once the control thread sleeps on the clock, before any time has
    // passed.
    void OperationOn();
    // OperationOn, then the layout's time let pass until the control thread runs (the main
    // window shows its cycle count instead of "AUS"); false when it does not get there.
    bool OperationOnAndRunning();
    // The program's end: operation off, the windows closed; the tables as a new start finds them.
    void Stop();

    // See RunUntil: the windows' events are handled (and everyStep run) before every look.
    bool PumpUntil(const std::function<bool()>& cond, std::int64_t limitMs = 60000,
                   std::int64_t stepMs = kStepMs);
    // Lets ms of the layout's time pass in the same steps, handling the events between them and
    // after the last; also while no control thread runs. False when a thread on the clock does
    // not get back to its sleep.
    bool Pass(std::int64_t ms);
    // Runs on the GUI thread at every step of PumpUntil and Pass, before the events: for what the
    // program does on a timer of its own (a timer that fires on real time, so its work is done at
    // every step of the layout's time instead).
    std::function<void()> everyStep;

    // A left click on a symbol, where its view shows it.
    void Click(TGraphicControl& symbol);
    // A click on the row of train z in the main window's train list: the cab shows it.
    void ChooseTrain(int z);

    TfTolvane& Main() const { return *main_; }
    ProgramWindows& Windows() const { return *windows_; }
    TvarexHard& Hard() const { return *hard_; }
    static std::string Text(const QLabel* label);

    SteppedClock clock;
    ScriptedPrompter prompter;
    // Whether the flight recorder records operation (the setting "Aufzeichnung", on in the
    // program): off unless a test sets it before Start, since the recording takes the tests
    // that run operation for long two to three times their time in the test build.
    bool recording = false;

private:
    void BetweenSteps();

    ScopedClock scoped_{clock};
    std::filesystem::path dir_, old_;
    std::unique_ptr<TvarexHard> hard_;
    std::unique_ptr<ProgramWindows> windows_;
    TfTolvane* main_ = nullptr;
};

} // namespace test
} // namespace varex
