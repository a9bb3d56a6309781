// The editor's element lists and grids, which show the name tables, and its push-button
// command grid (which shows the push-button table) and special-button grid.
#include "editor/page_fields.h"
#include "editor/page_taster.h"
#include "editor/vedit.h"
#include "editor/vedit_widgets.h"
#include "platform/errors.h"

#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>

#include <algorithm>
#include <array>

namespace varex {

using namespace vedit;

namespace {

constexpr std::array<const char*, kEditorLists> kListNames{
    "liBlock", "liWeiche", "liStrecke", "liBahnUG", "liZug", "liSchalter", "liTrenn"};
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

// Widens a list to its widest entry as the list's font measures it (never narrower than it was
// built), and moves the widgets of its page that stand right of it over by as much, the editor
// growing where its page would no longer hold them: no entry is cut, whatever face the system
// gives for the list's font.
void FitToEntries(QListWidget& list) {
    if (list.count() == 0) {
        return;
    }
    const int rowHeight = std::max(list.sizeHintForRow(0), 1);
    const bool scrolls = list.count() * rowHeight > list.height() - 2 * list.frameWidth();
    const int needed =
        list.sizeHintForColumn(0) + 2 * list.frameWidth() +
        (scrolls ? list.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &list) : 0);
    const int delta = needed - list.width();
    QWidget* page = list.parentWidget();
    if (delta <= 0 || page == nullptr) {
        return;
    }
    const int oldRight = list.geometry().right();
    list.resize(list.width() + delta, list.height());
    int rightmost = 0;
    for (QObject* child : page->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (w == nullptr || w == &list || w->isWindow()) {
            continue;
        }
        if (w->geometry().left() > oldRight) {
            w->move(w->x() + delta, w->y());
        }
        rightmost = std::max(rightmost, w->geometry().right());
    }
    // The page lies inside the editor's tab frame, a few pixels in from its edges (the page's
    // own width is known only once the editor has been shown).
    QWidget* editor = list.window();
    const int missing = editor != nullptr ? rightmost + 16 - editor->width() : 0;
    if (missing > 0) {
        editor->resize(editor->width() + missing, editor->height());
    }
}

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
            grid->verticalHeader()->setDefaultSectionSize(20);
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

void TfVedit::TasterTableLoaded() {
    EnsurePages();
    tasterPage_->TasterTabGeladen();
}

void TfVedit::TasterTableClosed() {
    EnsurePages();
    tasterPage_->TasterTabZeigen();
}

int TfVedit::TasterRowCount() const {
    EnsurePages();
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
    EnsurePages();
    return CellText(tTaster, row, 0);
}

std::string TfVedit::TasterCommand(int row) const {
    EnsurePages();
    return CellText(tTaster, row, 1);
}

void TfVedit::SetSoTastRowCount(int rows) {
    EnsurePages();
    tSoTast->setRowCount(std::max(rows, 0));
}

void TfVedit::SetSoTastRow(int row, const std::string& name, const std::string& number) {
    EnsurePages();
    if (row < 0 || row >= tSoTast->rowCount()) {
        throw RangeError();
    }
    tSoTast->setItem(row, 0, new QTableWidgetItem(Q(name)));
    tSoTast->setItem(row, 1, new QTableWidgetItem(Q(number)));
}

QListWidget* TfVedit::List(EditorList list) const {
    EnsurePages();
    return elementLists.at(static_cast<std::size_t>(list));
}

QTableWidget* TfVedit::Grid(EditorGrid grid) const {
    EnsurePages();
    return elementGrids.at(static_cast<std::size_t>(grid));
}

QPushButton* TfVedit::Button(EditorButton button) const {
    EnsurePages();
    return storeButtons.at(static_cast<std::size_t>(button));
}

void TfVedit::ShowNameList(EditorList list) {
    EnsurePages();
    QListWidget* widget = elementLists.at(static_cast<std::size_t>(list));
    const QSignalBlocker quiet(widget);
    widget->clear();
    for (const std::string& item : NameList(list).Items()) {
        widget->addItem(Q(item));
    }
    FitToEntries(*widget);
}

void TfVedit::ShowNameGrid(EditorGrid grid) {
    EnsurePages();
    QTableWidget* widget = elementGrids.at(static_cast<std::size_t>(grid));
    const TNameGrid& table = NameGrid(grid);
    const QSignalBlocker quiet(widget);
    widget->clearContents();
    widget->setRowCount(table.Count());
    for (int r = 0; r < table.Count(); ++r) {
        widget->setItem(r, 0, new QTableWidgetItem(Q(table.Row(r).Name)));
        widget->setItem(r, 1, new QTableWidgetItem(Q(table.Row(r).Index)));
    }
}

void TfVedit::ShowNameTables() {
    EnsurePages();
    for (int l = 0; l < kEditorLists; ++l) {
        ShowNameList(static_cast<EditorList>(l));
    }
    for (int g = 0; g < kEditorGrids; ++g) {
        ShowNameGrid(static_cast<EditorGrid>(g));
    }
    for (const ElementPlace& place : kElementPlaces) {
        const int count = place.list >= 0
                              ? elementLists[static_cast<std::size_t>(place.list)]->count()
                              : elementGrids[static_cast<std::size_t>(place.grid)]->rowCount();
        if (place.list >= 0 && count > 0) {
            QListWidget* list = elementLists[static_cast<std::size_t>(place.list)];
            const QSignalBlocker quiet(list);
            list->setCurrentRow(0);
        }
        storeButtons[static_cast<std::size_t>(place.button)]->setEnabled(count > 0);
    }
    // The pages built so far show their first element (or their reset state).
    for (vedit::TElementPage* page : elementPages_) {
        page->NameTablesShown();
    }
}

} // namespace varex
