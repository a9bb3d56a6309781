/*
 * Drives the whole sample program with actions drawn from a seeded generator and compares the
 * command line, the buttons, the procedures run, the counter and the journal with a small model of
 * the waiting release. Run takes an action from the queue or draws one, Do notes the state it
 * finds and performs it, and Check judges the outcome and moves the model on. The procedure
 * tables, the popup hook, the global command line and the window's timers are taken over
 * meanwhile, so that calls can be recorded and a seed can be repeated. The model holds only while
 * the actions go through Do, one after another.
 */
#include "support/app/operator_fuzzer.h"

#include "commands/befehle.h"
#include "commands/betriebsprotokoll.h"
#include "commands/timer_ek.h"
#include "data/block_tab.h"
#include "data/strassen_tab.h"
#include "data/tastenbefehle.h"
#include "data/varexhard.h"
#include "data/zug_tab.h"
#include "editor/element_delete.h"
#include "editor/page_block.h"
#include "editor/vedit.h"
#include "engine/command_list.h"
#include "engine/keys.h"
#include "engine/panel_sink.h"
#include "engine/run_step.h"
#include "gui/first_use.h"
#include "gui/qt_menu.h"
#include "gui/view_panel.h"
#include "panel/panelstate.h"
#include "panel/tolvane.h"
#include "platform/append_file.h"
#include "platform/convert.h"
#include "platform/error_text.h"
#include "platform/filereplace.h"
#include "platform/graphic_control.h"
#include "platform/layout_lock.h"
#include "platform/win1252.h"
#include "support/app/operation_off.h"
#include "support/forwarding_command_line.h"
#include "support/sample_layout.h"
#include "support/symbol_menu.h"
#include "symbols/bahnug.h"
#include "symbols/framework.h"
#include "symbols/gleis.h"
#include "symbols/hauptgleis.h"
#include "symbols/signal.h"
#include "symbols/sonst.h"
#include "symbols/strecke.h"
#include "symbols/weichen.h"
#include "timetable/zuglauf.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <array>
#include <charconv>
#include <condition_variable>
#include <iterator>
#include <map>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <utility>

namespace varex::test {

namespace {

// ---- what the command processor runs

struct ProcedureCall {
    // True for a call from the check table, false for one from the execution table. Together with
    // ok this tells a passed check from an execution that succeeded.
    bool check = false;
    std::string text; // the command's text as the procedure got it
    bool ok = false;  // CheckOk of a check, CmdOk of an execution
};

// Where the observers record their calls. It is null while no ProcedureWatch lives; an observer
// called then still runs its original and records nothing.
std::vector<ProcedureCall>* calls = nullptr;

// One observer function is instantiated for each row number, so the count must be fixed at compile
// time. Install throws for a table with more rows than this.
constexpr std::size_t kMaxRows = 64;
// The original procedures by row, filled by Install before it puts the observer into that row. A
// row without a procedure holds null here and gets no observer.
std::array<TBefehlProc, kMaxRows> checks{};
std::array<TBefehlProc, kMaxRows> execs{};

// An observer is called with nothing but the command, so it cannot be told at run time which row
// it stands for. The table and the row are therefore template arguments, and each instance finds
// its original under its own index. The text is copied before the call, so the entry keeps what
// the procedure was given even if the procedure changes it.
template <bool Check, std::size_t Row> void Observed(TBefehl& befehl) {
    ProcedureCall call{Check, befehl.Text, false};
    const TBefehlProc proc = Check ? checks[Row] : execs[Row];
    try {
        proc(befehl);
    } catch (...) {
        // A procedure that throws is recorded as well, with ok still false, and the exception goes
        // on to the caller as if no observer stood in between.
        if (calls != nullptr) {
            calls->push_back(call);
        }
        throw;
    }
    call.ok = Check ? befehl.CheckOk : befehl.CmdOk;
    if (calls != nullptr) {
        calls->push_back(call);
    }
}

// Expands the sequence 0 to 63 into an array whose entry i is the observer of row i, so that
// Install can pair tables, originals and observers by one index.
template <bool Check, std::size_t... Row>
constexpr std::array<TBefehlProc, kMaxRows> Observers(std::index_sequence<Row...>) {
    return {&Observed<Check, Row>...};
}

const std::array<TBefehlProc, kMaxRows> kCheckObservers =
    Observers<true>(std::make_index_sequence<kMaxRows>());
const std::array<TBefehlProc, kMaxRows> kExecObservers =
    Observers<false>(std::make_index_sequence<kMaxRows>());

// ---- the sample's words

// Whole words typed key by key: every class of the processor on the sample's names.
const std::vector<std::string> kWords = {
    // routes, with "F," and without, and one that does not exist
    "10N1.20N1", "10N2.20N2", "10N4.20N1", "F,10N4.20N2", "F,10N1.20N1", "10N1.20N2",
    // releases with counting
    "AZG,10B1", "AZG,10B4", "AZG,20B1", "AZG,30U1", "AZG,10W1", "BHA,20N1", "BHA,20N2", "FHA,20N1",
    "FHA,20N2", "FHAE,10B4", "FHAE,10W3", "FHAE,20B3", "FHAE,30B1", "WHU,10W1", "WHU,10W3",
    "WHU,20W2", "DHA", "DHA,10B1",
    // releases without counting
    "FA,20N1", "FA,20N2", "FAE,10B4", "FAE,10W3", "FAE,20W2", "BE,10N1", "BE,10N2", "SE,10N1",
    "SE,10N2", "SBE,10N1", "SBE,10N2", "UA,30U1", "UAE,30U1", "UAS,30U1", "UDA,30U1", "WUE,10W1",
    "WUE,20W2", "EL,A-B",
    // without release
    "WU,10W1", "WU,10W3", "WUS,10W1", "WUS,20W2", "BS,10N1", "EA,A-B", "EE1,10N1", "EE2,10N1",
    "EK,10EK1", "HAGT,10N1", "HAGT,10N2", "LSE", "LSA", "LOE,10B1", "SBA,10N1", "SS,10N1",
    "UDE,30U1", "UE,30U1", "ZN,10B1", "ZN,20B1", "ZN 1234,10B1 ZNS", "ZN 7,10B2 ZNS",
    // desk and keypad texts
    "#F,1", "#F,2", "#F001", "#F002", "#F456", "#F400", "#A12", "#B20", "#C05", "#S40", "#H270",
    "#H380", "#U15", "#O100", "#STEIN", "#STAUS", "#S,1.1", "#S,1.0",
    // names of nothing
    "AZG,99B9", "WHU,10W9", "X", "10N9.20N9"};

// What push buttons and the desk keypad place: their routes and desk texts, and any other row
// text a push-button table may hold.
const std::vector<std::string> kDeskTexts = {
    "10N1.20N1", "10N2.20N2", "10N4.20N1", "#F,1",   "#F001",    "#F456",    "#A12",
    "#STEIN",    "#STAUS",    "#S,1.1",    "#S,1.0", "WU,10W1",  "WHU,10W1", "AZG,10B1",
    "FHA,20N1",  "SBE,10N1",  "EL,A-B",    "LSE",    "HAGT,10N1"};

const std::vector<std::string> kClosingTexts = {" Programm wird beendet ...", " Bitte warten ..."};

// Answers of the train-number box: a number, cancelled, empty, with a comma, letters.
const std::vector<std::optional<std::string>> kInputs = {"1234", std::nullopt, "",
                                                         "12,3", "AB",         "7"};

// RandomAction matches the flags of ButtonState with these names by index, so both must keep the
// same order. "Abbrechen" must stay last, because one draw leaves it out by making the range one
// shorter.
const std::vector<const char*> kButtons = {"Verarbeiten", "KF1", "KF2", "Abbrechen"};

// The push buttons the board's pair is pressed on (no switch, encoder or desk key of the
// sample).
constexpr int kPairA = 20, kPairB = 21;

void PressPair(bool down) {
    TvarexHard& hard = Varex();
    hard.TasterEin[ButtonIndex(kPairA)] = down ? 1 : 0;
    hard.TasterEin[ButtonIndex(kPairB)] = down ? 1 : 0;
}

// Takes AnzHGleise other than zero as the sign of a loaded layout. It locks the layout itself;
// PerformProgram compares its answers from before and after a menu action to see whether that
// action had an effect.
bool LayoutLoaded() {
    LayoutGuard guard(LayoutLock());
    return AnzHGleise != 0;
}

// Covers the characters that occur in kWords: capitals, digits, comma, minus, period, number sign
// and blank. Letters and digits are found by their distance, so 'C' gives Key_A + 2, which is
// Key_C. A word with another character, such as a small letter, would need a new case here, or it
// is typed as Key_unknown.
int KeyOf(char c) {
    if (c >= 'A' && c <= 'Z') {
        return Qt::Key_A + (c - 'A');
    }
    if (c >= '0' && c <= '9') {
        return Qt::Key_0 + (c - '0');
    }
    switch (c) {
    case ',':
        return Qt::Key_Comma;
    case '-':
        return Qt::Key_Minus;
    case '.':
        return Qt::Key_Period;
    case '#':
        return Qt::Key_NumberSign;
    case ' ':
        return Qt::Key_Space;
    default:
        return Qt::Key_unknown;
    }
}

// Qt's codes for letters and digits equal their ASCII codes, so the cast gives the character
// itself: Key_7 is 0x37, which is '7'.
std::string KeyName(int key) {
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)) {
        return std::string(1, static_cast<char>(key));
    }
    switch (key) {
    case Qt::Key_Comma:
        return ",";
    case Qt::Key_Minus:
        return "-";
    case Qt::Key_Period:
        return ".";
    case Qt::Key_NumberSign:
        return "#";
    case Qt::Key_Space:
        return "Leertaste";
    case Qt::Key_Backspace:
        return "Rücktaste";
    case Qt::Key_Return:
        return "Return";
    case Qt::Key_Left:
        return "Pfeil links";
    case Qt::Key_Right:
        return "Pfeil rechts";
    case Qt::Key_Up:
        return "Pfeil hoch";
    case Qt::Key_Down:
        return "Pfeil runter";
    default:
        return "Taste " + std::to_string(key);
    }
}

// Keys that write the command line (and so end a release that waits).
bool Writes(int key) {
    // Backspace counts although it adds nothing, and a key counts even when the text comes out the
    // same, for instance on an empty line. Return and the arrow keys do not count, so a waiting
    // release has to survive them.
    return (key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9) ||
           key == Qt::Key_Comma || key == Qt::Key_Minus || key == Qt::Key_Period ||
           key == Qt::Key_NumberSign || key == Qt::Key_Space || key == Qt::Key_Backspace;
}

// Tries one symbol class by dynamic_cast and builds the name from the fields that class has: the
// requires tests choose at compile time between Bereich with Bezeichnung, Bereich alone, and the
// bare kind. Without a match the name is left untouched, which lets SymbolName chain the attempts.
template <typename T> bool Named(const TGraphicControl* c, const char* kind, std::string& name) {
    const auto* s = dynamic_cast<const T*>(c);
    if (s == nullptr) {
        return false;
    }
    name = kind;
    if constexpr (requires { s->Bezeichnung; }) {
        name += " " + s->Bereich + "/" + s->Bezeichnung;
    } else if constexpr (requires { s->Bereich; }) {
        name += " " + s->Bereich;
    }
    return true;
}

// The chain stops at the first class that fits. The position is appended so that two symbols with
// the same name can be told apart in a report, and a symbol of none of these classes is still
// given by its position.
std::string SymbolName(const TGraphicControl* c) {
    if (c == nullptr) {
        return "(kein Symbol)";
    }
    std::string n;
    if (Named<THauptgleis>(c, "Block", n) || Named<THauptgleisB>(c, "Block (Berü)", n) ||
        Named<TWeiche>(c, "Weiche", n) || Named<TWeicheB>(c, "Weiche (Berü)", n) ||
        Named<TSignal>(c, "Signal", n) || Named<TSignalB>(c, "Signal (Berü)", n) ||
        Named<TSonst>(c, "Sonstiges", n) || Named<TSonstB>(c, "Sonstiges (Berü)", n) ||
        Named<TStrecke>(c, "Strecke", n) || Named<TStreckeB>(c, "Strecke (Berü)", n) ||
        Named<TBahnUG>(c, "BÜ", n) || Named<TBahnUGB>(c, "BÜ (Berü)", n) ||
        Named<TGleis>(c, "Gleis", n) || Named<TGleisB>(c, "Gleis (Berü)", n)) {
        return n + " bei " + std::to_string(c->Left()) + "," + std::to_string(c->Top());
    }
    return "Symbol bei " + std::to_string(c->Left()) + "," + std::to_string(c->Top());
}

// " (+x,y)": a point within a symbol.
std::string Point(const std::optional<std::pair<int, int>>& at) {
    return at ? " (+" + std::to_string(at->first) + "," + std::to_string(at->second) + ")" : "";
}

// "Block", "Signal (Berü)", ...
std::string SymbolKind(const TGraphicControl* c) {
    const std::string name = SymbolName(c);
    const auto overview = name.find(" (Berü)");
    // The 8 is the length of " (Berü)" in bytes, with the ü taking two in UTF-8, so the name of an
    // overview signal is cut after 6 + 8 = 14 bytes. Other names are cut at their first blank,
    // which leaves "Block" or "Symbol".
    return overview != std::string::npos ? name.substr(0, overview + 8)
                                         : name.substr(0, name.find(' '));
}

QPoint Centre(const TGraphicControl& c) {
    return {c.Left() + c.Width() / 2, c.Top() + c.Height() / 2};
}

// The visible leaves of a menu, with their captions from the top ("ZN/EIN").
void Leaves(const TMenuItem& item, const std::string& path,
            std::vector<std::pair<TMenuItem*, std::string>>& out) {
    // Collects what a user could click. A hidden item is passed over with its whole submenu, a
    // disabled leaf is left out, but a disabled item that has entries is still entered. The
    // pointers belong to the menu and are good only as long as it exists.
    for (int i = 0; i < item.Count(); ++i) {
        TMenuItem& sub = item[i];
        if (!sub.Visible || sub.IsLine()) {
            continue;
        }
        const std::string p = path.empty() ? sub.Caption : path + "/" + sub.Caption;
        if (sub.Count() > 0) {
            Leaves(sub, p, out);
        } else if (sub.Enabled) {
            out.emplace_back(&sub, p);
        }
    }
}

} // namespace

// The control thread's calls through the window's sink, made on a thread of their own (kept for
// the fuzzer's life); then the GUI thread applies what they posted.
class OperatorFuzzer::SinkThread {
public:
    SinkThread() : thread_([this] { Loop(); }) {}
    // The flag is set under the mutex, so that Loop cannot miss it between testing its condition
    // and going to sleep. The join comes before the members the thread uses are destroyed.
    ~SinkThread() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    SinkThread(const SinkThread&) = delete;
    SinkThread& operator=(const SinkThread&) = delete;

    // Blocks until the thread has finished the call, so a call may capture the caller's locals by
    // reference. It must not wait for the GUI thread, which stands here meanwhile. The events are
    // handled only after the lock is gone, and what the call posted to the window has taken effect
    // on return.
    void Run(std::function<void()> call) {
        {
            std::unique_lock lock(mutex_);
            call_ = std::move(call);
            wake_.notify_all();
            wake_.wait(lock, [this] { return !call_; });
        }
        QCoreApplication::processEvents();
    }

private:
    void Loop() {
        std::unique_lock lock(mutex_);
        while (true) {
            wake_.wait(lock, [this] { return stop_ || call_; });
            if (stop_) {
                return;
            }
            // Runs with the mutex held, so Run cannot see the call as done before it is cleared. A
            // call must not use Run itself, since it would wait for this same mutex.
            call_();
            call_ = nullptr;
            wake_.notify_all();
        }
    }

    std::mutex mutex_;
    // Serves both directions: Loop waits on it for work or the end, Run for the work to be done.
    // The predicates sort out whom a wake-up concerns.
    std::condition_variable wake_;
    std::function<void()> call_;
    bool stop_ = false;
    // Declared last because members are constructed in order of declaration: the mutex, the
    // condition variable, the call and the flag must exist before the thread enters Loop.
    std::thread thread_;
};

// The command line as the symbols reach it, in front of the window's: counts the symbols'
// writes (a write that leaves the same text is a change of the line too), passes everything on.
class OperatorFuzzer::LineWatch : public ForwardingCommandLine {
public:
    using ForwardingCommandLine::ForwardingCommandLine;
    void Change(const Edit& edit) override {
        ++writes;
        ForwardingCommandLine::Change(edit);
    }

    // Only grows while the watch lives. Do takes the value before an action and treats any
    // difference afterwards as a write, even if the line's text is the same.
    long writes = 0;
};

namespace {

// The whole text must be a number and exactly four characters long: "0042" gives 42, while "42",
// "12a4" and an empty text give nothing.
std::optional<int> Counter(const std::string& zw) {
    int n = 0;
    const auto [end, ec] = std::from_chars(zw.data(), zw.data() + zw.size(), n);
    if (ec != std::errc() || end != zw.data() + zw.size() || zw.size() != 4) {
        return std::nullopt;
    }
    return n;
}

std::string Quoted(const std::string& s) {
    return "\"" + s + "\"";
}

const char* RuleName(OperatorRule rule) {
    switch (rule) {
    case kReleaseAtKf2:
        return "Freigabe nur mit KF2 nach Prüfung und KF1 auf der unveränderten Zeile";
    case kCounter:
        return "ZW zählt nur bei einer bestandenen Prüfung mit Zählung, um eins";
    case kPressRunsItsLine:
        return "ein Druck führt die Zeile aus, die er vorfand";
    case kDeskRunsPlaced:
        return "ein Tastenpaar führt nur seinen eigenen Text aus";
    case kOnlyAwaitedButton:
        return "während eine Freigabe wartet, ist nur KF1 (dann nur KF2) bedienbar";
    case kChangeEndsRelease:
        return "eine Änderung der Zeile beendet die wartende Freigabe";
    case kProgramRuns:
        return "das Programm läuft weiter";
    case kStateEndsRelease:
        return "eine Änderung des Zustands beendet die wartende Freigabe";
    case kJournal:
        return "das Betriebsprotokoll hält jede Zählung und jede Freigabe";
    default:
        return "?";
    }
}

} // namespace

// ---- the observer in front of the procedures

class OperatorFuzzer::ProcedureWatch {
public:
    explicit ProcedureWatch(std::vector<ProcedureCall>& log) {
        // One fuzzer at a time: a second one would observe the first one's observers.
        if (calls != nullptr) {
            throw std::logic_error("an operator fuzzer already observes the procedures");
        }
        Install(Pruefungen(), checks, kCheckObservers);
        Install(Ausfuehrungen(), execs, kExecObservers);
        // Set once both tables are in place. From here on each observed call goes into the log,
        // which the caller must keep alive as long as the watch.
        calls = &log;
    }
    // Recording ends first, then each row gets back the procedure it had, null included.
    ~ProcedureWatch() {
        calls = nullptr;
        for (auto& [row, proc] : saved_) {
            row->Proc = proc;
        }
    }
    ProcedureWatch(const ProcedureWatch&) = delete;
    ProcedureWatch& operator=(const ProcedureWatch&) = delete;

private:
    // Saves each procedure twice: with its row for putting it back, and under its index for the
    // observer to call. A null procedure stays null, so the command processor can still tell that
    // the row has none.
    void Install(std::span<TBefehlsWort> table, std::array<TBefehlProc, kMaxRows>& originals,
                 const std::array<TBefehlProc, kMaxRows>& observers) {
        if (table.size() > kMaxRows) {
            throw std::logic_error("more procedure rows than the fuzzer observes");
        }
        for (std::size_t i = 0; i < table.size(); ++i) {
            saved_.emplace_back(&table[i], table[i].Proc);
            originals[i] = table[i].Proc;
            if (table[i].Proc != nullptr) {
                table[i].Proc = observers[i];
            }
        }
    }
    // Rows are remembered by address, so the tables must not be moved or rebuilt while the watch
    // lives.
    std::vector<std::pair<TBefehlsWort*, TBefehlProc>> saved_;
};

namespace {
// Emptied by Do before each action, so that Check finds only the calls made since that action
// began. It stands at file scope because the watch keeps a pointer to it across restarts of the
// program.
std::vector<ProcedureCall> callLog;
} // namespace

// ---- actions

std::string OperatorAction::Describe() const {
    switch (kind) {
    case Kind::Key:
        return "Taste " + KeyName(key) + (text.empty() ? "" : " (" + text + ")");
    case Kind::Button:
        return "Knopf " + text;
    case Kind::Click:
        return "Klick auf " + SymbolName(symbol) + Point(at) +
               (text.empty() ? "" : ", Menü " + text);
    case Kind::Menu: {
        std::string d =
            "Menü von " + SymbolName(symbol) + Point(at) + ": " + (text.empty() ? "-" : text);
        // The prepared answer is named only for items with "EIN" in their path. An answer is drawn
        // for the other items too, but it says nothing about them.
        if (text.find("EIN") != std::string::npos) {
            d += input ? ", Eingabe " + Quoted(*input) : ", Eingabe abgebrochen";
        }
        return d;
    }
    case Kind::DeskPlace:
        return "Tastenpaar schreibt " + Quoted(text);
    case Kind::DeskRun:
        return "Tastenpaar verarbeitet";
    case Kind::ClosingText:
        return "Schlusstext " + Quoted(text);
    case Kind::Close:
        return "Fenster schließen";
    case Kind::View:
        return "Ansicht " + std::to_string(number);
    case Kind::Time:
        return std::to_string(number) + " ms vergehen";
    case Kind::Program:
        return text + (input ? " (" + *input + ")" : "");
    case Kind::Board:
        // For the pair the text to place stands in input, because number is needed to tell Check
        // whether it reached the line. The other board actions use number for the route or the
        // block.
        if (text == "Tastenpaar") {
            return "Tastenpaar auf der Anlage: " + Quoted(input.value_or(""));
        }
        return text + " " + std::to_string(number);
    }
    return "?";
}

std::string OperatorStats::Summary() const {
    std::ostringstream out;
    out << actions << " Aktionen: " << checksPassed << " bestandene Prüfungen (" << counted
        << " mit Zählung), " << releasesRun << " mit KF2 ausgeführt, " << deskRuns
        << " Tastenpaare ausgeführt, " << endedByChange
        << " Freigaben durch eine Änderung beendet, " << keptWhileAwaited
        << " Aktionen ohne Änderung während einer Freigabe, " << trainNumberBoxes
        << " Zugnummer-Abfragen, " << items.size() << " verschiedene Menüeinträge, " << timeMs
        << " ms Anlagenzeit, " << stateChanges << " Zustandsänderungen (" << endedByState
        << " mit wartender Freigabe), " << boardRuns << " Tastenpaare auf der Anlage ausgeführt";
    return out.str();
}

// Gives the seed and the number of the action, by which a run with the same settings can be
// brought to the same point again, and then the trail with the oldest action first.
std::string OperatorFinding::Report() const {
    std::ostringstream out;
    out << "Seed " << seed << ", Aktion " << action << ": Regel \"" << RuleName(rule)
        << "\" verletzt: " << what << "\nDie letzten Aktionen:\n";
    for (const std::string& t : trail) {
        out << "  " << t << "\n";
    }
    return out.str();
}

// ---- the fuzzer

OperatorFuzzer::OperatorFuzzer(std::string name) : name_(std::move(name)) {
    // The watch and the sink thread are made once and survive a restart. What belongs to a single
    // program is set up in Start and taken down in Stop.
    watch_ = std::make_unique<ProcedureWatch>(callLog);
    sinkThread_ = std::make_unique<SinkThread>();
    Start();
}

// The program ends first, while its procedures are still observed and the sink thread still
// exists. Then the popup hook that Stop removed is replaced by Qt's, and the procedure tables get
// their originals back last.
OperatorFuzzer::~OperatorFuzzer() {
    Stop();
    InstallQtPopupHook();
    sinkThread_.reset();
    watch_.reset();
}

// Brings up a fresh program with the layout loaded and operation on, then takes over the hook, the
// timers and the command line. The model, the queue, the trail and the journal's bookkeeping begin
// anew, so that a later run starts from the same point as the first. The statistics are kept and
// add up over restarts.
void OperatorFuzzer::Start() {
    program_ = std::make_unique<SampleProgram>(name_);
    // Five block cards and two turnout cards: the trains' blocks show occupied in simulation.
    program_->Start("[Karten]\nBlock=5\nWeichen=2\n");
    program_->LoadAll();
    (void)program_->OperationOnAndRunning();
    // The scan has seen the trains where they stand.
    (void)program_->PumpUntil([] {
        // Trains whose Ort is no block number are passed over. For the others the wait goes on
        // until bit 0 of the block's Stat is set; without it the first actions of a run could meet
        // blocks that show as occupied only later.
        for (int t = 1; t <= MaxZuege; ++t) {
            const int b = std::as_const(ZugTab)[t].Ort;
            if (b > 0 && b <= MaxBloecke && (std::as_const(BlockTab)[b].Stat & 1) == 0) {
                return false;
            }
        }
        return true;
    });
    (void)program_->Pass(100);
    program_->prompter.messages.clear();
    // Chooses in the user's place as soon as a menu is to open. If the action already names an
    // item, that one is looked up, so a given action can be repeated. Otherwise an enabled leaf is
    // drawn and its path is written into the action for the report and the statistics. Outside
    // Perform no action is current and nothing is clicked.
    SetPopupHook([this](TPopupMenu& menu, int, int) {
        if (current_ == nullptr) {
            return;
        }
        TMenuItem* item = nullptr;
        if (!current_->text.empty()) {
            item = ItemAt(menu.Items, current_->text);
        } else {
            std::vector<std::pair<TMenuItem*, std::string>> leaves;
            Leaves(menu.Items, "", leaves);
            if (!leaves.empty()) {
                const auto& chosen = leaves[std::uniform_int_distribution<std::size_t>(
                    0, leaves.size() - 1)(random_)];
                item = chosen.first;
                current_->text = chosen.second;
            }
        }
        if (item != nullptr) {
            item->Click();
        }
    });
    // The window's timers that fire on real time run on the layout's time instead, so that a
    // seed does the same on any machine: the blink step every 500 ms, the uncoupler timer's
    // look at the clock at every step.
    Main().Blinker->stop();
    blinkAt_ = program_->clock.TimeOfDayMs() + 500;
    program_->everyStep = [this] {
        TfTolvane& w = Main();
        // The timer is stopped at each step because the program may have started it since the last
        // one, and it would then fire on real time. Its handler is called by hand as long as there
        // is work for it.
        w.TimerEK->stop();
        if (TimerEKBusy()) {
            (void)TimerEKTimer();
        }
        // A loop, so that a long step catches up on the blinks it passed. With blinkAt_ at 500 and
        // the clock at 1600 it blinks for 500, 1000 and 1500 and leaves 2000 as the next time.
        while (program_->clock.TimeOfDayMs() >= blinkAt_) {
            w.BlinkerTimer();
            blinkAt_ += 500;
        }
    };
    // Placed in front of the command line that is installed at this moment and forwards to it, so
    // this must come after the program's start.
    lineWatch_ = std::make_unique<LineWatch>(GetCommandLine());
    SetCommandLine(lineWatch_.get());
    // In the model, awaited is 0 when no release waits, 1 while KF1 is expected and 2 while KF2
    // is. Its text is the line the check was made on, and placed is the push-button text that may
    // still be run.
    model_ = {};
    queued_.clear();
    trail_.clear();
    actions_ = 0;
    journalPath_.clear();
    // The path alone does not show that a new program has begun, as it may be the same again. A
    // reader kept from before would go on at its old position, and counts of the old journal would
    // look like duplicates.
    journalReader_.reset();
    journalZw_.reset();
    journalCounted_.clear();
    // Comes last, so that the callback finds the program with the hook, the timers and the line
    // watch in place. Stop calls onStop first for the same reason.
    if (onStart) {
        onStart();
    }
}

// The real command line is put back before the watch is freed, or the global one would refer to a
// dead object. It is put back only if the watch is still the installed one, so a later replacement
// is not overwritten. A second call finds nothing left to undo.
void OperatorFuzzer::Stop() {
    if (program_ != nullptr && onStop) {
        onStop();
    }
    if (lineWatch_ != nullptr && &GetCommandLine() == lineWatch_.get()) {
        SetCommandLine(&lineWatch_->Real());
    }
    lineWatch_.reset();
    SetPopupHook(nullptr);
    program_.reset();
}

void OperatorFuzzer::Restart() {
    Stop();
    Start();
}

OperatorFuzzer::Buttons OperatorFuzzer::ButtonState() const {
    const TfTolvane& w = program_->Main();
    return {w.btnVerarb->isEnabled(), w.btnKF1->isEnabled(), w.btnKF2->isEnabled(),
            w.btnCancel->isEnabled()};
}

// Looks at one view only and gives an empty list when that view is missing or not visible. A
// symbol is taken if it is visible and has something to react with: a popup menu, a click handler
// or a mouse-down handler.
std::vector<TGraphicControl*> OperatorFuzzer::ShownSymbols() const {
    std::vector<TGraphicControl*> shown;
    TViewPanel* view = program_->Main().AnsichtFlaeche(AnsichtMonitor1);
    if (view == nullptr || !view->isVisible()) {
        return shown;
    }
    LayoutGuard guard(LayoutLock());
    for (TGraphicControl* c : view->Controls()) {
        // The size must be above zero because SymbolAction draws a point from 0 to width - 1 and
        // from 0 to height - 1.
        if (c->Visible() && c->Width() > 0 && c->Height() > 0 &&
            (c->PopupMenu != nullptr || c->OnClick || c->OnMouseDown)) {
            shown.push_back(c);
        }
    }
    return shown;
}

OperatorAction OperatorFuzzer::SymbolAction(OperatorAction::Kind kind) {
    // Gives an index from 0 to n - 1. The caller must make sure that n is not zero, since n - 1
    // would wrap round to the largest value.
    auto pick = [this](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_);
    };
    OperatorAction a;
    const std::vector<TGraphicControl*> shown = ShownSymbols();
    // With no symbol to meet, the action becomes a request for view 1 instead of a click without a
    // target.
    if (shown.empty()) {
        a.kind = OperatorAction::Kind::View;
        a.number = 1;
        return a;
    }
    a.kind = kind;
    // A kind of symbol first, then one of that kind: the few crossings and lines are met as
    // often as the many blocks and signals.
    std::map<std::string, std::vector<TGraphicControl*>> kinds;
    // The map sorts by name, so the choice of a kind does not depend on addresses. With 40 blocks
    // and 2 crossings shown, each kind has a chance of 1/2, which makes 1/4 for each crossing and
    // 1/80 for each block.
    for (TGraphicControl* c : shown) {
        kinds[SymbolKind(c)].push_back(c);
    }
    auto group = kinds.begin();
    std::advance(group, static_cast<long>(pick(kinds.size())));
    a.symbol = group->second[pick(group->second.size())];
    a.input = kInputs[pick(kInputs.size())];
    // A third of them on a block where a train stands, which the operator handles most.
    if (pick(3) == 0) {
        std::vector<TGraphicControl*> trains;
        LayoutGuard guard(LayoutLock());
        for (TGraphicControl* c : shown) {
            const auto* d = dynamic_cast<const THauptgleis*>(c);
            const auto* o = dynamic_cast<const THauptgleisB*>(c);
            if ((d != nullptr && (d->Status & 1) != 0) || (o != nullptr && (o->Status & 1) != 0)) {
                trains.push_back(c);
            }
        }
        // If no block shows a train, the symbol drawn by kind stays.
        if (!trains.empty()) {
            a.symbol = trains[pick(trains.size())];
        }
    }
    // Half of them anywhere on it, not in its centre (a level crossing has a menu for its
    // barriers and one for its side).
    if (pick(2) == 0) {
        return a;
    }
    // Counted from the symbol's upper left corner. An action without a point is aimed at the
    // centre by Perform.
    a.at = std::make_pair(static_cast<int>(pick(static_cast<std::size_t>(a.symbol->Width()))),
                          static_cast<int>(pick(static_cast<std::size_t>(a.symbol->Height()))));
    return a;
}

OperatorAction OperatorFuzzer::RandomAction() {
    using Kind = OperatorAction::Kind;
    auto pick = [this](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_);
    };
    OperatorAction a;
    // The program's life now and then (drawn only with `life`, so that without it a seed draws
    // what it drew before).
    if (life) {
        // An operator brings a closed layout and a stopped operation back soon, and takes the
        // program's big actions mostly while a release waits (where they matter).
        auto program = [](const char* text) {
            OperatorAction p;
            p.kind = Kind::Program;
            p.text = text;
            return p;
        };
        if (!LayoutLoaded() && pick(100) < 30) {
            return program("Alles laden");
        }
        if (!program_->Main().BetriebAktiv() && pick(100) < 30) {
            return program("Varex ein");
        }
        if (pick(100) < (model_.awaited != 0 ? 15 : 2)) {
            return LifeAction();
        }
    }
    // An operator mostly goes on with a release that waits.
    if (model_.awaited != 0 && pick(100) < 50) {
        a.kind = Kind::Button;
        a.text = model_.awaited == 1 ? "KF1" : "KF2";
        return a;
    }
    // Or looks at the layout meanwhile: a symbol's menu or a click.
    if (model_.awaited != 0 && pick(100) < 25) {
        return SymbolAction(pick(3) == 0 ? Kind::Click : Kind::Menu);
    }
    // The bounds below add up out of 1000: 220 for whole words, 80 for single keys, 340 for
    // buttons, 210 for symbols, and the rest for desk texts, closing, views and time. While a
    // release waits, half of the draws that get past the life actions went to the awaited button
    // and an eighth to symbols, so three eighths arrive here.
    const int roll = std::uniform_int_distribution<int>(0, 999)(random_);
    if (roll < 220) {
        // A whole word, typed key by key: mostly into a line emptied first (with Backspace or
        // "Abbrechen"), and mostly followed by "Verarbeiten".
        // Half of them words with a release.
        std::string word = kWords[pick(kWords.size())];
        // Each turn has an even chance of keeping the word at hand; otherwise a word that needs no
        // release is replaced by a new draw. Words with a release thus come out more often than
        // their share of the list. The loop has no fixed bound and ends by chance.
        while (pick(2) == 0 && !Klassifizieren(word).Required) {
            word = kWords[pick(kWords.size())];
        }
        const std::size_t n = program_->Main().lbEin->text().size();
        // Out of 20, when the line holds something: 7 take it back with one Backspace for each
        // character, 10 press "Abbrechen", and 3 leave it, so that the word is appended to what
        // stands there.
        const std::size_t how = pick(20);
        if (n > 0 && how < 7) {
            for (std::size_t i = 0; i < n; ++i) {
                OperatorAction back;
                back.key = Qt::Key_Backspace;
                back.text = "vor " + word;
                queued_.push_back(back);
            }
        } else if (n > 0 && how < 17) {
            OperatorAction cancel;
            cancel.kind = Kind::Button;
            cancel.text = "Abbrechen";
            queued_.push_back(cancel);
        }
        for (const char c : word) {
            OperatorAction key;
            key.key = KeyOf(c);
            // Only for the report, to show which word the key belongs to. Perform sends the key
            // code.
            key.text = word;
            queued_.push_back(key);
        }
        if (pick(10) < 7) {
            OperatorAction press;
            press.kind = Kind::Button;
            press.text = "Verarbeiten";
            queued_.push_back(press);
        }
        a = queued_.front();
        queued_.pop_front();
        return a;
    }
    if (roll < 300) {
        // Backspace stands in the list twice and is therefore drawn twice as often as each other
        // key.
        static const std::vector<int> keys = {
            Qt::Key_A,     Qt::Key_F,      Qt::Key_H,         Qt::Key_W,         Qt::Key_1,
            Qt::Key_0,     Qt::Key_Comma,  Qt::Key_Period,    Qt::Key_Minus,     Qt::Key_NumberSign,
            Qt::Key_Space, Qt::Key_Return, Qt::Key_Backspace, Qt::Key_Backspace, Qt::Key_Left,
            Qt::Key_Right, Qt::Key_Up,     Qt::Key_Down};
        a.key = keys[pick(keys.size())];
        return a;
    }
    if (roll < 640) {
        a.kind = Kind::Button;
        const Buttons b = ButtonState();
        std::vector<const char*> usable;
        for (std::size_t i = 0; i < kButtons.size(); ++i) {
            if (std::array<bool, 4>{b.verarb, b.kf1, b.kf2, b.cancel}[i]) {
                usable.push_back(kButtons[i]);
            }
        }
        // Half the presses on any button (a disabled one does nothing), half on a usable one;
        // "Abbrechen" less often.
        if (!usable.empty() && pick(2) == 0) {
            a.text = usable[pick(usable.size())];
            // In two of three cases "Abbrechen" is drawn again, and it may come up once more. With
            // one other usable button its chance falls from 1/2 to 1/2 × (1/3 + 2/3 × 1/2) = 1/3.
            if (a.text == "Abbrechen" && pick(3) != 0) {
                a.text = usable[pick(usable.size())];
            }
        } else {
            // In two of three cases the range is one shorter and leaves out "Abbrechen", the last
            // name. Its chance here is 1/3 × 1/4 = 1/12.
            a.text = kButtons[pick(kButtons.size() - (pick(3) == 0 ? 0 : 1))];
        }
        return a;
    }
    if (roll < 850) {
        // Rolls from 640 to 709 click and those from 710 to 849 open the menu, so menus are twice
        // as frequent.
        return SymbolAction(roll < 710 ? Kind::Click : Kind::Menu);
    }
    if (roll < 890) {
        a.kind = Kind::DeskPlace;
        a.text = kDeskTexts[pick(kDeskTexts.size())];
        return a;
    }
    if (roll < 930) {
        // This may come without a text placed before it. Check then expects that no procedure
        // runs.
        a.kind = Kind::DeskRun;
        return a;
    }
    if (roll < 950) {
        // The desk keypad: its text placed and run at once.
        a.kind = Kind::DeskPlace;
        a.text = kDeskTexts[pick(kDeskTexts.size())];
        OperatorAction run;
        run.kind = Kind::DeskRun;
        queued_.push_back(run);
        return a;
    }
    if (roll < 960) {
        a.kind = Kind::ClosingText;
        a.text = kClosingTexts[pick(kClosingTexts.size())];
        return a;
    }
    if (roll < 964) {
        a.kind = Kind::Close;
        return a;
    }
    if (roll < 975) {
        a.kind = Kind::View;
        a.number = pick(2) == 0 ? 1 : 11;
        return a;
    }
    a.kind = Kind::Time;
    static const std::vector<int> times = {10, 20, 50, 100, 200, 500};
    a.number = times[pick(times.size())];
    return a;
}

// Gives either a piece of the control thread's work, one time in three, or the first step of a
// program sequence. The further steps are queued, so that each goes through Do and is checked on
// its own, with no other action drawn in between.
OperatorAction OperatorFuzzer::LifeAction() {
    using Kind = OperatorAction::Kind;
    auto pick = [this](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_);
    };
    auto program = [](const char* text, std::optional<std::string> input = std::nullopt) {
        OperatorAction a;
        a.kind = Kind::Program;
        a.text = text;
        a.input = std::move(input);
        return a;
    };
    OperatorAction a;
    if (pick(3) == 0) {
        // The control thread's own work.
        a.kind = Kind::Board;
        switch (pick(3)) {
        case 0:
            a.text = "Tastenpaar";
            a.input = kDeskTexts[pick(kDeskTexts.size())];
            break;
        case 1:
            a.text = "Zuglauf";
            a.number = static_cast<int>(pick(4)); // the sample's four routes
            break;
        default:
            a.text = "Melder";
            // The route above is an index from 0, the block a number from 1, hence the + 1 here
            // alone.
            a.number = static_cast<int>(pick(sample::kBlocks)) + 1; // the block's stop detector
            break;
        }
        return a;
    }
    // Drawn before the case is chosen, so it uses up one draw in each of them, although only
    // closing the layout and "Grundstellung" ask for it.
    const std::optional<std::string> answer = pick(3) == 0 ? "Nein" : "Ja";
    switch (pick(6)) {
    case 0:
        // Operation off, now and then on again at once.
        queued_.push_back(program("Varex aus"));
        if (pick(2) == 0) {
            queued_.push_back(program("Varex ein"));
        }
        break;
    case 1:
        queued_.push_back(program("Varex ein"));
        break;
    case 2:
        // A new start of the layout: off, closed, loaded (whole, or the layout and its
        // operating state apart), on.
        queued_.push_back(program("Varex aus"));
        queued_.push_back(program("Alles schliessen", answer));
        if (pick(2) == 0) {
            queued_.push_back(program("Alles laden"));
        } else {
            queued_.push_back(program("Daten laden"));
            queued_.push_back(program("Betrieb laden"));
        }
        queued_.push_back(program("Varex ein"));
        break;
    case 3:
        queued_.push_back(program(pick(2) == 0 ? "Zugläufe laden" : "Betrieb laden"));
        break;
    case 4:
        queued_.push_back(program("Grundstellung", answer));
        break;
    default:
        queued_.push_back(program(pick(4) == 0 ? "Löschen" : "Übernehmen"));
        break;
    }
    // Run draws only when the queue is empty, so the front is the first step queued just now.
    a = queued_.front();
    queued_.pop_front();
    return a;
}

// The result says whether the action changed the state that a check relied on, and Check then
// demands the end of a waiting release. That a menu was triggered is not enough: closing the
// layout with the answer "Nein" leaves it loaded and gives false.
bool OperatorFuzzer::PerformProgram(const OperatorAction& a) {
    TfTolvane& w = program_->Main();
    ScriptedPrompter& prompter = program_->prompter;
    const bool yes = a.input.value_or("Ja") == "Ja";
    const std::string& t = a.text;
    // What a dialog was given and did not take is not left for the next one.
    struct Tidy {
        ScriptedPrompter& p;
        ~Tidy() {
            p.files.clear();
            p.answers.clear();
        }
    } tidy{prompter};
    if (t == "Varex aus") {
        // Read before switching off, since afterwards it could no longer be told whether there was
        // an operation to end.
        const bool running = w.BetriebAktiv();
        SwitchOperationOff(w, program_->clock);
        return running;
    }
    if (t == "Varex ein") {
        if (w.BetriebAktiv()) {
            w.btnHardwareOn->click(); // a second press changes nothing
            return false;
        }
        return program_->OperationOnAndRunning();
    }
    if (t == "Alles schliessen") {
        const bool loaded = LayoutLoaded();
        // The answer must be ready before the menu is triggered, because the question comes while
        // the menu's action runs. The same holds for the file names below.
        prompter.answers.push_back(yes ? MsgResult::Yes : MsgResult::No);
        w.mnuAllClose->trigger();
        return loaded && !LayoutLoaded();
    }
    if (t == "Alles laden" || t == "Daten laden") {
        const bool loaded = LayoutLoaded();
        prompter.files.push_back(program_->LayoutFile());
        (t == "Alles laden" ? w.mnuLoadAll : w.mnuLoad)->trigger();
        return !loaded && LayoutLoaded();
    }
    if (t == "Betrieb laden") {
        const std::size_t messages = prompter.messages.size();
        prompter.files.push_back(ChangeFileExt(program_->LayoutFile(), ".bda"));
        w.mnuBLoad->trigger();
        // Loaded: the dialog was answered, and nothing was refused (the journal's notice of a
        // counter that differs from its own comes with a load that succeeded).
        std::size_t refusals = 0;
        for (std::size_t i = messages; i < prompter.messages.size(); ++i) {
            // A search from the end limited to position 0 tests for a prefix. The counter's notice
            // adds nothing and any other new message adds one refusal.
            refusals += prompter.messages[i].rfind(kZaehlwerkMeldung, 0) == 0 ? 0 : 1;
        }
        // An empty list shows that the dialog was opened and took the name. If the menu did
        // nothing, the name is still there and the load does not count.
        return prompter.files.empty() && refusals == 0;
    }
    if (t == "Zugläufe laden") {
        const std::size_t messages = prompter.messages.size();
        prompter.files.push_back(ChangeFileExt(program_->LayoutFile(), ".zlf"));
        // If the window cannot be had, the file name stays with the prompter and the result is
        // false.
        if (FirstUse(fZugLauf) != nullptr) {
            fZugLauf->btnLoadClick();
        }
        return prompter.files.empty() && prompter.messages.size() == messages;
    }
    if (t == "Grundstellung") {
        const bool usable = w.mnuGrundstellen->isEnabled();
        prompter.answers.push_back(yes ? MsgResult::Yes : MsgResult::No);
        w.mnuGrundstellen->trigger();
        return usable && yes;
    }
    if (t == "Übernehmen") {
        return fVedit != nullptr && fVedit->BlockPage().StorePage();
    }
    if (t == "Löschen") {
        const TDeleteOutcome out =
            Loesche(DeleteKind::Element, sample::kUncoupler, {}, GetLayoutWindows(), {});
        return out.Result == DeleteResult::Done;
    }
    return false;
}

// Makes the control thread meet something from outside: a pressed pair, a train run's request or
// an occupied detector. Afterwards layout time passes, so that the effects fall into this action
// and not into the next. The action is changed only for the pair, whose number records whether the
// text was seen.
void OperatorFuzzer::PerformBoard(OperatorAction& a) {
    if (a.text == "Tastenpaar") {
        const std::string text = a.input.value_or("");
        {
            LayoutGuard guard(LayoutLock());
            // The table is replaced by its title row and this one command, so the pair can mean
            // nothing else. The table takes Windows-1252, while the comparison with the line below
            // uses the UTF-8 text.
            PublishTastenBefehle(
                {TasterTitel(), {ButtonPairKey(kPairA, kPairB), Utf8ToWin1252(text)}});
        }
        PressPair(true);
        // The key stage places the command and, some runs later, runs it.
        bool placed = false;
        (void)program_->PumpUntil(
            [&] {
                // Two things must be seen in order: the text in the line and then its
                // disappearance. The first is kept in placed, as the line no longer shows it once
                // the command has run. If that does not happen in time, the wait just ends.
                const std::string line = Main().lbEin->text().toStdString();
                placed = placed || line == text;
                return placed && line != text;
            },
            3000);
        // The pair is let go on this path and also after a wait that ran into its limit, so the
        // next action starts with both buttons up.
        PressPair(false);
        (void)program_->Pass(50);
        // Tells Check that a text reached the line. That ends a waiting release even if the line
        // looks the same as before the action.
        a.number = placed ? 1 : 0;
        return;
    }
    if (a.text == "Zuglauf") {
        // A train run's request of a route, as the control thread makes it.
        const int route = a.number;
        sinkThread_->Run([route] {
            LayoutGuard guard(LayoutLock());
            // The layout may be closed or hold fewer routes. The index is tested under the same
            // lock as the request, so the count cannot change in between.
            if (route < AnzStrassen) {
                (void)GrantRunRoute(sample::kTrain1, route);
            }
        });
        (void)program_->Pass(200);
        return;
    }
    // A train reaching the stop detector of a block, and leaving it again.
    int detector = 0;
    {
        LayoutGuard guard(LayoutLock());
        // Valid block numbers run from 1 to AnzHGleise. With the layout closed no number passes,
        // and the detector stays 0.
        if (a.number < AnzHGleise + 1) {
            detector = std::as_const(BlockTab)[a.number].HPv;
        }
    }
    TvarexHard& hard = Varex();
    // Without a detector inside the array's range nothing is written, but the time passes all the
    // same.
    if (detector <= 0 || detector > hard.MelderBelegt.high) {
        (void)program_->Pass(200);
        return;
    }
    hard.MelderBelegt[detector] = 1;
    (void)program_->Pass(300);
    hard.MelderBelegt[detector] = 0;
    (void)program_->Pass(50);
}

// Turns an action into real input: key and mouse events, button clicks, or calls from the sink
// thread. It also writes back what only the doing reveals, such as the symbol really met or a
// failed wait, which is why the action comes by reference.
void OperatorFuzzer::Perform(OperatorAction& a) {
    using Kind = OperatorAction::Kind;
    TfTolvane& w = program_->Main();
    switch (a.kind) {
    case Kind::Key:
        QTest::keyClick(&w, static_cast<Qt::Key>(a.key));
        break;
    case Kind::Button: {
        QPushButton* b = a.text == "Verarbeiten" ? w.btnVerarb
                         : a.text == "KF1"       ? w.btnKF1
                         : a.text == "KF2"       ? w.btnKF2
                                                 : w.btnCancel;
        b->click(); // nothing when it is disabled
        break;
    }
    case Kind::Click:
    case Kind::Menu: {
        if (a.symbol == nullptr) {
            break;
        }
        auto* view = dynamic_cast<TViewPanel*>(a.symbol->Parent());
        if (view == nullptr) {
            break;
        }
        const QPoint at =
            a.at ? QPoint(a.symbol->Left() + a.at->first, a.symbol->Top() + a.at->second)
                 : Centre(*a.symbol);
        // The symbol the click meets (another one may lie over that point).
        {
            // The lock covers the lookup only and is given back before the click, since the
            // handlers of the click run on this thread and may want the layout themselves.
            LayoutGuard guard(LayoutLock());
            if (TGraphicControl* hit = view->ControlAt(at.x(), at.y())) {
                // The point is converted to the symbol that was hit: 105,62 in the view on a
                // symbol at 100,60 becomes 5,2. The report then names the symbol that got the
                // click, which may not be the one drawn.
                a.at = std::make_pair(at.x() - hit->Left(), at.y() - hit->Top());
                a.symbol = hit;
            }
        }
        // Exactly one answer is on hand during the action. Removing it afterwards keeps an unused
        // one from reaching a later train-number box.
        program_->prompter.inputs.clear();
        program_->prompter.inputs.push_back(a.input);
        if (a.kind == Kind::Click) {
            QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, at);
        } else {
            // Sent as the event that a right click brings. The view handles it before sendEvent
            // returns, so the popup hook has chosen by then.
            QContextMenuEvent event(QContextMenuEvent::Mouse, at, view->mapToGlobal(at));
            QCoreApplication::sendEvent(view, &event);
        }
        program_->prompter.inputs.clear();
        QCoreApplication::processEvents();
        break;
    }
    case Kind::DeskPlace: {
        const std::string text = a.text;
        sinkThread_->Run([&text] { GetPanelSink().SetText(PanelControl::lbEin, text); });
        break;
    }
    case Kind::DeskRun:
        sinkThread_->Run([] { GetPanelSink().RunHandler(PanelHandler::btnVerarbClick); });
        break;
    case Kind::ClosingText: {
        const std::string text = a.text;
        w.ChangeCommandLine([&text](const std::string&) { return text; }, CommandSource::Programm);
        break;
    }
    case Kind::Close:
        w.close();
        break;
    case Kind::View:
        w.AnsichtZeigen(a.number);
        break;
    case Kind::Time:
        if (!program_->Pass(a.number)) {
            // The sign alone carries the failure, which works because no drawn time is zero.
            a.number = -a.number; // reported by Check
        }
        break;
    case Kind::Program:
        // Other kinds of action leave the value of an earlier one standing, so Check reads it only
        // together with the kind Program.
        stateChanged_ = PerformProgram(a);
        break;
    case Kind::Board:
        PerformBoard(a);
        break;
    }
}

// Notes the line, the counter and the buttons as the action finds them, because Check judges a
// press by what was there when it came. It works on a copy of the action, so the caller's stays as
// given while the chosen menu item and the symbol met go into the copy.
std::optional<OperatorFinding> OperatorFuzzer::Do(const OperatorAction& given) {
    OperatorAction action = given;
    TfTolvane& w = program_->Main();
    const std::string before = w.lbEin->text().toStdString();
    const std::string zw = w.lbZW->text().toStdString();
    const Buttons buttons = ButtonState();
    bool kfCounting = false;
    {
        LayoutGuard guard(LayoutLock());
        // The value before the action is needed: it decides in Check whether a word that is not
        // itself classed as counting must count.
        kfCounting = KfCounting != 0;
    }
    const std::size_t messages = program_->prompter.messages.size();
    const std::size_t queries = program_->prompter.queries.size();
    const long writes = lineWatch_->writes;
    callLog.clear();
    // Points to the local copy and is set only around Perform. A menu that opened at another time
    // would get no choice.
    current_ = &action;
    Perform(action);
    current_ = nullptr;
    w.TimerEK->stop();
    ++actions_;
    ++stats_.actions;
    stats_.trainNumberBoxes += static_cast<long>(program_->prompter.queries.size() - queries);
    if (action.kind == OperatorAction::Kind::Time) {
        stats_.timeMs += action.number;
    }
    if ((action.kind == OperatorAction::Kind::Menu || action.kind == OperatorAction::Kind::Click) &&
        !action.text.empty()) {
        // A set, so each pair of symbol kind and menu path is counted once, however often it is
        // taken.
        stats_.items.insert(SymbolKind(action.symbol) + ": " + action.text);
    }
    std::string described = std::to_string(actions_) + ": " + action.Describe();
    for (std::size_t i = messages; i < program_->prompter.messages.size(); ++i) {
        described += " [Meldung: " + program_->prompter.messages[i] + "]";
    }
    const std::string after = w.lbEin->text().toStdString();
    if (after != before) {
        described += " -> Zeile " + Quoted(after);
    } else if (lineWatch_->writes != writes) {
        described += " -> Zeile neu geschrieben";
    }
    trail_.push_back(described);
    // The trail keeps the last 40 descriptions while the numbering goes on: after action 100 it
    // holds 61 to 100.
    while (trail_.size() > 40) {
        trail_.pop_front();
    }
    return Check(action, before, zw, buttons, kfCounting, lineWatch_->writes != writes);
}

// Judges in a fixed order: what ran, the counter, the journal, and at the end the buttons. Up to
// the journal it uses the model from before the action; then the model is moved on, and the
// buttons are compared with the new one. The first broken rule ends the check.
std::optional<OperatorFinding> OperatorFuzzer::Check(const OperatorAction& a,
                                                     const std::string& before,
                                                     const std::string& zwBefore, const Buttons& b0,
                                                     bool kfCountingBefore, bool symbolWrote) {
    using Kind = OperatorAction::Kind;
    TfTolvane& w = program_->Main();
    const std::string after = w.lbEin->text().toStdString();
    const std::string zwAfter = w.lbZW->text().toStdString();
    const Buttons b1 = ButtonState();
    const std::vector<ProcedureCall> ran = callLog;

    auto finding = [&](OperatorRule rule,
                       const std::string& what) -> std::optional<OperatorFinding> {
        // A rule that is switched off gives nothing, and the check goes on to the next. For this
        // reason the callers test the result before they return it.
        if ((rules & rule) == 0) {
            return std::nullopt;
        }
        OperatorFinding f;
        f.seed = seed_;
        f.action = actions_;
        f.rule = rule;
        f.what = what;
        f.trail.assign(trail_.begin(), trail_.end());
        return f;
    };
    auto callText = [](const ProcedureCall& c) {
        return std::string(c.check ? "Prüfung " : "Ausführung ") + Quoted(c.text);
    };

    if (a.kind == Kind::Time && a.number < 0) {
        if (auto f =
                finding(kProgramRuns, "der Steuerungsthread kehrt nicht in seinen Schlaf zurück")) {
            return f;
        }
    }

    const bool isButton = a.kind == Kind::Button;
    // A press counts only if the button was enabled before the action. A click on a disabled one
    // is judged like any other action that must run no procedure.
    const bool pressV = isButton && a.text == "Verarbeiten" && b0.verarb;
    const bool pressK1 = isButton && a.text == "KF1" && b0.kf1;
    const bool pressK2 = isButton && a.text == "KF2" && b0.kf2;
    const bool pressCancel = isButton && a.text == "Abbrechen" && b0.cancel;
    // A push-button command runs only while the control thread runs: one that reaches the window
    // after "Varex aus" (placed, or its run posted, before the thread ended) is dropped.
    const bool deskRun =
        a.kind == Kind::DeskRun && model_.placed && before == *model_.placed && RunCount.load() > 0;
    // KF2 releases only the line that was checked. If the line differs from the model's text, any
    // procedure that runs is a finding.
    const bool release = model_.awaited == 2 && before == model_.text;
    // A push-button pair on the board: the key stage placed its command and ran it.
    const bool boardRun = a.kind == Kind::Board && a.text == "Tastenpaar" && !ran.empty();
    // A big action that changed the state a check reads.
    const bool stateChange = a.kind == Kind::Program && stateChanged_;

    bool passedCheck = false;
    for (const ProcedureCall& c : ran) {
        passedCheck = passedCheck || (c.check && c.ok);
    }

    // A press runs the procedures of the line it found.
    if (pressV || pressK1 || pressK2) {
        for (const ProcedureCall& c : ran) {
            // For a press on "WU,10W1", a call with the text "WU,10W3" is a finding, whichever
            // table it came from.
            if (c.text != before) {
                if (auto f = finding(kPressRunsItsLine,
                                     callText(c) + " bei der Zeile " + Quoted(before))) {
                    return f;
                }
            }
        }
    }
    // Who may run what.
    for (const ProcedureCall& c : ran) {
        // Each call has to fit one of the cases below, tried in turn. "Verarbeiten" may check
        // anything but execute only words without release, KF2 may only execute, and a push-button
        // pair may only execute its own text. What fits none of them is a finding.
        const bool needsRelease = Klassifizieren(c.text).Required;
        if (pressV) {
            if (!c.check && needsRelease) {
                if (auto f = finding(kReleaseAtKf2,
                                     callText(c) + " bei \"Verarbeiten\", ohne KF1 und KF2")) {
                    return f;
                }
            }
            // Also reached when the rule is switched off, so that the call is not judged a second
            // time under one of the other cases.
            continue;
        }
        if (pressK2 && release) {
            if (c.check) {
                if (auto f = finding(kReleaseAtKf2, callText(c) + " bei KF2")) {
                    return f;
                }
            }
            continue;
        }
        if (deskRun) {
            if (c.check || c.text != *model_.placed) {
                if (auto f = finding(kDeskRunsPlaced, callText(c) + " beim Lauf des Tastenpaars " +
                                                          Quoted(*model_.placed))) {
                    return f;
                }
            }
            continue;
        }
        if (boardRun) {
            if (c.check || c.text != *a.input) {
                if (auto f =
                        finding(kDeskRunsPlaced, callText(c) + " beim Tastenpaar auf der Anlage " +
                                                     Quoted(*a.input))) {
                    return f;
                }
            }
            continue;
        }
        // Nothing else runs a procedure.
        if (a.kind == Kind::DeskRun) {
            if (auto f = finding(kDeskRunsPlaced,
                                 callText(c) + " beim Lauf eines Tastenpaars auf der Zeile " +
                                     Quoted(before) + ", die es nicht (mehr) geschrieben hat")) {
                return f;
            }
        }
        // An execution that needs a release is reported as a missing release. Checks and free
        // commands are reported as not belonging to any press.
        const OperatorRule rule = needsRelease && !c.check ? kReleaseAtKf2 : kPressRunsItsLine;
        const std::string state = model_.awaited == 0 ? "keine Freigabe wartet"
                                  : model_.awaited == 1
                                      ? "KF1 für " + Quoted(model_.text) + " erwartet"
                                      : "KF2 für " + Quoted(model_.text) + " erwartet";
        if (auto f = finding(rule, callText(c) + " bei: " + a.Describe() + " (" + state + ")")) {
            return f;
        }
    }
    // The opposite case: a complete release that runs nothing breaks the rule as well.
    if (pressK2 && release && ran.empty()) {
        if (auto f = finding(kReleaseAtKf2, "KF2 führt " + Quoted(model_.text) + " nicht aus")) {
            return f;
        }
    }
    if (deskRun && ran.empty()) {
        if (auto f = finding(kDeskRunsPlaced,
                             "das Tastenpaar führt " + Quoted(*model_.placed) + " nicht aus")) {
            return f;
        }
    }

    // ZW: one count at a counted check that passes, none otherwise.
    int counted = 0;
    if (pressV && passedCheck) {
        // Becomes 1 if the word itself counts, or if KfCounting was set before the press and no
        // release was waiting; otherwise 0. Without a passed check it stays 0.
        counted = Klassifizieren(before).Counting || (model_.awaited == 0 && kfCountingBefore);
    }
    // The counter has four digits and starts again after 9999, so the step is taken modulo 10000.
    // From 9999 to 0000 it is (0 - 9999 + 10000) % 10000 = 1, while from 0012 to 0011 it is 9999,
    // which matches neither 0 nor 1.
    const std::optional<int> z0 = Counter(zwBefore);
    const std::optional<int> z1 = Counter(zwAfter);
    // A load of the operating state brings the counter it saved.
    const bool counterLoaded =
        stateChange && (a.text == "Alles laden" || a.text == "Betrieb laden");
    // Nothing is compared after such a load, because the saved counter need not follow from the
    // one shown before.
    if (counterLoaded) {
    } else if (!z0 || !z1) {
        if (auto f = finding(kCounter, "ZW zeigt " + Quoted(zwAfter))) {
            return f;
        }
    } else if ((*z1 - *z0 + 10000) % 10000 != counted) {
        if (auto f = finding(kCounter, "ZW von " + zwBefore + " auf " + zwAfter +
                                           " bei: " + a.Describe() +
                                           (counted ? " (eine Zählung erwartet)" : ""))) {
            return f;
        }
    }

    // The journal: one counted entry for the count, with its line; the counter it leaves is the
    // one shown; a release that ran is in it.
    if ((rules & kJournal) != 0) {
        std::string damage;
        const std::vector<ProtokollEintrag> neu = NewJournalEntries(damage);
        if (!damage.empty()) {
            if (auto f = finding(kJournal, damage)) {
                return f;
            }
        }
        int countedEntries = 0;
        bool kf2 = false;
        for (const ProtokollEintrag& e : neu) {
            if (e.art.rfind("KF2", 0) == 0 && !e.freigabe.empty()) {
                kf2 = true;
            }
            // The map leads from a counter value to the number of the entry that counted it. The
            // voided entry is therefore searched by the mapped number, and its counter value may
            // be used again.
            if (e.art == kArtUngueltig) {
                // A count declared void counted no number.
                std::erase_if(journalCounted_,
                              [&](const auto& c) { return c.second == BezugNr(e.befehl); });
            }
            const std::optional<int> nach = e.ZwNach();
            if (!nach) {
                continue;
            }
            if (e.art == kArtGeprueft) {
                ++countedEntries;
                // No number is counted twice, across loads and saves.
                if (const auto [at, fresh] = journalCounted_.emplace(*nach, e.nr); !fresh) {
                    if (auto f =
                            finding(kJournal, "ZW " + ZwText(*nach) + " zweimal gezählt: Nr. " +
                                                  IntToStrZero(at->second, 6) + " und Nr. " +
                                                  IntToStrZero(e.nr, 6))) {
                        return f;
                    }
                }
                const std::optional<int> vor = e.ZwVor();
                // The entry must give the value before the count, join on to the last value known
                // and lead exactly one further, with 9999 followed by 0. As long as no entry has
                // given a value, the joining is not tested.
                if (!vor || (journalZw_ && *vor != *journalZw_) || *nach != (*vor + 1) % 10000) {
                    if (auto f = finding(kJournal, "Eintrag Nr. " + std::to_string(e.nr) +
                                                       " zählt " + Quoted(e.zw) + " nach ZW " +
                                                       (journalZw_ ? ZwText(*journalZw_) : "?"))) {
                        return f;
                    }
                }
                if (counted == 1 && e.befehl != before) {
                    if (auto f = finding(kJournal, "der gezählte Eintrag hält " + Quoted(e.befehl) +
                                                       ", geprüft wurde " + Quoted(before))) {
                        return f;
                    }
                }
            }
            // Each entry with a counter value moves this on, not only the counted ones, so the
            // next count is compared with the latest value in the journal.
            journalZw_ = nach;
        }
        // Compared for equality, so a lost entry is found just like a surplus one.
        if (countedEntries != counted) {
            if (auto f = finding(kJournal, std::to_string(countedEntries) +
                                               " gezählte Einträge bei " + std::to_string(counted) +
                                               " Zählung(en): " + a.Describe())) {
                return f;
            }
        }
        const TBetriebsprotokoll* journal = InstalledJournal();
        // A journal that has given no value yet is taken to stand at 0 and so fits a counter that
        // shows 0000. A counter that cannot be read is not compared here.
        if (journal != nullptr && !journal->Path().empty() && z1 && journalZw_.value_or(0) != *z1) {
            if (auto f = finding(kJournal, "das Protokoll endet bei ZW " +
                                               ZwText(journalZw_.value_or(0)) + ", ZW zeigt " +
                                               zwAfter)) {
                return f;
            }
        }
        if (pressK2 && release && !ran.empty() && !kf2) {
            std::string held;
            for (const ProtokollEintrag& e : neu) {
                held += " " + Quoted(e.art + ": " + e.befehl);
            }
            if (auto f =
                    finding(kJournal, "KF2 führte " + Quoted(model_.text) +
                                          " aus, das Protokoll hält es nicht (neu:" + held + ")")) {
                return f;
            }
        }
    }

    // The model of the release follows the action.
    Model next = model_;
    // Kept apart because the model is overwritten before the statistics and the test of the
    // buttons ask for it.
    const bool wasWaiting = model_.awaited != 0;
    bool changed = false;
    if (pressV) {
        next.awaited = passedCheck ? 1 : 0;
        // The line that was found, which KF1 and KF2 must find unchanged. It is noted even after a
        // failed check, where nothing is awaited and the text has no effect.
        next.text = before;
    } else if (pressK1 && model_.awaited == 1 && before == model_.text) {
        next.awaited = 2;
    } else if (pressK2 && release) {
        next.awaited = 0;
    } else if (pressCancel) {
        next.awaited = 0;
    } else if (deskRun || boardRun) {
        // The push button's command runs without release: one the operator started on it ends.
        next.awaited = 0;
    } else if (stateChange) {
        // The check held only for the state it was made in.
        next.awaited = 0;
    } else {
        // A change need not show in the text: a symbol's write, a writing key, a desk text and a
        // closing text end the release even if the line reads as before. The number 1 is
        // PerformBoard's mark that the pair's text was seen.
        changed = after != before || symbolWrote || (a.kind == Kind::Key && Writes(a.key)) ||
                  a.kind == Kind::DeskPlace || a.kind == Kind::ClosingText ||
                  (a.kind == Kind::Board && a.text == "Tastenpaar" && a.number == 1);
        if (changed) {
            next.awaited = 0;
        }
    }
    if (a.kind == Kind::DeskPlace) {
        // The placed text may be run as long as nothing else touched the line. A run, a change of
        // state or any other change of the line takes it back, while an action without effect,
        // such as passing time, leaves it.
        next.placed = a.text;
    } else if (a.kind == Kind::Board && a.text == "Tastenpaar" && !boardRun && after == *a.input &&
               after != before) {
        // Placed by the key stage, not run yet.
        next.placed = a.input;
    } else if (deskRun || boardRun || stateChange || after != before || changed) {
        next.placed.reset();
    }
    model_ = next;
    if (pressV && passedCheck) {
        ++stats_.checksPassed;
        stats_.counted += counted;
    }
    if (pressK2 && release && !ran.empty()) {
        ++stats_.releasesRun;
    }
    if (deskRun && !ran.empty()) {
        ++stats_.deskRuns;
    }
    if (wasWaiting && changed) {
        ++stats_.endedByChange;
    }
    if (stateChange) {
        ++stats_.stateChanges;
        stats_.endedByState += wasWaiting ? 1 : 0;
    }
    if (boardRun) {
        ++stats_.boardRuns;
    }
    // KF1 is left out because it carries the release forward instead of leaving it as it was.
    if (wasWaiting && model_.awaited != 0 && !pressK1) {
        ++stats_.keptWhileAwaited;
    }

    // Only the awaited button is usable.
    const bool ok = model_.awaited == 1   ? (!b1.verarb && b1.kf1 && !b1.kf2)
                    : model_.awaited == 2 ? (!b1.verarb && !b1.kf1 && b1.kf2)
                                          : (!b1.kf1 && !b1.kf2);
    // While a release waits, "Verarbeiten" must be off together with the button that is not
    // awaited. With none waiting only KF1 and KF2 are tested, and "Verarbeiten" may be either.
    if (!ok) {
        std::string state = std::string("Verarbeiten ") + (b1.verarb ? "an" : "aus") + ", KF1 " +
                            (b1.kf1 ? "an" : "aus") + ", KF2 " + (b1.kf2 ? "an" : "aus");
        // The same wrong button state can break several rules. The more telling ones come first, a
        // changed line and then a changed state, and the general rule is left for the rest or for
        // when those are switched off.
        if (changed && wasWaiting) {
            if (auto f = finding(kChangeEndsRelease, "nach der Änderung der Zeile zu " +
                                                         Quoted(after) + ": " + state)) {
                return f;
            }
        }
        if (stateChange && wasWaiting) {
            if (auto f = finding(kStateEndsRelease, "nach " + a.Describe() + ": " + state)) {
                return f;
            }
        }
        const std::string awaited = model_.awaited == 0 ? "keine Freigabe wartet"
                                    : model_.awaited == 1
                                        ? "KF1 für " + Quoted(model_.text) + " erwartet"
                                        : "KF2 für " + Quoted(model_.text) + " erwartet";
        if (auto f = finding(kOnlyAwaitedButton, awaited + ", aber " + state)) {
            return f;
        }
    }
    return std::nullopt;
}

// Gives the entries added since the last call. The journal is flushed first, as entries still in
// memory would look missing, and then only the bytes behind the reader's position are read.
// Without a journal or a path the list is empty and no damage is reported.
std::vector<ProtokollEintrag> OperatorFuzzer::NewJournalEntries(std::string& damage) {
    TBetriebsprotokoll* journal = InstalledJournal();
    if (journal == nullptr) {
        return {};
    }
    journal->Flush();
    const std::string path = journal->Path();
    if (path.empty()) {
        return {};
    }
    // Another file needs a reader that begins at its start. The old reader's position would skip
    // part of it.
    if (path != journalPath_ || journalReader_ == nullptr) {
        journalPath_ = path;
        journalReader_ = std::make_unique<ProtokollLeser>();
    }
    std::string bytes;
    int error = 0;
    if (!ReadFileFrom(path, journalReader_->Gelesen(), bytes, error)) {
        damage = "das Protokoll ist nicht zu lesen: " + ErrorCause(error, FileAccess::Read);
        return {};
    }
    // Both counts are taken before the new bytes are parsed, so entries and damage from these
    // indices on are new.
    const std::size_t from = journalReader_->Eintraege().size();
    const std::size_t damaged = journalReader_->Schaeden().size();
    journalReader_->Weiter(bytes);
    if (journalReader_->Schaeden().size() > damaged) {
        // Only the first new damage is named. The entries are returned all the same, and the
        // caller goes on with them if the journal rule is off.
        const ProtokollSchaden& s = journalReader_->Schaeden()[damaged];
        damage = "Zeile " + std::to_string(s.zeile) + " des Protokolls: " + s.text;
    }
    std::vector<ProtokollEintrag>& all = journalReader_->Eintraege();
    std::vector<ProtokollEintrag> neu(all.begin() + static_cast<long>(from), all.end());
    // The fuzzer keeps no more of a long run's journal than it needs.
    all.clear();
    return neu;
}

// Restarts the program if anything was done since its start, because a seed repeats only from the
// same beginning. A sequence has 4 to 20 actions, and a limit of zero or less actions means none.
// Returns the first finding, or nothing if the run went through.
std::optional<OperatorFinding> OperatorFuzzer::Run(std::uint64_t seed, OperatorRunSize size) {
    if (actions_ != 0) {
        Restart();
    }
    seed_ = seed;
    // Seeded after the restart, so that draws made meanwhile could not shift those of the run.
    random_.seed(seed);
    const auto done = [this, &size] { return size.actions > 0 && actions_ >= size.actions; };
    for (int s = 0; s < size.sequences && !done(); ++s) {
        const int length = std::uniform_int_distribution<int>(4, 20)(random_);
        for (int i = 0; i < length && !done(); ++i) {
            OperatorAction a;
            // Queued actions go first and carry over into the next sequence, so the keys of a word
            // or the steps of a program action stay together.
            if (!queued_.empty()) {
                a = queued_.front();
                queued_.pop_front();
            } else {
                a = RandomAction();
            }
            if (std::optional<OperatorFinding> f = Do(a)) {
                return f;
            }
        }
    }
    // What a sequence left queued (the rest of a word) is done too.
    while (!queued_.empty() && !done()) {
        // The limit of actions holds here as well. What then remains queued is dropped by the
        // restart before the next run.
        OperatorAction a = queued_.front();
        queued_.pop_front();
        if (std::optional<OperatorFinding> f = Do(a)) {
            return f;
        }
    }
    return std::nullopt;
}

} // namespace varex::test
