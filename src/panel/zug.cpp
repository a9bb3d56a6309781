/*
 * Places a train of the train table on a block or takes it off again, in a dialog whose two number
 * fields steer the buttons. A typed train number runs LokNrChange, which either opens the block
 * field or fills in the block the train already has; a typed block number runs BlockChange, which
 * decides on placing. The two click handlers then write the train and block entries together under
 * the layout lock and bring the main window's lists into line. Prepare has to run before each new
 * use, as the fields keep their contents.
 */
#include "panel/zug.h"

#include "controls/numedit.h"
#include "data/block_tab.h"
#include "data/layout_tables.h"
#include "data/zug_tab.h"
#include "engine/cab_switches.h"
#include "engine/panel_sink.h"
#include "panel/tolvane.h"
#include "platform/convert.h"
#include "platform/layout_lock.h"
#include "platform/prompter.h"
#include "platform/win1252.h"
#include "symbols/hauptgleis.h"

#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

#include <exception>
#include <string>
#include <utility>

namespace varex {

namespace {

constexpr const char* kNichtVorhanden = "Lok oder Block nicht vorhanden!";

// The first storage-yard block and the store's entry and exit block.
constexpr int kPaternoster = 456;
constexpr int kZugspeicher = 600;

// The number a field holds, when it is one within lo .. hi.
bool NumberIn(const TNumEdit* field, int lo, int hi, int& value) {
    // The range is tested after the conversion, so on false the value may hold a number outside
    // it; callers use it only on true.
    return TryStrToInt(field->Text(), value) && value >= lo && value <= hi;
}

QLabel* Caption(QWidget* parent, const QString& text, int left, int top) {
    auto* l = new QLabel(text, parent);
    l->move(left, top);
    l->adjustSize();
    return l;
}

// The block's symbols, when it has any.
void ShowBlock(int b) {
    // Not every block of the table is drawn on the panel, so the symbols are asked for first.
    if (HasSymbol(TLayoutTable::Bloecke, b)) {
        ArToBlock(b);
    }
}

} // namespace

TfZug::TfZug(QWidget* parent) : QDialog(parent) {
    setObjectName("fZug");
    setWindowTitle("Zug einsetzten");
    setFixedSize(338, 200);
    fZug = this;

    Caption(this, "Lok-Nr. (Varex)", 12, 14);
    LokNr = new TNumEdit(this);
    LokNr->setObjectName("LokNr");
    LokNr->setGeometry(120, 10, 70, 24);
    LokNr->SetMaskEdit("##0");
    LokNr->SetMax(400);
    LokName = new QLineEdit(this);
    LokName->setObjectName("LokName");
    LokName->setGeometry(198, 10, 128, 24);
    LokName->setEnabled(false);

    Caption(this, "Block zuordnen", 12, 46);
    Block = new TNumEdit(this);
    Block->setObjectName("Block");
    Block->setGeometry(120, 42, 70, 24);
    Block->SetMaskEdit("##0");
    Block->SetMax(699);
    Block->setEnabled(false);

    Caption(this, "Zug-Nr.", 12, 78);
    ZugNr = new QLineEdit(this);
    ZugNr->setObjectName("ZugNr");
    ZugNr->setGeometry(120, 74, 70, 24);

    Check = new QLabel(this);
    Check->setObjectName("Check");
    Check->setGeometry(12, 108, 314, 18);
    QFont bold = Check->font();
    bold.setBold(true);
    Check->setFont(bold);
    ErrMes = new QLabel(this);
    ErrMes->setObjectName("ErrMes");
    ErrMes->setGeometry(12, 130, 314, 18);
    ErrMes->setAlignment(Qt::AlignCenter);
    QPalette red = ErrMes->palette();
    red.setColor(QPalette::WindowText, QColor(255, 0, 0));
    ErrMes->setPalette(red);

    btnSet = new QPushButton("Zug zuordnen", this);
    btnSet->setObjectName("btnSet");
    btnSet->setGeometry(12, 160, 100, 28);
    btnSet->setEnabled(false);
    btnDel = new QPushButton("Zug entfernen", this);
    btnDel->setObjectName("btnDel");
    btnDel->setGeometry(118, 160, 100, 28);
    btnDel->setEnabled(false);
    btnEsc = new QPushButton("Abbrechen", this);
    btnEsc->setObjectName("btnEsc");
    btnEsc->setGeometry(226, 160, 100, 28);
    // In a QDialog, Enter would otherwise press an auto-default button while a number is being
    // typed.
    for (QPushButton* b : {btnSet, btnDel, btnEsc}) {
        b->setAutoDefault(false);
    }

    // Connected last, as the handlers write to labels and buttons that must exist by then.
    LokNr->OnChange = [this](QObject*) { LokNrChange(); };
    Block->OnChange = [this](QObject*) { BlockChange(); };
    connect(btnSet, &QPushButton::clicked, this, [this] { btnSetClick(); });
    connect(btnDel, &QPushButton::clicked, this, [this] { btnDelClick(); });
    connect(btnEsc, &QPushButton::clicked, this, [this] { btnEscClick(); });
}

TfZug::~TfZug() {
    if (fZug == this) {
        fZug = nullptr;
    }
}

void TfZug::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormActivate();
}

void TfZug::Prepare() {
    // "0" lies outside both checked ranges, so a change handler run by it shows no train or block.
    // The labels and buttons are reset afterwards.
    LokNr->SetText("0");
    Block->SetText("0");
    LokName->clear();
    Check->clear();
    ErrMes->clear();
    Block->setEnabled(false);
    ZugNr->clear();
    btnSet->setEnabled(false);
    btnDel->setEnabled(false);
}

void TfZug::FormActivate() {
    LokNr->setFocus();
}

// Sorts the train into one of three cases: not created, already on a block (it can at most be
// removed) or on no block (a block may be chosen).
void TfZug::LokNrChange() {
    int a = 0;
    if (!NumberIn(LokNr, 1, MaxZuege, a)) {
        return;
    }
    LayoutGuard guard(LayoutLock());
    const TvarexZug& zug = std::as_const(ZugTab)[a];
    // A name of two characters or fewer marks an entry of the table without a created train.
    if (zug.Name.view().size() <= 2) {
        // No block can be chosen for a train that does not exist.
        Block->setEnabled(false);
        Check->setText("Zug ist nicht angelegt");
        btnSet->setEnabled(false);
        btnDel->setEnabled(false);
        return;
    }
    LokName->setText(QString::fromStdString(Win1252ToUtf8(zug.Name.view())));
    if (zug.NrFpl.view().size() > 1) {
        ZugNr->setText(QString::fromStdString(Win1252ToUtf8(zug.NrFpl.view())));
    }
    if (zug.Ort != 0) {
        // The block shown first, so that its own check does not outlast this one.
        Block->setEnabled(false);
        Block->SetText(IntToStr(zug.Ort));
        Check->setText("Zug hat Block");
        btnSet->setEnabled(false);
        // Removal is offered at minimum speed or when the block's Stat is below 1. With Min 0 and
        // Vist 30, Stat 1 keeps the button disabled and Stat 0 enables it. An Ort outside the
        // block table counts as free, and InRange comes first so that the table is not indexed
        // with it.
        const bool free = !BlockTab.InRange(zug.Ort) || std::as_const(BlockTab)[zug.Ort].Stat < 1;
        btnDel->setEnabled(zug.Vist == zug.Min || free);
        return;
    }
    Block->setEnabled(true);
    // With "0" in the field no block is chosen yet; "Zug zuordnen" waits for BlockChange to accept
    // a number.
    Block->SetText("0");
    btnDel->setEnabled(false);
    Check->setText("Zug ok");
}

void TfZug::BlockChange() {
    int b = 0;
    if (!NumberIn(Block, 1, MaxBloecke, b)) {
        // Only a block of the block table can take a train.
        btnSet->setEnabled(false);
        return;
    }
    LayoutGuard guard(LayoutLock());
    const TvarexBlock& block = std::as_const(BlockTab)[b];
    // Tested before the block's kind, so an occupied storage-yard block is refused too.
    if (block.Zug != 0) {
        Check->setText("Block besetzt");
        btnSet->setEnabled(false);
        return;
    }
    // From 456 on Stat is not looked at: with Stat 0, block 456 is offered and block 455 is
    // refused. Block 600 falls in this range as well and differs only in its text.
    if (b >= kPaternoster) {
        Check->setText(b == kZugspeicher ? "Zugspeicher E/A" : "Paternostergleis ok");
        btnSet->setEnabled(true);
        return;
    }
    // Below 456 only Stat 1 lets a train be placed; 0 and the other values differ in the text
    // shown.
    switch (block.Stat) {
    case 1:
        Check->setText("Block verfügbar");
        btnSet->setEnabled(true);
        break;
    case 0:
        Check->setText("Block ist frei");
        btnSet->setEnabled(false);
        break;
    default:
        Check->setText("Block nicht verfügbar");
        btnSet->setEnabled(false);
        break;
    }
}

void TfZug::btnSetClick() {
    int a = 0;
    int b = 0;
    // Only the number ranges are checked here; whether the block can take the train was decided by
    // BlockChange through the button's state. A wrong number leaves the dialog open with the
    // message in it.
    if (!NumberIn(LokNr, 1, MaxZuege, a) || !NumberIn(Block, 1, MaxBloecke, b)) {
        ErrMes->setText(kNichtVorhanden);
        return;
    }
    TfTolvane* main = fTolvane;
    try {
        LayoutGuard guard(LayoutLock());
        TvarexZug& zug = ZugTab[a];
        TvarexBlock& block = BlockTab[b];
        zug.Ort = static_cast<std::int16_t>(b);
        if (main != nullptr) {
            main->TrainListAdd(a, b);
        }
        zug.Num = static_cast<std::int16_t>(a);
        // The block list counts from 1, so this is its first entry.
        zug.Block[1] = static_cast<std::int16_t>(b);
        // Target and actual speed start at the minimum, which is also the state in which
        // btnDelClick lets a train be removed.
        zug.Vsoll = zug.Min;
        zug.Vist = zug.Min;
        zug.RiSoll = 1;
        zug.RiIst = 1;
        zug.InAkt = 0;
        GetPanelSink().SetFontColor(PanelControl::lbZugNr, PanelColor::Blue);
        if (main != nullptr) {
            main->ZugSpeicherRemove(a);
        }

        // For block 34 with HPv 0, HaltBV becomes 34 and HaltV 0. With HPv 12 and BPv 11, HaltV
        // becomes 12 and BremsV 11; with HPv 12 and BPv 0, HaltV becomes 12 and HaltBV 34. Fields
        // a branch does not write keep their value, which btnDelClick sets to 0 on removal.
        if (block.HPv == 0) {
            zug.HaltBV = static_cast<std::int16_t>(b);
            zug.HaltV = 0;
        } else {
            zug.HaltV = block.HPv;
            if (block.BPv != 0) {
                zug.BremsV = block.BPv;
            } else {
                zug.HaltBV = static_cast<std::int16_t>(b);
            }
        }
        // The same choice for the R fields, made independently: a block may have HPv but no HPr.
        if (block.HPr == 0) {
            zug.HaltBR = static_cast<std::int16_t>(b);
            zug.HaltR = 0;
        } else {
            zug.HaltR = block.HPr;
            if (block.BPr != 0) {
                zug.BremsR = block.BPr;
            } else {
                zug.HaltBR = static_cast<std::int16_t>(b);
            }
        }

        // Converted before measuring, so that an umlaut counts as one character: "Ü1" has three
        // bytes in UTF-8 but two here, and is too short.
        const std::string nummer = Utf8ToWin1252(ZugNr->text().toStdString());
        // Under three characters the train gets no number and the block shows its Gleis text
        // instead. Longer input is cut to six: "1234567" becomes "123456".
        if (nummer.size() < 3) {
            zug.NrFpl = "";
            block.ZugNr = block.Gleis.view();
        } else {
            zug.NrFpl = Copy(nummer, 1, 6);
            block.ZugNr = zug.NrFpl.view();
        }
        block.Stat = 1;
        // A Zug other than 0 is what makes BlockChange report the block as occupied.
        block.Zug = static_cast<std::int16_t>(a);
        block.ZugVor = static_cast<std::int16_t>(a);
        block.ZugRi = 1;

        // The cab and the symbols follow once both table entries are complete. Train 7 is passed
        // as "007".
        CabShowTrain(a, IntToStrZero(a, 3));
        ShowBlock(b);
    } catch (const std::exception& e) {
        GetPrompter().ShowMessage(e.what());
    }
    accept();
}

void TfZug::btnDelClick() {
    int a = 0;
    int b = 0;
    // The block number comes from the field that LokNrChange filled with the train's Ort and
    // disabled against typing.
    if (!NumberIn(LokNr, 1, MaxZuege, a) || !NumberIn(Block, 1, MaxBloecke, b)) {
        GetPrompter().ShowMessage(kNichtVorhanden);
        return;
    }
    TfTolvane* main = fTolvane;
    try {
        LayoutGuard guard(LayoutLock());
        TvarexZug& zug = ZugTab[a];
        // Tested again under the lock, as the speed may have changed since the button was enabled.
        // A moving train closes the dialog with nothing altered.
        if (zug.Vist > zug.Min) {
            GetPrompter().ShowMessage("Zug fährt und kann nicht entfernt werden");
            accept();
            return;
        }
        // Ort 0 makes the train placeable again in LokNrChange and lets it belong in the train
        // storage list.
        zug.Ort = 0;
        zug.BremsV = zug.BremsR = zug.HaltV = zug.HaltR = zug.HaltBV = zug.HaltBR = 0;
        zug.Vsoll = zug.Vist = zug.VSollK = zug.Min;
        zug.InAkt = 1;
        zug.bHalt = 1;
        for (int i = 1; i <= 5; ++i) {
            // Str entries are emptied with -1, while Block and Korr below use 0.
            zug.Str[i] = -1;
        }
        for (int i = 1; i <= 20; ++i) {
            zug.Block[i] = 0;
            zug.Korr[i] = 0;
        }
        BlockVerlassen(BlockTab[b]);
        ShowBlock(b);
        GetPanelSink().SetFontColor(PanelControl::lbZugNr, PanelColor::Blue);
        if (main != nullptr) {
            // Does nothing while the storage list is not shown, and does not enter a name twice.
            main->ZugSpeicherAdd(a);
            main->TrainListRemove(a);
        }
    } catch (const std::exception& e) {
        GetPrompter().ShowMessage(e.what());
    }
    accept();
}

void TfZug::btnEscClick() {
    // Nothing has to be undone, as the tables are written only by the other two buttons.
    reject();
}

} // namespace varex
