// The main window's menu "&Fahrplan" (model clock and its rate, signal automatics off, train
// numbers back), the clock label's pause, the menu "&Hilfe" and the repaint of the views in
// new panel colours.
#include "data/block_tab.h"
#include "data/config.h"
#include "data/signal_tab.h"
#include "data/stellpult.h"
#include "data/varexhard.h"
#include "data/zug_tab.h"
#include "engine/command_list.h"
#include "engine/engine_state.h"
#include "engine/panel_sink.h"
#include "gui/first_use.h"
#include "gui/in_front.h"
#include "panel/panel_sink_qt.h"
#include "panel/tolvane.h"
#include "panel/vinfo.h"
#include "platform/convert.h"
#include "platform/datetime.h"
#include "platform/errors.h"
#include "platform/filereplace.h"
#include "platform/layout_lock.h"
#include "platform/prompter.h"
#include "platform/win1252.h"
#include "symbols/hauptgleis.h"
#include "symbols/signal.h"

#include <QAction>
#include <QDesktopServices>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QUrl>

namespace varex {

namespace {

// Turns clicks in the main window into changes of the shared clock, signal, train and block data.
// FahrplanCreate wires the actions and the clock label to their handlers, so it has to run before
// any of them can respond. A handler changes the tables and desk LEDs under LayoutLock, while
// dialogs and most of the display come before or after the locked part, working on local copies.
// ClockPaused, CabTrain and RunCount are read through load() without that lock. ViewsRepaint
// stands apart: it only hands the current background colour to the views.
constexpr const char* kHilfeDatei = "varex-estw.chm";

// Reports a left click on a widget.
class ClickFilter : public QObject {
public:
    // The parent owns the filter and deletes it. onClick must hold a function, since calling an
    // empty std::function throws.
    ClickFilter(QObject* parent, std::function<void()> onClick)
        : QObject(parent), onClick_(std::move(onClick)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            auto* w = qobject_cast<QWidget*>(watched);
            // Position and rect() are both in the widget's own coordinates, so a press that is
            // dragged off the label and released outside does not count.
            if (mouse->button() == Qt::LeftButton && w != nullptr &&
                w->rect().contains(mouse->position().toPoint())) {
                onClick_();
            }
        }
        // The event is passed on, not consumed, so the label still handles it.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> onClick_;
};

// The number in a cell of the train list, 0 for an empty or missing cell or other text.
int ZellenZahl(const QTableWidget* grid, int row, int column) {
    // item() gives null for a cell that was never filled. " 12 " yields 12; the result 0 can stand
    // for "none" because the callers accept numbers from 1 only.
    const QTableWidgetItem* item = grid->item(row, column);
    return item == nullptr ? 0 : StrToIntDef(item->text().trimmed().toStdString(), 0);
}

} // namespace

// To be called once per window: a second call would connect everything twice, and one click on the
// clock would then pause it and resume it at once.
void TfTolvane::FahrplanCreate() {
    connect(mnuUhr, &QAction::triggered, this, [this] { mnuUhrClick(); });
    for (int i = 0; i < 5; ++i) {
        // i is captured by value because the loop is long over when the action fires; entries 0 to
        // 4 give the factors 1 to 5.
        connect(mnuZeit[static_cast<std::size_t>(i)], &QAction::triggered, this,
                [this, i] { mnuZeitClick(i + 1); });
    }
    connect(mnuSBaus, &QAction::triggered, this, [this] { mnuSBausClick(); });
    connect(mnuDelZN, &QAction::triggered, this, [this] { mnuDelZNClick(); });
    connect(mnuSetZN, &QAction::triggered, this, [this] { mnuSetZNClick(); });
    connect(mnuHilfe, &QAction::triggered, this, [this] { mnuHilfeClick(); });
    connect(mnuInfo, &QAction::triggered, this, [this] { mnuInfoClick(); });
    lbZeit->installEventFilter(new ClickFilter(lbZeit, [this] { lbZeitClick(); }));
    OpenWithShell = [](const std::string& path) {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
    };
}

// ---- Clock

void TfTolvane::mnuUhrClick() {
    std::string text = "06:00";
    if (!GetPrompter().InputQuery("Modellzeit", "Neue Modellzeit einstellen ", text)) {
        // Cancelling does not leave the clock alone: it is set to 06:00, as it is for text that is
        // not a time.
        text = "06:00";
    }
    TDateTime zeit = 0;
    if (!TryStrToTime(text, zeit)) {
        zeit = EncodeTime(6, 0, 0, 0);
    }
    {
        // Locked only for the assignment, so that the open dialog holds up no other user of the
        // lock.
        LayoutGuard guard(LayoutLock());
        Modellzeit = zeit;
    }
    ShowModelClock(FormatTimeHMS(zeit));
}

void TfTolvane::mnuZeitClick(int faktor) {
    // Checked before the narrowing cast; a factor outside 1 to 5 leaves the rate as it is.
    if (faktor < 1 || faktor > 5) {
        return;
    }
    LayoutGuard guard(LayoutLock());
    Zeitfaktor = static_cast<std::int16_t>(faktor);
}

void TfTolvane::lbZeitClick() {
    const bool pause = !ClockPaused.load();
    ClockPaused = pause;
    QPalette p = lbZeit->palette();
    p.setColor(QPalette::Window, pause ? QColor(255, 0, 0) : QColor(0, 0, 0));
    p.setColor(QPalette::WindowText, pause ? QColor(0, 0, 0) : QColor(128, 128, 128));
    lbZeit->setPalette(p);
    // Without this a plain label does not paint its Window colour, and the red would not show.
    lbZeit->setAutoFillBackground(true);
}

// ---- Signal automatics and train numbers

void TfTolvane::mnuSBausClick() {
    bool aus = false;
    {
        LayoutGuard guard(LayoutLock());
        for (int i = 0; i < AnzSignale; ++i) {
            TvarexSignal& s = SignalTab[i];
            // Only values above 1 are reset: of signals with Auto 0, 1 and 3, just the third
            // changes, to 1. If none is above 1, SBZaehler and the indicator stay untouched.
            if (s.Auto <= 1) {
                continue;
            }
            s.Auto = 1;
            // The desk shows automatic operation no longer.
            if (IsValidLed(s.PAuto)) {
                varex->SetLed(s.PAuto, 0);
            }
            ArToSignal(i);
            SBZaehler = 0;
            aus = true;
        }
    }
    if (aus) {
        SetSbIndicator(false);
    }
}

void TfTolvane::mnuDelZNClick() {
    // Does nothing, and says nothing, unless btnNotHalt is pressed in.
    if (!btnNotHalt->isChecked()) {
        return;
    }
    // Read once, so that every row is compared with the same train even if the cab changes
    // meanwhile.
    const int cab = CabTrain.load();
    std::string cabNummer;
    bool cabGeaendert = false;
    {
        LayoutGuard guard(LayoutLock());
        for (int row = 1; row < grdZug->rowCount(); ++row) {
            // The empty row of an empty list, or a row that names no train, is skipped.
            const int z = ZellenZahl(grdZug, row, 0);
            if (z < 1 || z > MaxZuege) {
                continue;
            }
            TvarexZug& t = ZugTab[z];
            t.bFpl = 0;
            t.bRoute = 0;
            // Both flags above are cleared for every listed train, but only one with a positive
            // NrFpl gets NrFplAlt back; an empty or non-numeric NrFpl stays as it is.
            if (StrToIntDef(t.NrFpl.str(), 0) > 0) {
                t.NrFpl = t.NrFplAlt.view();
                t.Pos = 0;
                t.LaufFst = -1;
                const int b = ZellenZahl(grdZug, row, 1);
                // The cell is text, so the number is checked before it indexes BlockTab. A train
                // without a valid block is changed in ZugTab alone.
                if (b >= 1 && b <= MaxBloecke) {
                    BlockTab[b].ZugNr = t.NrFpl.view();
                    ArToBlock(b);
                }
            }
            // Set even if the number stayed the same, because the train's flags were cleared in
            // any case.
            if (z == cab) {
                cabGeaendert = true;
                cabNummer = Win1252ToUtf8(t.NrFpl.view());
            }
        }
    }
    if (cabGeaendert) {
        // The cab shows the number, and its timetable and train-run switches off (on the
        // desk too), as they now are.
        PanelSink& sink = Sink();
        sink.SetText(PanelControl::ZugFpl, cabNummer);
        sink.SetFontColor(PanelControl::lbFpl, PanelColor::Silver);
        sink.SetFontColor(PanelControl::lbRoute, PanelColor::Silver);
        // Taken again just for the LEDs; the sink calls above run without the lock.
        LayoutGuard guard(LayoutLock());
        for (int led : {static_cast<int>(Stellpult.lFpl), static_cast<int>(Stellpult.lRte)}) {
            if (IsValidLed(led)) {
                varex->SetLed(led, 0);
            }
        }
    }
}

void TfTolvane::mnuSetZNClick() {
    GetPrompter().ShowMessage("Noch nicht installiert ...");
}

// ---- Help and info

void TfTolvane::mnuHilfeClick() {
    // The program's folders (the program folder, the user's folder, the share folder of an
    // installed program), whatever the current folder is.
    const std::string path = FindProgramFile(kHilfeDatei);
    if (path.empty()) {
        GetPrompter().ShowMessage(
            std::string("Die Hilfedatei \"") + kHilfeDatei +
            "\" ist nicht vorhanden; gesucht in: " + FoldersText(ProgramFileFolders()));
        return;
    }
    // An unset OpenWithShell counts as a failed opening and is not called.
    if (!OpenWithShell || !OpenWithShell(path)) {
        GetPrompter().ShowMessage("Die Hilfedatei \"" + path + "\" kann nicht geöffnet werden.");
    }
}

void TfTolvane::mnuInfoClick() {
    // The order matters: FirstUse is not reached while operation is on, and its null result keeps
    // fInfo from being dereferenced.
    if (RunCount.load() < 1 && FirstUse(fInfo) != nullptr) {
        ExecInFront(*fInfo);
    }
}

void TfTolvane::ViewsRepaint() {
    // Red sits in the lowest byte: 0x00C08040 gives red 64, green 128, blue 192.
    const QColor back(FarbeHintergrund & 0xFF, (FarbeHintergrund >> 8) & 0xFF,
                      (FarbeHintergrund >> 16) & 0xFF);
    auto repaint = [&back](QWidget* view) {
        // Slots without a view are skipped.
        if (view == nullptr) {
            return;
        }
        QPalette p = view->palette();
        p.setColor(QPalette::Window, back);
        view->setPalette(p);
        view->update();
    };
    // The bounds here and below are fixed numbers, nine and six slots, and have to follow any
    // change in the arrays' sizes.
    for (int i = 0; i <= 8; ++i) {
        repaint(LupenFlaechen[i]);
    }
    for (int i = 0; i <= 5; ++i) {
        repaint(BeruFlaechen[i]);
    }
}

} // namespace varex
