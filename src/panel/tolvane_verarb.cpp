// The main window's command processor: "Verarbeiten", "KF1", "KF2" and "Abbrechen", each with
// its own step (a release is completed only by "KF1" then "KF2"), the command line that the
// symbols write, and the calls through the window's PanelSink by which the control thread
// places push-button and keypad commands and runs them without release.
#include "commands/befehle.h"
#include "commands/command_panel.h"
#include "commands/timer_ek.h"
#include "engine/command_list.h"
#include "engine/engine_state.h"
#include "engine/panel_sink.h"
#include "panel/panel_sink_qt.h"
#include "panel/panelstate.h"
#include "panel/tolvane.h"
#include "platform/convert.h"
#include "platform/layout_lock.h"
#include "platform/prompter.h"
#include "symbols/framework.h"
#include "symbols/signal.h"

#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTimer>

#include <cstdint>
#include <mutex>
#include <string>
#include <utility>

namespace varex {

namespace {

void SetFontColour(QLabel* label, const QColor& colour) {
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
}

std::string TextOf(const QLabel* label) {
    return label->text().toStdString();
}

void SetTextOf(QLabel* label, const std::string& text) {
    label->setText(QString::fromStdString(text));
}

// The command line as the symbols see it: the main window's lbEin, btnVerarb, btnCancel, lbVQ
// and lbInfo.
class TolvaneCommandLine : public CommandLine {
public:
    explicit TolvaneCommandLine(TfTolvane& w) : w_(w) {}
    std::string Text() const override { return TextOf(w_.lbEin); }
    void Change(const Edit& edit) override { w_.ChangeCommandLine(edit, CommandSource::Symbol); }
    // A writer that changed the line has ended a pending release first. One that did not (the
    // train-number box cancelled, an item that writes nothing) leaves the buttons of a pending
    // release as they are: "Verarbeiten" never becomes usable while "KF1" or "KF2" is awaited.
    void SetVerarbEnabled(bool enabled) override {
        if (!w_.ReleasePending()) {
            w_.btnVerarb->setEnabled(enabled);
        }
    }
    void SetCancelEnabled(bool enabled) override {
        if (!w_.ReleasePending()) {
            w_.btnCancel->setEnabled(enabled);
        }
    }
    std::string Prompt() const override { return TextOf(w_.lbVQ); }
    void SetPrompt(const std::string& text) override { SetTextOf(w_.lbVQ, text); }
    std::string Info() const override { return TextOf(w_.lbInfo); }
    void SetInfo(const std::string& text) override { SetTextOf(w_.lbInfo, text); }
    void SetInfoCounter(int seconds) override {
        LayoutGuard guard(LayoutLock());
        InfoZaehler = seconds;
    }

private:
    TfTolvane& w_;
};

// What the command words need of the main window.
class TolvaneCommandPanel : public CommandPanel {
public:
    explicit TolvaneCommandPanel(TfTolvane& w) : w_(w) {}
    int CabTrain() const override { return varex::CabTrain.load(); }
    void SelectListRow(int train) override { w_.SelectTrainRow(train); }
    int SelectedListTrain() const override {
        const int row = w_.grdZug->currentRow();
        const QTableWidgetItem* item = row >= 1 ? w_.grdZug->item(row, 0) : nullptr;
        return item == nullptr ? 0 : StrToIntDef(item->text().toStdString(), 0);
    }
    void SetReply(const std::string& text) override { SetTextOf(w_.lbVQ, text); }
    void StartUncouplerTimer(int ms) override { w_.TimerEK->start(ms); }

private:
    TfTolvane& w_;
};

void PlayRefusal() {
    GetSoundPlayer().Play(std::string(kSoundAbgewiesen));
}

// The window's ear for the program's events.
class StateWatch : public ProgramEventListener {
public:
    explicit StateWatch(TfTolvane& w) : w_(w) {}
    void ProgramEventNoted(const ProgramNote& note) override { w_.StateChanged(note.event); }

private:
    TfTolvane& w_;
};

// "ZW" as a number (0 .. 9999); -1 for a text that is none.
int CounterOf(const QLabel* lbZW) {
    return StrToIntDef(TextOf(lbZW), -1);
}

} // namespace

void TfTolvane::VerarbCreate() {
    connect(btnVerarb, &QPushButton::clicked, this, [this] { btnVerarbClick(); });
    connect(btnKF1, &QPushButton::clicked, this, [this] { btnKF1Click(); });
    connect(btnKF2, &QPushButton::clicked, this, [this] { btnKF2Click(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
    // What the lines show after each of these buttons, for the recording (after the handlers).
    for (QPushButton* b : {btnVerarb, btnKF1, btnKF2, btnCancel, btnQuit, btnRueck}) {
        connect(b, &QPushButton::clicked, this, [this] { NoteShownLines(); });
    }

    commandLine_ = new TolvaneCommandLine(*this);
    SetCommandLine(commandLine_);
    commandPanel_ = std::make_unique<TolvaneCommandPanel>(*this);
    SetCommandPanel(commandPanel_.get());

    // The control thread's push-button and keypad commands (through the window's sink, so they
    // run on the GUI thread).
    Sink().RegisterText(PanelControl::lbEin,
                        [this](const QString& text) { DeskCommandPlaced(text.toStdString()); });
    Sink().RegisterPlacedCommand([this](CommandSource source, const QString& text) {
        DeskCommandPlaced(text.toStdString(), source);
    });
    Sink().RegisterRecord([this](const EngineRecord& record) { RunRouteRecorded(record); });
    stateWatch_ = std::make_unique<StateWatch>(*this);
    AddProgramEventListener(stateWatch_.get());
    Sink().RegisterHandler(PanelHandler::btnVerarbClick, [this] { DeskCommandRun(); });

    // The uncoupler timer: its handler runs on the program's clock and asks to be woken again
    // while the time is not up.
    connect(TimerEK, &QTimer::timeout, this, [this] {
        const std::int64_t rest = TimerEKTimer();
        if (rest > 0) {
            TimerEK->start(static_cast<int>(rest));
        }
    });
}

void TfTolvane::VerarbDestroy() {
    if (stateWatch_) {
        RemoveProgramEventListener(stateWatch_.get());
        stateWatch_.reset();
    }
    if (&GetCommandLine() == commandLine_) {
        SetCommandLine(nullptr);
    }
    delete commandLine_;
    commandLine_ = nullptr;
    if (&GetCommandPanel() == commandPanel_.get()) {
        SetCommandPanel(nullptr);
    }
    commandPanel_.reset();
}

void TfTolvane::btnVerarbClick() {
    // With operation off nothing happens: the command stays in the line.
    if (RunCount.load() <= 0) {
        return;
    }
    std::unique_lock<TLayoutLock> guard(LayoutLock());
    if (release_) {
        // "Verarbeiten" is no step of a release: the release ends as "Abbrechen" ends it, and
        // the line's text, kept with "Abbrechen" as it was, is a new command, classified and
        // checked afresh.
        const std::string text = TextOf(lbEin);
        const bool cancel = btnCancel->isEnabled();
        DiscardLine(ReleaseEnd::Verarbeiten);
        SetTextOf(lbEin, text);
        btnCancel->setEnabled(cancel);
    }
    lbVA->show();
    SetFontColour(lbVQ, Qt::white);

    if (KfClassified == 0) {
        KfClassified = 1;
        // Only sets flags: a release asked for beforehand by a symbol stays in force.
        const TKfErgebnis klasse = Klassifizieren(TextOf(lbEin));
        if (klasse.Required) {
            KfRequired = 1;
        }
        if (klasse.Counting) {
            KfCounting = 1;
        }
    }
    const CommandSource source = lineSource_;
    if (KfRequired == 0) {
        // A command without release: carried out at its first press.
        VerarbExecute(source, false, false);
        return;
    }

    // Check step.
    TBefehl befehl{TextOf(lbEin)};
    Pruefen(befehl);
    KfRequired = 0;
    const bool counted = KfCounting != 0;
    CommandEvent event{.kind = CommandEvent::Kind::Refused,
                       .source = source,
                       .line = befehl.Text,
                       .release = true,
                       .counted = counted};
    if (befehl.CheckOk && counted) {
        // The count is kept before it is shown: a recorder that cannot keep it refuses the
        // release, and "ZW" does not count.
        const std::string zw = ZaehlerWeiter(TextOf(lbZW));
        event.kind = CommandEvent::Kind::Checked;
        event.counterBefore = CounterOf(lbZW);
        event.counterAfter = StrToIntDef(zw, -1);
        event.reply = befehl.Text + std::string(kKfMitZaehlung);
        // The recorders keep it on the disk: the control thread does not wait for that (the
        // check's tables are read; the window's own state is the GUI thread's).
        guard.unlock();
        const std::string why = RecordCommand(event);
        guard.lock();
        if (why.empty()) {
            SetFontColour(lbVQ, Qt::yellow);
            SetTextOf(lbVQ, event.reply);
            ShowZw(zw);
        } else {
            befehl.CheckOk = false;
            event = CommandEvent{.kind = CommandEvent::Kind::Refused,
                                 .source = source,
                                 .line = befehl.Text,
                                 .reply = befehl.Text + std::string(kAbgewiesen) + ": " + why,
                                 .release = true,
                                 .counted = true};
        }
    } else if (befehl.CheckOk) {
        event.kind = CommandEvent::Kind::Checked;
        event.reply = befehl.Text + std::string(kKfOhneZaehlung);
        SetTextOf(lbVQ, event.reply);
        RecordCommand(event);
    }
    if (befehl.CheckOk) {
        btnVerarb->setEnabled(false);
        btnKF1->setEnabled(true);
        KfCounting = 1; // now: "KF1" awaited
        release_ = PendingRelease{befehl.Text, 1, counted, source};
    } else {
        KfCounting = 0;
        if (event.reply.empty()) {
            event.reply = Abweisung(befehl);
        }
        SetTextOf(lbVQ, event.reply);
        PlayRefusal();
        btnCancelClick();
        RecordCommand(event);
    }
}

void TfTolvane::btnKF1Click() {
    if (RunCount.load() <= 0) {
        return;
    }
    LayoutGuard guard(LayoutLock());
    if (!ReleaseStepDue(1)) {
        return;
    }
    KfCounting = 0;
    SetTextOf(lbVQ, std::string(kKf2Bedienen));
    btnKF1->setEnabled(false);
    btnKF2->setEnabled(true);
    release_->awaited = 2;
    RecordCommand({.kind = CommandEvent::Kind::Kf1,
                   .source = release_->source,
                   .line = release_->text,
                   .reply = TextOf(lbVQ),
                   .release = true,
                   .counted = release_->counted});
}

void TfTolvane::btnKF2Click() {
    if (RunCount.load() <= 0) {
        return;
    }
    LayoutGuard guard(LayoutLock());
    if (ReleaseStepDue(2)) {
        VerarbExecute(release_->source, true, release_->counted);
    }
}

bool TfTolvane::ReleaseStepDue(int step) {
    if (!release_ || release_->awaited != step) {
        return false;
    }
    // Only the command that passed the check is released: every writer of the line ends the
    // release before it changes the line; a line that differs all the same is released by
    // nothing.
    if (TextOf(lbEin) != release_->text) {
        DiscardLine(ReleaseEnd::ZeileGeaendert);
        return false;
    }
    lbVA->show();
    SetFontColour(lbVQ, Qt::white);
    return true;
}

void TfTolvane::VerarbExecute(CommandSource source, bool release, bool counted) {
    btnKF2->setEnabled(false);
    KfCounting = 0;
    KfClassified = 0;
    release_.reset();
    TBefehl befehl{TextOf(lbEin)};
    const std::string before = befehl.Text;
    Ausfuehren(befehl);
    if (befehl.Text != before) {
        SetTextOf(lbEin, befehl.Text);
    }
    // The reply the command gives (a line that "Abbrechen" then empties was shown all the same).
    std::string reply;
    if (befehl.CmdOk && befehl.KeepEntry) {
        lbEin->clear();
        btnVerarb->setEnabled(false);
        reply = TextOf(lbVQ);
    } else if (befehl.CmdOk) {
        reply = befehl.Text;
        SetTextOf(lbVQ, reply);
        btnCancelClick();
    } else {
        reply = Abweisung(befehl);
        SetTextOf(lbVQ, reply);
        PlayRefusal();
        btnCancelClick();
    }
    lbVA->hide();
    RecordCommand(
        {.kind = befehl.CmdOk ? CommandEvent::Kind::Executed : CommandEvent::Kind::Refused,
         .source = source,
         .line = befehl.Text,
         .reply = reply,
         .release = release,
         .counted = counted});
}

void TfTolvane::btnCancelClick() {
    DiscardLine(ReleaseEnd::Abbrechen);
}

void TfTolvane::DiscardLine(ReleaseEnd end, std::optional<ProgramEvent> change,
                            const std::string& why) {
    LayoutGuard guard(LayoutLock());
    const std::optional<PendingRelease> ended = std::exchange(release_, std::nullopt);
    ResetRouteEntry();
    SetFontColour(lbVQ, Qt::white);
    lbEin->clear();
    // A refusal stays readable after the entry is discarded.
    if (!IstAbweisung(TextOf(lbVQ))) {
        lbVQ->clear();
    }
    btnCancel->setEnabled(false);
    btnVerarb->setEnabled(false);
    btnKF1->setEnabled(false);
    btnKF2->setEnabled(false);
    KfClassified = 0;
    KfRequired = 0;
    KfCounting = 0;
    deskPlaced_.reset();
    if (!ended) {
        return;
    }
    if (!why.empty()) {
        SetTextOf(lbVQ, ended->text + std::string(kKfAbgebrochen) + why);
    }
    RecordReleaseEnd(*ended, end, change);
}

void TfTolvane::RecordReleaseEnd(const PendingRelease& ended, ReleaseEnd end,
                                 std::optional<ProgramEvent> change) {
    RecordCommand({.kind = CommandEvent::Kind::Cancelled,
                   .source = ended.source,
                   .line = ended.text,
                   .reply = TextOf(lbVQ),
                   .release = true,
                   .counted = ended.counted,
                   .end = end,
                   .change = change});
}

void TfTolvane::StateChanged(ProgramEvent event) {
    const std::optional<std::string> why = ReleaseEndedBy(event);
    if (!why) {
        return;
    }
    // A push-button command placed in the state before is not run in the new one (its run may
    // still be on its way from the control thread that placed it).
    deskPlaced_.reset();
    if (release_) {
        DiscardLine(ReleaseEnd::Zustand, event, *why);
    }
}

void TfTolvane::ChangeCommandLine(const std::function<std::string(const std::string&)>& edit,
                                  CommandSource source) {
    if (ReleasePending()) {
        DiscardLine(ReleaseEnd::ZeileGeaendert);
    }
    // The line is the operator's now: a push-button command in it is not run any more.
    deskPlaced_.reset();
    lineSource_ = source;
    SetTextOf(lbEin, edit(TextOf(lbEin)));
    RecordCommand(
        {.kind = CommandEvent::Kind::LineChanged, .source = source, .line = TextOf(lbEin)});
    NoteShownLines();
}

void TfTolvane::NoteShownLines() {
    if (!replaying) {
        SetShownLines(TextOf(lbEin), TextOf(lbVQ));
        SetShownButtons(ButtonStates());
    }
}

namespace {

// The buttons whose states the recording keeps, by their captions.
struct ShownButton {
    const char* caption;
    QPushButton* TfTolvane::*button;
};
constexpr ShownButton kShownButtons[] = {
    {"Verarbeiten", &TfTolvane::btnVerarb},
    {"KF1", &TfTolvane::btnKF1},
    {"KF2", &TfTolvane::btnKF2},
    {"Quittieren", &TfTolvane::btnQuit},
    {"Rücknehmen", &TfTolvane::btnRueck},
    {"Abbrechen", &TfTolvane::btnCancel},
    {"Rangier", &TfTolvane::btnRangier},
    {">>", &TfTolvane::btnVw},
    {"<<", &TfTolvane::btnRw},
};

} // namespace

std::string TfTolvane::ButtonStates() const {
    std::string text;
    for (const ShownButton& b : kShownButtons) {
        const QPushButton* button = this->*b.button;
        if (button == nullptr) {
            continue;
        }
        if (!text.empty()) {
            text += ", ";
        }
        text += b.caption;
        text += button->isEnabled() ? " frei" : " gesperrt";
        if (button->isCheckable() && button->isChecked()) {
            text += " gedrückt";
        }
        if (button->isHidden()) {
            text += " verborgen";
        }
    }
    return text;
}

void TfTolvane::ShowButtonStates(const std::string& text) {
    std::size_t from = 0;
    while (from < text.size()) {
        std::size_t end = text.find(", ", from);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string item = text.substr(from, end - from);
        from = end + 2;
        for (const ShownButton& b : kShownButtons) {
            const std::string caption = std::string(b.caption) + " ";
            QPushButton* button = this->*b.button;
            if (button == nullptr || item.rfind(caption, 0) != 0) {
                continue;
            }
            const auto has = [&item](const char* word) {
                return item.find(word) != std::string::npos;
            };
            const QSignalBlocker hold(button);
            button->setEnabled(has(" frei"));
            if (button->isCheckable()) {
                button->setChecked(has(" gedrückt"));
            }
            button->setHidden(has(" verborgen"));
        }
    }
}

void TfTolvane::DeskCommandPlaced(const std::string& text, CommandSource source) {
    ChangeCommandLine([&text](const std::string&) { return text; }, source);
    // A release a symbol asked for with the command it wrote is not this command's.
    LayoutGuard guard(LayoutLock());
    KfClassified = 0;
    KfRequired = 0;
    KfCounting = 0;
    deskPlaced_ = text;
}

void TfTolvane::RunRouteRecorded(const EngineRecord& record) {
    if (record.kind != EngineRecord::Kind::RouteRequest) {
        return;
    }
    if (record.granted) {
        runRefused_.erase(record.train);
    } else {
        const auto [it, first] = runRefused_.try_emplace(record.train, record.reply);
        if (!first && it->second == record.reply) {
            return;
        }
        it->second = record.reply;
    }
    RecordCommand(
        {.kind = record.granted ? CommandEvent::Kind::Executed : CommandEvent::Kind::Refused,
         .source = record.source,
         .line = record.line,
         .reply = record.reply});
}

void TfTolvane::DeskCommandRun() {
    if (RunCount.load() <= 0) {
        return;
    }
    LayoutGuard guard(LayoutLock());
    if (!deskPlaced_ || TextOf(lbEin) != *deskPlaced_) {
        return;
    }
    deskPlaced_.reset();
    // The command runs without "KF1"/"KF2": a release the operator started on it meanwhile ends
    // here (its count stays made).
    if (release_ || KfClassified != 0) {
        btnKF1->setEnabled(false);
        btnKF2->setEnabled(false);
        SetFontColour(lbVQ, Qt::white);
        if (!IstAbweisung(TextOf(lbVQ))) {
            lbVQ->clear();
        }
    }
    if (const std::optional<PendingRelease> ended = std::exchange(release_, std::nullopt)) {
        RecordReleaseEnd(*ended, ReleaseEnd::Tastenpaar, std::nullopt);
    }
    KfRequired = 0;
    lbVA->show();
    SetFontColour(lbVQ, Qt::white);
    VerarbExecute(lineSource_, false, false);
}

} // namespace varex
