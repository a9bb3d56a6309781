// The operator-sequence fuzzer (support/app/operator_fuzzer.h) on the whole program with the
// sample: a fixed set of seeds holds every rule of the command line and reaches what the rules
// are about; the seeds that once broke a rule stay as rows of a table; and the fuzzer sees its
// own mistakes: the hole it was made for, planted back into the program, is reported by its
// rules, in a written sequence and in its own random ones.
#include "support/app/operator_fuzzer.h"
#include "support/forwarding_command_line.h"

#include "commands/befehle.h"
#include "commands/betriebsprotokoll.h"
#include "commands/command_record.h"
#include "data/block_tab.h"
#include "data/program_events.h"
#include "data/protokoll_datei.h"
#include "engine/panel_sink.h"
#include "panel/panel_sink_qt.h"
#include "panel/tolvane.h"
#include "platform/filereplace.h"
#include "platform/layout_lock.h"
#include "support/sample_layout.h"
#include "symbols/framework.h"
#include "symbols/hauptgleis.h"
#include "symbols/symbol_arrays.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace varex {
namespace {

using test::OperatorAction;
using test::OperatorFinding;
using test::OperatorFuzzer;
using test::OperatorRule;
using Kind = OperatorAction::Kind;

// ---- written sequences

std::vector<OperatorAction> Typed(const std::string& text) {
    std::vector<OperatorAction> keys;
    for (const char c : text) {
        OperatorAction a;
        a.key = c == ',' ? static_cast<int>(Qt::Key_Comma) : c; // letters, digits: their keys
        a.text = text;
        keys.push_back(a);
    }
    return keys;
}

OperatorAction Button(const char* caption) {
    OperatorAction a;
    a.kind = Kind::Button;
    a.text = caption;
    return a;
}

OperatorAction Menu(TGraphicControl& symbol, const char* item, std::optional<std::string> input) {
    OperatorAction a;
    a.kind = Kind::Menu;
    a.symbol = &symbol;
    a.text = item;
    a.input = std::move(input);
    return a;
}

// The actions in turn until a rule breaks.
std::optional<OperatorFinding> DoAll(OperatorFuzzer& fuzzer,
                                     const std::vector<OperatorAction>& actions) {
    for (const OperatorAction& a : actions) {
        if (std::optional<OperatorFinding> f = fuzzer.Do(a)) {
            return f;
        }
    }
    return std::nullopt;
}

// The block symbol of train 1's block 10B1 on the detail view.
THauptgleis& BlockOfTrain1() {
    LayoutGuard guard(LayoutLock());
    return SymHGleise.At(std::as_const(BlockTab)[test::sample::kBlockA1].Index - 1);
}

// A text typed and "Verarbeiten" pressed.
std::vector<OperatorAction> TypedAndProcessed(const std::string& text) {
    std::vector<OperatorAction> a = Typed(text);
    a.push_back(Button("Verarbeiten"));
    return a;
}

// "Verarbeiten" connected to `run` alone (a mistake planted, or the program's own handler back).
void ConnectVerarb(TfTolvane& w, std::function<void()> run) {
    QObject::disconnect(w.btnVerarb, &QPushButton::clicked, nullptr, nullptr);
    QObject::connect(w.btnVerarb, &QPushButton::clicked, &w, std::move(run));
}

// ---- the old hole, planted back into the program

// A release waits; the train-number box of a block's "ZN" > "EIN" is cancelled: as before, the
// item makes "Verarbeiten" usable (its command line enables the button whatever waits), and
// "Verarbeiten" takes the step the release awaits, "KF1" or "KF2" (one handler for the three
// buttons).
class PlantedHole {
public:
    explicit PlantedHole(OperatorFuzzer& fuzzer) : fuzzer_(fuzzer) {
        fuzzer_.onStart = [this] { Plant(); };
        fuzzer_.onStop = [this] { Remove(); };
        Plant();
    }
    ~PlantedHole() {
        Remove();
        fuzzer_.onStart = nullptr;
        fuzzer_.onStop = nullptr;
    }
    PlantedHole(const PlantedHole&) = delete;
    PlantedHole& operator=(const PlantedHole&) = delete;

private:
    class Line : public test::ForwardingCommandLine {
    public:
        Line(CommandLine& real, TfTolvane& w) : ForwardingCommandLine(real), w_(w) {}
        void SetVerarbEnabled(bool enabled) override { w_.btnVerarb->setEnabled(enabled); }
        void SetCancelEnabled(bool enabled) override { w_.btnCancel->setEnabled(enabled); }

    private:
        TfTolvane& w_;
    };

    void Plant() {
        TfTolvane& w = fuzzer_.Main();
        real_ = &GetCommandLine();
        line_ = std::make_unique<Line>(*real_, w);
        SetCommandLine(line_.get());
        ConnectVerarb(w, [&w] {
            switch (w.AwaitedKf()) {
            case 1:
                w.btnKF1Click();
                break;
            case 2:
                w.btnKF2Click();
                break;
            default:
                w.btnVerarbClick();
            }
        });
    }
    void Remove() {
        if (real_ != nullptr) {
            SetCommandLine(real_);
            real_ = nullptr;
        }
        line_.reset();
    }

    OperatorFuzzer& fuzzer_;
    CommandLine* real_ = nullptr;
    std::unique_ptr<Line> line_;
};

// "WHU,10W1" (counted) checked; 10B1's "ZN" > "EIN" with its box cancelled; "Verarbeiten"
// twice.
std::vector<OperatorAction> TheCancelledTrainNumberSequence() {
    std::vector<OperatorAction> actions = Typed("WHU,10W1");
    actions.push_back(Button("Verarbeiten"));
    actions.push_back(Menu(BlockOfTrain1(), "ZN/EIN", std::nullopt));
    actions.push_back(Button("Verarbeiten"));
    actions.push_back(Button("Verarbeiten"));
    return actions;
}

TEST(OperatorFuzz, TheCancelledTrainNumberSequenceHoldsEveryRule) {
    OperatorFuzzer fuzzer("bedienung_folge");
    TfTolvane& w = fuzzer.Main();
    {
        LayoutGuard guard(LayoutLock());
        ASSERT_EQ(BlockOfTrain1().Status, 1) << "EIN asks only for an occupied block";
    }
    const std::optional<OperatorFinding> f = DoAll(fuzzer, TheCancelledTrainNumberSequence());
    EXPECT_FALSE(f) << f->Report();
    // The box was asked and cancelled; the release still awaits "KF1", and only "KF1" then
    // "KF2" carry it out.
    EXPECT_EQ(fuzzer.Program().prompter.queries.size(), 1u);
    EXPECT_EQ(w.AwaitedKf(), 1);
    EXPECT_EQ(w.lbZW->text().toStdString(), "0001");
    const std::optional<OperatorFinding> g = DoAll(fuzzer, {Button("KF1"), Button("KF2")});
    EXPECT_FALSE(g) << g->Report();
    EXPECT_EQ(fuzzer.Stats().releasesRun, 1);
    EXPECT_EQ(w.lbVQ->text().toStdString(), "");
    EXPECT_EQ(w.lbZW->text().toStdString(), "0001");
}

TEST(OperatorFuzz, ThePlantedHoleIsReported) {
    OperatorFuzzer fuzzer("bedienung_loch");
    PlantedHole hole(fuzzer);

    // The rule on the buttons reports it at once: "Verarbeiten" usable while "KF1" is awaited.
    std::optional<OperatorFinding> f = DoAll(fuzzer, TheCancelledTrainNumberSequence());
    ASSERT_TRUE(f);
    EXPECT_EQ(f->rule, test::kOnlyAwaitedButton) << f->Report();
    EXPECT_EQ(f->action, 10) << f->Report();
    EXPECT_NE(f->what.find("Verarbeiten an"), std::string::npos) << f->Report();

    // Without it, the rule on the release reports the command carried out by "Verarbeiten".
    fuzzer.Restart();
    fuzzer.rules = test::kAllRules & ~test::kOnlyAwaitedButton;
    f = DoAll(fuzzer, TheCancelledTrainNumberSequence());
    ASSERT_TRUE(f);
    EXPECT_EQ(f->rule, test::kReleaseAtKf2) << f->Report();
    EXPECT_EQ(f->action, 12) << f->Report();
    EXPECT_NE(f->what.find("Ausführung \"WHU,10W1\" bei \"Verarbeiten\""), std::string::npos)
        << f->Report();
}

// ---- a mistake of its own for each rule

// A mistake planted into the program for a fuzzer's life: put in at each start of the program,
// taken out before each end.
class Planted {
public:
    Planted(OperatorFuzzer& fuzzer, std::function<void(TfTolvane&)> plant,
            std::function<void(TfTolvane&)> remove)
        : fuzzer_(fuzzer), plant_(std::move(plant)), remove_(std::move(remove)) {
        fuzzer_.onStart = [this] { plant_(fuzzer_.Main()); };
        fuzzer_.onStop = [this] { remove_(fuzzer_.Main()); };
        plant_(fuzzer_.Main());
    }
    ~Planted() {
        remove_(fuzzer_.Main());
        fuzzer_.onStart = nullptr;
        fuzzer_.onStop = nullptr;
    }
    Planted(const Planted&) = delete;
    Planted& operator=(const Planted&) = delete;

private:
    OperatorFuzzer& fuzzer_;
    std::function<void(TfTolvane&)> plant_, remove_;
};

// "ZW" counted at a check without counting too.
class CountingEveryCheck : public CommandRecorder {
public:
    explicit CountingEveryCheck(TfTolvane& w) : w_(w) { AddCommandRecorder(this); }
    ~CountingEveryCheck() override { RemoveCommandRecorder(this); }
    std::string Record(const CommandEvent& e) override {
        if (e.kind == CommandEvent::Kind::Checked && !e.counted) {
            w_.ShowZw(ZaehlerWeiter(w_.lbZW->text().toStdString()));
        }
        return {};
    }

private:
    TfTolvane& w_;
};

// A symbol's write of the command line that leaves a waiting release as it is.
class LineKeepingTheRelease : public test::ForwardingCommandLine {
public:
    LineKeepingTheRelease(CommandLine& real, TfTolvane& w) : ForwardingCommandLine(real), w_(w) {}
    void Change(const Edit& edit) override {
        w_.lbEin->setText(QString::fromStdString(edit(w_.lbEin->text().toStdString())));
    }

private:
    TfTolvane& w_;
};

// The journal's next line as the program would write it, appended behind its writer's back.
void AppendToJournal(const ProtokollEintrag& entry) {
    TBetriebsprotokoll* journal = InstalledJournal();
    journal->Flush();
    const ProtokollLeser l = LiesProtokoll(ReadWholeFile(journal->Path()));
    ProtokollEintrag e = entry;
    e.nr = l.HoechsteNr() + 1;
    std::ofstream(journal->Path(), std::ios::app | std::ios::binary)
        << ProtokollZeile(e, l.LetzterPruefwert());
}

struct RulesOwnMistake {
    const char* name;
    OperatorRule rule;
    const char* says; // in what the finding says
    std::function<std::optional<OperatorFinding>(OperatorFuzzer&)> run;
};

// Each rule of the command line and the journal, shown to fire on a mistake of its own (the
// rules on the awaited button, the release and the state: ThePlantedHoleIsReported and
// AReleaseEndsWithTheStateItWasCheckedIn).
std::vector<RulesOwnMistake> RulesOwnMistakes() {
    return {
        {"ZW counted at a check without counting", test::kCounter, "ZW von 0000 auf 0001",
         [](OperatorFuzzer& f) {
             std::unique_ptr<CountingEveryCheck> plant;
             Planted p(
                 f, [&plant](TfTolvane& w) { plant = std::make_unique<CountingEveryCheck>(w); },
                 [&plant](TfTolvane&) { plant.reset(); });
             return DoAll(f, TypedAndProcessed("SBE,10N1"));
         }},
        {"\"Verarbeiten\" runs a line of its own", test::kPressRunsItsLine,
         "\"WU,10W1\" bei der Zeile \"SBE,10N1\"",
         [](OperatorFuzzer& f) {
             Planted p(
                 f,
                 [](TfTolvane& w) {
                     ConnectVerarb(w, [&w] {
                         w.lbEin->setText("WU,10W1");
                         w.btnVerarbClick();
                     });
                 },
                 [](TfTolvane& w) { ConnectVerarb(w, [&w] { w.btnVerarbClick(); }); });
             return DoAll(f, TypedAndProcessed("SBE,10N1"));
         }},
        {"a push button's run carries out whatever the line holds", test::kDeskRunsPlaced,
         "die es nicht (mehr) geschrieben hat",
         [](OperatorFuzzer& f) {
             Planted p(
                 f,
                 [](TfTolvane& w) {
                     w.Sink().RegisterHandler(PanelHandler::btnVerarbClick,
                                              [&w] { w.btnVerarbClick(); });
                 },
                 [](TfTolvane& w) {
                     w.Sink().RegisterHandler(PanelHandler::btnVerarbClick,
                                              [&w] { w.DeskCommandRun(); });
                 });
             OperatorAction place;
             place.kind = Kind::DeskPlace;
             place.text = "10N4.20N1";
             OperatorAction run;
             run.kind = Kind::DeskRun;
             std::vector<OperatorAction> a = {place, Button("Abbrechen")};
             for (const OperatorAction& k : Typed("WU,10W1")) {
                 a.push_back(k);
             }
             a.push_back(run);
             return DoAll(f, a);
         }},
        {"a symbol's write leaves the release waiting", test::kChangeEndsRelease,
         "nach der Änderung der Zeile",
         [](OperatorFuzzer& f) {
             CommandLine* real = nullptr;
             std::unique_ptr<LineKeepingTheRelease> line;
             Planted p(
                 f,
                 [&](TfTolvane& w) {
                     real = &GetCommandLine();
                     line = std::make_unique<LineKeepingTheRelease>(*real, w);
                     SetCommandLine(line.get());
                 },
                 [&](TfTolvane&) {
                     if (real != nullptr) {
                         SetCommandLine(real);
                         real = nullptr;
                     }
                     line.reset();
                 });
             std::vector<OperatorAction> a = TypedAndProcessed("SBE,10N1");
             a.push_back(Menu(BlockOfTrain1(), "AZG", std::nullopt));
             return DoAll(f, a);
         }},
        {"a count the journal does not hold", test::kJournal, "0 gezählte Einträge bei 1",
         [](OperatorFuzzer& f) {
             Planted p(
                 f, [](TfTolvane&) { RemoveCommandRecorder(InstalledJournal()); },
                 [](TfTolvane&) { AddCommandRecorder(InstalledJournal()); });
             return DoAll(f, TypedAndProcessed("AZG,10B1"));
         }},
        // As a load did that took the operating state's older counter as it was: shown, and
        // noted in the journal; the next count counts a number again.
        {"a number counted twice", test::kJournal, "ZW 0001 zweimal gezählt",
         [](OperatorFuzzer& f) {
             std::vector<OperatorAction> a = TypedAndProcessed("AZG,10B1");
             a.push_back(Button("Abbrechen"));
             if (std::optional<OperatorFinding> found = DoAll(f, a)) {
                 return found;
             }
             ProtokollEintrag zaehlwerk;
             zaehlwerk.zeit = "01.01.2026 00:00:00";
             zaehlwerk.art = kArtZaehlwerk;
             zaehlwerk.quelle = "Programm";
             zaehlwerk.zw = "0000";
             AppendToJournal(zaehlwerk);
             f.Main().ShowZw("0000");
             return DoAll(f, a);
         }},
    };
}

TEST(OperatorFuzz, EachRuleFindsAMistakeOfItsOwn) {
    OperatorFuzzer fuzzer("bedienung_fehler");
    for (const RulesOwnMistake& row : RulesOwnMistakes()) {
        SCOPED_TRACE(row.name);
        fuzzer.Restart();
        const std::optional<OperatorFinding> f = row.run(fuzzer);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->rule, row.rule) << f->Report();
        EXPECT_NE(f->what.find(row.says), std::string::npos) << f->Report();
    }
}

// ---- the program's life

OperatorAction Life(const char* text, std::optional<std::string> input = std::nullopt) {
    OperatorAction a;
    a.kind = Kind::Program;
    a.text = text;
    a.input = std::move(input);
    return a;
}

// The sequences that let a release outlive the state it was checked in.
struct LifeSequence {
    const char* name;
    std::vector<OperatorAction> actions;
    long endsAt; // the action after which no release waits any more
};

std::vector<LifeSequence> LifeSequences() {
    std::vector<LifeSequence> rows;
    // "SBE,10N1" checked, "Varex aus", "Varex ein": KF1 is no longer usable, KF1 and KF2 run
    // nothing.
    std::vector<OperatorAction> a = Typed("SBE,10N1");
    a.push_back(Button("Verarbeiten"));
    const long off = static_cast<long>(a.size()) + 1;
    for (const OperatorAction& x :
         {Life("Varex aus"), Life("Varex ein"), Button("KF1"), Button("KF2")}) {
        a.push_back(x);
    }
    rows.push_back({"SBE after operation off and on", a, off});
    // "AZG,10B1" (counted) checked, "KF1", then off, closed, loaded, on, "KF2": nothing runs on
    // the freshly loaded layout.
    std::vector<OperatorAction> b = Typed("AZG,10B1");
    b.push_back(Button("Verarbeiten"));
    b.push_back(Button("KF1"));
    const long off2 = static_cast<long>(b.size()) + 1;
    for (const OperatorAction& x : {Life("Varex aus"), Life("Alles schliessen", "Ja"),
                                    Life("Alles laden"), Life("Varex ein"), Button("KF2")}) {
        b.push_back(x);
    }
    rows.push_back({"AZG across a new load", b, off2});
    return rows;
}

// The window deaf to the program's events: a release outlives every change of state.
class DeafWindow {
public:
    explicit DeafWindow(OperatorFuzzer& fuzzer) : fuzzer_(fuzzer) {
        fuzzer_.onStart = [this] { Plant(); };
        fuzzer_.onStop = [this] { Remove(); };
        Plant();
    }
    ~DeafWindow() {
        Remove();
        fuzzer_.onStart = nullptr;
        fuzzer_.onStop = nullptr;
    }
    DeafWindow(const DeafWindow&) = delete;
    DeafWindow& operator=(const DeafWindow&) = delete;

private:
    void Plant() {
        listener_ = fuzzer_.Main().StateListener();
        RemoveProgramEventListener(listener_);
    }
    void Remove() {
        if (listener_ != nullptr) {
            AddProgramEventListener(listener_);
            listener_ = nullptr;
        }
    }
    OperatorFuzzer& fuzzer_;
    ProgramEventListener* listener_ = nullptr;
};

TEST(OperatorFuzz, AReleaseEndsWithTheStateItWasCheckedIn) {
    OperatorFuzzer fuzzer("bedienung_leben");
    for (const LifeSequence& row : LifeSequences()) {
        SCOPED_TRACE(row.name);
        fuzzer.Restart();
        TfTolvane& w = fuzzer.Main();
        long done = 0;
        for (const OperatorAction& a : row.actions) {
            const std::optional<OperatorFinding> f = fuzzer.Do(a);
            ASSERT_FALSE(f) << f->Report();
            if (++done == row.endsAt) {
                // Ended at operation off, with the reason on the reply line.
                EXPECT_FALSE(w.ReleasePending());
                EXPECT_NE(w.lbVQ->text().toStdString().find("KF abgebrochen: Betrieb "
                                                            "ausgeschaltet"),
                          std::string::npos)
                    << w.lbVQ->text().toStdString();
            }
        }
        EXPECT_EQ(fuzzer.Stats().releasesRun, 0);
        EXPECT_FALSE(w.btnKF1->isEnabled());
        EXPECT_FALSE(w.btnKF2->isEnabled());
    }
    EXPECT_EQ(fuzzer.Stats().endedByState, 2);

    // With the window deaf to them, the rule on the state reports each sequence at operation
    // off; without that rule, the release rule reports the command KF2 then carries out.
    DeafWindow deaf(fuzzer);
    for (const LifeSequence& row : LifeSequences()) {
        SCOPED_TRACE(std::string(row.name) + ", deaf window");
        fuzzer.Restart();
        fuzzer.rules = test::kAllRules;
        std::optional<OperatorFinding> f = DoAll(fuzzer, row.actions);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->rule, test::kStateEndsRelease) << f->Report();
        EXPECT_EQ(f->action, row.endsAt) << f->Report();
        fuzzer.Restart();
        fuzzer.rules = test::kAllRules & ~test::kStateEndsRelease & ~test::kOnlyAwaitedButton;
        f = DoAll(fuzzer, row.actions);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->rule, test::kReleaseAtKf2) << f->Report();
        EXPECT_EQ(f->action, static_cast<long>(row.actions.size())) << f->Report();
    }
}

// A push-button command placed before "Varex aus" whose run reaches the window after "Varex ein"
// (found by scripts/fuzz.sh): the line still holds it, but it is not run in the new state.
TEST(OperatorFuzz, APlacedPushButtonCommandEndsWithTheState) {
    OperatorFuzzer fuzzer("bedienung_tastenpaar");
    fuzzer.Restart();
    OperatorAction place;
    place.kind = Kind::DeskPlace;
    place.text = "10N4.20N1";
    OperatorAction run;
    run.kind = Kind::DeskRun;
    const std::optional<OperatorFinding> f =
        DoAll(fuzzer, {place, Life("Varex aus"), Life("Varex ein"), run});
    EXPECT_FALSE(f) << f->Report();
    EXPECT_EQ(fuzzer.Main().lbEin->text().toStdString(), "10N4.20N1");
}

// The seeds of CI with the program's life: big actions and the control thread's own work among
// the operator's.
constexpr std::uint64_t kLifeSeeds = 6;
constexpr int kLifeSequences = 80;

TEST(OperatorFuzz, FixedSeedsOfTheProgramsLifeHoldEveryRule) {
    OperatorFuzzer fuzzer("bedienung_leben_seeds");
    fuzzer.life = true;
    for (std::uint64_t seed = 1; seed <= kLifeSeeds; ++seed) {
        const std::optional<OperatorFinding> f = fuzzer.Run(seed, {kLifeSequences});
        EXPECT_FALSE(f) << f->Report();
    }
    const test::OperatorStats& s = fuzzer.Stats();
    SCOPED_TRACE(s.Summary());
    EXPECT_GE(s.stateChanges, 20);
    EXPECT_GE(s.endedByState, 3);
    EXPECT_GE(s.boardRuns, 3);
    EXPECT_GE(s.releasesRun, 10);
}

TEST(OperatorFuzz, SeedsOfTheProgramsLifeFindTheDeafWindow) {
    OperatorFuzzer fuzzer("bedienung_leben_loch");
    fuzzer.life = true;
    DeafWindow deaf(fuzzer);
    int found = 0;
    for (std::uint64_t seed = 1; seed <= kLifeSeeds; ++seed) {
        const std::optional<OperatorFinding> f = fuzzer.Run(seed, {kLifeSequences});
        if (f) {
            ++found;
            EXPECT_EQ(f->rule, test::kStateEndsRelease) << f->Report();
        }
    }
    EXPECT_GE(found, 2);
}

// ---- seeded runs

// The seeds of CI: 2,400 sequences of 4 to 20 actions.
constexpr std::uint64_t kSeeds = 20;
constexpr int kSequences = 120;

TEST(OperatorFuzz, FixedSeedsHoldEveryRule) {
    OperatorFuzzer fuzzer("bedienung_seeds");
    for (std::uint64_t seed = 1; seed <= kSeeds; ++seed) {
        const std::optional<OperatorFinding> f = fuzzer.Run(seed, {kSequences});
        EXPECT_FALSE(f) << f->Report();
    }
    // What the rules are about is reached, often.
    const test::OperatorStats& s = fuzzer.Stats();
    SCOPED_TRACE(s.Summary());
    EXPECT_GE(s.checksPassed, 200);
    EXPECT_GE(s.counted, 100);
    EXPECT_GE(s.releasesRun, 80);
    EXPECT_GE(s.deskRuns, 100);
    EXPECT_GE(s.endedByChange, 60);
    EXPECT_GE(s.keptWhileAwaited, 40);
    EXPECT_GE(s.trainNumberBoxes, 40);
    // A command item of every kind of symbol the sample shows, among the items chosen.
    for (const char* item : {"Block: ZN/EIN", "Block: AZG", "Block (Berü): ZN/LÖE",
                             "Weiche: Andere/WHU", "Signal: HaGT", "Signal (Berü): SB/SBE",
                             "Strecke: EL", "BÜ: UAS", "BÜ: UDA", "Sonstiges: EK-ein"}) {
        EXPECT_EQ(s.items.count(item), 1u) << item;
    }
}

} // namespace
} // namespace varex

namespace varex {
namespace {

// The seeds that broke a rule: found by this fuzzer (the test's seeds 1 to 80, and the long runs)
// on the program as it was before "KF1", "KF2" and "Verarbeiten" had a step each (the
// train-number box cancelled while a release waited made "Verarbeiten" usable), with the action
// at which the rule broke. The program holds every rule
// up to that action; with the old hole planted back, each is reported there again.
struct FoundSeed {
    std::uint64_t seed;
    long action;
};
const std::vector<FoundSeed> kFoundSeeds = {
    {7, 1308},  {8, 299},  {12, 211}, {14, 477},
    {18, 866},  {27, 719}, {32, 565}, {38, 702},
    {41, 1243}, {55, 724}, {58, 466}, {59, 830},
    {60, 1092}, {77, 434}, {80, 217}, {6634360748182864198u, 1042}, // the last: scripts/fuzz.sh
};

TEST(OperatorFuzz, SeedsThatBrokeARuleHoldNow) {
    OperatorFuzzer fuzzer("bedienung_gefunden");
    for (const FoundSeed& row : kFoundSeeds) {
        SCOPED_TRACE("seed " + std::to_string(row.seed));
        const std::optional<OperatorFinding> f = fuzzer.Run(row.seed, {kSequences, row.action});
        EXPECT_FALSE(f) << f->Report();
        EXPECT_EQ(fuzzer.Actions(), row.action);
    }
}

TEST(OperatorFuzz, SeedsThatBrokeARuleFindThePlantedHole) {
    OperatorFuzzer fuzzer("bedienung_gefunden_loch");
    PlantedHole hole(fuzzer);
    for (const FoundSeed& row : kFoundSeeds) {
        SCOPED_TRACE("seed " + std::to_string(row.seed));
        const std::optional<OperatorFinding> f = fuzzer.Run(row.seed, {kSequences, row.action});
        ASSERT_TRUE(f);
        EXPECT_EQ(f->rule, test::kOnlyAwaitedButton) << f->Report();
        EXPECT_EQ(f->action, row.action) << f->Report();
    }
}

} // namespace
} // namespace varex
