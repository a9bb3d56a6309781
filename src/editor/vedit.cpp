// The editor window: its pages, start-up and the link through which the main window reaches it.
#include "editor/vedit.h"

#include "controls/numedit.h"
#include "data/layoutdefaults.h"
#include "data/varexhard.h"
#include "editor/hardware_monitor.h"
#include "editor/page_block.h"
#include "editor/page_crossing.h"
#include "editor/page_desk.h"
#include "editor/page_detector.h"
#include "editor/page_fields.h"
#include "editor/page_line.h"
#include "editor/page_others.h"
#include "editor/page_route.h"
#include "editor/page_separation.h"
#include "editor/page_signal.h"
#include "editor/page_switch.h"
#include "editor/page_taster.h"
#include "editor/page_track.h"
#include "editor/page_train.h"
#include "editor/page_turnout.h"
#include "editor/tools_menu.h"
#include "editor/vedit_widgets.h"
#include "gui/in_front.h"
#include "gui/window_links.h"
#include "platform/errors.h"
#include "platform/inifile.h"
#include "platform/port_choice.h"
#include "platform/prompter.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace varex {

using namespace vedit;

TArrowSpin::TArrowSpin(int lo, int hi, int value, QWidget* parent) : QSpinBox(parent) {
    setRange(lo, hi);
    setValue(value);
    lineEdit()->setReadOnly(true);
}

std::string ProgramVersionText() {
#ifdef VAREX_FILE_VERSION
    return std::string("Ver. ") + VAREX_FILE_VERSION;
#else
    return "Ver. xxx";
#endif
}

TfVedit::TfVedit(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName("fVedit");
    setWindowTitle("Daten bearbeiten - Konfiguration - Details anzeigen");
    fVedit = this;
    resize(790, 640);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The pages place their fields where a window of 790 x 640 has room for them; in a smaller
    // window (a small screen) they scroll instead of being cut off at the bottom.
    auto* pages = new QScrollArea(this);
    pages->setObjectName("cPageScroll");
    pages->setFrameShape(QFrame::NoFrame);
    pages->setWidgetResizable(true);
    pages->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff); // the tabs' own arrows stay
    cPage = new QTabWidget(pages);
    cPage->setObjectName("cPage");
    pages->setWidget(cPage);
    layout->addWidget(pages, 1);
    StatBar = new QStatusBar(this);
    StatBar->setObjectName("StatBar");
    StatBar->setSizeGripEnabled(false);
    for (int i = 0; i < 6; ++i) {
        auto* panel = new QLabel(StatBar);
        panel->setObjectName(QString("StatBar%1").arg(i));
        StatBar->addWidget(panel, i == 0 ? 3 : 1);
    }
    layout->addWidget(StatBar);

    BuildConfigPage();
    BuildOtherPages();
    BuildLinkItems();
    KeepPageWhole();

    connect(cPage, &QTabWidget::currentChanged, this, [this](int index) {
        EnsurePages();
        KeepPageWhole();
        if (index == currentPage_) {
            return;
        }
        int from = currentPage_;
        if (!SheetExit()) {
            QSignalBlocker block(cPage);
            cPage->setCurrentIndex(from);
            return;
        }
        currentPage_ = index;
        if (from == configPage_) {
            shConfigExit();
        }
        if (cPage->widget(from) == trainPage_->Sheet()) {
            trainPage_->shZugHide();
        }
        // Every page of the tab, in the order they were made.
        for (vedit::TElementPage* page : elementPages_) {
            if (page->Sheet() == cPage->currentWidget()) {
                page->SheetShown();
            }
        }
    });

    FormCreate();
    InstallKeysAndHints();
}

TfVedit::~TfVedit() {
    if (fVedit == this) {
        fVedit = nullptr;
    }
}

vedit::TElementPage* TfVedit::CurrentElementPage() const {
    EnsurePages();
    QWidget* sheet = cPage->currentWidget();
    vedit::TElementPage* found = nullptr;
    for (vedit::TElementPage* page : elementPages_) {
        if (page->Sheet() == sheet) {
            found = page;
        }
    }
    return found;
}

namespace {

// The pages after "Config", in their order.
constexpr const char* kOtherPages[] = {
    "Block",     "Gleise",     "Weiche", "Melder",    "Signal",      "Strasse", "Bahnübg.", "Zug",
    "Sonstiges", "Eingl.Str.", "Tasten", "Stellpult", "Paternoster", "Varex 1", "Varex 2"};

} // namespace

void TfVedit::BuildOtherPages() {
    for (const char* name : kOtherPages) {
        auto* page = new QWidget(cPage);
        page->setObjectName(QString("sh") + QString(name).remove('.').remove(' '));
        cPage->addTab(page, QString::fromUtf8(name));
        if (QString::fromUtf8(name) == "Varex 2") {
            // The hardware switch holds the simulation state from the start-up on.
            btnHard = new QToolButton(page);
            btnHard->setObjectName("btnHard");
            btnHard->setText("Hardware = True");
            btnHard->setCheckable(true);
            btnHard->setGeometry(8, 8, 140, 25);
            connect(btnHard, &QToolButton::clicked, this, [this] { btnHardClick(); });
            btnAlleMelderAus = new QPushButton("Alle Melder aus", page);
            btnAlleMelderAus->setObjectName("btnAlleMelderAus");
            btnAlleMelderAus->setGeometry(156, 8, 140, 25);
            btnAlleMelderAus->setEnabled(false);
            connect(btnAlleMelderAus, &QPushButton::clicked, this,
                    [this] { HardwareMonitor().btnAlleMelderAusClick(); });
        }
    }
    // Everything on these pages waits for its first use but the hardware switch: the window is
    // not shown at start.
    pagesWaiting_ = true;
}

void TfVedit::BuildPageControls(QWidget* page, const QString& n) {
    if (n == "Melder") {
        liMelder = new QListWidget(page);
        liMelder->setObjectName("liMelder");
        liMelder->setGeometry(8, 8, 80, 400);
    } else if (n == "Tasten") {
        tSoTast = new QTableWidget(1, 2, page);
        tSoTast->setObjectName("tSoTast");
        tSoTast->setGeometry(8, 8, 160, 300);
        tSoTast->horizontalHeader()->hide();
        tSoTast->verticalHeader()->hide();
        // The special-button grid's titles.
        tSoTast->setItem(0, 0, new QTableWidgetItem("Bez."));
        tSoTast->setItem(0, 1, new QTableWidgetItem(" Num"));
        tSoTast->setColumnWidth(1, 46);
    } else if (n == "Paternoster") {
        AddLabel(page, "Bereich", 10, 15);
        paBereich = AddField(page, "paBereich", 110, 12, 60);
        AddLabel(page, "Einfahrsignal", 10, 45);
        paESig = AddField(page, "paESig", 110, 42, 60);
        AddLabel(page, "Ausfahrsignal", 10, 75);
        paASig = AddField(page, "paASig", 110, 72, 60);
        for (QLineEdit* e : {paBereich, paESig, paASig}) {
            e->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            connect(e, &QLineEdit::textEdited, this, [this] { EnableSave(); });
        }
        btnPaterSave = new QPushButton("In Config sichern", page);
        btnPaterSave->setObjectName("btnPaterSave");
        btnPaterSave->setGeometry(10, 110, 160, 25);
        connect(btnPaterSave, &QPushButton::clicked, this, [this] { btnConfigSaveClick(); });
    }
    BuildElementPage(page, n);
    if (n == "Weiche") {
        turnoutPage_ = std::make_unique<vedit::TTurnoutPage>(*this, page);
    } else if (n == "Tasten") {
        switchPage_ = std::make_unique<vedit::TSwitchPage>(*this, page);
        tasterPage_ = std::make_unique<vedit::TTasterPage>(*this, page);
    }
}

QWidget* TfVedit::Sheet(const char* tab) const {
    const QString text = QString::fromUtf8(tab);
    for (int i = 0; i < cPage->count(); ++i) {
        if (cPage->tabText(i) == text) {
            return cPage->widget(i);
        }
    }
    throw std::logic_error(std::string("no tab ") + tab);
}

void TfVedit::EnsurePages() const {
    if (pagesWaiting_) {
        // Reached through the const accessors too: the pages are part of the window whatever
        // its state. The window is never on the screen before they are built (setVisible).
        const_cast<TfVedit*>(this)->BuildWaitingPages();
    }
}

void TfVedit::BuildWaitingPages() {
    pagesWaiting_ = false;
    // A page's reset marks nothing: the editor's data state stays as it was.
    const int changed = EditGeaendert;
    for (const char* name : kOtherPages) {
        BuildPageControls(Sheet(name), QString::fromUtf8(name));
    }
    // What the start-up put on these pages: the detector list, the coil pulse times and the
    // paternoster fields.
    ShowDetectorList();
    {
        const bool loading = loading_;
        loading_ = true;
        SetWaitingPageValues(pageValues_);
        loading_ = loading;
    }
    blockPage_ = std::make_unique<vedit::TBlockPage>(*this, Sheet("Block"));
    trackPage_ = std::make_unique<vedit::TTrackPage>(*this, Sheet("Gleise"));
    // Two pages on one tab: the detectors first, then the separation points.
    detectorPage_ = std::make_unique<vedit::TDetectorPage>(*this, Sheet("Melder"));
    separationPage_ = std::make_unique<vedit::TSeparationPage>(*this, Sheet("Melder"));
    signalPage_ = std::make_unique<vedit::TSignalPage>(*this, Sheet("Signal"));
    routePage_ = std::make_unique<vedit::TRoutePage>(*this, Sheet("Strasse"));
    crossingPage_ = std::make_unique<vedit::TCrossingPage>(*this, Sheet("Bahnübg."));
    othersPage_ = std::make_unique<vedit::TOthersPage>(*this, Sheet("Sonstiges"));
    linePage_ = std::make_unique<vedit::TLinePage>(*this, Sheet("Eingl.Str."));
    trainPage_ = std::make_unique<vedit::TTrainPage>(*this, Sheet("Zug"));
    deskPage_ = std::make_unique<vedit::TDeskPage>(*this, Sheet("Stellpult"));
    hardwareMonitor_ =
        std::make_unique<vedit::THardwareMonitor>(*this, Sheet("Varex 1"), Sheet("Varex 2"));
    EditGeaendert = changed;
    elementPages_ = {blockPage_.get(),    trackPage_.get(),      turnoutPage_.get(),
                     detectorPage_.get(), separationPage_.get(), signalPage_.get(),
                     routePage_.get(),    crossingPage_.get(),   othersPage_.get(),
                     linePage_.get(),     trainPage_.get(),      switchPage_.get(),
                     deskPage_.get()};
    LinkTasterTabs();
    // The menu bar, which holds items of the push-button and train pages.
    toolsMenu_ = std::make_unique<vedit::TToolsMenu>(*this);
    KeepPageWhole();
}

void TfVedit::KeepPageWhole() {
    // The page shown at least as high as what stands on it (with the margin its fields keep from
    // its top), the others without a least height: the pages scroll only in a window too low for
    // the one shown, and never narrow another.
    for (int i = 0; i < cPage->count(); ++i) {
        QWidget* page = cPage->widget(i);
        const QRect used = page->childrenRect();
        page->setMinimumHeight(i == cPage->currentIndex() && used.isValid()
                                   ? used.bottom() + 1 + std::max(used.top(), 0)
                                   : 0);
    }
}

void TfVedit::LinkTasterTabs() {
    auto link = [this](auto& page, auto member, void (vedit::TTasterPage::*entry)(int)) {
        if (page) {
            (*page).*member = [this, entry](int n) { ((*tasterPage_).*entry)(n); };
        }
    };
    link(blockPage_, &vedit::TBlockPage::bTasterTab, &vedit::TTasterPage::bTasterTab);
    link(switchPage_, &vedit::TSwitchPage::tTasterTab, &vedit::TTasterPage::tTasterTab);
    link(turnoutPage_, &vedit::TTurnoutPage::wTasterTab, &vedit::TTasterPage::wTasterTab);
    link(signalPage_, &vedit::TSignalPage::sTasterTab, &vedit::TTasterPage::sTasterTab);
    link(routePage_, &vedit::TRoutePage::fTasterTab, &vedit::TTasterPage::fTasterTab);
    link(crossingPage_, &vedit::TCrossingPage::uTasterTab, &vedit::TTasterPage::uTasterTab);
    link(othersPage_, &vedit::TOthersPage::ekTasterTab, &vedit::TTasterPage::ekTasterTab);
}

void TfVedit::setVisible(bool visible) {
    if (visible) {
        EnsurePages();
    }
    QWidget::setVisible(visible);
}

void TfVedit::FormCreate() {
    loading_ = true;
    // 1. The program folder.
    if (!ProgrammPfadVorgabe.empty()) {
        ProgrammPfad = ProgrammPfadVorgabe;
    } else {
        ProgrammPfad = S(QCoreApplication::applicationDirPath()) + "/";
    }
    // 2. The layout tables.
    ClearLayoutData();
    // 3. The version.
    lbVersion->setText(Q(ProgramVersionText()));
    lbVersion->adjustSize();
    // 4. The editor window's place.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        int sw = screen->geometry().width();
        move(sw <= 1280 ? sw - frameGeometry().width() : 934, 200);
    }
    // 5. The ini file into the page and the globals.
    ConfigValues v;
    try {
        TIniFile ini(IniReadPath());
        v = ReadConfig(ini);
    } catch (const VarexError& e) {
        GetPrompter().ShowMessage(e.what());
    }
    SetPageValues(v);
    ApplyConfig(v); // keeps the intervals within their ranges
    aTimeM->setText(Q(v.timeM));
    aTimeF->setText(Q(v.timeF));
    aTimeT->setText(Q(v.timeT));
    aTimeD->setText(Q(v.timeD));
    if (MainLink != nullptr) {
        MainLink->PlaceWindow(v.state == 1, v.left, v.top, v.width, v.height);
        MainLink->SetViewLabel(LupenNamen[1]);
    }
    // The interface as the program's start took it from the same file (data/port_start.h): the
    // port access, directly or through the parallel port's device (a setting that is neither is
    // told, and "direkt" taken), the kind and the base (a refused base is told, and the default
    // taken); the component asks for its ports.
    bool refusedAccess = false;
    const std::string access = PortAccessFromField(v.portzugriff, refusedAccess);
    if (refusedAccess) {
        GetPrompter().ShowMessage(PortAccessRefusedText(v.portzugriff));
    }
    const int base = v.lpt || v.basis != "$278" ? TakeLptBase() : kLptDefaultBase;
    portsInEffect_ = {v.lpt, base, access};
    Hard()->LptModus = v.lpt ? 1 : 0;
    Hard()->SetLptBasis(static_cast<std::uint16_t>(base));
    Hard()->OpenPorts();
    // 6. Channel counts and input bytes.
    SetHardwareCounts();
    // 7. The interface kind (the other globals were taken above).
    Hard()->LptModus = aLPT->isChecked() ? 1 : 0;
    Hard()->LedNurAenderung = aLedAenderung->isChecked() ? 1 : 0;
    // 8. The grid overlays.
    if (aRaster->isChecked() && MainLink != nullptr) {
        MainLink->CreateRaster();
    }
    // 9. The view menu items, the second monitor's too.
    if (MainLink != nullptr) {
        MainLink->EnableViewItems(AnzLupen, AnzBerue, true);
    }
    // 10. The detector list.
    FillDetectorList();
    // 11. The special-button grid's titles: with the grid (BuildPageControls).
    // 12. The interface and its images.
    Hard()->InitHardware();
    Hard()->ClearImages();
    // 13.
    btnConfigSave->setEnabled(false);
    EditGeaendert = 0;
    loading_ = false;
    // 14.
    TestHW();
}

bool TfVedit::SheetExit() {
    return vedit::ConfirmDiscard();
}

void TfVedit::DataChange() {
    EditGeaendert = 1;
}

void TfVedit::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (trainPage_) {
        trainPage_->shZugHide();
    }
}

// ---- The main window's link

void TfVedit::ShowEditor() {
    ShowInFront(*this);
}

void TfVedit::CloseEditor() {
    close();
}

namespace {

// The functions that must not run during operation, by name: a name that the pages built so
// far lack has the waiting pages built; a name that no page has is passed over.
constexpr const char* kOperationLocks[] = {"btnZugEdit", "btnZugCreate", "lBetrStd", "mSonst",
                                           "mBStd"};

bool SetItemEnabled(QWidget& window, const char* name, bool enabled) {
    const QString objectName = QString::fromLatin1(name);
    if (auto* menu = window.findChild<QMenu*>(objectName)) {
        menu->menuAction()->setEnabled(enabled);
    } else if (auto* widget = window.findChild<QWidget*>(objectName)) {
        widget->setEnabled(enabled);
    } else if (auto* action = window.findChild<QAction*>(objectName)) {
        action->setEnabled(enabled);
    } else {
        return false;
    }
    return true;
}

// An item not among the pages built so far may be on a page that waits for its first use.
void SetEditorItemEnabled(TfVedit& editor, const char* name, bool enabled) {
    if (!SetItemEnabled(editor, name, enabled)) {
        editor.EnsurePages();
        SetItemEnabled(editor, name, enabled);
    }
}

} // namespace

void TfVedit::SetOperationLocked(bool locked) {
    // The card's test on the monitor pages ends before operation takes the ports over.
    if (locked && hardwareMonitor_) {
        hardwareMonitor_->EndCardTest();
    }
    operationLocked_ = locked;
    for (const char* name : kOperationLocks) {
        SetEditorItemEnabled(*this, name, !locked);
    }
}

void TfVedit::SetDatenLadenEnabled(bool enabled) {
    SetEditorItemEnabled(*this, "mLoadData", enabled);
}

void TfVedit::SetDatenSpeichernEnabled(bool enabled) {
    SetEditorItemEnabled(*this, "mSaveData", enabled);
}

void TfVedit::ShowTrainStorePlacement() {
    OthersPage().CreateZugSp();
}

void TfVedit::SetControlEnabled(PanelControl control, bool enabled) {
    SetEditorItemEnabled(*this, ControlName(control), enabled);
}

void TfVedit::SetStatusPanel(int panel, const std::string& text) {
    if (auto* label = findChild<QLabel*>(QString("StatBar%1").arg(panel))) {
        label->setText(Q(text));
    }
}

} // namespace varex
