// The editor's configuration page "Config": card counts and channel counts, views, scan
// intervals, options, the interface, the view names, colours, and saving into the ini file.
#include "controls/numedit.h"
#include "data/varexhard.h"
#include "editor/vedit.h"
#include "editor/vedit_widgets.h"
#include "gui/window_links.h"
#include "platform/convert.h"
#include "platform/errors.h"
#include "platform/inifile.h"
#include "platform/port_choice.h"
#include "platform/port_owners.h"
#include "platform/prompter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

#include <algorithm>
#include <array>
#include <atomic>

namespace varex {

using namespace vedit;

namespace {

// One row of the "Karten" box. The row index is the only link between this table, kCardFields,
// cardSpins, channelFields and the counts array in SetHardwareCounts, so all five must keep the
// same order.
struct CardRow {
    const char* spinName;
    const char* fieldName;
    // Display text only. The limit the spin field enforces comes from kCardFields, so a changed
    // maximum has to be changed in both tables.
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

// The scan interval fields: the caption, the range (in ms) and the interval each sets.
struct IntervalRow {
    const char* name;
    const char* caption;
    int lo;
    int hi;
    // The program-wide interval that the field writes to. IntervalChanged assigns through this
    // pointer, so the rows can stay const while the values they point to change.
    WindowValue<int>* interval;
};
// The order must match the two local arrays named fields, in BuildConfigPage and in
// IntervalChanged, which pair each edit field with its row by index alone.
const std::array<IntervalRow, 4> kIntervalRows{{
    {"aTimeM", "Bel.-Melder", 5, 100, &MelderIntervall},
    {"aTimeF", "Fahren", 5, 100, &FahrIntervall},
    {"aTimeT", "Tastenabfr.", 5, 100, &TastenIntervall},
    {"aTimeD", "Drehregler", 1, 50, &DrehreglerIntervall},
}};

} // namespace

// Creates the controls of the page and connects them to their handlers. Each control gets its
// start value before its signal is connected. Otherwise a handler could run during construction
// and reach controls that do not exist yet, such as btnConfigSave, which is made near the end.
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
        // The spin starts at the default from kCardFields and is connected only at the end of the
        // loop body, so no channel counts are computed while later rows are still null.
        auto* spin = new TArrowSpin(f.lo, f.hi, f.def, karten);
        spin->setObjectName(r.spinName);
        spin->setGeometry(10, y, 52, 22);
        cardSpins[i] = spin;
        AddLabel(karten, r.maxText, 70, y + 3);
        channelFields[i] = AddField(karten, r.fieldName, 180, y, 52, true);
        AddLabel(karten, Q(r.caption), 240, y + 3);
        connect(spin, &QSpinBox::valueChanged, this, [this] { CardCountChanged(); });
    }
    // Stands below the tenth card row: that row starts at 22 + 28 * 9 = 274, this field at 22 +
    // 280 + 4 = 306.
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
    // The view counts are no card counts, but they share the handler because it ends in EinDaten,
    // which enables "Config sichern" while the window is visible. AnzLupen and AnzBerue themselves
    // change only when the configuration is saved.
    connect(aLupe, &QSpinBox::valueChanged, this, [this] { CardCountChanged(); });
    connect(aBeru, &QSpinBox::valueChanged, this, [this] { CardCountChanged(); });

    auto* zeit = new QGroupBox("Zeitgeber (ms)", p);
    zeit->setObjectName("gbZeitgeber");
    zeit->setGeometry(398, 126, 160, 140);
    // Addresses of the members, so that the loop can both create the fields and store them. The
    // order is that of kIntervalRows.
    const std::array<TNumEdit**, 4> fields{&aTimeM, &aTimeF, &aTimeT, &aTimeD};
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const IntervalRow& row = kIntervalRows[i];
        const int y = 22 + 28 * static_cast<int>(i);
        auto* e = new TNumEdit(zeit);
        e->setObjectName(row.name);
        e->setGeometry(10, y, 46, 22);
        e->SetMaskEdit("###0");
        e->SetMin(row.lo);
        e->SetMax(row.hi);
        e->setToolTip(Q("Es sind Werte von " + IntToStr(row.lo) + " bis " + IntToStr(row.hi) +
                        " ms möglich"));
        *fields[i] = e;
        AddLabel(zeit, row.caption, 64, y + 3);
        // Typing marks the page; the interval is taken once the field is left.
        connect(e, &QLineEdit::textChanged, this, [this] { EnableSave(); });
        e->OnExit = [this](QObject*) { IntervalChanged(); };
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
    // The user cannot switch this box, but it still takes part in loading and saving:
    // SetPageValues sets it, and PageValues and OptionClicked read it.
    aWLage->setEnabled(false);
    aStopRW = addBox("aStopRW", "Stop bei RW", 1);
    aStopRW->setChecked(true);
    aGleisBM = addBox("aGleisBM", "Gleise mit BM", 2);
    aRangDirekt = addBox("aRangDirekt", "Rangier. direkt", 3);
    aRaster = addBox("aRaster", "Raster ein", 4);
    aEdit = addBox("aEdit", "Edit-Modus", 5);
    aFoto = addBox("aFoto", "Fotos anzeigen", 6);
    // OptionClicked copies four of these six boxes into program values. For aRaster and aEdit it
    // only enables saving; their state is read from the page by PageValues.
    for (QCheckBox* b : {aWLage, aStopRW, aGleisBM, aRangDirekt, aRaster, aEdit}) {
        connect(b, &QCheckBox::toggled, this, [this] { OptionClicked(); });
    }
    connect(aFoto, &QCheckBox::toggled, this, [this] { aFotoClick(); });

    auto* aufz = new QGroupBox("Aufzeichnung", p);
    aufz->setObjectName("gbAufzeichnung");
    aufz->setGeometry(398, 306, 160, 75);
    aAufz = new QCheckBox("Aufzeichnung ein", aufz);
    aAufz->setObjectName("aAufz");
    aAufz->setGeometry(10, 20, 140, 22);
    aAufz->setChecked(true);
    aAufzMin = new TNumEdit(aufz);
    aAufzMin->setObjectName("aAufzMin");
    aAufzMin->setGeometry(10, 46, 46, 22);
    aAufzMin->SetMaskEdit("##0");
    aAufzMin->SetMin(kAufzeichnungMinutenMin);
    aAufzMin->SetMax(kAufzeichnungMinutenMax);
    aAufzMin->setText("30");
    aAufzMin->setToolTip(Q("Es sind Werte von " + IntToStr(kAufzeichnungMinutenMin) + " bis " +
                           IntToStr(kAufzeichnungMinutenMax) + " Minuten möglich"));
    AddLabel(aufz, "Minuten", 64, 49);
    connect(aAufz, &QCheckBox::toggled, this, [this] {
        if (loading_) {
            return;
        }
        AufzeichnungEin = aAufz->isChecked();
        EnableSave();
    });
    connect(aAufzMin, &QLineEdit::textChanged, this, [this] {
        if (loading_) {
            return;
        }
        // Runs on each keystroke, so half-typed text must still give a usable number: an empty
        // field counts as 30, "0" becomes the minimum and a number that is too large becomes the
        // maximum. Typing "45" sets the minutes to 4 first and then to 45. PageValues reads the
        // field by the same rule.
        AufzeichnungMinuten = std::clamp(StrToIntDef(S(aAufzMin->text()), 30),
                                         kAufzeichnungMinutenMin, kAufzeichnungMinutenMax);
        EnableSave();
    });

    auto* port = new QGroupBox("Interface", p);
    port->setObjectName("gbInterface");
    port->setGeometry(568, 272, 210, 160);
    aISA = new QRadioButton("ISA", port);
    aISA->setObjectName("aISA");
    aISA->setGeometry(10, 18, 60, 22);
    aISA->setChecked(true);
    AddLabel(port, "$300 - $31F      $330 - $333", 10, 41);
    aLPT = new QRadioButton("LPT", port);
    aLPT->setObjectName("aLPT");
    aLPT->setGeometry(10, 62, 60, 22);
    aLPTbas = AddField(port, "aLPTbas", 70, 62, 50);
    aLPTbas->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    aLPTbas->setText("$278");
    AddLabel(port, "$ = hex", 126, 65);
    connect(aISA, &QRadioButton::clicked, this, [this] { aISAClick(); });
    connect(aLPT, &QRadioButton::clicked, this, [this] { aLPTClick(); });
    // Typing a base selects the parallel port at once; the base is checked when the field is
    // left or confirmed.
    connect(aLPTbas, &QLineEdit::textEdited, this, [this] {
        // textEdited comes from typing only, so filling the field by setText does not switch to
        // LPT. setChecked does not emit clicked either, so aLPTClick and its check of the base do
        // not run on each keystroke.
        aLPT->setChecked(true);
        EnableSave();
        lbNeustart->setVisible(PageShowsOtherPorts());
    });
    connect(aLPTbas, &QLineEdit::editingFinished, this, [this] {
        // editingFinished also comes when the field is left unchanged, so the modified flag tells
        // whether a base was typed. It is cleared before aLPTClick, because a message shown there
        // can take the focus and raise the signal again; the second call then does nothing.
        if (aLPTbas->isModified()) {
            aLPTbas->setModified(false);
            aLPTClick();
        }
    });
    // How the ports are reached: directly, or through the kernel's driver at a parallel port's
    // device (the adapter only).
    QLabel* zugriff = AddLabel(port, "Portzugriff", 10, 91);
    aPortzugriff = new QComboBox(port);
    aPortzugriff->setObjectName("aPortzugriff");
    // Beside its caption as wide as the font the system gives makes it.
    const int comboX = std::max(82, zugriff->x() + zugriff->sizeHint().width() + 6);
    // With a caption 66 wide at x = 10, the list starts at 10 + 66 + 6 = 82 and is 118 wide,
    // ending at 200. A caption 90 wide moves it to 106; the width stays at 118 and the box is
    // widened further down to hold it.
    aPortzugriff->setGeometry(comboX, 87, std::max(118, 200 - comboX), 24);
    aPortzugriff->addItem(kPortzugriffDirekt);
    // Offers /dev/parport0 to /dev/parport3. Another device named in the settings is added by
    // ShowPortAccess when it has to be shown.
    for (int n = 0; n <= 3; ++n) {
        aPortzugriff->addItem(QString("/dev/parport%1").arg(n));
    }
    aPortzugriff->setToolTip("„direkt“: die Ports selbst (ISA-Karte oder Adapter, Recht "
                             "cap_sys_rawio); /dev/parportN: der Adapter über den Treiber des "
                             "Systems (Gruppe lp)");
    connect(aPortzugriff, &QComboBox::currentIndexChanged, this, [this] { aPortzugriffChange(); });
    aLedAenderung = new QCheckBox("LED-Ketten nur bei Änderung", port);
    aLedAenderung->setObjectName("aLedAenderung");
    aLedAenderung->setGeometry(10, 113, std::max(196, aLedAenderung->sizeHint().width()), 22);
    // The interface is taken at the start only: a change on the page waits for the next one.
    lbNeustart = AddLabel(port, "Gilt erst nach Neustart", 10, 138);
    lbNeustart->setObjectName("lbNeustart");
    QPalette note = lbNeustart->palette();
    note.setColor(QPalette::WindowText, Qt::red);
    lbNeustart->setPalette(note);
    lbNeustart->setToolTip("Eine geänderte Schnittstelle („ISA“/„LPT“, Basis, „Portzugriff“) "
                           "nimmt das Programm erst nach „Config sichern“ bei seinem nächsten "
                           "Start: es fordert seine Ports nur beim Start an.");
    lbNeustart->hide();
    // The box grows with the widest of its rows, so that no caption is cut.
    port->resize(
        std::max({port->width(), aLedAenderung->geometry().right() + 6,
                  aPortzugriff->geometry().right() + 10, lbNeustart->geometry().right() + 6}),
        port->height());
    opt->resize(port->width(), opt->height()); // the two boxes of the column alike
    aLedAenderung->setToolTip("Eine LED-Kette nur schreiben, wenn sich ihr Bild geändert hat, "
                              "und sonst einmal je Sekunde; bei LEDs, die flackern oder "
                              "verblassen, abschalten");
    connect(aLedAenderung, &QCheckBox::toggled, this, [this] { aLedAenderungClick(); });

    btnTexte = new QToolButton(p);
    btnTexte->setObjectName("btnTexte");
    btnTexte->setText("Texte");
    btnTexte->setCheckable(true);
    btnTexte->setGeometry(8, 442, 80, 25);
    connect(btnTexte, &QToolButton::clicked, this, [this] { btnTexteClick(); });
    btnColor = new QToolButton(p);
    btnColor->setObjectName("btnColor");
    btnColor->setText("Farben");
    btnColor->setGeometry(96, 442, 80, 25);
    connect(btnColor, &QToolButton::clicked, this, [this] { btnColorClick(); });
    btnConfigSave = new QPushButton("Config sichern", p);
    btnConfigSave->setObjectName("btnConfigSave");
    btnConfigSave->setGeometry(184, 442, 120, 25);
    // The enabled state of this button doubles as the page's "changed" mark: EnableSave sets it, a
    // successful save clears it, and shConfigExit reads it to decide whether to ask.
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
    lbHardware->setGeometry(408, 445, 340, 20);

    pTexte = new QFrame(p);
    pTexte->setObjectName("pTexte");
    pTexte->setFrameShape(QFrame::StyledPanel);
    pTexte->setGeometry(8, 476, 770, 70);
    auto* names2 = new QGridLayout(pTexte);
    names2->setContentsMargins(6, 4, 6, 4);
    for (int i = 1; i <= 8; ++i) {
        auto* e = new QLineEdit(pTexte);
        e->setObjectName(QString("Tlu%1").arg(i));
        // The limit holds for setText as well as for typing, so a longer name from the
        // configuration is cut to five characters when shown, and the cut name is what the next
        // save writes.
        e->setMaxLength(5);
        // Label and field take a pair of columns: number 3 has its label in column 4 and its field
        // in column 5.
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
        // textEdited rather than textChanged, so that names filled in by SetPageValues do not
        // count as a change by the user.
        connect(Tlu[i], &QLineEdit::textEdited, this, [this] { EnableSave(); });
    }
    for (int i = 1; i <= 5; ++i) {
        connect(Tbe[i], &QLineEdit::textEdited, this, [this] { EnableSave(); });
    }
    pTexte->hide();
}

// Collects what a save writes. Number fields such as the intervals and the base are passed on as
// the text typed, without a check here; btnConfigSaveClick checks the intervals before it calls
// this.
ConfigValues TfVedit::PageValues() const {
    // The paternoster fields are on a page of their own.
    EnsurePages();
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
    v.aufzeichnung = aAufz->isChecked();
    v.aufzeichnungMinuten = std::clamp(StrToIntDef(S(aAufzMin->text()), 30),
                                       kAufzeichnungMinutenMin, kAufzeichnungMinutenMax);
    v.ledAenderung = aLedAenderung->isChecked();
    v.lpt = aLPT->isChecked();
    v.basis = S(aLPTbas->text());
    v.portzugriff = S(aPortzugriff->currentText());
    for (int i = 1; i <= 8; ++i) {
        v.lupenNamen[static_cast<std::size_t>(i)] = S(Tlu[i]->text());
    }
    for (int i = 1; i <= 5; ++i) {
        v.berueNamen[static_cast<std::size_t>(i)] = S(Tbe[i]->text());
    }
    // The colours have no controls on this page, only the button that opens the colour dialog, so
    // they are taken from the program-wide values.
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

// Filling the controls fires the handlers of those whose value really changes. With loading_ set,
// the interval, option, pause, recorder and port access handlers return at once, and saving stays
// disabled. The card counts, aFotoClick and aLedAenderungClick do not test loading_ and still pass
// their values on.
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
    aAufz->setChecked(v.aufzeichnung);
    aAufzMin->setText(Q(IntToStr(v.aufzeichnungMinuten)));
    // Checking one radio button clears the other, as they share a parent. The handlers listen to
    // clicked, which setChecked does not emit, so filling the page does not start a test of the
    // card here.
    if (v.lpt) {
        aLPT->setChecked(true);
    } else {
        aISA->setChecked(true);
    }
    aLPTbas->setText(Q(v.basis));
    aLedAenderung->setChecked(v.ledAenderung);
    ShowPortAccess(v.portzugriff);
    for (int i = 1; i <= 8; ++i) {
        Tlu[i]->setText(Q(v.lupenNamen[static_cast<std::size_t>(i)]));
    }
    for (int i = 1; i <= 5; ++i) {
        Tbe[i]->setText(Q(v.berueNamen[static_cast<std::size_t>(i)]));
    }
    // The other pages' fields: now, or when the pages are built.
    pageValues_ = v;
    if (!pagesWaiting_) {
        SetWaitingPageValues(v);
    }
}

// The controls written here belong to pages built on first use, so those pages must exist before
// the call. SetPageValues therefore skips it while pagesWaiting_ is set and leaves the values in
// pageValues_.
void TfVedit::SetWaitingPageValues(const ConfigValues& v) {
    for (int k = 1; k <= 32; ++k) {
        wWeiImp[k]->SetText(IntToStr(v.impulse[static_cast<std::size_t>(k)]));
    }
    wImpuls->SetText(IntToStr(v.impulsStandard));
    wPause->SetText(IntToStr(v.impulsPause));
    paBereich->setText(Q(v.paBereich));
    paESig->setText(Q(v.paESig));
    paASig->setText(Q(v.paASig));
}

void TfVedit::FillDetectorList() {
    // Eight detectors per card, so 64 cards give 512. The count is kept even while the pages wait,
    // so that the list can be filled from it later.
    detectorCount_ = 8 * aMelK->value();
    if (!pagesWaiting_) {
        ShowDetectorList();
    }
}

void TfVedit::ShowDetectorList() {
    // Emptying and refilling the list can change its current row; with its signals blocked, no
    // connected slot reacts to a half-filled list. The earlier selection is lost.
    const QSignalBlocker quiet(liMelder);
    liMelder->clear();
    const int n = detectorCount_;
    for (int i = 1; i <= n; ++i) {
        liMelder->addItem(Q(IntToStrZero(i, 3)));
    }
}

void TfVedit::EnableSave() {
    if (!loading_) {
        btnConfigSave->setEnabled(true);
    }
}

// Recomputes all channel counts from all ten card fields, whichever one changed, then shows them
// and hands them to the hardware component. That component must exist by then, since Hard() is
// dereferenced here and in EinDaten.
void TfVedit::SetHardwareCounts() {
    std::array<int, 10> cards{};
    for (std::size_t i = 0; i < cardSpins.size(); ++i) {
        cards[i] = cardSpins[i]->value();
    }
    channels = ChannelCountsFromCards(cards);
    // Must list the counts in the order of channelFields, from aBlock to aLed3, or a count appears
    // beside the wrong caption.
    const int counts[10] = {channels.blockAnzahl,   channels.hBlockAnzahl, channels.melderAnzahl,
                            channels.weichenAnzahl, channels.signalAnzahl, channels.taster1Anzahl,
                            channels.taster2Anzahl, channels.led1Anzahl,   channels.led2Anzahl,
                            channels.led3Anzahl};
    for (std::size_t i = 0; i < channelFields.size(); ++i) {
        channelFields[i]->setText(QString::number(counts[i]));
    }
    SetChannelCounts(*Hard(), channels);
    EinDaten();
}

void TfVedit::CardCountChanged() {
    SetHardwareCounts();
}

// Passes on the byte count held in channels, so channels must be brought up to date first, as
// SetHardwareCounts does.
void TfVedit::EinDaten() {
    einDatenBytes = channels.einDatenBytes;
    Hard()->EinDatenBytes = static_cast<std::uint16_t>(einDatenBytes);
    aBytes->setText(QString::number(einDatenBytes));
    // Counts computed while the window is still hidden, as when the page is filled before it is
    // shown, are not a change by the user and leave saving disabled.
    if (isVisible()) {
        EnableSave();
    }
}

void TfVedit::IntervalChanged() {
    if (loading_) {
        return;
    }
    // Taken when it lies within its range, so that no typed value stalls the control thread; a
    // text that is no such number leaves the interval as it was (leaving the field refused it
    // with a message).
    const std::array<const TNumEdit*, 4> fields{aTimeM, aTimeF, aTimeT, aTimeD};
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const IntervalRow& row = kIntervalRows[i];
        int v = 0;
        // Each field is judged by its own row: "4" is ignored in aTimeT, whose range starts at 5,
        // but taken in aTimeD, whose range starts at 1. One bad field does not keep the others
        // from being taken.
        if (TryStrToInt(fields[i]->Text(), v) && v >= row.lo && v <= row.hi) {
            *row.interval = v;
        }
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

// Has no test of loading_, so FotosEin follows the box even while the page is being filled;
// EnableSave makes that test itself.
void TfVedit::aFotoClick() {
    FotosEin = aFoto->isChecked() ? 1 : 0;
    EnableSave();
}

void TfVedit::aISAClick() {
    if (isVisible()) {
        EnableSave();
    }
    PortPageChanged();
}

// Checks the typed base against the system's port list. On a refusal the user is told and the
// field goes back to "$278", so callers that read the field afterwards see the default and not the
// refused text.
int TfVedit::TakeLptBase() {
    const std::string text = S(aLPTbas->text());
    const LptBaseCheck check = CheckLptBase(text, SystemIoports());
    if (!check.refusal.empty()) {
        GetPrompter().ShowMessage(check.refusal);
        aLPTbas->setText("$278");
    }
    return check.base;
}

void TfVedit::aLPTClick() {
    aLPT->setChecked(true);
    // Must come before PortPageChanged, which reads the base from the field again: a refused base
    // has to be replaced before the page is compared with the interface in effect. The returned
    // base is not needed here.
    TakeLptBase();
    if (isVisible()) {
        EnableSave();
    }
    PortPageChanged();
}

// The base counts only while LPT is chosen. With ISA in effect and ISA on the page, a different
// base in the field makes no difference; with LPT on both sides, "$378" against 0x278 does. Text
// that is no number is compared as kLptDefaultBase.
bool TfVedit::PageShowsOtherPorts() const {
    bool refused = false;
    const std::string access = PortAccessFromField(S(aPortzugriff->currentText()), refused);
    const bool lpt = aLPT->isChecked();
    return lpt != portsInEffect_.lpt || access != portsInEffect_.access ||
           (lpt && StrToIntDef(S(aLPTbas->text()), kLptDefaultBase) != portsInEffect_.base);
}

void TfVedit::PortPageChanged() {
    const bool other = PageShowsOtherPorts();
    lbNeustart->setVisible(other);
    // Only an interface the program already holds can be set up now. Any other choice just shows
    // the note and leaves the hardware as it is.
    if (!other) {
        PortChoiceChanged();
    }
}

void TfVedit::ShowPortAccess(const std::string& setting) {
    bool refused = false;
    const QString shown = Q(PortAccessFromField(setting, refused));
    // The list cannot be typed into, so setCurrentText selects only an entry that exists; a
    // missing setting has to be added first. The search keeps repeated calls from adding it twice.
    if (aPortzugriff->findText(shown) < 0) {
        aPortzugriff->addItem(shown);
    }
    aPortzugriff->setCurrentText(shown);
}

void TfVedit::aPortzugriffChange() {
    // ShowPortAccess changes the current entry while the page is being filled, which lands here;
    // without this test, start-up could set up and test the card from a half-filled page.
    if (loading_) {
        return;
    }
    if (isVisible()) {
        EnableSave();
    }
    PortPageChanged();
}

void TfVedit::aLedAenderungClick() {
    // Unlike the choice of interface, this reaches the hardware component at once and needs no
    // restart.
    Hard()->LedNurAenderung = aLedAenderung->isChecked() ? 1 : 0;
    EnableSave();
}

void TfVedit::btnTexteClick() {
    pTexte->setVisible(!pTexte->isVisible());
    // A click has already flipped the checkable button by itself. Setting it from the frame keeps
    // the two in step, even if the frame was shown or hidden in another way.
    btnTexte->setChecked(pTexte->isVisible());
}

void TfVedit::btnColorClick() {
    if (MainLink != nullptr) {
        MainLink->OpenColourDialog();
    }
}

// Works in a fixed order: check the intervals, read the page, write the file, and only then take
// the remaining values into the program. If the check or the write fails, it returns early with
// the button still enabled, so the user can try again.
void TfVedit::btnConfigSaveClick() {
    // An interval typed outside its range is not saved: the next start would change it.
    for (TNumEdit* f : {aTimeM, aTimeF, aTimeT, aTimeD}) {
        if (const std::string refusal = f->Refusal(); !refusal.empty()) {
            GetPrompter().ShowMessage(refusal);
            f->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    IntervalChanged(); // a field typed into may not have been left yet
    ConfigValues v = PageValues();
    try {
        TIniFile ini(IniPath());
        WriteConfig(ini, v);
        ini.UpdateFile();
    } catch (const VarexError& e) {
        GetPrompter().ShowMessage(e.what());
        return;
    }
    // Has to come after IntervalChanged, which enables the button again, and after the write has
    // succeeded.
    btnConfigSave->setEnabled(false);
    AnzLupen = static_cast<std::int16_t>(aLupe->value());
    AnzBerue = static_cast<std::int16_t>(aBeru->value());
    // These values are normally taken as they are edited, but their handlers do nothing while
    // loading_ is set. Taking them again makes the running program agree with what was just
    // written.
    RWPause = RWPauseFromField(S(aRWpause->text()));
    WLage = aWLage->isChecked() ? 1 : 0;
    StopRW = aStopRW->isChecked() ? 1 : 0;
    GleisBM = aGleisBM->isChecked() ? 1 : 0;
    RangDirekt = aRangDirekt->isChecked() ? 1 : 0;
    ApplyPaternoster(v);
    if (MainLink != nullptr) {
        MainLink->EnableViewItems(AnzLupen, AnzBerue, false);
    }
    // Changing aMelK updates the channel counts at once but not this list, which follows here
    // after the save.
    FillDetectorList();
}

// Asks only when there is something to save. After a "No" the edits stay on the page and the
// button stays enabled, so the question comes again the next time the page is left.
void TfVedit::shConfigExit() {
    if (btnConfigSave->isEnabled() &&
        GetPrompter().MessageDlg("ACHTUNG - Config wurde geändert, sichern?", MsgKind::Warning,
                                 MsgButtons::YesNo) == MsgResult::Yes) {
        btnConfigSaveClick();
    }
}

} // namespace varex
