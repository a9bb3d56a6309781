/*
 * Builds the operator's main window and holds its basic behaviour: the menus, the scrolling area
 * with the stacked views, the train list and the command strip below. The constructor first
 * publishes the window through the globals, then makes the widgets, and calls FormCreate, which
 * sets the starting state, builds the views and resets the hardware; the other Create steps
 * follow. The first show runs FormShow once, and closing goes through FormClose, which can refuse
 * it. FormDestroy takes the overlays down before the views they lie on. Much of the state set here
 * is shared with the rest of the program, so the order of these steps matters.
 */
#include "panel/tolvane.h"

#include "commands/timer_ek.h"
#include "commands/words_release.h"
#include "data/config.h"
#include "data/varexallg.h"
#include "data/varexhard.h"
#include "engine/engine_state.h"
#include "gui/first_use.h"
#include "gui/in_front.h"
#include "gui/screen_place.h"
#include "gui/view_panel.h"
#include "gui/window_fonts.h"
#include "panel/betrstd.h"
#include "panel/farbdef.h"
#include "panel/panelstate.h"
#include "panel/reply_line.h"
#include "platform/clock.h"
#include "platform/convert.h"
#include "platform/datetime.h"
#include "platform/errors.h"
#include "platform/prompter.h"
#include "symbols/framework.h"
#include "symbols/raster.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <thread>

namespace varex {

namespace {

// TColor holds red in its lowest byte, then green, then blue: 0x0000FF gives (255, 0, 0), red.
QColor ToQColor(TColor c) {
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

const QColor kBlack(0, 0, 0);
const QColor kWhite(255, 255, 255);
const QColor kRed(255, 0, 0);
const QColor kGreen(0, 128, 0);
const QColor kLime(0, 255, 0);
const QColor kYellow(255, 255, 0);
const QColor kBlue(0, 0, 255);
const QColor kGray(128, 128, 128);
const QColor kSilver(192, 192, 192);
const QColor kTeal(0, 128, 128);
const QColor kInfoBk(255, 255, 225);
// The system's button colours: clBtnFace and clGrayText (the caption of a disabled button),
// the gray a shade darker than Windows' 109, so that a disabled caption stays readable (a
// contrast of at least 4.5 to the face) also in the thin faces a system may give for the
// caption's font, whose smoothed strokes never reach the full gray.
const QColor kBtnFace(240, 240, 240);
const QColor kGrayText(96, 96, 96);

// Sets both text roles, because labels draw with WindowText and buttons with ButtonText. Without
// the automatic fill the Window colour would not be painted on a child widget.
void SetColors(QWidget* w, const QColor& text, const QColor& back) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::Window, back);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// A label at left/top; width 0: it takes the size of its caption.
template <typename Label = QLabel>
Label* MakeLabel(QWidget* parent, const char* name, const QString& caption, int left, int top,
                 int width, const QFont& font, const QColor& text,
                 const QColor& back = QColor(0, 0, 0)) {
    // The parent needs its own colours before its labels are made: the test below compares the
    // label's background with the parent's palette as it is at that moment.
    auto* l = new Label(caption, parent);
    l->setObjectName(name);
    l->setFont(font);
    SetColors(l, text, back);
    if (parent->autoFillBackground() && parent->palette().color(parent->backgroundRole()) == back) {
        // The panel behind it fills the same colour: the label leaves its background to it (the
        // same pixels). Each opaque child is one more piece of the region Qt builds anew, band by
        // band, for every repaint of the panel after any change of its children (a text, a
        // colour, a label shown or hidden); with forty labels on the bottom panel that came to
        // about 100 KB of short-lived allocations per command.
        l->setAutoFillBackground(false);
    }
    int h = QFontMetrics(font).height();
    if (width > 0) {
        l->setGeometry(left, top, width, h);
    } else {
        // A label made with width 0 fits its first caption only. Whoever sets a longer text later
        // has to call adjustSize again, as FormCreate does for the date and the time.
        l->move(left, top);
        l->adjustSize();
    }
    return l;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, int left,
                        int top, int width, int height, bool bold = false) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setGeometry(left, top, width, height);
    QFont f = FormFont(FormFace::MSSans, 11, bold);
    b->setFont(f);
    return b;
}

// A bar of 17 by 7 pixels. Text and background get the same colour, so the frame is one plain
// area.
QFrame* MakeBar(QWidget* parent, const char* name, int left, const QColor& color) {
    auto* f = new QFrame(parent);
    f->setObjectName(name);
    f->setGeometry(left, 0, 17, 7);
    SetColors(f, color, color);
    return f;
}

// Phases 0 and 2 give a bright disc of radius 4, phases 1 and 3 a darker one of radius 6; shown in
// turn they look like a beat.
QPixmap Heartbeat(int phase) {
    QPixmap pm(16, 16);
    pm.fill(Qt::black);
    QPainter p(&pm);
    p.setPen(Qt::NoPen);
    p.setBrush(phase % 2 == 0 ? QColor(0, 255, 0) : QColor(0, 128, 0));
    int r = 4 + 2 * (phase % 2);
    p.drawEllipse(QPoint(8, 8), r, r);
    return pm;
}

// The bottom panel: places the cab and the regulator panel at its right edge.
// The command strip: the cab and its presets at its right edge, but never over the strip's own
// controls (a window narrower than it was built, as the operator may size it, cuts the cab at
// the right instead of hiding "Varex aus" or the fault line under it).
class BottomPanel : public QFrame {
public:
    using QFrame::QFrame;
    // These pointers are null until the constructor has run BuildBottom and assigned them, hence
    // the tests in resizeEvent.
    QWidget* cab = nullptr;
    QWidget* regler = nullptr;
    // The strip's control reaching farthest to the right (the fault line "ST"), which the presets
    // leave free.
    QWidget* lastControl = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override {
        QFrame::resizeEvent(event);
        // The regulator panel (42) and the cab (252) take the last 294 pixels. A strip 1024 wide
        // puts them at 730; the fault line ends at 496 + 233 = 729, so they just clear it. At 900
        // the edge would be 606, and the limit below holds it at 729.
        int left = width() - 252 - 42;
        if (lastControl != nullptr) {
            left = std::max(left, lastControl->geometry().right() + 1);
        }
        if (regler != nullptr) {
            regler->setGeometry(left, 0, 42, height());
        }
        if (cab != nullptr) {
            cab->setGeometry(left + 42, 0, 252, height());
        }
    }
};

} // namespace

// Waits in short slices and handles the window's events in between, so the window goes on painting
// and reacting. Event handlers therefore run inside this call: a caller must expect that the
// operator has done something before it returns.
void GuiSleepMs(int ms) {
    Clock& clock = GetClock();
    std::int64_t start = clock.TimeOfDayMs();
    while (ElapsedMs(start, clock.TimeOfDayMs()) < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::int64_t left = ms - ElapsedMs(start, clock.TimeOfDayMs());
        // Sleeps at most 10 ms at a time, and no longer than what is left, so that events do not
        // wait for the whole pause.
        clock.Sleep(std::min<std::int64_t>(left, 10));
    }
}

// The order counts: the globals and the waiter come first, then the widgets, then FormCreate,
// which writes to menus and labels and so needs them all made.
TfTolvane::TfTolvane(QWidget* parent) : QMainWindow(parent) {
    setObjectName("fTolvane");
    setWindowTitle("Varex-Rudova");
    fTolvane = this;
    MainLink = this;
    varex = &Varex();
    // Registered with the id of the thread that builds the window, and before FormCreate, whose
    // ResetHardware already calls Wait.SleepMs.
    Wait.SetMessageWaiter([](std::int64_t ms) { GuiSleepMs(static_cast<int>(ms)); },
                          std::this_thread::get_id());

    QFont form = FormFont(FormFace::MSSans, 13, false);
    setFont(form);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kBlack);
    pal.setColor(QPalette::WindowText, kTeal);
    setPalette(pal);
    setAutoFillBackground(true);

    BuildMenus();

    auto* central = new QWidget(this);
    central->setObjectName("client");
    setCentralWidget(central);
    auto* outer = new QVBoxLayout(central);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);
    // The views scroll where the window is smaller than the view shown (a small screen).
    viewScroll = new QScrollArea(central);
    viewScroll->setObjectName("viewScroll");
    viewScroll->setFrameShape(QFrame::NoFrame);
    // The view area grows with the window; scroll bars appear once the viewport is smaller than
    // the minimum size the view area needs.
    viewScroll->setWidgetResizable(true);
    SetColors(viewScroll->viewport(), kWhite, kBlack);
    viewArea = new QWidget;
    viewArea->setObjectName("viewArea");
    SetColors(viewArea, kWhite, kBlack);
    auto* viewGrid = new QGridLayout(viewArea);
    viewGrid->setContentsMargins(0, 0, 0, 0);
    // The view area was made without a parent; from here on the scroll area owns it.
    viewScroll->setWidget(viewArea);
    top->addWidget(viewScroll, 1);

    Panel3 = new QFrame(central);
    Panel3->setObjectName("Panel3");
    Panel3->setFixedWidth(97);
    auto* p3 = new QVBoxLayout(Panel3);
    p3->setContentsMargins(0, 0, 0, 0);
    // Row 0 serves as the caption row ("Zug", "Block", set in FormCreate) in place of the hidden
    // header; trains start at row 1.
    grdZug = new QTableWidget(2, 3, Panel3);
    grdZug->setObjectName("grdZug");
    grdZug->horizontalHeader()->hide();
    // Lets a column be narrower than the style's usual minimum: the third is set to 10 pixels in
    // FormCreate.
    grdZug->horizontalHeader()->setMinimumSectionSize(0);
    grdZug->verticalHeader()->hide();
    grdZug->verticalHeader()->setDefaultSectionSize(18);
    grdZug->setColumnWidth(0, 38);
    grdZug->setColumnWidth(1, 38);
    grdZug->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdZug->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdZug->setFont(FormFont(FormFace::MSSans, 11, false));
    p3->addWidget(grdZug);
    top->addWidget(Panel3);
    outer->addLayout(top, 1);

    Panel1 = new QFrame(central);
    Panel1->setObjectName("Panel1");
    Panel1->setFixedHeight(3);
    Panel1->setFrameShape(QFrame::HLine);
    SetColors(Panel1, kGray, kSilver);
    outer->addWidget(Panel1);

    auto* bottom = new BottomPanel(central);
    pAll = bottom;
    pAll->setObjectName("pAll");
    pAll->setFixedHeight(130);
    SetColors(pAll, kWhite, kBlack);
    outer->addWidget(pAll);

    BuildBottom();
    // The children exist only after BuildBottom. From now on each resize of the strip places the
    // cab and the regulator panel, which get no geometry of their own when made.
    bottom->cab = Panel2;
    bottom->regler = pRegler;
    bottom->lastControl = lbErr;

    Blinker = new QTimer(this);
    Blinker->setObjectName("Blinker");
    Blinker->setInterval(500);
    TimerEK = new QTimer(this);
    TimerEK->setObjectName("TimerEK");
    TimerEK->setSingleShot(true);
    TimerEK->setInterval(2000);

    // The menu bar's height is added, so the area under it is 711 high whatever menu font the
    // system uses. wantedSize_ is also what SizeToKeep compares with later.
    wantedSize_ = QSize(1024, 711 + menuBar()->sizeHint().height());
    resize(wantedSize_);
    // closeEvent calls this after an accepted close; it ends the event loop even if other windows
    // are still open.
    ProgramEnd = [] { QCoreApplication::exit(0); };
    FormCreate();
    ConnectBetrieb();
    VerarbCreate();
    DateiCreate();
    ZugCreate();
    AnsichtCreate();
    ResetCreate();
    FahrplanCreate();
}

// The views and overlays are deleted here, while the window's other widgets still exist; Qt
// deletes the remaining children afterwards.
TfTolvane::~TfTolvane() {
    VerarbDestroy();
    FormDestroy();
    // Cleared only if they still name this window: a window made later has put itself there and
    // must stay reachable.
    if (fTolvane == this) {
        fTolvane = nullptr;
    }
    if (MainLink == this) {
        MainLink = nullptr;
    }
}

void TfTolvane::BuildMenus() {
    QMenuBar* bar = menuBar();
    bar->setObjectName("MainMenu1");
    // The menu bar keeps the system's colours, not the window's black and teal.
    QPalette menuPalette = QApplication::palette();
    // Setting a role explicitly, even to the value it already has, keeps the menu bar from
    // inheriting that role from the window's black and teal palette.
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::WindowText, QPalette::Button,
                                     QPalette::ButtonText, QPalette::Base, QPalette::Text}) {
        menuPalette.setColor(role, QApplication::palette().color(role));
    }
    bar->setPalette(menuPalette);
    bar->setAutoFillBackground(true);
    // Makes a menu item with an object name, by which it can be found. Items passed `false` start
    // disabled and wait for a later call such as SetSaveCommandsEnabled.
    auto add = [this](QMenu* m, const char* name, const QString& caption, bool enabled = true) {
        QAction* a = m->addAction(caption);
        a->setObjectName(name);
        a->setEnabled(enabled);
        (void)this;
        return a;
    };

    QMenu* datei = bar->addMenu("&Datei");
    mnuLoadAll = add(datei, "mnuLoadAll", "A&lles laden");
    mnuSaveAll = add(datei, "mnuSaveAll", "&Alles sichern", false);
    mnuDLoad = add(datei, "mnuDLoad", "Laden &direkt");
    mnuDSave = add(datei, "mnuDSave", "&Sichern direkt", false);
    mnuLoad = add(datei, "mnuLoad", "Daten &laden");
    mnuSave = add(datei, "mnuSave", "Daten &sichern", false);
    mnuBLoad = add(datei, "mnuBLoad", "Betrieb l&aden");
    mnuBSave = add(datei, "mnuBSave", "Betrieb s&ichern", false);
    mnuAllClose = add(datei, "mnuAllClose", "Alles schliessen", false);
    mnuAufzeichnung = add(datei, "mnuAufzeichnung", "Aufzeichnung sichern ...");
    connect(mnuAufzeichnung, &QAction::triggered, this, [this] { mnuAufzeichnungClick(); });
    datei->addSeparator();
    mnuClose = add(datei, "mnuClose", "&Beenden");
    // Goes through close(), so the menu item takes the same path as the title bar's button and
    // FormClose can refuse here too.
    connect(mnuClose, &QAction::triggered, this, [this] { close(); });

    QMenu* reset = bar->addMenu("&Reset");
    mnuZugstop = add(reset, "mnuZugstop", "&Züge Stop");
    mnuLedaus = add(reset, "mnuLedaus", "&Led aus");
    mnuLedRefresh = add(reset, "mnuLedRefresh", "Led Re&fresh");
    mnuFormSigHalt = add(reset, "mnuFormSigHalt", "&Formsignale Halt");
    mnuResetHW = add(reset, "mnuResetHW", "&Reset HW");
    connect(mnuResetHW, &QAction::triggered, this, [this] { ResetHardware(); });
    mnuGrundstellen = add(reset, "mnuGrundstellen", "&Grundstellen");
    mnuZugReset = add(reset, "mnuZugReset", "akt. &Zug bereinigen");
    mnuWarteliste = add(reset, "mnuWarteliste", "Warteliste leeren");
    mnuPater = add(reset, "mnuPater", "Paternoster");

    QMenu* anzeige = bar->addMenu("&Anzeige");
    QMenu* lupen = anzeige->addMenu("&Lupen");
    // The arrays are used from 1, so the index is the number on the menu. Only view 1 can be
    // chosen at first; EnableViewItems opens the others.
    for (int i = 1; i <= 8; ++i) {
        mnuLupe[i] =
            add(lupen, ("mnuLupe" + std::to_string(i)).c_str(), QString("Lupe&%1").arg(i), i == 1);
    }
    QMenu* berue = anzeige->addMenu("&Bereichsübersichten");
    for (int i = 1; i <= 5; ++i) {
        QString caption = i <= 2 ? QString("Berü&%1").arg(i) : QString("Berü%1").arg(i);
        mnuBeru[i] = add(berue, ("mnuBeru" + std::to_string(i)).c_str(), caption, i == 1);
    }
    mnuRegler = add(anzeige, "mnuRegler", "Fahreglereinstellungen");
    mnuMon2 = add(anzeige, "mnuMon2", "2. Monitor aktivieren", false);
    mnuLupenauswahl = anzeige->addMenu("Lupenauswahl");
    for (int i = 1; i <= 8; ++i) {
        // The second monitor's items carry an extra "1" in their names: item 3 is "mnuLupe31"
        // beside "mnuLupe3" of the main list. The main list ends at 8, so the names cannot
        // coincide.
        mnuLupe2nd[i] = add(mnuLupenauswahl, ("mnuLupe" + std::to_string(i) + "1").c_str(),
                            QString("Lupe&%1").arg(i), i == 1);
    }
    // A submenu is hidden through its menu action; hiding the QMenu itself would leave the entry
    // in the parent menu.
    mnuLupenauswahl->menuAction()->setVisible(false);
    mnuBerichsauswahl = anzeige->addMenu("Berichsauswahl");
    for (int i = 1; i <= 5; ++i) {
        mnuBeru2nd[i] = add(mnuBerichsauswahl, ("mnuBeru" + std::to_string(i) + "1").c_str(),
                            QString("Beru&%1").arg(i), i == 1);
    }
    mnuBerichsauswahl->menuAction()->setVisible(false);
    mnuMon2aus = add(anzeige, "mnuMon2aus", "2. Monitor deaktivieren");
    mnuMon2aus->setVisible(false);

    // An action directly on the bar, without a menu below it: a click triggers it at once.
    mnuConf = bar->addAction("&Konfiguration");
    mnuConf->setObjectName("mnuConf");
    connect(mnuConf, &QAction::triggered, this, [this] { mnuConfClick(); });

    QMenu* fahrplan = bar->addMenu("&Fahrplan");
    QMenu* zeit = fahrplan->addMenu("&Zeit");
    mnuUhr = add(zeit, "mnuUhr", "&Uhr stellen");
    const char* rates[5] = {"Modellzeit &1:1", "Modellzeit &2:1", "Modellzeit &3:1",
                            "Modellzeit 4:1", "Modellzeit &5:1"};
    // Index and name differ by one: mnuZeit[0] is "mnuZeit1", the rate 1:1.
    for (int i = 0; i < 5; ++i) {
        mnuZeit[static_cast<std::size_t>(i)] =
            add(zeit, ("mnuZeit" + std::to_string(i + 1)).c_str(), rates[i]);
    }
    mnuZugLauf = add(fahrplan, "mnuZugLauf", "&Zuglauf");
    mnuBildFpl = add(fahrplan, "mnuBildFpl", "&Bildfahrplan");
    mnuAutoRte = add(fahrplan, "mnuAutoRte", "&Autoroute");
    mnuSBaus = add(fahrplan, "mnuSBaus", "SB ausschalten (alle)");
    mnuDelZN = add(fahrplan, "mnuDelZN", "Alle ZN &löschen");
    mnuSetZN = add(fahrplan, "mnuSetZN", "ZN aus Datei &setzten");

    // The operator's journal of the loaded layout (the window "Protokoll").
    mnuProtokoll = bar->addAction("&Protokoll");
    mnuProtokoll->setObjectName("mnuProtokoll");

    QMenu* hilfe = bar->addMenu("&Hilfe");
    mnuHilfe = add(hilfe, "mnuHilfe", "&Hilfe");
    mnuInfo = add(hilfe, "mnuInfo", "&Info");
}

// Places everything by fixed pixels inside a strip 130 high. Labels given width 0 fit their
// caption; those with a width keep it whatever text they receive, which suits the changing lines
// such as lbEin, lbVQ and lbErr.
void TfTolvane::BuildBottom() {
    QWidget* p = pAll;
    const QFont a11b = FormFont(FormFace::Arial, 11, true);
    const QFont a13b = FormFont(FormFace::Arial, 13, true);
    const QFont ms11 = FormFont(FormFace::MSSans, 11, false);
    const QFont ms11b = FormFont(FormFace::MSSans, 11, true);

    btnVerarb = MakeButton(p, "btnVerarb", "Verarbeiten", 11, 8, 105, 25);
    btnKF1 = MakeButton(p, "btnKF1", "KF1", 126, 8, 105, 25, true);
    btnKF2 = MakeButton(p, "btnKF2", "KF2", 11, 38, 105, 25, true);
    btnQuit = MakeButton(p, "btnQuit", "Quittieren", 241, 8, 105, 25);
    btnRueck = MakeButton(p, "btnRueck", "Rücknehmen", 472, 8, 105, 25);
    btnCancel = MakeButton(p, "btnCancel", "Abbrechen", 585, 8, 105, 25);
    for (QPushButton* b : {btnVerarb, btnKF1, btnKF2, btnQuit, btnRueck, btnCancel}) {
        // The panel's white text is not theirs: the system's button face with its black
        // caption, grayed when disabled.
        QPalette p = b->palette();
        p.setColor(QPalette::Button, kBtnFace);
        p.setColor(QPalette::ButtonText, kBlack);
        p.setColor(QPalette::Disabled, QPalette::ButtonText, kGrayText);
        p.setColor(QPalette::Disabled, QPalette::Button, kBtnFace);
        b->setPalette(p);
        // The command buttons start disabled; nothing can be processed before a command has been
        // entered or a layout loaded.
        b->setEnabled(false);
    }

    lbBhf = MakeLabel(p, "lbBhf", "BDG:", 128, 36, 0, a13b, kWhite);
    lbZW0 = MakeLabel(p, "lbZW0", "ZW:", 128, 52, 0, a11b, kWhite);
    lbZW = MakeLabel(p, "lbZW", "0000", 172, 52, 0, a11b, kWhite);
    Label3 = MakeLabel(p, "Label3", "EIN:", 128, 68, 0, a11b, kWhite);
    lbEin = MakeLabel(p, "lbEin", "", 167, 68, 294, a13b, kWhite);
    Label4 = MakeLabel(p, "Label4", "VQ:", 128, 84, 0, a11b, kWhite);
    // A TReplyLine instead of a plain label: a reply wider than 505 pixels is shortened so that
    // its verdict stays readable.
    lbVQ = MakeLabel<TReplyLine>(p, "lbVQ", "", 167, 84, 505, FormFont(FormFace::Arial, 12, true),
                                 kWhite);
    Label1 = MakeLabel(p, "Label1", "ST:", 472, 68, 0, a11b, kWhite);
    // Its right edge, 496 + 233, is the limit the strip keeps the cab away from. Moving or
    // widening this label moves that limit too.
    lbErr = MakeLabel(p, "lbErr", "", 496, 68, 233, a11b, kRed);
    lbInfo =
        MakeLabel(p, "lbInfo", "", 127, 108, 228, FormFont(FormFace::Arial, 12, false), kYellow);
    lbDatum = MakeLabel(p, "lbDatum", "Datum", 472, 36, 0, a11b, kWhite);
    lbWindow = MakeLabel(p, "lbWindow", "LUPE 1", 472, 52, 0, a11b, kWhite);
    lbZeit = MakeLabel(p, "lbZeit", "Zeit", 588, 38, 0, a11b, kGray);
    lbTest = MakeLabel(p, "lbTest", "Test", 368, 12, 73, ms11, kSilver);
    lbTest->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lbTA = MakeLabel(p, "lbTA", "TA", 172, 36, 0, a11b, kGreen);
    lbNA = MakeLabel(p, "lbNA", "NA", 196, 36, 0, a11b, kGreen);
    lbEV = MakeLabel(p, "lbEV", "EV", 220, 36, 0, a11b, kYellow);
    lbSB = MakeLabel(p, "lbSB", "SB", 244, 36, 0, a11b, kGreen);
    lbZL = MakeLabel(p, "lbZL", "ZL", 268, 36, 0, a11b, kGreen);
    lbZL->hide();
    lbWL = MakeLabel(p, "lbWL", "WL", 292, 36, 0, a11b, kYellow);
    lbSS = MakeLabel(p, "lbSS", "SS", 316, 36, 0, a11b, kRed);
    lbBU = MakeLabel(p, "lbBU", "BÜ", 340, 36, 0, a11b, kRed);
    lbVA = MakeLabel(p, "lbVA", "VA", 364, 36, 0, a11b, kYellow);
    lbAListe = MakeLabel(p, "lbAListe", "0", 390, 36, 29, a11b, kYellow);
    lbFplEin = MakeLabel(p, "lbFplEin", " F ", 693, 38, 0, ms11b, kBlack, kLime);
    lbRteEin = MakeLabel(p, "lbRteEin", " R ", 711, 38, 0, ms11b, kBlack, kLime);
    lbSimu = MakeLabel(p, "lbSimu", "Simu", 694, 11, 0, ms11b, kYellow);
    lbSimu->hide();
    Label5 = MakeLabel(p, "Label5", "Varex-Rudova", 14, 107, 0,
                       FormFont(FormFace::Arial, 16, true, true), kBlue);

    Bevel1 = new QFrame(p);
    Bevel1->setObjectName("Bevel1");
    Bevel1->setGeometry(358, 102, 371, 31);
    // A gray line round the hardware switches, drawn by the frame in its text colour.
    Bevel1->setFrameShape(QFrame::Box);
    Bevel1->setFrameShadow(QFrame::Plain);
    Bevel1->setLineWidth(1);
    QPalette bevel = Bevel1->palette();
    bevel.setColor(QPalette::WindowText, kGray);
    Bevel1->setPalette(bevel);
    Label9 = MakeLabel(p, "Label9", "Varex-Hardware:", 367, 108, 0, ms11, kSilver);

    btnNotHalt = MakeButton(p, "btnNotHalt", "Stop", 472, 106, 65, 22, true);
    // The stop button stays down when pressed. It begins checked, which agrees with the general
    // stop that ResetHardware engages.
    btnNotHalt->setCheckable(true);
    btnNotHalt->setChecked(true);
    lUmlauf = MakeLabel(p, "lUmlauf", "AUS", 544, 110, 39, ms11, kSilver);
    lUmlauf->setAlignment(Qt::AlignRight | Qt::AlignTop);
    btnHardwareOn = MakeButton(p, "btnHardwareOn", "Varex ein", 590, 107, 65, 22);
    btnHardwareOff = MakeButton(p, "btnHardwareOff", "Varex aus", 661, 106, 65, 22);
    btnHardwareOn->setCheckable(true);
    btnHardwareOff->setCheckable(true);
    // In the exclusive group one of the two hardware buttons is down at a time, and pressing one
    // releases the other. Off is the starting choice.
    auto* group1 = new QButtonGroup(this);
    group1->setObjectName("group1");
    group1->setExclusive(true);
    group1->addButton(btnHardwareOn);
    group1->addButton(btnHardwareOff);
    btnHardwareOff->setChecked(true);
    SetColors(btnNotHalt, kRed, kSilver);
    SetColors(btnHardwareOn, kGreen, kSilver);
    SetColors(btnHardwareOff, kRed, kSilver);

    for (int i = 0; i < 4; ++i) {
        // Four pictures lie on the same spot and only the first is visible; the beat is made by
        // changing which one is shown.
        auto* img = new QLabel(p);
        img->setObjectName(QString("Image%1").arg(i + 1));
        img->setGeometry(8, 75, 16, 16);
        img->setPixmap(Heartbeat(i));
        img->setVisible(i == 0);
        Images[static_cast<std::size_t>(i)] = img;
    }

    pColor = new QFrame(p);
    pColor->setObjectName("pColor");
    pColor->setGeometry(31, 83, 85, 14);
    SetColors(pColor, kBlack, kBlack);
    // Five bars of 17 pixels side by side, at 0, 17, 34, 51 and 68, fill the 85 pixels of pColor
    // exactly; being 7 high, they cover its upper half.
    pBlue = MakeBar(pColor, "pBlue", 0, kBlue);
    pYellow = MakeBar(pColor, "pYellow", 17, kYellow);
    pRed = MakeBar(pColor, "pRed", 34, kRed);
    pWhite = MakeBar(pColor, "pWhite", 51, kWhite);
    pGreen = MakeBar(pColor, "pGreen", 68, kLime);
    Label2 = MakeLabel(p, "Label2", "GN WS RT GE BL", 32, 67, 0, a11b, kWhite);

    iFoto = new QLabel(p);
    iFoto->setObjectName("iFoto");
    iFoto->setGeometry(735, 6, 300, 127);
    // The photo is stretched to the label, whose size FormResize sets; it stays hidden until the
    // window is wide enough.
    iFoto->setScaledContents(true);
    iFoto->hide();

    Panel2 = new QFrame(p);
    Panel2->setObjectName("Panel2");
    Panel2->setFrameShape(QFrame::Panel);
    Panel2->setFrameShadow(QFrame::Raised);
    SetColors(Panel2, kBlack, kSilver);
    pRegler = new QFrame(p);
    pRegler->setObjectName("pRegler");
    pRegler->setFrameShape(QFrame::Panel);
    pRegler->setFrameShadow(QFrame::Raised);
    SetColors(pRegler, kBlack, kSilver);
}

void TfTolvane::BuildViews() {
    // The cast relies on the constructor having given viewArea a QGridLayout; another kind of
    // layout there would break it unnoticed.
    auto* grid = static_cast<QGridLayout*>(viewArea->layout());
    auto make = [&](const QString& name) {
        auto* view = new TViewPanel(viewArea);
        view->setObjectName(name);
        // The panel paints FarbeHintergrund itself at every paint; the palette matches it.
        SetColors(view, kWhite, ToQColor(FarbeHintergrund));
        view->hide();
        // All views share one cell of the grid and start hidden, so the one that is shown gets the
        // whole area. Two visible at once would cover each other.
        grid->addWidget(view, 0, 0);
        return view;
    };
    // Index 0 gets a panel as well, although the menus and the overlays start at 1.
    for (int i = 0; i <= 8; ++i) {
        LupenFlaechen[i] = make(QString("Lupe%1").arg(i));
        LupenNamen[i] = "LU";
    }
    for (int i = 0; i <= 5; ++i) {
        BeruFlaechen[i] = make(QString("Beru%1").arg(i));
        BerueNamen[i] = "BE";
    }
}

// Hands out the panel symbols are placed on. A panel not built yet, or already deleted by
// FormDestroy, raises RangeError instead of passing null on.
TControlHost* TfTolvane::LupenFlaeche(int i) {
    TViewPanel* view = LupenFlaechen[i];
    if (view == nullptr) {
        throw RangeError();
    }
    return view;
}

TControlHost* TfTolvane::BeruFlaeche(int i) {
    TViewPanel* view = BeruFlaechen[i];
    if (view == nullptr) {
        throw RangeError();
    }
    return view;
}

int TfTolvane::ShownView() const {
    return AnsichtMonitor1;
}

// Brings counters, flags, labels and views to the state of an empty layout. Values are assigned
// even where they may already be zero, since some of them outlive a window and a second one must
// not start with the first one's.
void TfTolvane::FormCreate() {
    move(0, 0);

    // Element counts, views and flags.
    AnzHGleise = AnzGleise = AnzWeichen = AnzSignale = AnzStrassen = AnzBahnUG = 0;
    AnzSonstige = AnzStrecken = AnzTrenn = AnzTastenBefehle = AnzZugLaeufe = 0;
    AnzBildfplZeilen = 0;
    AnzSondertasten = 2;
    AnsichtMonitor1 = 1;
    AnsichtMonitor2 = 0;
    ArmedRounds = 0;
    for (TCrossingJob& job : CrossingJobs) {
        job = TCrossingJob{};
    }
    InfoZaehler = 0;
    // Route entry, light-signal operation and the KF confirmation that symbols ask for.
    ResetSymbolPanelState();
    STEin = 0;
    VarexOption = 0;
    FotosEin = 0;
    BetriebGeaendert = 0;
    HardwareAktiv = 1;

    // Read once, so that the date, the model clock and the time shown come from the same instant.
    TDateTime now = GetClock().Now();
    lbDatum->setText(QString::fromStdString(DateToStr(now)));
    lbDatum->adjustSize();
    Modellzeit = now;
    lbZeit->setText(QString::fromStdString(FormatTimeHMS(now)));
    lbZeit->adjustSize();
    lbTest->clear();

    Zeitfaktor = 1;
    SekundeVorbei = 0;
    lbFplEin->hide();
    lbRteEin->hide();
    TraceText.clear();
    TraceSubText.clear();
    TraceNummer = 0;

    // Comes before BuildViews, which takes FarbeHintergrund for the palettes of the panels.
    SetDefaultColours();

    BuildViews();

    lbWindow->setText("Lupe 1");
    lbWindow->adjustSize();
    lbBhf->setText("LU1");
    lbBhf->adjustSize();
    // View 1 is the one shown; AnsichtMonitor1, LupeIndex and the labels above are set to match
    // and have to change together with it.
    LupenFlaechen[1]->show();
    PfeilLupen = 1;
    LupeIndex = 1;
    AnzLupen = 1;
    BerueIndex = 1;
    AnzBerue = 1;

    lbNA->hide();
    lbWL->hide();
    lbSS->hide();
    lbBU->hide();
    lbVA->hide();
    lbAListe->clear();

    KfClassified = 0;
    FaeZuruecksetzen();
    // The uncoupler timer is idle at start (an uncoupler left on by a window before this one
    // would refuse every "EK,").
    TimerEKReset();

    for (int j = 0; j <= 6; ++j) {
        auto* l = new QLabel(Panel2);
        l->setObjectName(QString("FstFolge%1").arg(j));
        // Seven fields 31 wide at a step of 32, one pixel apart: the first at 23, the last at 215,
        // ending at 246 inside the cab's 252.
        l->setGeometry(23 + 32 * j, 46, 31, 15);
        l->setAlignment(Qt::AlignCenter);
        l->setFont(FormFont(FormFace::MSSans, 11, true));
        SetColors(l, kBlue, kInfoBk);
        FstFolgeLabels[j] = l;
    }

    GridSortOptions = TSortOptions{1, 0, 0};

    grdZug->setColumnWidth(2, 10);
    grdZug->setItem(0, 0, new QTableWidgetItem("Zug"));
    grdZug->setItem(0, 1, new QTableWidgetItem("Block"));

    // Needs the stop button from BuildBottom, and takes at least the two pauses of 200 ms, so the
    // constructor does not return at once.
    ResetHardware();

    // The number of screens is looked at here once; a monitor connected later does not enable the
    // item by this line.
    mnuMon2->setEnabled(QGuiApplication::screens().size() > 1);
}

// Resets the chains, waits, then clears blocks and LEDs and engages the general stop. Button, flag
// and LED are set together so that the desk and the window say the same. Used at start and by the
// menu item "Reset HW".
void TfTolvane::ResetHardware() {
    try {
        varex->ResetChains();
        Wait.SleepMs(200);
        varex->ClearBlocks();
        varex->ClearLeds();
        // setChecked emits no clicked signal, so a handler for the operator's click does not run;
        // the flag is therefore set by hand in the next line.
        btnNotHalt->setChecked(true);
        GeneralStop = true;
        QPalette p = btnNotHalt->palette();
        p.setColor(QPalette::ButtonText, kRed);
        btnNotHalt->setPalette(p);
        varex->SetLed(Stellpult.LGHalt, 1);
        Wait.SleepMs(200);
    } catch (const VarexError& e) {
        // A desk LED number outside its chain: reported, and the reset is done as far as it
        // got (the general stop is engaged before the LED is set).
        GetPrompter().ShowMessage(e.what());
    }
}

// BuildViews must have run, because each overlay is put on its panel. Views 0 receive none.
void TfTolvane::CreateRaster() {
    // Created before any symbol, so the overlays lie beneath the symbols of their view. A
    // second call adds nothing.
    for (int i = 1; i <= 8; ++i) {
        if (LupenRaster[i] == nullptr) {
            // The unique_ptr frees the overlay if SetParent throws. After release the array owns
            // it, and FormDestroy deletes it.
            auto raster = std::make_unique<TRaster>();
            raster->SetParent(LupenFlaechen[i]);
            LupenRaster[i] = raster.release();
        }
    }
    for (int i = 1; i <= 5; ++i) {
        if (BeruRaster[i] == nullptr) {
            auto raster = std::make_unique<TRasterB>();
            raster->SetParent(BeruFlaechen[i]);
            BeruRaster[i] = raster.release();
        }
    }
}

void TfTolvane::FormDestroy() {
    // The overlays leave their views while these still exist.
    for (int i = 1; i <= 8; ++i) {
        delete LupenRaster[i];
        // Set to null so that a second call deletes nothing and CreateRaster would see an empty
        // place.
        LupenRaster[i] = nullptr;
    }
    for (int i = 1; i <= 5; ++i) {
        delete BeruRaster[i];
        BeruRaster[i] = nullptr;
    }
    for (int i = 0; i <= 8; ++i) {
        // Deleting a panel also takes it out of its Qt parent, so viewArea does not delete it a
        // second time.
        delete LupenFlaechen[i];
        LupenFlaechen[i] = nullptr;
    }
    for (int i = 0; i <= 5; ++i) {
        delete BeruFlaechen[i];
        BeruFlaechen[i] = nullptr;
    }
}

// Runs at the first show only: showEvent tests `shown`, and it is set before anything else, so
// that a show event caused by the steps below does not start them again.
void TfTolvane::FormShow() {
    shown = true;
    // Nothing loaded yet: the empty layout is what a save would have to change.
    NoteSaved();
    // Replaces the HardwareAktiv = 1 from FormCreate when the ports are simulated. It is read here
    // and not in the constructor, so the editor window may be made between the two.
    if (EditorWindow != nullptr && EditorWindow->PortsSimulated()) {
        EditorWindow->LockHardwareToSimulation();
        HardwareAktiv = 0;
        lbSimu->show();
    }
}

void TfTolvane::FormResize() {
    if (width() > 1200 && FotosEin != 0) {
        // The photo ends at 735 + width - 1032, which is width - 297, three pixels before the
        // regulator panel at width - 294. With a strip of 1400 it is 368 wide and 121 high.
        iFoto->setGeometry(735, 6, pAll->width() - 1032, pAll->height() - 9);
        iFoto->show();
    } else {
        iFoto->hide();
    }
}

void TfTolvane::closeEvent(QCloseEvent* event) {
    // A refusal must both ignore the event and return; otherwise the program would end although
    // the window stays open.
    if (!FormClose()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
    // The editor and the other windows must not go on without the main window.
    if (ProgramEnd) {
        ProgramEnd();
    }
}

void TfTolvane::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!shown) {
        FormShow();
    }
}

void TfTolvane::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    FormResize();
}

// Takes a stored place. When maximised, the position and size passed in are not used and
// wantedSize_ keeps its earlier value.
void TfTolvane::PlaceWindow(bool maximised, int left, int top, int width, int height) {
    if (maximised) {
        // Adds the maximised bit and keeps the other window states.
        setWindowState(windowState() | Qt::WindowMaximized);
    } else {
        // The place is the frame's (its title bar at left/top), the size the window's own, as
        // the operator left them; the screen fits them when the window is shown. (A size that
        // only a smaller screen made smaller is not written back: SizeToKeep.)
        wantedSize_ = QSize(width, height);
        move(left, top);
        resize(wantedSize_);
    }
}

QSize TfTolvane::SizeToKeep() const {
    // A window that the screen made smaller than it was asked to be, and that the operator has
    // not sized since, keeps the size asked for, for a larger screen.
    const QRect screen = ScreenArea(*this);
    // Each dimension is limited by itself. Asked for 1600 x 900 with room for 1350 x 730, the
    // window is 1350 x 730 and 1600 x 900 is kept; sized by the operator to 1200 x 700, it gives
    // 1200 x 700. Where the wanted size fits, both are the same.
    const QSize fitted = wantedSize_.boundedTo(screen.size().shrunkBy(FrameMargins(*this)));
    return size() == fitted ? wantedSize_ : size();
}

void TfTolvane::SetViewLabel(const std::string& name) {
    lbBhf->setText(QString::fromStdString(name));
    lbBhf->adjustSize();
}

// Starts at 2, since the first view of each kind stays enabled from BuildMenus. With anzLupen 3,
// items 2 and 3 are enabled and 4 to 8 disabled, so a smaller layout also takes back what a larger
// one had opened.
void TfTolvane::EnableViewItems(int anzLupen, int anzBerue, bool secondMonitorToo) {
    for (int i = 2; i <= 8; ++i) {
        mnuLupe[i]->setEnabled(i <= anzLupen);
        if (secondMonitorToo) {
            mnuLupe2nd[i]->setEnabled(i <= anzLupen);
        }
    }
    for (int i = 2; i <= 5; ++i) {
        mnuBeru[i]->setEnabled(i <= anzBerue);
        if (secondMonitorToo) {
            mnuBeru2nd[i]->setEnabled(i <= anzBerue);
        }
    }
}

void TfTolvane::SetSimuVisible(bool visible) {
    lbSimu->setVisible(visible);
}

void TfTolvane::SetLoadCommandsEnabled(bool enabled) {
    for (QAction* a : {mnuLoadAll, mnuLoad, mnuDLoad}) {
        a->setEnabled(enabled);
    }
}

void TfTolvane::SetSaveCommandsEnabled(bool enabled) {
    // "Alles schliessen" is switched along with the save items: like them it needs something
    // loaded.
    for (QAction* a : {mnuSaveAll, mnuSave, mnuBSave, mnuDSave, mnuAllClose}) {
        a->setEnabled(enabled);
    }
}

void TfTolvane::SetCaption(const std::string& caption) {
    setWindowTitle(QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())));
}

void TfTolvane::SetSbIndicator(bool active) {
    // Inactive is shown in gray, not hidden, so the place in the row of indicators stays occupied.
    SetColors(lbSB, active ? kGreen : kGray, kBlack);
}

void TfTolvane::mnuConfClick() {
    if (EditorWindow != nullptr) {
        EditorWindow->ShowEditor();
    }
}

void TfTolvane::OpenColourDialog() {
    // Nothing happens if FirstUse yields no window. This dialog is run with ExecInFront, the
    // operating hours list below with ShowInFront.
    if (FirstUse(fFarbDef) != nullptr) {
        ExecInFront(*fFarbDef);
    }
}

void TfTolvane::OpenOperatingHoursList() {
    if (FirstUse(fBetrStd) != nullptr) {
        ShowInFront(*fBetrStd);
    }
}

bool TfTolvane::TrainListHasTrain() const {
    // Row 0 holds the captions, so the first train stands in row 1. A missing row, a missing item
    // and blank text all mean that there is no train.
    const QTableWidgetItem* item = grdZug->rowCount() > 1 ? grdZug->item(1, 0) : nullptr;
    return item != nullptr && !item->text().trimmed().isEmpty();
}

void TfTolvane::CabTimetableStarted(int train, const std::string& nrFpl) {
    // Other trains start their timetables too; only the one the cab drives at this moment may
    // change the cab's display.
    if (train != CabTrain.load()) {
        return;
    }
    // The cab's timetable number ("Fahrpl.") and its "Fpl." switch, where the cab has them.
    if (auto* zugFpl = findChild<QLabel*>("ZugFpl")) {
        zugFpl->setText(QString::fromStdString(nrFpl));
    }
    if (auto* lbFpl = findChild<QLabel*>("lbFpl")) {
        QPalette p = lbFpl->palette();
        p.setColor(QPalette::WindowText, QColor(0, 0, 128));
        lbFpl->setPalette(p);
    }
}

void TfTolvane::ShowModelClock(const std::string& text) {
    lbZeit->setText(QString::fromStdString(text));
    // The label was sized for its caption "Zeit"; without this a longer time would be cut.
    lbZeit->adjustSize();
}

} // namespace varex
