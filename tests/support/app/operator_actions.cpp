#include "support/app/operator_actions.h"

#include "data/bahnug_tab.h"
#include "data/config.h"
#include "data/strassen_tab.h"
#include "data/tastenbefehle.h"
#include "data/varexhard.h"
#include "data/weichen_tab.h"
#include "data/zug_tab.h"
#include "data/zuglaeufe_tab.h"
#include "engine/command_list.h"
#include "engine/engine_state.h"
#include "engine/keys.h"
#include "panel/tolvane.h"
#include "platform/layout_lock.h"
#include "support/app/sample_program.h"
#include "support/sample_layout.h"
#include "support/train_runs.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <utility>

namespace varex::test {

namespace {

using namespace sample;

// The push buttons of the desk's command (no switch, encoder or desk key of the sample).
constexpr int kButtonA = 20, kButtonB = 21;
// The step in which an action waits for what it asked the control thread for (up to a second of
// the layout's time for a route or a train run's step). Whatever the step, the control thread
// runs the same cycles; at 50 ms the windows' events are handled a fifth as often as at the
// fixture's 10 ms, and the repetitions run that much faster.
constexpr std::int64_t kWaitStepMs = 50;
// The runs of the train-run step: each gives train 1 the number of the other.
constexpr int kRunA = 90001, kRunB = 90003;

std::uint8_t TurnoutLeft(int w) {
    LayoutGuard guard(LayoutLock());
    return std::as_const(WeichenTab)[w].Links;
}

std::string TrainNumber(int z) {
    LayoutGuard guard(LayoutLock());
    return std::string(std::as_const(ZugTab)[z].NrFpl.view());
}

void PressButtons(bool down) {
    TvarexHard& hard = Varex();
    hard.TasterEin[ButtonIndex(kButtonA)] = down ? 1 : 0;
    hard.TasterEin[ButtonIndex(kButtonB)] = down ? 1 : 0;
}

} // namespace

namespace {

// Each action's names: in reports, and in the names of tests.
struct ActionNames {
    Action action;
    const char* name;
    const char* tag;
};

constexpr ActionNames kNames[] = {
    {Action::Accepted, "accepted command", "Accepted"},
    {Action::Refused, "refused command", "Refused"},
    {Action::CountedCancelled, "counted release cancelled", "CountedCancelled"},
    {Action::TypedErased, "word typed and erased", "TypedErased"},
    {Action::PushButton, "push-button command", "PushButton"},
    {Action::RouteSetReleased, "route set and released", "RouteSetReleased"},
    {Action::TrainRunStep, "train-run step", "TrainRunStep"},
};

} // namespace

const char* ActionName(Action action) {
    for (const ActionNames& n : kNames) {
        if (n.action == action) {
            return n.name;
        }
    }
    return "?";
}

const char* ActionTag(Action action) {
    for (const ActionNames& n : kNames) {
        if (n.action == action) {
            return n.tag;
        }
    }
    return "Unknown";
}

std::string OperatorActions::Start() {
    program_.Start(
        "[Karten]\nBlock=5\nWeichen=2\n[Weichen]\nImpuls=20\nPause=20\n[Timer]\nTasten=20\n");
    program_.prompter.messages.clear(); // the start's note that the program runs in simulation
    program_.LoadAll();
    if (!program_.prompter.messages.empty()) {
        return "loading the sample: " + program_.prompter.messages.back();
    }
    {
        LayoutGuard guard(LayoutLock());
        if (AnzStrassen <= kRoute3 || AnzZugLaeufe < 2) {
            return "the sample is not loaded";
        }
        PublishTastenBefehle({{"Schl\xFC"
                               "ssel",
                               "Wert"},
                              {ButtonPairKey(kButtonA, kButtonB), "WU,10W3"}});
        AddRun(kRunA, {{.typ = "ZN", .bez = "90003"}});
        AddRun(kRunB, {{.typ = "ZN", .bez = "90001"}});
        ZugTab[kTrain1].NrFpl = "90001";
        // The crossing on the routes given a closing trigger of its own (track 4's block, which
        // stays free): a route leaves its closing to the trigger and is not held up by its
        // warning time (seconds of the layout's time).
        TvarexBahnUG& crossing = BahnUGTab[kCrossing];
        crossing.ZuBlock = kBlockA4;
        crossing.ZuBlockR = kBlockA4;
    }
    if (!program_.OperationOnAndRunning()) {
        return "operation did not start";
    }
    return {};
}

std::string OperatorActions::Do(Action action) {
    std::string result;
    switch (action) {
    case Action::Accepted:
        result = Accepted();
        break;
    case Action::Refused:
        result = Refused();
        break;
    case Action::CountedCancelled:
        result = CountedCancelled();
        break;
    case Action::TypedErased:
        result = TypedErased();
        break;
    case Action::PushButton:
        result = PushButton();
        break;
    case Action::RouteSetReleased:
        result = RouteSetReleased();
        break;
    case Action::TrainRunStep:
        result = TrainRunStep();
        break;
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return result.empty() ? result : std::string(ActionName(action)) + ": " + result;
}

std::string OperatorActions::Accepted() {
    const std::uint8_t before = TurnoutLeft(kTurnoutA);
    Type("WU,10W1");
    program_.Main().btnVerarb->click();
    if (!Line().empty() || !Reply().empty()) {
        return "line \"" + Line() + "\", reply \"" + Reply() + "\"";
    }
    if (!Settle() || TurnoutLeft(kTurnoutA) == before) {
        return "turnout 1 not thrown";
    }
    return {};
}

std::string OperatorActions::Refused() {
    Type("FA,20N1");
    program_.Main().btnVerarb->click();
    if (Reply() != "FA,20N1  abgewiesen" || !Line().empty()) {
        return "line \"" + Line() + "\", reply \"" + Reply() + "\"";
    }
    return program_.Pass(20) ? "" : "the control thread hangs";
}

std::string OperatorActions::CountedCancelled() {
    TfTolvane& w = program_.Main();
    const QString count = w.lbZW->text();
    Type("WHU,10W1");
    w.btnVerarb->click();
    if (Reply() != "WHU,10W1 KF mit Zählung - \"KF1\" BEDIENEN" || !w.btnKF1->isEnabled() ||
        w.lbZW->text() == count) {
        return "reply \"" + Reply() + "\", ZW " + w.lbZW->text().toStdString();
    }
    if (!program_.Pass(20)) {
        return "the control thread hangs";
    }
    w.btnCancel->click();
    if (!Line().empty() || w.btnKF1->isEnabled()) {
        return "not cancelled: line \"" + Line() + "\"";
    }
    return program_.Pass(20) ? "" : "the control thread hangs";
}

std::string OperatorActions::TypedErased() {
    const std::string word = "SBE,10N2";
    Type(word);
    if (Line() != word) {
        return "typed \"" + Line() + "\"";
    }
    for (std::size_t i = 0; i < word.size(); ++i) {
        QTest::keyClick(&program_.Main(), Qt::Key_Backspace);
    }
    if (!Line().empty()) {
        return "left \"" + Line() + "\"";
    }
    return program_.Pass(20) ? "" : "the control thread hangs";
}

std::string OperatorActions::PushButton() {
    const std::uint8_t before = TurnoutLeft(kTurnoutC);
    PressButtons(true);
    // Placed in the line, run nine key-stage runs later.
    (void)program_.PumpUntil(
        [before] { return std::as_const(WeichenTab)[kTurnoutC].Links != before; }, 3000,
        kWaitStepMs);
    PressButtons(false);
    if (TurnoutLeft(kTurnoutC) == before || !Settle()) {
        return "turnout 3 not thrown: line \"" + Line() + "\", reply \"" + Reply() + "\"";
    }
    // The key stage sees the buttons let go before the next press.
    return program_.Pass(2 * TastenIntervall.load() + 20) ? "" : "the control thread hangs";
}

std::string OperatorActions::RouteSetReleased() {
    TfTolvane& w = program_.Main();
    Type("10N4.20N1");
    w.btnVerarb->click();
    if (!program_.PumpUntil([] { return std::as_const(StrassenTab)[kRoute3].Aktiv != 0; }, 10000,
                            kWaitStepMs) ||
        !Settle()) {
        return "route not set: reply \"" + Reply() + "\"";
    }
    Type("FA,20N1");
    w.btnVerarb->click();
    if (!w.btnKF1->isEnabled()) {
        return "release refused: reply \"" + Reply() + "\"";
    }
    w.btnKF1->click();
    w.btnKF2->click();
    if (!program_.PumpUntil([] { return std::as_const(StrassenTab)[kRoute3].Aktiv == 0; }, 10000,
                            kWaitStepMs) ||
        !Settle()) {
        return "route not released: reply \"" + Reply() + "\"";
    }
    return {};
}

std::string OperatorActions::TrainRunStep() {
    TfTolvane& w = program_.Main();
    if (!runOn_) {
        // The general stop released (train runs step only then), train 1 in the cab, "Rte.".
        if (GeneralStop.load()) {
            w.btnNotHalt->click();
        }
        program_.ChooseTrain(kTrain1);
        QTest::mouseClick(w.lbRoute, Qt::LeftButton);
        if (!program_.PumpUntil([] { return std::as_const(ZugTab)[kTrain1].bRoute != 0; }, 1000)) {
            return "the run is not switched on";
        }
        runOn_ = true;
    }
    const std::string before = TrainNumber(kTrain1);
    if (!program_.PumpUntil(
            [&before] {
                return std::string(std::as_const(ZugTab)[kTrain1].NrFpl.view()) != before;
            },
            3000, kWaitStepMs)) {
        return "no step: number " + before;
    }
    const std::string now = TrainNumber(kTrain1);
    if (now != (before == "90001" ? "90003" : "90001")) {
        return "number " + before + " became " + now;
    }
    return {};
}

void OperatorActions::Type(const std::string& text) {
    QTest::keyClicks(&program_.Main(), QString::fromStdString(text));
}

bool OperatorActions::Settle(std::int64_t limitMs) {
    return program_.PumpUntil(
        [] { return CommandList.Count() == 0 && DeferredList.Count() == 0 && CurrentRoute < 0; },
        limitMs, kWaitStepMs);
}

std::string OperatorActions::Line() const {
    return program_.Main().lbEin->text().toStdString();
}

std::string OperatorActions::Reply() const {
    return program_.Main().lbVQ->text().toStdString();
}

} // namespace varex::test
