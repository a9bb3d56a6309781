#include "editor/vedit.h"

#include "data/layoutdefaults.h"
#include "data/varexhard.h"
#include "editor/panellink.h"
#include "platform/convert.h"
#include "platform/errors.h"
#include "platform/inifile.h"
#include "platform/prompter.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace varex {

namespace {

QString Q(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}
std::string S(const QString& q) {
    return q.toUtf8().toStdString();
}

struct CardRow {
    const char* spinName;
    const char* fieldName;
    const char* maxText;
    const char* caption;
};
// The labels beside the card fields (cards / channels) and the channel captions. Block cards
// end at 64 (see kCardFields).
constexpr std::array<CardRow, 10> kCardRows{{
    {"aBlockK", "aBlock", "max.   64 / 128", "Anzahl Blöcke"},
    {"aHBlockK", "aHBlock", "max.   64 / 256", "Anzahl HBlöcke"},
    {"aMelK", "aMel", "max.   64 / 512", "Anzahl Melder"},
    {"aWeiK", "aWei", "max.   32 / 256", "Anzahl Weichen"},
    {"aSigK", "aSig", "max.   32 / 512", "Anzahl Spulen"},
    {"aTas1K", "aTas1", "max.   16 / 512", "Anzahl Taster 1"},
    {"aTas2K", "aTas2", "max.   16 / 512", "Anzahl Taster 2"},
    {"aLed1K", "aLed1", "max.   25 / 800", "Anzahl Leds 1"},
    {"aLed2K", "aLed2", "max.   25 / 800", "Anzahl Leds 2"},
    {"aLed3K", "aLed3", "max.   25 / 800", "Anzahl Leds 3"},
}};

QLabel* AddLabel(QWidget* parent, const QString& text, int x, int y) {
    auto* l = new QLabel(text, parent);
    l->move(x, y);
    l->adjustSize();
    return l;
}

QLineEdit* AddField(QWidget* parent, const char* name, int x, int y, int w, bool readOnly = false) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setGeometry(x, y, w, 22);
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (readOnly) {
        e->setReadOnly(true);
        QPalette p = e->palette();
        p.setColor(QPalette::Base, QColor(192, 192, 192));
        e->setPalette(p);
    }
    return e;
}

} // namespace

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
    cPage = new QTabWidget(this);
    cPage->setObjectName("cPage");
    layout->addWidget(cPage, 1);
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

    connect(cPage, &QTabWidget::currentChanged, this, [this](int index) {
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
    });

    FormCreate();
}

TfVedit::~TfVedit() {
    if (fVedit == this) {
        fVedit = nullptr;
    }
}

void TfVedit::BuildConfigPage() {
    shConfig = new QWidget(cPage);
    shConfig->setObjectName("shConfig");
    configPage_ = cPage->addTab(shConfig, "Config");
    QWidget* p = shConfig;

    auto* heading = new QLabel("Varex-Rudova   -   Konfiguration", p);
    heading->setObjectName("lbKonfig");
    QFont hf("Arial");
    hf.setPixelSize(16);
    hf.setBold(true);
    heading->setFont(hf);
    heading->move(12, 8);
    heading->adjustSize();
    lbVersion = new QLabel("Ver.", p);
    lbVersion->setObjectName("lbVersion");
    lbVersion->move(heading->x() + heading->width() + 24, 11);
    lbVersion->adjustSize();

    auto* karten = new QGroupBox("Karten", p);
    karten->setObjectName("gbKarten");
    karten->setGeometry(8, 36, 380, 345);
    for (std::size_t i = 0; i < kCardRows.size(); ++i) {
        const CardField& f = kCardFields[i];
        const CardRow& r = kCardRows[i];
        int y = 22 + 28 * static_cast<int>(i);
        auto* spin = new TArrowSpin(f.lo, f.hi, f.def, karten);
        spin->setObjectName(r.spinName);
        spin->setGeometry(10, y, 52, 22);
        cardSpins[i] = spin;
        AddLabel(karten, r.maxText, 70, y + 3);
        channelFields[i] = AddField(karten, r.fieldName, 180, y, 52, true);
        AddLabel(karten, Q(r.caption), 240, y + 3);
        connect(spin, &QSpinBox::valueChanged, this, [this] { CardCountChanged(); });
    }
    aBytes = AddField(karten, "aBytes", 180, 22 + 28 * 10 + 4, 52, true);
    AddLabel(karten, "Eingabebytes", 240, 22 + 28 * 10 + 7);

    auto* bild = new QGroupBox("Bildschirme", p);
    bild->setObjectName("gbBildschirme");
    bild->setGeometry(398, 36, 160, 84);
    aLupe = new TArrowSpin(1, 8, 1, bild);
    aLupe->setObjectName("aLupe");
    aLupe->setGeometry(10, 22, 46, 22);
    AddLabel(bild, "Lupen", 64, 25);
    aBeru = new TArrowSpin(1, 5, 1, bild);
    aBeru->setObjectName("aBeru");
    aBeru->setGeometry(10, 50, 46, 22);
    AddLabel(bild, "Berüs", 64, 53);
    connect(aLupe, &QSpinBox::valueChanged, this, [this] { CardCountChanged(); });
    connect(aBeru, &QSpinBox::valueChanged, this, [this] { CardCountChanged(); });

    auto* zeit = new QGroupBox("Zeitgeber (ms)", p);
    zeit->setObjectName("gbZeitgeber");
    zeit->setGeometry(398, 126, 160, 140);
    const char* names[4] = {"aTimeM", "aTimeF", "aTimeT", "aTimeD"};
    const char* captions[4] = {"Bel.-Melder", "Fahren", "Tastenabfr.", "Drehregler"};
    QLineEdit** fields[4] = {&aTimeM, &aTimeF, &aTimeT, &aTimeD};
    for (int i = 0; i < 4; ++i) {
        *fields[i] = AddField(zeit, names[i], 10, 22 + 28 * i, 46);
        AddLabel(zeit, captions[i], 64, 25 + 28 * i);
        connect(*fields[i], &QLineEdit::textChanged, this, [this] { IntervalChanged(); });
    }

    aRWpause = AddField(p, "aRWpause", 408, 276, 46);
    AddLabel(p, "RW-Pause", 462, 279);
    connect(aRWpause, &QLineEdit::textChanged, this, [this] { aRWpauseChange(); });

    auto* opt = new QGroupBox("Optionen", p);
    opt->setObjectName("gbOptionen");
    opt->setGeometry(568, 36, 210, 230);
    auto addBox = [&](const char* name, const QString& caption, int row) {
        auto* b = new QCheckBox(caption, opt);
        b->setObjectName(name);
        b->setGeometry(10, 22 + 28 * row, 160, 22);
        return b;
    };
    aWLage = addBox("aWLage", "Weichenlage", 0);
    aWLage->setEnabled(false);
    aStopRW = addBox("aStopRW", "Stop bei RW", 1);
    aStopRW->setChecked(true);
    aGleisBM = addBox("aGleisBM", "Gleise mit BM", 2);
    aRangDirekt = addBox("aRangDirekt", "Rangier. direkt", 3);
    aRaster = addBox("aRaster", "Raster ein", 4);
    aEdit = addBox("aEdit", "Edit-Modus", 5);
    aFoto = addBox("aFoto", "Fotos anzeigen", 6);
    for (QCheckBox* b : {aWLage, aStopRW, aGleisBM, aRangDirekt, aRaster, aEdit}) {
        connect(b, &QCheckBox::toggled, this, [this] { OptionClicked(); });
    }
    connect(aFoto, &QCheckBox::toggled, this, [this] { aFotoClick(); });

    auto* port = new QGroupBox("Interface", p);
    port->setObjectName("gbInterface");
    port->setGeometry(568, 272, 210, 109);
    aISA = new QRadioButton("ISA", port);
    aISA->setObjectName("aISA");
    aISA->setGeometry(10, 20, 60, 22);
    aISA->setChecked(true);
    AddLabel(port, "$300 - $31F      $330 - $333", 10, 44);
    aLPT = new QRadioButton("LPT", port);
    aLPT->setObjectName("aLPT");
    aLPT->setGeometry(10, 70, 60, 22);
    aLPTbas = AddField(port, "aLPTbas", 70, 70, 50);
    aLPTbas->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    aLPTbas->setText("$278");
    AddLabel(port, "$ = hex", 126, 73);
    connect(aISA, &QRadioButton::clicked, this, [this] { aISAClick(); });
    connect(aLPT, &QRadioButton::clicked, this, [this] { aLPTClick(); });
    // Typing a base selects the parallel port at once; the base takes effect when the field
    // is left or confirmed.
    connect(aLPTbas, &QLineEdit::textEdited, this, [this] {
        aLPT->setChecked(true);
        EnableSave();
    });
    connect(aLPTbas, &QLineEdit::editingFinished, this, [this] {
        if (aLPTbas->isModified()) {
            aLPTbas->setModified(false);
            aLPTClick();
        }
    });

    btnTexte = new QToolButton(p);
    btnTexte->setObjectName("btnTexte");
    btnTexte->setText("Texte");
    btnTexte->setCheckable(true);
    btnTexte->setGeometry(8, 392, 80, 25);
    connect(btnTexte, &QToolButton::clicked, this, [this] { btnTexteClick(); });
    btnColor = new QToolButton(p);
    btnColor->setObjectName("btnColor");
    btnColor->setText("Farben");
    btnColor->setGeometry(96, 392, 80, 25);
    connect(btnColor, &QToolButton::clicked, this, [this] { btnColorClick(); });
    btnConfigSave = new QPushButton("Config sichern", p);
    btnConfigSave->setObjectName("btnConfigSave");
    btnConfigSave->setGeometry(184, 392, 120, 25);
    btnConfigSave->setEnabled(false);
    connect(btnConfigSave, &QPushButton::clicked, this, [this] { btnConfigSaveClick(); });
    lbHardware = new QLabel("Hardware", p);
    lbHardware->setObjectName("lbHardware");
    QFont bf = lbHardware->font();
    bf.setBold(true);
    lbHardware->setFont(bf);
    QPalette red = lbHardware->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    lbHardware->setPalette(red);
    lbHardware->setGeometry(408, 395, 340, 20);

    pTexte = new QFrame(p);
    pTexte->setObjectName("pTexte");
    pTexte->setFrameShape(QFrame::StyledPanel);
    pTexte->setGeometry(8, 426, 770, 70);
    auto* names2 = new QGridLayout(pTexte);
    names2->setContentsMargins(6, 4, 6, 4);
    for (int i = 1; i <= 8; ++i) {
        auto* e = new QLineEdit(pTexte);
        e->setObjectName(QString("Tlu%1").arg(i));
        e->setMaxLength(5);
        names2->addWidget(new QLabel(QString("Lupe %1").arg(i), pTexte), 0, 2 * (i - 1));
        names2->addWidget(e, 0, 2 * (i - 1) + 1);
        Tlu[i] = e;
    }
    for (int i = 1; i <= 5; ++i) {
        auto* e = new QLineEdit(pTexte);
        e->setObjectName(QString("Tbe%1").arg(i));
        e->setMaxLength(5);
        names2->addWidget(new QLabel(QString("Berü %1").arg(i), pTexte), 1, 2 * (i - 1));
        names2->addWidget(e, 1, 2 * (i - 1) + 1);
        Tbe[i] = e;
    }
    for (int i = 1; i <= 8; ++i) {
        connect(Tlu[i], &QLineEdit::textEdited, this, [this] { EnableSave(); });
    }
    for (int i = 1; i <= 5; ++i) {
        connect(Tbe[i], &QLineEdit::textEdited, this, [this] { EnableSave(); });
    }
    pTexte->hide();
}

void TfVedit::BuildOtherPages() {
    const char* pages[] = {"Block",   "Gleise",    "Weiche",      "Melder",     "Signal",
                           "Strasse", "Bahnübg.",  "Sonstiges",   "Eingl.Str.", "Zug",
                           "Tasten",  "Stellpult", "Paternoster", "Varex 1",    "Varex 2"};
    for (const char* name : pages) {
        auto* page = new QWidget(cPage);
        page->setObjectName(QString("sh") + QString(name).remove('.').remove(' '));
        cPage->addTab(page, QString::fromUtf8(name));
        QString n = QString::fromUtf8(name);
        if (n == "Weiche") {
            auto* box = new QGroupBox("Impulse (ms)", page);
            box->setObjectName("gbImpulse");
            box->setGeometry(8, 8, 560, 200);
            AddLabel(box, "Impuls", 10, 25);
            wImpuls = AddField(box, "wImpuls", 70, 22, 46);
            AddLabel(box, "Pause", 130, 25);
            wPause = AddField(box, "wPause", 180, 22, 46);
            for (int k = 1; k <= 32; ++k) {
                int col = (k - 1) % 8;
                int row = (k - 1) / 8;
                AddLabel(box, QString("%1").arg(k), 10 + 68 * col, 57 + 34 * row);
                wWeiImp[k] = AddField(box, QString("wWeiImp%1").arg(k).toLatin1().constData(),
                                      28 + 68 * col, 54 + 34 * row, 40);
            }
        } else if (n == "Melder") {
            liMelder = new QListWidget(page);
            liMelder->setObjectName("liMelder");
            liMelder->setGeometry(8, 8, 80, 400);
        } else if (n == "Tasten") {
            tSoTast = new QTableWidget(1, 2, page);
            tSoTast->setObjectName("tSoTast");
            tSoTast->setGeometry(8, 8, 160, 300);
            tSoTast->horizontalHeader()->hide();
            tSoTast->verticalHeader()->hide();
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
        } else if (n == "Varex 2") {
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
        }
        BuildElementPage(page, n);
    }
}

namespace {

constexpr std::array<const char*, 6> kListNames{"liBlock",  "liWeiche", "liStrecke",
                                                "liBahnUG", "liZug",    "liSchalter"};
constexpr std::array<const char*, 4> kGridNames{"xSignal", "xStrasse", "xSonst", "xGleis"};
// The page each list, grid and store button sits on.
struct ElementPlace {
    const char* page;
    int list;   // index into the lists, or -1
    int grid;   // index into the grids, or -1
    int button; // index into the store buttons
    const char* buttonName;
};
constexpr std::array<ElementPlace, 9> kElementPlaces{{
    {"Block", 0, -1, 0, "btnBlockEdit"},
    {"Weiche", 1, -1, 1, "btnWeicheEdit"},
    {"Eingl.Str.", 2, -1, 2, "btnStreckeEdit"},
    {"Signal", -1, 0, 3, "btnSignalEdit"},
    {"Strasse", -1, 1, 4, "btnStrEdit"},
    {"Sonstiges", -1, 2, 5, "btnSonstEdit"},
    {"Bahnübg.", 3, -1, 6, "btnBahnUGedit"},
    {"Gleise", -1, 3, 7, "btnGleisEdit"},
    {"Tasten", 5, -1, 8, "btnSchEdit"},
}};

} // namespace

void TfVedit::BuildElementPage(QWidget* page, const QString& name) {
    // The list or grid stands at the page's left, unless the page already has its own there.
    int left = 8;
    if (name == "Melder") {
        liTrenn = new QListWidget(page);
        liTrenn->setObjectName("liTrenn");
        liTrenn->setGeometry(100, 8, 60, 400);
        return;
    }
    if (name == "Zug") {
        liZug = new QListWidget(page);
        liZug->setObjectName(kListNames[4]);
        liZug->setGeometry(left, 8, 120, 400);
        return;
    }
    if (name == "Tasten") {
        tTaster = new QTableWidget(1, 2, page);
        tTaster->setObjectName("tTaster");
        tTaster->setGeometry(176, 8, 240, 300);
        tTaster->horizontalHeader()->hide();
        tTaster->verticalHeader()->hide();
        tTaster->setEditTriggers(QAbstractItemView::NoEditTriggers);
        tTaster->setColumnWidth(0, 72);
        tTaster->setColumnWidth(1, 142);
        tTaster->setItem(0, 0, new QTableWidgetItem(QString::fromUtf8("Schlüssel")));
        tTaster->setItem(0, 1, new QTableWidgetItem("Wert"));
        left = 424;
    }
    for (const ElementPlace& place : kElementPlaces) {
        if (name != QString::fromUtf8(place.page)) {
            continue;
        }
        if (place.list >= 0) {
            auto* list = new QListWidget(page);
            list->setObjectName(kListNames[static_cast<std::size_t>(place.list)]);
            list->setGeometry(left, 8, 120, 400);
            elementLists[static_cast<std::size_t>(place.list)] = list;
        } else {
            auto* grid = new QTableWidget(0, 2, page);
            grid->setObjectName(kGridNames[static_cast<std::size_t>(place.grid)]);
            grid->setGeometry(left, 8, 200, 400);
            grid->horizontalHeader()->hide();
            grid->verticalHeader()->hide();
            grid->setSelectionBehavior(QAbstractItemView::SelectRows);
            grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
            grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            elementGrids[static_cast<std::size_t>(place.grid)] = grid;
        }
        auto* button = new QPushButton(QString::fromUtf8("Übernehmen"), page);
        button->setObjectName(place.buttonName);
        button->setGeometry(left, 416, 100, 25);
        button->setEnabled(false);
        storeButtons[static_cast<std::size_t>(place.button)] = button;
    }
}

// ---- The loader's windows

void TfVedit::SetLoadCommandsEnabled(bool enabled) {
    if (MainLink != nullptr) {
        MainLink->SetLoadCommandsEnabled(enabled);
    }
}

void TfVedit::SetSaveCommandsEnabled(bool enabled) {
    if (MainLink != nullptr) {
        MainLink->SetSaveCommandsEnabled(enabled);
    }
}

void TfVedit::ClearTrennList() {
    liTrenn->clear();
}

void TfVedit::AddTrennEntry(const std::string& slot) {
    liTrenn->addItem(Q(slot));
}

void TfVedit::AddTasterRow(const std::string& key, const std::string& command) {
    const int row = tTaster->rowCount();
    tTaster->setRowCount(row + 1);
    tTaster->setItem(row, 0, new QTableWidgetItem(Q(key)));
    tTaster->setItem(row, 1, new QTableWidgetItem(Q(command)));
}

int TfVedit::TasterRowCount() const {
    return tTaster->rowCount();
}

namespace {

std::string CellText(const QTableWidget* grid, int row, int column) {
    if (row < 0 || row >= grid->rowCount()) {
        throw RangeError();
    }
    const QTableWidgetItem* item = grid->item(row, column);
    return item == nullptr ? std::string() : S(item->text());
}

} // namespace

std::string TfVedit::TasterKey(int row) const {
    return CellText(tTaster, row, 0);
}

std::string TfVedit::TasterCommand(int row) const {
    return CellText(tTaster, row, 1);
}

void TfVedit::SetSoTastRowCount(int rows) {
    tSoTast->setRowCount(std::max(rows, 0));
}

void TfVedit::SetSoTastRow(int row, const std::string& name, const std::string& number) {
    if (row < 0 || row >= tSoTast->rowCount()) {
        throw RangeError();
    }
    tSoTast->setItem(row, 0, new QTableWidgetItem(Q(name)));
    tSoTast->setItem(row, 1, new QTableWidgetItem(Q(number)));
}

void TfVedit::CreateSymbols(bool) {}

// The train storage list is not built yet; the load goes on without it.
void TfVedit::CreateTrainStorageList() {}

void TfVedit::CreateSwitchList() {}

void TfVedit::SetSbIndicator(bool active) {
    if (MainLink != nullptr) {
        MainLink->SetSbIndicator(active);
    }
}

void TfVedit::ClearEditChanged() {
    EditGeaendert = 0;
}

void TfVedit::SetMainCaption(const std::string& caption) {
    if (MainLink != nullptr) {
        MainLink->SetCaption(caption);
    }
}

// ---- The symbol creation's windows

TControlHost* TfVedit::LupenFlaeche(int i) {
    return MainLink == nullptr ? nullptr : MainLink->LupenFlaeche(i);
}

TControlHost* TfVedit::BeruFlaeche(int i) {
    return MainLink == nullptr ? nullptr : MainLink->BeruFlaeche(i);
}

QListWidget* TfVedit::List(EditorList list) const {
    return elementLists.at(static_cast<std::size_t>(list));
}

QTableWidget* TfVedit::Grid(EditorGrid grid) const {
    return elementGrids.at(static_cast<std::size_t>(grid));
}

QPushButton* TfVedit::Button(EditorButton button) const {
    return storeButtons.at(static_cast<std::size_t>(button));
}

void TfVedit::ClearList(EditorList list) {
    List(list)->clear();
}

void TfVedit::AddListItem(EditorList list, const std::string& text) {
    List(list)->addItem(Q(text));
}

int TfVedit::ListCount(EditorList list) const {
    return List(list)->count();
}

void TfVedit::ShowListRow(EditorList list, int row) {
    QListWidget* w = List(list);
    if (row < 0 || row >= w->count()) {
        throw RangeError();
    }
    w->setCurrentRow(row);
}

void TfVedit::SetGridRowCount(EditorGrid grid, int rows) {
    Grid(grid)->setRowCount(std::max(rows, 0));
}

void TfVedit::SetGridCell(EditorGrid grid, int column, int row, const std::string& text) {
    QTableWidget* w = Grid(grid);
    if (row < 0 || row >= w->rowCount() || column < 0 || column >= w->columnCount()) {
        throw RangeError();
    }
    w->setItem(row, column, new QTableWidgetItem(Q(text)));
}

void TfVedit::SortGrid(EditorGrid grid) {
    Grid(grid)->sortItems(1, Qt::AscendingOrder);
}

// The element pages' show handlers are not built yet.
void TfVedit::GridClick(EditorGrid) {}

void TfVedit::SetButtonEnabled(EditorButton button, bool enabled) {
    Button(button)->setEnabled(enabled);
}

TvarexHard* TfVedit::Hard() const {
    return &Varex();
}

ConfigValues TfVedit::PageValues() const {
    ConfigValues v;
    for (std::size_t i = 0; i < cardSpins.size(); ++i) {
        v.cards[i] = cardSpins[i]->value();
    }
    v.lupen = aLupe->value();
    v.berue = aBeru->value();
    v.timeM = S(aTimeM->text());
    v.timeF = S(aTimeF->text());
    v.timeT = S(aTimeT->text());
    v.timeD = S(aTimeD->text());
    v.rwPause = S(aRWpause->text());
    v.wLage = aWLage->isChecked();
    v.stopRW = aStopRW->isChecked();
    v.gleisBM = aGleisBM->isChecked();
    v.rangDirekt = aRangDirekt->isChecked();
    v.raster = aRaster->isChecked();
    v.edit = aEdit->isChecked();
    v.fotos = aFoto->isChecked();
    v.lpt = aLPT->isChecked();
    v.basis = S(aLPTbas->text());
    for (int i = 1; i <= 8; ++i) {
        v.lupenNamen[static_cast<std::size_t>(i)] = S(Tlu[i]->text());
    }
    for (int i = 1; i <= 5; ++i) {
        v.berueNamen[static_cast<std::size_t>(i)] = S(Tbe[i]->text());
    }
    v.text = FarbeText;
    v.back = FarbeHintergrund;
    v.rot = FarbeRot;
    v.gruen = FarbeGruen;
    v.blau = FarbeBlau;
    v.gelb = FarbeGelb;
    v.paBereich = S(paBereich->text());
    v.paESig = S(paESig->text());
    v.paASig = S(paASig->text());
    return v;
}

void TfVedit::SetPageValues(const ConfigValues& v) {
    for (std::size_t i = 0; i < cardSpins.size(); ++i) {
        cardSpins[i]->setValue(v.cards[i]);
    }
    aLupe->setValue(v.lupen);
    aBeru->setValue(v.berue);
    aTimeM->setText(Q(v.timeM));
    aTimeF->setText(Q(v.timeF));
    aTimeT->setText(Q(v.timeT));
    aTimeD->setText(Q(v.timeD));
    aRWpause->setText(Q(v.rwPause));
    aWLage->setChecked(v.wLage);
    aStopRW->setChecked(v.stopRW);
    aGleisBM->setChecked(v.gleisBM);
    aRangDirekt->setChecked(v.rangDirekt);
    aRaster->setChecked(v.raster);
    aEdit->setChecked(v.edit);
    aFoto->setChecked(v.fotos);
    if (v.lpt) {
        aLPT->setChecked(true);
    } else {
        aISA->setChecked(true);
    }
    for (int k = 1; k <= 32; ++k) {
        wWeiImp[k]->setText(QString::number(v.impulse[static_cast<std::size_t>(k)]));
    }
    aLPTbas->setText(Q(v.basis));
    for (int i = 1; i <= 8; ++i) {
        Tlu[i]->setText(Q(v.lupenNamen[static_cast<std::size_t>(i)]));
    }
    for (int i = 1; i <= 5; ++i) {
        Tbe[i]->setText(Q(v.berueNamen[static_cast<std::size_t>(i)]));
    }
    wImpuls->setText(QString::number(v.impulsStandard));
    wPause->setText(QString::number(v.impulsPause));
    paBereich->setText(Q(v.paBereich));
    paESig->setText(Q(v.paESig));
    paASig->setText(Q(v.paASig));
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
        TIniFile ini(IniPath());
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
    // A selected parallel port or a base other than the default: the port variables from the
    // base field, and access to that base.
    if (v.lpt || v.basis != "$278") {
        TakeLptBase();
        Hard()->OpenPorts();
    }
    // 6. Channel counts and input bytes.
    SetHardwareCounts();
    // 7. The interface kind (the other globals were taken above).
    Hard()->LptModus = aLPT->isChecked() ? 1 : 0;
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
    // 11. The special-button grid's titles.
    tSoTast->setItem(0, 0, new QTableWidgetItem("Bez."));
    tSoTast->setItem(0, 1, new QTableWidgetItem(" Num"));
    tSoTast->setColumnWidth(1, 36);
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

void TfVedit::FillDetectorList() {
    liMelder->clear();
    int n = 8 * aMelK->value();
    for (int i = 1; i <= n; ++i) {
        liMelder->addItem(Q(IntToStrZero(i, 3)));
    }
}

void TfVedit::EnableSave() {
    if (!loading_) {
        btnConfigSave->setEnabled(true);
    }
}

void TfVedit::SetHardwareCounts() {
    std::array<int, 10> cards{};
    for (std::size_t i = 0; i < cardSpins.size(); ++i) {
        cards[i] = cardSpins[i]->value();
    }
    channels = ChannelCountsFromCards(cards);
    const int counts[10] = {channels.blockAnzahl,   channels.hBlockAnzahl, channels.melderAnzahl,
                            channels.weichenAnzahl, channels.signalAnzahl, channels.taster1Anzahl,
                            channels.taster2Anzahl, channels.led1Anzahl,   channels.led2Anzahl,
                            channels.led3Anzahl};
    for (std::size_t i = 0; i < channelFields.size(); ++i) {
        channelFields[i]->setText(QString::number(counts[i]));
    }
    TvarexHard* h = Hard();
    h->BlockAnzahl = static_cast<std::uint16_t>(channels.blockAnzahl);
    h->HBlockAnzahl = static_cast<std::uint16_t>(channels.hBlockAnzahl);
    h->MelderAnzahl = static_cast<std::uint16_t>(channels.melderAnzahl);
    h->WeichenAnzahl = static_cast<std::uint16_t>(channels.weichenAnzahl);
    h->SignalAnzahl = static_cast<std::uint16_t>(channels.signalAnzahl);
    h->Taster1Anzahl = static_cast<std::uint16_t>(channels.taster1Anzahl);
    h->Taster2Anzahl = static_cast<std::uint16_t>(channels.taster2Anzahl);
    h->Led1Anzahl = static_cast<std::uint16_t>(channels.led1Anzahl);
    h->Led2Anzahl = static_cast<std::uint16_t>(channels.led2Anzahl);
    h->Led3Anzahl = static_cast<std::uint16_t>(channels.led3Anzahl);
    EinDaten();
}

void TfVedit::CardCountChanged() {
    SetHardwareCounts();
}

void TfVedit::EinDaten() {
    einDatenBytes = channels.einDatenBytes;
    Hard()->EinDatenBytes = static_cast<std::uint16_t>(einDatenBytes);
    aBytes->setText(QString::number(einDatenBytes));
    if (isVisible()) {
        EnableSave();
    }
}

void TfVedit::IntervalChanged() {
    if (loading_) {
        return;
    }
    // Kept within the ranges of the start-up, so that no typed value stalls the control
    // thread; a text that is not (yet) a number leaves the interval as it was.
    int v = 0;
    if (TryStrToInt(S(aTimeM->text()), v)) {
        MelderIntervall = std::clamp(v, 5, 100);
    }
    if (TryStrToInt(S(aTimeF->text()), v)) {
        FahrIntervall = std::clamp(v, 5, 100);
    }
    if (TryStrToInt(S(aTimeT->text()), v)) {
        TastenIntervall = std::clamp(v, 5, 100);
    }
    if (TryStrToInt(S(aTimeD->text()), v)) {
        DrehreglerIntervall = std::clamp(v, 1, 50);
    }
    EnableSave();
}

void TfVedit::aRWpauseChange() {
    if (loading_) {
        return;
    }
    RWPause = RWPauseFromField(S(aRWpause->text()));
    EnableSave();
}

void TfVedit::OptionClicked() {
    if (loading_) {
        return;
    }
    WLage = aWLage->isChecked() ? 1 : 0;
    StopRW = aStopRW->isChecked() ? 1 : 0;
    GleisBM = aGleisBM->isChecked() ? 1 : 0;
    RangDirekt = aRangDirekt->isChecked() ? 1 : 0;
    EnableSave();
}

void TfVedit::aFotoClick() {
    FotosEin = aFoto->isChecked() ? 1 : 0;
    EnableSave();
}

void TfVedit::aISAClick() {
    Hard()->LptModus = 0;
    if (isVisible()) {
        EnableSave();
    }
    PortChoiceChanged();
}

void TfVedit::TakeLptBase() {
    std::string text = S(aLPTbas->text());
    bool refused = false;
    int base = LptBaseFromField(text, refused);
    if (refused) {
        GetPrompter().ShowMessage(LptBaseRefusedText(text));
        aLPTbas->setText("$278");
    }
    Hard()->SetLptBasis(static_cast<std::uint16_t>(base));
}

void TfVedit::aLPTClick() {
    aLPT->setChecked(true);
    Hard()->LptModus = 1;
    TakeLptBase();
    if (isVisible()) {
        EnableSave();
    }
    PortChoiceChanged();
}

void TfVedit::btnTexteClick() {
    pTexte->setVisible(!pTexte->isVisible());
    btnTexte->setChecked(pTexte->isVisible());
}

void TfVedit::btnColorClick() {
    if (ColourDialogHook) {
        ColourDialogHook();
    }
}

void TfVedit::btnConfigSaveClick() {
    ConfigValues v = PageValues();
    try {
        TIniFile ini(IniPath());
        WriteConfig(ini, v);
        ini.UpdateFile();
    } catch (const VarexError& e) {
        GetPrompter().ShowMessage(e.what());
        return;
    }
    btnConfigSave->setEnabled(false);
    AnzLupen = static_cast<std::int16_t>(aLupe->value());
    AnzBerue = static_cast<std::int16_t>(aBeru->value());
    RWPause = RWPauseFromField(S(aRWpause->text()));
    WLage = aWLage->isChecked() ? 1 : 0;
    StopRW = aStopRW->isChecked() ? 1 : 0;
    GleisBM = aGleisBM->isChecked() ? 1 : 0;
    RangDirekt = aRangDirekt->isChecked() ? 1 : 0;
    if (MainLink != nullptr) {
        MainLink->EnableViewItems(AnzLupen, AnzBerue, false);
    }
    FillDetectorList();
}

void TfVedit::shConfigExit() {
    if (btnConfigSave->isEnabled() &&
        GetPrompter().MessageDlg("ACHTUNG - Config wurde geändert, sichern?", MsgKind::Warning,
                                 MsgButtons::YesNo) == MsgResult::Yes) {
        btnConfigSaveClick();
    }
}

bool TfVedit::SheetExit() {
    if (EditGeaendert == 0) {
        return true;
    }
    if (GetPrompter().MessageDlg("Daten wurden noch nicht übernommen und gehen verloren! Weiter?",
                                 MsgKind::Warning, MsgButtons::YesNo) == MsgResult::Yes) {
        EditGeaendert = 0;
        return true;
    }
    return false;
}

void TfVedit::DataChange() {
    EditGeaendert = 1;
}

void TfVedit::btnHardClick() {
    if (btnHard->isChecked()) {
        btnHard->setText("Hardware = False");
        btnAlleMelderAus->setEnabled(true);
        HardwareAktiv = 0;
        if (MainLink != nullptr) {
            MainLink->SetSimuVisible(true);
        }
    } else {
        btnHard->setText("Hardware = True");
        btnAlleMelderAus->setEnabled(false);
        HardwareAktiv = 1;
        if (MainLink != nullptr) {
            MainLink->SetSimuVisible(false);
        }
    }
}

void TfVedit::LockHardwareToSimulation() {
    btnHard->setChecked(true);
    btnHard->setText("Hardware = False");
    btnHard->setEnabled(false);
    btnAlleMelderAus->setEnabled(true);
}

} // namespace varex

namespace varex {

bool TfVedit::PortsSimulated() const {
    return Hard()->PortSimulation() != 0;
}

void TfVedit::PortChoiceChanged() {
    Hard()->OpenPorts();
    Hard()->InitHardware();
    TestHW();
}

void TfVedit::TestHW() {
    TvarexHard* h = Hard();
    h->ReadInputs();
    int count255 = 0;
    int n = std::min<int>(h->EinDatenBytes, 512);
    for (int i = 1; i <= n; ++i) {
        if (h->EinDat[i] == 255) {
            ++count255;
        }
    }
    QPalette p = lbHardware->palette();
    // Without ports nothing was read: no hardware answered.
    if (count255 > 4 || h->PortSimulation() != 0) {
        lbHardware->setText("keine Hardware gefunden");
        p.setColor(QPalette::WindowText, Qt::red);
        btnHard->setChecked(true);
    } else {
        lbHardware->setText("Hardware gefunden");
        p.setColor(QPalette::WindowText, Qt::black);
        btnHard->setChecked(false);
    }
    lbHardware->setPalette(p);
    btnHardClick();
}

} // namespace varex
