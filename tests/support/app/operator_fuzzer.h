#pragma once
// The operator-sequence fuzzer: the whole program on the sample layout (samples/Beispiel.*),
// operation on in simulation, driven by seeded random sequences of what an operator does on the
// main window, with the layout's time passing now and then so that the control thread sets what
// the commands asked for. After every action it checks the rules of the command line:
//
// - kReleaseAtKf2: a command with release ("KF1"/"KF2", counted or not) is carried out only by
//   "KF2", after its check and "KF1", on the unchanged line (or as the placed text of a push
//   button's run, which needs no release);
// - kCounter: ZW moves only at a counted check that passes, and then by one;
// - kPressRunsItsLine: a press of "Verarbeiten", "KF1" or "KF2" runs the procedures of the line
//   it found, nothing else;
// - kDeskRunsPlaced: a push button's run carries out only the text it placed, and only while
//   the line still holds it;
// - kOnlyAwaitedButton: while a release waits, only "KF1" (then only "KF2") is usable among
//   "Verarbeiten", "KF1" and "KF2"; without one, neither "KF1" nor "KF2" is;
// - kChangeEndsRelease: a change of the line while a release waits ends it;
// - kStateEndsRelease: a change of the state the check read (operation off or on, "Alles
//   schliessen", a load, the basic position, an element stored or deleted in the editor) ends
//   a release that waits, as "Abbrechen" does; "ZW" stays as counted.
// - kJournal: the operator's journal holds exactly one counted entry per step of "ZW", in order
//   (each counts on from the counter the journal left, by one), each with the line checked; no
//   counter value is ever counted twice in it (across loads of the operating state); the
//   counter it leaves is the one "ZW" shows; no release ran ("KF2") that it does not hold; and
//   every line of it reads with its check value.
//
// What runs is seen at the command processor's tables (commands/befehle.h): for its life the
// fuzzer puts an observer in front of every check and execution procedure, which notes the text
// and the outcome and calls the procedure. The symbols' writes of the command line are counted
// at the command line they write through (a write that leaves the same text changes the line
// too). Its own model of the release (which step is awaited for which text, which text a push
// button placed) follows only the actions, what they ran and what they wrote.
//
// Actions: a key (letters, digits, ",", "-", ".", "#", blank, Backspace, Return, the arrows), a
// whole command word of the sample typed key by key (routes, words with counted and uncounted
// release, words without, desk and keypad texts, and a few that name nothing), the four buttons
// (a disabled one does nothing, as a real click), a left click on a symbol of the view shown, a
// right click on a symbol choosing any item of its popup menu (input boxes answered with a
// number, cancelled, empty or with bad text), a push-button command placed and run through the
// window's sink from another thread as the control thread does, the closing texts, a refused
// close, a change of the view, and time passing. With `life` on, the program's life joins them:
// operation off and on, "Alles schliessen" answered both ways, the loads (layout, operating
// state, train runs, graphical timetable), the basic position, the editor's "Übernehmen" and a
// delete; and the control thread's own work between the operator's actions: a train run asking
// for a route, a train reaching a stop detector, a push-button pair pressed on the board (its
// command placed and run by the key stage). Whether a big action changed the state is read
// from the program (operation running, a layout loaded, the answer given, the store's result),
// never from the events the program notes. The window's timers that would fire on real
// time (the blink step, the uncoupler's timer) run on the layout's time, so a seed does the same
// on any machine.
#include "data/protokoll_datei.h"
#include "support/app/sample_program.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace varex {

class TGraphicControl;

namespace test {

// One action of an operator.
struct OperatorAction {
    enum class Kind {
        Key,         // key: a Qt key on the main window
        Button,      // text: "Verarbeiten", "KF1", "KF2" or "Abbrechen"
        Click,       // symbol: a left click where its view shows it
        Menu,        // symbol: a right click; text: the item's captions "ZN/EIN" (empty: any)
        DeskPlace,   // text: placed in the command line through the window's sink
        DeskRun,     // the processor's run on the placed command, through the window's sink
        ClosingText, // text: written as the closing of the program writes it
        Close,       // the main window's close (refused while operation runs)
        View,        // number: the view shown on the main window
        Time,        // number: milliseconds of the layout's time pass
        // text: one of kProgramActions ("Varex aus", "Alles schliessen", ...); input: the answer
        // of its question ("Ja"/"Nein")
        Program,
        // text: the control thread's own work: "Tastenpaar" (input: the command of the pair),
        // "Zuglauf" (number: the route asked for), "Melder" (number: the stop detector)
        Board,
    };
    Kind kind = Kind::Key;
    int key = 0;
    std::string text;
    TGraphicControl* symbol = nullptr;
    // Click and Menu: the point within the symbol (none: its centre).
    std::optional<std::pair<int, int>> at;
    // Menu: the answer of an input box the item asks (none: cancelled).
    std::optional<std::string> input;
    int number = 0;
    // What the action was, for the report (the menu item chosen, the symbol's name).
    std::string Describe() const;
};

// The rules, as bits of a mask.
enum OperatorRule : unsigned {
    kReleaseAtKf2 = 1u << 0,
    kCounter = 1u << 1,
    kPressRunsItsLine = 1u << 2,
    kDeskRunsPlaced = 1u << 3,
    kOnlyAwaitedButton = 1u << 4,
    kChangeEndsRelease = 1u << 5,
    // Not a rule of the command line: the control thread gets back to its sleep when time
    // passes (else the run cannot go on).
    kProgramRuns = 1u << 6,
    kStateEndsRelease = 1u << 7,
    kJournal = 1u << 8,
    kAllRules = (1u << 9) - 1,
};

// The program's big actions of Kind::Program.
inline constexpr const char* kProgramActions[] = {
    "Varex aus",     "Varex ein",     "Alles schliessen", "Alles laden",
    "Daten laden",   "Betrieb laden", "Zugläufe laden",   "Bildfahrplan laden",
    "Grundstellung", "Übernehmen",    "Löschen"};

// A broken rule: which, at which action of the run, and the actions up to it.
struct OperatorFinding {
    std::uint64_t seed = 0;
    long action = 0; // 1-based
    OperatorRule rule = kReleaseAtKf2;
    std::string what;
    std::vector<std::string> trail; // the last actions, the breaking one last
    std::string Report() const;
};

// What the runs have met, summed over the fuzzer's life: so that a test sees when the sequences
// stop reaching what the rules are about.
struct OperatorStats {
    long actions = 0;
    long checksPassed = 0;     // "Verarbeiten" with a check that passed: a release begins
    long counted = 0;          // of them with counting
    long releasesRun = 0;      // "KF2" carried out a released command
    long deskRuns = 0;         // a push button's run carried out its placed command
    long endedByChange = 0;    // a change of the line ended a release that waited
    long keptWhileAwaited = 0; // an action that left the line alone while a release waited
    long trainNumberBoxes = 0; // the train-number box asked (answered or not)
    long timeMs = 0;           // the layout's time that passed
    long stateChanges = 0;     // a big action changed the state
    long endedByState = 0;     // of them, ending a release that waited
    long boardRuns = 0;        // a push-button pair on the board carried out its command
    // The menu items chosen, as "Block: ZN/EIN" (the symbol's kind, the item's captions).
    std::set<std::string> items;
    std::string Summary() const;
};

// Sequences of a seed: each of 4 to 20 actions; the state of the layout runs on from one to the
// next.
struct OperatorRunSize {
    int sequences = 100;
    // The run ends after this many actions (0: after the sequences).
    long actions = 0;
};

class OperatorFuzzer {
public:
    // The program is started on a fresh copy of the sample with five block cards and two
    // turnout cards, loaded with "A&lles laden", operation switched on; the observer is put in
    // front of the procedures.
    explicit OperatorFuzzer(std::string name = "bedienung");
    ~OperatorFuzzer();
    OperatorFuzzer(const OperatorFuzzer&) = delete;
    OperatorFuzzer& operator=(const OperatorFuzzer&) = delete;

    // Which rules are checked (all by default).
    unsigned rules = kAllRules;
    // Whether the random sequences take in the program's life (Kind::Program and Kind::Board);
    // without it, a seed draws the same actions as before they were added.
    bool life = false;
    // Run after each start of the program, and before each end of it (a test that plants a
    // mistake into the program's windows plants it anew and takes it out again).
    std::function<void()> onStart;
    std::function<void()> onStop;

    // A fresh program (as the constructor makes it, started again unless nothing has been done
    // on it yet) and `size.sequences` random sequences from the seed; the first broken rule ends
    // the run.
    std::optional<OperatorFinding> Run(std::uint64_t seed, OperatorRunSize size = {});

    // One action on the program as it stands, checked; for sequences a test writes itself.
    std::optional<OperatorFinding> Do(const OperatorAction& action);
    // The program as the constructor left it: stopped and started again.
    void Restart();

    SampleProgram& Program() { return *program_; }
    TfTolvane& Main() { return program_->Main(); }
    // Actions done since the last start.
    long Actions() const { return actions_; }
    const OperatorStats& Stats() const { return stats_; }

private:
    struct Model {
        int awaited = 0; // 1: "KF1", 2: "KF2"
        std::string text;
        std::optional<std::string> placed;
    };
    struct Buttons {
        bool verarb, kf1, kf2, cancel;
    };

    void Start();
    void Stop();
    Buttons ButtonState() const;
    OperatorAction RandomAction();
    OperatorAction SymbolAction(OperatorAction::Kind kind);
    OperatorAction LifeAction();
    // Does a big action of the program; true when it changed the state a check reads.
    bool PerformProgram(const OperatorAction& action);
    // A push-button pair: number 1 when the key stage placed its command.
    void PerformBoard(OperatorAction& action);
    void Perform(OperatorAction& action);
    std::optional<OperatorFinding> Check(const OperatorAction& action, const std::string& before,
                                         const std::string& zwBefore, const Buttons& buttons,
                                         bool kfCountingBefore, bool symbolWrote);
    std::vector<TGraphicControl*> ShownSymbols() const;
    // The journal's entries written since the last look (kJournal), after what was noted is
    // written; its path changes with the layout's.
    std::vector<ProtokollEintrag> NewJournalEntries(std::string& damage);

    std::string name_;
    std::unique_ptr<SampleProgram> program_;
    class ProcedureWatch;
    std::unique_ptr<ProcedureWatch> watch_;
    class SinkThread;
    std::unique_ptr<SinkThread> sinkThread_;
    class LineWatch;
    std::unique_ptr<LineWatch> lineWatch_;
    std::mt19937_64 random_;
    std::uint64_t seed_ = 0;
    Model model_;
    std::deque<OperatorAction> queued_;
    std::deque<std::string> trail_;
    long actions_ = 0;
    std::int64_t blinkAt_ = 0;
    OperatorStats stats_;
    OperatorAction* current_ = nullptr; // the action being done, for the popup hook
    bool stateChanged_ = false;         // the last big action changed the state
    // The journal as read so far: its path, the reader, "ZW" as its last entry with one left it.
    std::string journalPath_;
    std::unique_ptr<ProtokollLeser> journalReader_;
    std::optional<int> journalZw_;
    // The counter values the journal counted, with their entries' numbers.
    std::map<int, long> journalCounted_;
};

} // namespace test
} // namespace varex
