// The push-button command table and the special buttons on the tab "Tasten".
#include "editor/page_taster.h"
#include "data/program_events.h"

#include "controls/numedit.h"
#include "data/sondertasten_tab.h"
#include "editor/taster_table.h"
#include "editor/vedit.h"
#include "editor/vedit_widgets.h"
#include "platform/convert.h"
#include "platform/errors.h"
#include "platform/layout_lock.h"
#include "platform/prompter.h"
#include "platform/win1252.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>

#include <utility>

namespace varex::vedit {

namespace {

// The title row of the special-button grid is not edited in place.
class TitleRowLocked : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        if (index.row() == 0) {
            return nullptr;
        }
        return QStyledItemDelegate::createEditor(parent, option, index);
    }
};

// The wait cursor for the life of the object.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

std::string Cell(const QTableWidget* grid, int row, int column) {
    const QTableWidgetItem* item = grid->item(row, column);
    return item == nullptr ? std::string() : S(item->text());
}

QPushButton* AddButton(QWidget* sheet, const char* name, const char* text, int x, int y, int w) {
    auto* b = new QPushButton(QString::fromUtf8(text), sheet);
    b->setObjectName(name);
    b->setGeometry(x, y, w, 25);
    return b;
}

} // namespace

TTasterPage::TTasterPage(TfVedit& editor, QWidget* sheet) : editor_(editor) {
    QTableWidget* soTast = editor_.tSoTast;
    soTast->setGeometry(8, 8, 160, 330);
    soTast->setItemDelegate(new TitleRowLocked(soTast));
    soTast->verticalHeader()->setDefaultSectionSize(20);
    btnTAdd = AddButton(sheet, "btnTAdd", "+", 8, 346, 30);
    btnTDel = AddButton(sheet, "btnTDel", "-", 42, 346, 30);
    btnTTast = AddButton(sheet, "btnTTast", "Übernehmen", 76, 346, 92);
    connect(btnTAdd, &QPushButton::clicked, this, [this] { btnTAddClick(); });
    connect(btnTDel, &QPushButton::clicked, this, [this] { btnTDelClick(); });
    connect(btnTTast, &QPushButton::clicked, this, [this] { btnTTastClick(); });

    editor_.tTaster->setGeometry(176, 8, 240, 330);
    editor_.tTaster->verticalHeader()->setDefaultSectionSize(20);
    tKey = new TNumEdit(sheet);
    tKey->setObjectName("tKey");
    tKey->setGeometry(176, 346, 72, 22);
    tKey->SetMaskEdit("###0");
    tKey->SetText("0");
    tKey->OnExit = [this](QObject*) { tKeyExit(); };
    tWert = new QLineEdit(sheet);
    tWert->setObjectName("tWert");
    tWert->setGeometry(252, 346, 164, 22);
    tWert->setMaxLength(25);
    btnTKeyIns = AddButton(sheet, "btnTKeyIns", "Zeile hinzufügen", 176, 374, 118);
    btnTKeyIns->setEnabled(false);
    btnTKeyDel = AddButton(sheet, "btnTKeyDel", "Zeile löschen", 298, 374, 118);
    connect(btnTKeyIns, &QPushButton::clicked, this, [this] { btnTKeyInsClick(); });
    connect(btnTKeyDel, &QPushButton::clicked, this, [this] { btnTKeyDelClick(); });

    mnuDelTast = new QAction(QString::fromUtf8("Tastertabelle löschen"), &editor_);
    mnuDelTast->setObjectName("mnuDelTast");
    connect(mnuDelTast, &QAction::triggered, this, [this] { mnuDelTastClick(); });
    mnuNewTast = new QAction(QString::fromUtf8("Tastertabelle erstellen"), &editor_);
    mnuNewTast->setObjectName("mnuNewTast");
    connect(mnuNewTast, &QAction::triggered, this, [this] { mnuNewTastClick(); });

    // The editor may be built after a layout was loaded: the grid shows what the table holds.
    TasterTabZeigen();
}

// ---- The push-button rows

void TTasterPage::ShowRow(int row, const TTasterZeile& zeile) {
    QTableWidget* grid = editor_.tTaster;
    grid->setItem(row, 0, new QTableWidgetItem(Q(Win1252ToUtf8(zeile.Taste))));
    grid->setItem(row, 1, new QTableWidgetItem(Q(Win1252ToUtf8(zeile.Befehl))));
}

void TTasterPage::TasterTabZeigen() {
    std::vector<TTasterZeile> rows;
    {
        LayoutGuard guard(LayoutLock());
        rows = TastenBefehlZeilen();
    }
    // Row 0 keeps the grid's own titles.
    editor_.tTaster->setRowCount(static_cast<int>(rows.size()));
    for (std::size_t i = 1; i < rows.size(); ++i) {
        ShowRow(static_cast<int>(i), rows[i]);
    }
}

void TTasterPage::TasterTabGeladen() {
    {
        LayoutGuard guard(LayoutLock());
        TTasterEdit edit;
        edit.Publish();
    }
    TasterTabZeigen();
}

void TTasterPage::Generate(const std::vector<TTasterZeile>& rows) {
    std::vector<TTasterEinfuegung> done;
    {
        LayoutGuard guard(LayoutLock());
        TTasterEdit edit;
        done = edit.Insert(rows);
        edit.Publish();
    }
    QTableWidget* grid = editor_.tTaster;
    for (const TTasterEinfuegung& e : done) {
        grid->insertRow(e.row);
        ShowRow(e.row, e.zeile);
    }
}

void TTasterPage::bTasterTab(int block) {
    LayoutGuard guard(LayoutLock());
    Generate(bTasterZeilen(block));
}

void TTasterPage::wTasterTab(int turnout) {
    LayoutGuard guard(LayoutLock());
    Generate(wTasterZeilen(turnout));
}

void TTasterPage::sTasterTab(int signal) {
    LayoutGuard guard(LayoutLock());
    Generate(sTasterZeilen(signal));
}

void TTasterPage::fTasterTab(int route) {
    LayoutGuard guard(LayoutLock());
    Generate(fTasterZeilen(route));
}

void TTasterPage::uTasterTab(int crossing) {
    LayoutGuard guard(LayoutLock());
    Generate(uTasterZeilen(crossing));
}

void TTasterPage::ekTasterTab(int other) {
    LayoutGuard guard(LayoutLock());
    Generate(ekTasterZeilen(other));
}

void TTasterPage::tTasterTab(int schalter) {
    LayoutGuard guard(LayoutLock());
    Generate(tTasterZeilen(schalter));
}

void TTasterPage::mnuNewTastClick() {
    WaitCursor wait;
    try {
        std::vector<TTasterZeile> rows;
        {
            LayoutGuard guard(LayoutLock());
            rows = AlleTasterZeilen();
        }
        Generate(rows);
    } catch (const VarexError& e) {
        GetPrompter().ShowMessage(e.what());
    }
}

void TTasterPage::mnuDelTastClick() {
    const bool loeschen =
        GetPrompter().MessageDlg(
            "Sollen alle automatisch erstellten Stelltischbefehle glöscht werden?",
            MsgKind::Warning, MsgButtons::YesNo) == MsgResult::Yes;
    try {
        std::vector<int> removed;
        {
            LayoutGuard guard(LayoutLock());
            TTasterEdit edit;
            if (loeschen) {
                removed = edit.RemoveGenerated();
            }
            edit.Publish();
        }
        for (int r : removed) {
            editor_.tTaster->removeRow(r);
        }
    } catch (const VarexError& e) {
        GetPrompter().ShowMessage(e.what());
    }
}

void TTasterPage::tKeyExit() {
    if (tKey->Text().size() > 3) {
        btnTKeyIns->setEnabled(true);
    }
}

void TTasterPage::btnTKeyInsClick() {
    const QString command = tWert->text();
    if (command.size() <= 3) {
        return;
    }
    // A key that names no pair of buttons would never be pressed and would stand out of order.
    const std::optional<std::string> key = HandSchluessel(tKey->Text());
    if (!key) {
        GetPrompter().ShowMessage(kHandSchluesselFehler);
        return;
    }
    try {
        Generate({{*key, S(command)}});
    } catch (const VarexError& e) {
        GetPrompter().ShowMessage(e.what());
    }
    tKey->SetText("0");
    tWert->clear();
    btnTKeyIns->setEnabled(false);
}

void TTasterPage::btnTKeyDelClick() {
    QTableWidget* grid = editor_.tTaster;
    const int row = grid->currentRow();
    if (row < 1 || row >= grid->rowCount()) {
        return; // no row chosen, or the titles
    }
    try {
        bool removed = false;
        {
            LayoutGuard guard(LayoutLock());
            TTasterEdit edit;
            removed = edit.Remove(row);
            edit.Publish();
        }
        if (removed) {
            grid->removeRow(row);
        }
    } catch (const VarexError& e) {
        GetPrompter().ShowMessage(e.what());
    }
}

// ---- The special buttons

void TTasterPage::btnTAddClick() {
    QTableWidget* grid = editor_.tSoTast;
    int row = grid->currentRow();
    if (row < 0) {
        row = grid->rowCount(); // no row chosen: a new last row
    }
    row = std::min(std::max(row, 1), grid->rowCount()); // the titles stay in row 0
    grid->insertRow(row);
    grid->setCurrentCell(row, 0);
}

void TTasterPage::btnTDelClick() {
    QTableWidget* grid = editor_.tSoTast;
    const int row = grid->currentRow();
    if (grid->rowCount() <= 2 || row < 1 || row >= grid->rowCount()) {
        return; // the titles and one row stay
    }
    grid->removeRow(row);
}

void TTasterPage::btnTTastClick() {
    editor_.SetStatusPanel(0, "");
    const QTableWidget* grid = editor_.tSoTast;
    const int rows = std::max(grid->rowCount(), 1);
    try {
        LayoutGuard guard(LayoutLock());
        GrowTable<TvarexSondertaste> next = SondertastenTab;
        next.SetLength(rows);
        next[0].Bez = "0";
        next[0].Num = 0;
        for (int r = 1; r < rows; ++r) {
            TvarexSondertaste& t = next[r];
            t.Bez = Utf8ToWin1252(Cell(grid, r, 0));
            int number = 0;
            // Not a number, or none that a record holds: not configured.
            if (!TryStrToInt(Cell(grid, r, 1), number) || !std::in_range<std::int16_t>(number)) {
                number = 0;
            }
            t.Num = static_cast<std::int16_t>(number);
        }
        SondertastenTab = std::move(next);
        AnzSondertasten = static_cast<std::int16_t>(rows);
    } catch (const VarexError& e) {
        GetPrompter().ShowMessage(e.what());
        return;
    }
    NoteProgramEvent(ProgramEvent::ElementStored, "Sondertasten");
}

} // namespace varex::vedit
