// The main window: menu "&Reset" ("&Züge Stop", "&Led aus", "Led Re&fresh", "&Formsignale
// Halt", "&Grundstellen"), "Quittieren" and the blink timer. The work on the layout is done by
// the engine (engine/panel_leds.h, engine/blink.h) and the commands layer
// (commands/grundstellung.h); this file holds the window's part.
#include "commands/grundstellung.h"
#include "data/config.h"
#include "data/varexhard.h"
#include "engine/blink.h"
#include "engine/command_list.h"
#include "engine/panel_leds.h"
#include "gui/qt_canvas.h"
#include "panel/panelstate.h"
#include "panel/tolvane.h"
#include "platform/errors.h"
#include "platform/layout_lock.h"
#include "platform/prompter.h"

#include <QAction>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QTimer>

#include <exception>

namespace varex {

namespace {

QColor FontColour(const QLabel* label) {
    return label->palette().color(QPalette::WindowText);
}

void SetFontColour(QLabel* label, const QColor& colour) {
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
}

} // namespace

void TfTolvane::ResetCreate() {
    connect(mnuZugstop, &QAction::triggered, this, [this] { mnuZugstopClick(); });
    connect(mnuLedaus, &QAction::triggered, this, [this] { mnuLedausClick(); });
    connect(mnuLedRefresh, &QAction::triggered, this, [this] { mnuLedRefreshClick(); });
    connect(mnuFormSigHalt, &QAction::triggered, this, [this] { mnuFormSigHaltClick(); });
    connect(mnuGrundstellen, &QAction::triggered, this, [this] { mnuGrundstellenClick(); });
    connect(btnQuit, &QPushButton::clicked, this, [this] { btnQuitClick(); });
    connect(Blinker, &QTimer::timeout, this, [this] { BlinkerTimer(); });
    Blinker->start();
}

// (The block outputs are the control cycle's: cleared between two cycles, under the layout
// lock.)
void TfTolvane::mnuZugstopClick() {
    LayoutGuard layout(LayoutLock());
    varex->ClearBlocks();
}

void TfTolvane::mnuLedausClick() {
    CatchAndShow([this] { LedsAus(*varex); });
}

void TfTolvane::mnuLedRefreshClick() {
    CatchAndShow([this] { LedsRefresh(*varex); });
}

void TfTolvane::mnuFormSigHaltClick() {
    lbSS->show();
    CatchAndShow([] { FormsignaleHalt(); });
}

void TfTolvane::mnuGrundstellenClick() {
    {
        LayoutGuard layout(LayoutLock());
        varex->ClearBlocks();
    }
    if (GetPrompter().MessageDlg(kGrundstellenFrage, MsgKind::Warning, MsgButtons::YesNo) !=
        MsgResult::Yes) {
        return;
    }
    lbSS->show();
    CatchAndShow([] { Grundstellen(); });
}

void TfTolvane::btnQuitClick() {
    // The button's font turns white, which a standard push button does not show: its caption
    // keeps the system's colours, so that it stays readable when the button is enabled again.
    btnQuit->setEnabled(false);
    lbVQ->clear();
}

void TfTolvane::BlinkerTimer() {
    // What the command and reply lines show, for the recording: what the control thread wrote
    // there and the lines' other changes are noted within half a second.
    NoteShownLines();
    // The timer goes on whatever a step meets; nothing is reported every half second.
    try {
        BlinkStep();
    } catch (const std::exception&) {
        // An element's data that cannot be shown: its blink phase stays as it is.
    }
    if (lbSS->isHidden()) {
        return;
    }
    const QColor rot = ToQColor(FarbeRot);
    SetFontColour(lbSS, FontColour(lbSS) == rot ? ToQColor(FarbeHintergrund) : rot);
    if (CommandList.Count() == 0 && FontColour(lbSS) == rot) {
        lbSS->hide();
    }
}

} // namespace varex
