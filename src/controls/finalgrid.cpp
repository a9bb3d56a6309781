#include "controls/finalgrid.h"

#include "controls/inplaceedit.h"
#include "platform/convert.h"
#include "platform/datetime.h"
#include "platform/errors.h"
#include "platform/filereplace.h"
#include "platform/prompter.h"
#include "platform/win1252.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <algorithm>

namespace varex {

namespace {

Qt::Alignment ToQt(TAlignment a) {
    switch (a) {
    case TAlignment::taRightJustify:
        return Qt::AlignRight | Qt::AlignVCenter;
    case TAlignment::taCenter:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    case TAlignment::taLeftJustify:
        break;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

} // namespace

// --- the model the view shows: data rows below the title row ---

class GridModel : public QAbstractTableModel {
public:
    explicit GridModel(TFinalGrid* grid) : QAbstractTableModel(grid), grid_(grid) {}

    int rowCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : std::max(0, grid_->RowCount() - grid_->FixedRows());
    }
    int columnCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : grid_->ColCount();
    }
    QVariant data(const QModelIndex& index, int role) const override {
        const int col = index.column();
        const int row = index.row() + grid_->FixedRows();
        if (row >= grid_->RowCount() || col >= grid_->ColCount()) {
            return {};
        }
        const bool hasColumn = col < grid_->Columns().Count();
        switch (role) {
        case Qt::DisplayRole:
            return QString::fromStdString(grid_->DisplayText(col, row));
        case Qt::TextAlignmentRole:
            return hasColumn ? QVariant(ToQt(grid_->Columns()[col].Alignment())) : QVariant();
        case Qt::BackgroundRole:
            if (grid_->rowColorOn_ && row % 2 == 0) {
                return grid_->rowColor_;
            }
            return hasColumn ? QVariant(grid_->Columns()[col].Color()) : QVariant();
        default:
            return {};
        }
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override {
        if (o != Qt::Horizontal || grid_->FixedRows() == 0 || section >= grid_->ColCount()) {
            return {};
        }
        if (role == Qt::DisplayRole) {
            return QString::fromStdString(grid_->DisplayText(section, 0));
        }
        if (role == Qt::TextAlignmentRole && section < grid_->Columns().Count()) {
            return QVariant(ToQt(grid_->Columns()[section].Title().Alignment()));
        }
        if (role == Qt::FontRole && section < grid_->Columns().Count()) {
            return grid_->Columns()[section].Title().Font();
        }
        return {};
    }
    Qt::ItemFlags flags(const QModelIndex&) const override {
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    }
    void Reset() {
        beginResetModel();
        endResetModel();
    }
    void CellChanged(int col, int row) {
        if (row < grid_->FixedRows()) {
            emit headerDataChanged(Qt::Horizontal, col, col);
            return;
        }
        const QModelIndex i = index(row - grid_->FixedRows(), col);
        emit dataChanged(i, i);
    }

private:
    TFinalGrid* grid_;
};

// --- cell drawing of the data area ---

class GridDelegate : public QStyledItemDelegate {
public:
    explicit GridDelegate(TFinalGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const int col = index.column();
        const int row = index.row() + grid_->FixedRows();
        TGridDrawState state = 0;
        if (option.state & QStyle::State_Selected) {
            state |= gdSelected;
        }
        if (col == grid_->Col() && row == grid_->Row() && grid_->hasFocus()) {
            state |= gdFocused;
        }
        if (col < grid_->FixedCols()) {
            state |= gdFixed;
        }
        grid_->DrawCell(*painter, option.rect, col, row, state);
    }

private:
    TFinalGrid* grid_;
};

// --- the title row, drawn like the fixed cells of the data area ---

class GridHeader : public QHeaderView {
public:
    explicit GridHeader(TFinalGrid* grid) : QHeaderView(Qt::Horizontal, grid), grid_(grid) {}

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override {
        if (!rect.isValid() || logicalIndex < 0 || logicalIndex >= grid_->ColCount() ||
            grid_->FixedRows() == 0) {
            return;
        }
        grid_->DrawCell(*painter, rect, logicalIndex, 0, gdFixed);
    }

private:
    TFinalGrid* grid_;
};

// --- column menus ---

bool MenuAutoPopup(const QMenu* menu) {
    const QVariant v = menu->property("AutoPopup");
    return !v.isValid() || v.toBool();
}

void SetMenuAutoPopup(QMenu* menu, bool on) {
    menu->setProperty("AutoPopup", on);
}

QObject* MenuPopupComponent(const QMenu* menu) {
    return menu->property("PopupComponent").value<QObject*>();
}

// --- columns and titles ---

void TColumnTitle::SetAlignment(TAlignment a) {
    if (alignmentGiven_ && a == alignment_) {
        return;
    }
    alignment_ = a;
    alignmentGiven_ = true;
    column_->Changed();
}

void TColumnTitle::SetCaption(const std::string& c) {
    if (captionGiven_ && c == caption_) {
        return;
    }
    caption_ = c;
    captionGiven_ = true;
    column_->Changed();
}

QFont TColumnTitle::Font() const {
    if (fontGiven_) {
        return font_;
    }
    const TFinalGrid* g = column_->Grid();
    return g != nullptr ? g->font() : column_->Font();
}

void TColumnTitle::SetFont(const QFont& f) {
    if (fontGiven_ && f == font_) {
        return;
    }
    font_ = f;
    fontGiven_ = true;
    column_->Changed();
}

void TColumnTitle::Assign(const TColumnTitle& source) {
    if (source.alignmentGiven_) {
        SetAlignment(source.alignment_);
    }
    if (source.captionGiven_) {
        SetCaption(source.caption_);
    }
    if (source.fontGiven_) {
        SetFont(source.font_);
    }
}

void TColumnTitle::RestoreDefaults() {
    alignmentGiven_ = false;
    captionGiven_ = false;
    fontGiven_ = false;
    alignment_ = TAlignment::taLeftJustify;
    caption_.clear();
    column_->Changed();
}

TColumn::TColumn(TFinalGridColumns* owner, int internalCol)
    : owner_(owner), internalCol_(internalCol), title_(this) {}

TFinalGrid* TColumn::Grid() const {
    return owner_ != nullptr ? owner_->Grid() : nullptr;
}

void TColumn::Changed() {
    if (TFinalGrid* g = Grid()) {
        g->viewport()->update();
        g->horizontalHeader()->viewport()->update();
    }
}

void TColumn::SetAlignment(TAlignment a) {
    if (alignmentGiven_ && a == alignment_) {
        return;
    }
    alignment_ = a;
    alignmentGiven_ = true;
    Changed();
}

void TColumn::SetButtonStyle(TColumnButtonStyle s) {
    if (s != buttonStyle_) {
        buttonStyle_ = s;
        Changed();
    }
}

void TColumn::SetFormat(TColumnFormat f) {
    if (f != format_) {
        format_ = f;
        displayMask_.clear();
        Changed();
    }
}

QColor TColumn::Color() const {
    if (colorGiven_) {
        return color_;
    }
    const TFinalGrid* g = Grid();
    return g != nullptr ? g->Color() : QColor(Qt::white);
}

void TColumn::SetColor(QColor c) {
    if (colorGiven_ && c == color_) {
        return;
    }
    color_ = c;
    colorGiven_ = true;
    Changed();
}

QFont TColumn::Font() const {
    if (fontGiven_) {
        return font_;
    }
    const TFinalGrid* g = Grid();
    return g != nullptr ? g->font() : font_;
}

void TColumn::SetFont(const QFont& f) {
    if (fontGiven_ && f == font_) {
        return;
    }
    font_ = f;
    fontGiven_ = true;
    Changed();
}

bool TColumn::ReadOnly() const {
    if (readOnlyGiven_) {
        return readOnly_;
    }
    const TFinalGrid* g = Grid();
    return g == nullptr || (g->Options() & goEditing) == 0;
}

void TColumn::SetReadOnly(bool r) {
    if (readOnlyGiven_ && r == readOnly_) {
        return;
    }
    readOnly_ = r;
    readOnlyGiven_ = true;
    Changed();
}

void TColumn::SetDisplayMask(const std::string& m) {
    displayMask_ = m;
    Changed();
}

void TColumn::Assign(const TColumn& source) {
    RestoreDefaults();
    if (source.colorGiven_) {
        SetColor(source.color_);
    }
    if (source.alignmentGiven_) {
        SetAlignment(source.alignment_);
    }
    if (source.readOnlyGiven_) {
        SetReadOnly(source.readOnly_);
    }
    if (source.fontGiven_) {
        SetFont(source.font_);
    }
    title_.Assign(source.title_);
    DropDownRows = source.DropDownRows;
    SetButtonStyle(source.buttonStyle_);
    pickList_ = source.pickList_;
    PopupMenu = source.PopupMenu;
}

void TColumn::RestoreDefaults() {
    title_.RestoreDefaults();
    alignmentGiven_ = false;
    colorGiven_ = false;
    readOnlyGiven_ = false;
    fontGiven_ = false;
    alignment_ = TAlignment::taLeftJustify;
    pickList_.clear();
    buttonStyle_ = TColumnButtonStyle::cbsAuto;
    Changed();
}

TColumn& TFinalGridColumns::Add() {
    items_.push_back(std::make_unique<TColumn>(this, Count()));
    if (grid_ != nullptr && grid_->updateCount_ < 1) {
        grid_->SetColCountFromColumns(Count());
    }
    return *items_.back();
}

void TFinalGridColumns::Delete(int index) {
    if (index < 0 || index >= Count()) {
        throw RangeError();
    }
    items_.erase(items_.begin() + index);
    if (grid_ != nullptr && grid_->updateCount_ == 0) {
        grid_->SetColCountFromColumns(grid_->ColCount() - 1);
    }
}

TColumn& TFinalGridColumns::operator[](int index) {
    if (index < 0 || index >= Count()) {
        throw RangeError();
    }
    return *items_[static_cast<std::size_t>(index)];
}

const TColumn& TFinalGridColumns::operator[](int index) const {
    if (index < 0 || index >= Count()) {
        throw RangeError();
    }
    return *items_[static_cast<std::size_t>(index)];
}

void TFinalGridColumns::Assign(const TFinalGridColumns& source) {
    if (&source == this) {
        return;
    }
    while (Count() > source.Count()) {
        Delete(Count() - 1);
    }
    while (Count() < source.Count()) {
        Add();
    }
    for (int i = 0; i < Count(); ++i) {
        (*this)[i].Assign(source[i]);
    }
}

// --- the grid ---

TFinalGrid::TFinalGrid(QWidget* parent) : QTableView(parent) {
    color_ = palette().color(QPalette::Base);
    rowColor_ = color_;
    cells_.assign(5, std::vector<std::string>(static_cast<std::size_t>(colCount_)));
    columns_ = std::make_unique<TFinalGridColumns>(this);
    for (int i = 0; i < colCount_; ++i) {
        columns_->items_.push_back(std::make_unique<TColumn>(columns_.get(), i));
    }
    options_ =
        goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goColSizing | goEditing;
    fixedColor_ = palette().color(QPalette::Button);
    model_ = new GridModel(this);
    setHorizontalHeader(new GridHeader(this));
    setModel(model_);
    setItemDelegate(new GridDelegate(this));
    setShowGrid(false);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(20);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->viewport()->installEventFilter(this);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    editor_ = new TFinalGridInplaceEdit(this);
    updateCount_ = 0;
    MoveTo(col_, row_);
}

TFinalGrid::~TFinalGrid() {
    updateCount_ = 2;
    sortList_.clear();
    // the editor goes first, while the grid it commits to is still whole
    editorShown_ = false;
    editor_->SetModified(false);
    delete editor_;
    editor_ = nullptr;
}

void TFinalGrid::CheckCell(int col, int row) const {
    if (col < 0 || col >= colCount_ || row < 0 || row >= RowCount()) {
        throw RangeError();
    }
}

const std::string& TFinalGrid::Cell(int col, int row) const {
    CheckCell(col, row);
    return cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
}

void TFinalGrid::SetCell(int col, int row, const std::string& text) {
    CheckCell(col, row);
    cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] = text;
    model_->CellChanged(col, row);
}

std::string TFinalGrid::DisplayText(int col, int row) const {
    std::string text = Cell(col, row);
    if (col >= columns_->Count()) {
        return text;
    }
    const TColumn& c = (*columns_)[col];
    if (row < fixedRows_) {
        return c.Title().Caption().empty() ? text : c.Title().Caption();
    }
    const std::string& mask = c.DisplayMask();
    if (!mask.empty()) {
        if (c.Format() == TColumnFormat::cfNumber) {
            double v = 0;
            if (TryStrToFloat(text, v)) {
                return FormatFloat(mask, v);
            }
        } else if (c.Format() == TColumnFormat::cfDate) {
            TDateTime v = 0;
            if (TryStrToDateTime(text, v)) {
                return FormatDateTime(mask, v);
            }
        }
    }
    return text;
}

void TFinalGrid::ResetModel() {
    model_->Reset();
    if (row_ >= RowCount()) {
        row_ = RowCount() - 1;
    }
    if (col_ >= colCount_) {
        col_ = colCount_ - 1;
    }
    if (row_ >= fixedRows_ && col_ >= 0) {
        const QModelIndex i = model_->index(row_ - fixedRows_, col_);
        selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect);
    }
    if (editorShown_) {
        editor_->Load();
        PlaceEditor();
    }
}

void TFinalGrid::SetColCount(int n) {
    n = std::max(n, 1);
    if (n == colCount_) {
        return;
    }
    colCount_ = n;
    for (auto& row : cells_) {
        row.resize(static_cast<std::size_t>(n));
    }
    SyncColumns();
    ResetModel();
}

void TFinalGrid::SetColCountFromColumns(int n) {
    if (updateCount_ >= 1) {
        return;
    }
    ++updateCount_;
    SetColCount(n);
    --updateCount_;
}

void TFinalGrid::SyncColumns() {
    if (updateCount_ != 0) {
        return;
    }
    ++updateCount_;
    auto& items = columns_->items_;
    while (static_cast<int>(items.size()) > colCount_) {
        items.erase(items.begin() + colCount_);
    }
    while (static_cast<int>(items.size()) < colCount_) {
        columns_->Add();
    }
    --updateCount_;
}

void TFinalGrid::SetRowCount(int n) {
    n = std::max(n, fixedRows_ + 1);
    if (n == RowCount()) {
        return;
    }
    cells_.resize(static_cast<std::size_t>(n),
                  std::vector<std::string>(static_cast<std::size_t>(colCount_)));
    ResetModel();
}

void TFinalGrid::SetFixedRows(int n) {
    n = std::clamp(n, 0, RowCount() - 1);
    fixedRows_ = n;
    horizontalHeader()->setVisible(n > 0);
    if (row_ < n) {
        row_ = n;
    }
    ResetModel();
}

void TFinalGrid::SetOptions(std::uint32_t options) {
    options_ = options;
    if (!(options_ & goEditing) && editorShown_) {
        HideEditor();
    }
    setSelectionBehavior((options_ & goRowSelect) ? SelectRows : SelectItems);
    viewport()->update();
}

void TFinalGrid::SetRowCountMin(int n) {
    rowCountMin_ = std::max(n, 0);
    if (rowCountMin_ > 0 && RowCount() < rowCountMin_) {
        SetRowCount(rowCountMin_);
    }
}

void TFinalGrid::SetRowColor(QColor c) {
    if (c != rowColor_) {
        rowColor_ = c;
        rowColorOn_ = true;
    }
    viewport()->update();
}

void TFinalGrid::SetFixedLineColor(QColor c) {
    fixedLineColor_ = c;
    viewport()->update();
}

void TFinalGrid::SetFixedColor(QColor c) {
    fixedColor_ = c;
    viewport()->update();
}

void TFinalGrid::SetGridLineWidth(int w) {
    gridLineWidth_ = std::max(w, 0);
    viewport()->update();
}

void TFinalGrid::DrawCell(QPainter& p, const QRect& area, int col, int row, TGridDrawState state) {
    const int lw = gridLineWidth_;
    const QRect r = area.adjusted(0, 0, -lw, -lw);
    const bool fixed = (state & gdFixed) != 0;
    const bool selected = (state & gdSelected) != 0;
    const bool focused = (state & gdFocused) != 0;
    std::string text = Cell(col, row);
    TAlignment alignment = TAlignment::taLeftJustify;

    // The base grid's colours: the selection highlighted unless it is the focused cell.
    QBrush brush(color_);
    QColor fontColor = palette().color(QPalette::Text);
    QFont cellFont = font();
    if (selected && (!focused || (options_ & (goDrawFocusSelected | goRowSelect)))) {
        brush = palette().color(QPalette::Highlight);
        fontColor = palette().color(QPalette::HighlightedText);
    }
    if (col < columns_->Count()) {
        const TColumn& c = (*columns_)[col];
        alignment = c.Alignment();
        cellFont = c.Font();
        if (row < fixedRows_) {
            alignment = c.Title().Alignment();
            cellFont = c.Title().Font();
        }
        if (!((selected && (options_ & goRowSelect)) || focused)) {
            fontColor = palette().color(QPalette::Text);
            brush = c.Color();
        }
        text = DisplayText(col, row);
    }
    if (fixed || row < fixedRows_) {
        brush = fixedColor_;
        fontColor = palette().color(QPalette::Text);
    }
    if (OnGetCellColor) {
        OnGetCellColor(this, row, col, state, brush, cellFont, fontColor);
    }
    p.save();
    p.setFont(cellFont);
    if (rowColorOn_ && !fixed && row % 2 == 0) {
        brush = rowColor_;
        p.fillRect(r, brush);
    }
    // The text, over the cell filled with the brush.
    p.fillRect(r, brush.color());
    p.setClipRect(r);
    p.setPen(fontColor);
    const int width = p.fontMetrics().horizontalAdvance(QString::fromStdString(text));
    int x = r.left() + 2;
    if (alignment == TAlignment::taRightJustify) {
        x = r.right() + 1 - width - 3;
    } else if (alignment == TAlignment::taCenter) {
        x = r.left() + r.width() / 2 - width / 2;
    }
    p.drawText(QPoint(x, r.top() + 2 + p.fontMetrics().ascent()), QString::fromStdString(text));
    p.setClipping(false);
    // The cell's lines: its rectangle grown by one pixel per line width, outlined.
    const QColor line = fixed ? fixedLineColor_ : gridLineColor_;
    QRect frame = r;
    for (int i = 0; i < lw; ++i) {
        frame.adjust(-1, -1, 1, 1);
        p.fillRect(QRect(frame.left(), frame.top(), frame.width(), 1), line);
        p.fillRect(QRect(frame.left(), frame.bottom(), frame.width(), 1), line);
        p.fillRect(QRect(frame.left(), frame.top(), 1, frame.height()), line);
        p.fillRect(QRect(frame.right(), frame.top(), 1, frame.height()), line);
    }
    p.restore();
}

void TFinalGrid::SetGridLineColor(QColor c) {
    gridLineColor_ = c;
    viewport()->update();
}

void TFinalGrid::SetColor(QColor c) {
    color_ = c;
    viewport()->update();
}

bool TFinalGrid::SelectCell(int col, int row) {
    bool can = true;
    if (OnSelectCell) {
        OnSelectCell(this, col, row, can);
    }
    return can;
}

void TFinalGrid::MoveTo(int col, int row) {
    if (col < 0 || col >= colCount_ || row < 0 || row >= RowCount()) {
        return;
    }
    col_ = col;
    row_ = row;
    if (row >= fixedRows_) {
        const QModelIndex i = model_->index(row - fixedRows_, col);
        selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect);
        scrollTo(i);
    }
    if (editorShown_) {
        editor_->Load();
        PlaceEditor();
    }
}

void TFinalGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    if (!current.isValid()) {
        return;
    }
    const int col = current.column();
    const int row = current.row() + fixedRows_;
    if (col == col_ && row == row_) {
        return;
    }
    col_ = col;
    row_ = row;
    if (editorShown_) {
        editor_->Load();
        PlaceEditor();
    }
}

void TFinalGrid::MoveRow(int from, int to) {
    CheckCell(0, from);
    CheckCell(0, to);
    if (from == to) {
        return;
    }
    auto first = cells_.begin();
    if (from < to) {
        std::rotate(first + from, first + from + 1, first + to + 1);
    } else {
        std::rotate(first + to, first + from, first + from + 1);
    }
    model_->Reset();
    MoveTo(col_, row_);
}

void TFinalGrid::AppendRow() {
    if (BeforeInsert) {
        BeforeInsert(this);
    }
    SetRowCount(RowCount() + 1);
    SelectCell(col_, RowCount() - 1); // asked, the answer is not used
}

void TFinalGrid::InsertRow(int row) {
    if (row < fixedRows_ || row >= RowCount()) {
        throw RangeError();
    }
    if (BeforeInsert) {
        BeforeInsert(this);
    }
    cells_.insert(cells_.begin() + row,
                  std::vector<std::string>(static_cast<std::size_t>(colCount_)));
    ResetModel();
}

void TFinalGrid::DeleteRow(int row) {
    if (row < fixedRows_ || row >= RowCount()) {
        throw RangeError();
    }
    if (BeforeDelete) {
        BeforeDelete(this);
    }
    if ((rowCountMin_ > 0 && RowCount() <= rowCountMin_) || RowCount() <= fixedRows_ + 1) {
        auto& cells = cells_[static_cast<std::size_t>(row)];
        for (int c = std::max(fixedCols_, 0); c < colCount_; ++c) {
            cells[static_cast<std::size_t>(c)].clear();
        }
    } else {
        cells_.erase(cells_.begin() + row);
    }
    ResetModel();
}

void TFinalGrid::ClearRows() {
    for (int r = RowCount() - 1; r >= fixedRows_; --r) {
        if (r < RowCount()) {
            DeleteRow(r);
        }
    }
}

void TFinalGrid::GotoCell(int col, int row) {
    col = std::max(col, fixedCols_);
    row = std::max(row, fixedRows_);
    if (col >= colCount_ || row >= RowCount()) {
        return;
    }
    if (SelectCell(col, row)) {
        MoveTo(col, row);
    }
}

void TFinalGrid::SwapRows(int fromIndex, int toIndex) {
    if (fromIndex < toIndex) {
        MoveRow(toIndex, fromIndex);
        MoveRow(fromIndex + 1, toIndex);
    } else if (toIndex < fromIndex) {
        MoveRow(fromIndex, toIndex);
        MoveRow(toIndex + 1, fromIndex);
    }
}

// --- row text file ---

void TFinalGrid::SaveToFile(const std::string& fileName, char separator) const {
    std::string out;
    for (int r = 1; r < RowCount(); ++r) {
        for (int c = 0; c < colCount_; ++c) {
            out += Utf8ToWin1252(Cell(c, r));
            out += separator;
        }
        out += "\r\n";
    }
    ReplaceFile(fileName, out);
}

void TFinalGrid::LoadFromFile(const std::string& fileName, char separator) {
    if (!FileExists(fileName)) {
        return;
    }
    ClearRows();
    std::string content;
    try {
        content = ReadWholeFile(fileName);
    } catch (const FileError&) {
        return; // cannot be opened: the grid stays cleared
    }
    std::vector<std::string> lines;
    std::size_t i = 0;
    while (i < content.size()) {
        std::size_t e = i;
        while (e < content.size() && content[e] != '\r' && content[e] != '\n') {
            ++e;
        }
        lines.push_back(content.substr(i, e - i));
        if (e < content.size() && content[e] == '\r' && e + 1 < content.size() &&
            content[e + 1] == '\n') {
            ++e;
        }
        i = e + 1;
    }
    for (const std::string& raw : lines) {
        const std::string line = Win1252ToUtf8(raw);
        int row = -1;
        if (fixedRows_ < RowCount()) {
            const auto& first = cells_[static_cast<std::size_t>(fixedRows_)];
            if (std::all_of(first.begin(), first.end(),
                            [](const std::string& s) { return s.empty(); })) {
                row = fixedRows_;
            }
        }
        if (row < 0) {
            cells_.emplace_back(static_cast<std::size_t>(colCount_));
            row = RowCount() - 1;
        }
        for (int c = 0; c < colCount_; ++c) {
            std::string work = line;
            for (int k = 0; k < c; ++k) {
                const auto p = work.find(separator);
                if (p != std::string::npos) {
                    work.erase(0, p + 1);
                }
            }
            const auto p = work.find(separator);
            cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(c)] =
                p == std::string::npos ? work : work.substr(0, p);
        }
    }
    ResetModel();
}

// --- sorting ---

int TFinalGrid::DetectSortStyle(int col) const {
    bool numeric = true;
    bool date = true;
    for (int r = fixedRows_; r <= RowCount() - 2; ++r) {
        const std::string& t = Cell(col, r);
        double v = 0;
        TDateTime d = 0;
        if (numeric && !TryStrToFloat(t, v)) {
            numeric = false;
        }
        if (date && !TryStrToDateTime(t, d)) {
            date = false;
        }
        if (!numeric && !date) {
            break;
        }
    }
    return numeric ? 2 : (date ? 3 : 1);
}

int TFinalGrid::CompareEntries(const TSortedListEntry& a, const TSortedListEntry& b) const {
    int result = 0;
    if (sortOptions_.Style == 2) {
        double x = 0;
        double y = 0;
        if (TryStrToFloat(a.Key, x) && TryStrToFloat(b.Key, y)) {
            result = x < y ? -1 : (x > y ? 1 : 0);
        }
    } else if (sortOptions_.Style == 3) {
        TDateTime x = 0;
        TDateTime y = 0;
        if (TryStrToDateTime(a.Key, x) && TryStrToDateTime(b.Key, y)) {
            result = x < y ? -1 : (x > y ? 1 : 0);
        }
    } else {
        // ordinal comparison of the Windows-1252 codes
        const int c = Utf8ToWin1252(a.Key).compare(Utf8ToWin1252(b.Key));
        result = c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    if (result == 0) {
        return a.Row < b.Row ? -1 : (a.Row > b.Row ? 1 : 0);
    }
    return sortOptions_.Direction == 1 ? -result : result;
}

void TFinalGrid::MergeSort(std::vector<TSortedListEntry>& list) const {
    // Bottom-up merge sort: well-defined for any comparison, stable by construction.
    std::vector<TSortedListEntry> buffer(list.size());
    const std::size_t n = list.size();
    for (std::size_t width = 1; width < n; width *= 2) {
        for (std::size_t lo = 0; lo < n; lo += 2 * width) {
            const std::size_t mid = std::min(lo + width, n);
            const std::size_t hi = std::min(lo + 2 * width, n);
            std::size_t i = lo;
            std::size_t j = mid;
            std::size_t k = lo;
            while (i < mid && j < hi) {
                if (CompareEntries(list[j], list[i]) < 0) {
                    buffer[k++] = list[j++];
                } else {
                    buffer[k++] = list[i++];
                }
            }
            while (i < mid) {
                buffer[k++] = list[i++];
            }
            while (j < hi) {
                buffer[k++] = list[j++];
            }
        }
        list.swap(buffer);
    }
}

void TFinalGrid::SortRows(int col, TSortOptions options) {
    CheckCell(col, 0);
    sortList_.clear();
    sortOptions_ = options;
    std::vector<TSortedListEntry> list;
    for (int r = fixedRows_; r < RowCount(); ++r) {
        const std::string& t = Cell(col, r);
        list.push_back({options.CaseSensitive ? t : UpperCase(t), r});
    }
    MergeSort(list);
    const auto old = cells_;
    for (std::size_t i = 0; i < list.size(); ++i) {
        cells_[static_cast<std::size_t>(fixedRows_) + i] =
            old[static_cast<std::size_t>(list[i].Row)];
    }
    sortList_ = std::move(list);
    model_->Reset();
    for (std::size_t i = 0; i < sortList_.size(); ++i) {
        if (sortList_[i].Row == row_) {
            GotoCell(col_, fixedRows_ + static_cast<int>(i));
            return;
        }
    }
    MoveTo(col_, row_);
}

void TFinalGrid::SortByColumn(int col, TSortOptions options) {
    if (editorShown_ || RowCount() <= fixedRows_ + 1) {
        return;
    }
    if (OnBeginSort) {
        OnBeginSort(this, col, options);
    }
    if (options.Style == 0) {
        options.Style = static_cast<std::uint8_t>(DetectSortStyle(col));
    }
    SortRows(col, options);
    if (OnEndSort) {
        OnEndSort(this, col);
    }
}

bool TFinalGrid::CanUndoSort() {
    if (static_cast<int>(sortList_.size()) == RowCount() - fixedRows_) {
        return true;
    }
    sortList_.clear();
    return false;
}

void TFinalGrid::UndoSort() {
    if (!CanUndoSort()) {
        return;
    }
    const auto old = cells_;
    for (std::size_t i = 0; i < sortList_.size(); ++i) {
        cells_[static_cast<std::size_t>(sortList_[i].Row)] =
            old[static_cast<std::size_t>(fixedRows_) + i];
    }
    const int pos = row_ - fixedRows_;
    int back = row_;
    if (pos >= 0 && pos < static_cast<int>(sortList_.size())) {
        back = sortList_[static_cast<std::size_t>(pos)].Row;
    }
    sortList_.clear();
    model_->Reset();
    MoveTo(col_, row_);
    GotoCell(col_, back);
}

void TFinalGrid::TitleRelease(QMouseEvent* event) {
    if (!hasFocus() || !clickSorting_ || fixedRows_ <= 0 || event->modifiers() != Qt::NoModifier ||
        event->buttons() != Qt::NoButton) {
        return;
    }
    const int col = horizontalHeader()->logicalIndexAt(event->position().toPoint());
    if (col < 0) {
        return;
    }
    TSortOptions options;
    options.Style = 0;
    options.Direction = event->button() == Qt::RightButton ? 1 : 0;
    options.CaseSensitive = true;
    if (OnClickSort) {
        OnClickSort(this, col, 0, options);
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        SortByColumn(col, options);
    } catch (const std::exception& e) {
        QApplication::restoreOverrideCursor();
        GetPrompter().MessageDlg(e.what(), MsgKind::Error, MsgButtons::Ok);
        return;
    }
    QApplication::restoreOverrideCursor();
}

// --- cell editor ---

bool TFinalGrid::EditorMode() const {
    return editorShown_;
}

void TFinalGrid::ShowEditor() {
    if (!(options_ & goEditing) || row_ < fixedRows_ || row_ >= RowCount()) {
        return;
    }
    editorShown_ = true;
    editor_->Load();
    PlaceEditor();
    editor_->show();
    editor_->setFocus();
}

void TFinalGrid::HideEditor() {
    if (!editorShown_) {
        return;
    }
    const bool hadFocus = editor_->hasFocus();
    editorShown_ = false;
    if (hadFocus) {
        setFocus(); // the editor loses the focus and commits its cell
    }
    editor_->CloseUp(false);
    editor_->hide();
}

void TFinalGrid::PlaceEditor() {
    if (!editorShown_ || row_ < fixedRows_) {
        return;
    }
    const QRect r = visualRect(model_->index(row_ - fixedRows_, col_));
    editor_->setGeometry(r.adjusted(1, 1, -1, -1));
}

std::string TFinalGrid::GetEditMask(int col, int row) {
    std::string mask;
    if (col >= 0 && col < columns_->Count()) {
        mask = (*columns_)[col].EditMask;
    }
    if (OnGetEditMask) {
        OnGetEditMask(this, col, row, mask);
    }
    return mask;
}

void TFinalGrid::EditButtonClick() {
    if (OnEditButtonClick) {
        OnEditButtonClick(this);
    }
}

void TFinalGrid::EditChanged() {
    if (OnChange) {
        OnChange(this);
    }
}

// --- keys and mouse ---

bool TFinalGrid::IsRowOperationKey(const QKeyEvent* event) const {
    const int key = event->key();
    const auto mods = event->modifiers();
    if (key == Qt::Key_Tab && !(mods & Qt::ShiftModifier) && row_ == RowCount() - 1 &&
        col_ == colCount_ - 1 && (finalOptions_ & dgoAppendRow)) {
        return true;
    }
    if (key == Qt::Key_Down && row_ == RowCount() - 1 && (finalOptions_ & dgoAppendRow)) {
        return true;
    }
    if (key == Qt::Key_Insert && (mods & Qt::ControlModifier) && (finalOptions_ & dgoInsertRow)) {
        return true;
    }
    return key == Qt::Key_Delete && (mods & Qt::ControlModifier) && (finalOptions_ & dgoDeleteRow);
}

void TFinalGrid::GridKeyDown(QKeyEvent* event) {
    const int key = event->key();
    const auto mods = event->modifiers();
    if (IsRowOperationKey(event)) {
        if (key == Qt::Key_Tab || key == Qt::Key_Down) {
            AppendRow();
        } else if (key == Qt::Key_Insert) {
            InsertRow(row_);
        } else {
            DeleteRow(row_);
        }
    }
    // the grid's own handling
    const int last = RowCount() - 1;
    const int page = std::max(1, viewport()->height() / std::max(1, rowHeight(0)));
    switch (key) {
    case Qt::Key_Up:
        GotoCell(col_, row_ - 1);
        break;
    case Qt::Key_Down:
        if (row_ < last) {
            GotoCell(col_, row_ + 1);
        }
        break;
    case Qt::Key_Left:
        if (col_ > fixedCols_) {
            GotoCell(col_ - 1, row_);
        }
        break;
    case Qt::Key_Right:
        if (col_ < colCount_ - 1) {
            GotoCell(col_ + 1, row_);
        }
        break;
    case Qt::Key_Tab:
        if (mods & Qt::ShiftModifier) {
            goto backtab;
        }
        if (col_ < colCount_ - 1) {
            GotoCell(col_ + 1, row_);
        } else if (row_ < last) {
            GotoCell(fixedCols_, row_ + 1);
        }
        break;
    case Qt::Key_Backtab:
    backtab:
        if (col_ > fixedCols_) {
            GotoCell(col_ - 1, row_);
        } else if (row_ > fixedRows_) {
            GotoCell(colCount_ - 1, row_ - 1);
        }
        break;
    case Qt::Key_PageUp:
        GotoCell(col_, std::max(fixedRows_, row_ - page));
        break;
    case Qt::Key_PageDown:
        GotoCell(col_, std::min(last, row_ + page));
        break;
    case Qt::Key_Home:
        GotoCell(fixedCols_, (mods & Qt::ControlModifier) ? fixedRows_ : row_);
        break;
    case Qt::Key_End:
        GotoCell(colCount_ - 1, (mods & Qt::ControlModifier) ? last : row_);
        break;
    case Qt::Key_F2:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!editorShown_) {
            ShowEditor();
        }
        break;
    case Qt::Key_Escape:
        if (!(options_ & goAlwaysShowEditor)) {
            HideEditor();
        }
        break;
    default: {
        const QString typed = event->text();
        if (!editorShown_ && !typed.isEmpty() && typed[0].unicode() >= 32 &&
            !(mods & (Qt::ControlModifier | Qt::AltModifier)) && (options_ & goEditing)) {
            ShowEditor();
            if (editorShown_) {
                editor_->selectAll();
                QApplication::sendEvent(editor_, event);
            }
        }
        break;
    }
    }
}

bool TFinalGrid::eventFilter(QObject* watched, QEvent* event) {
    if (watched == horizontalHeader()->viewport() && event->type() == QEvent::MouseButtonRelease) {
        TitleRelease(static_cast<QMouseEvent*>(event));
    }
    return QTableView::eventFilter(watched, event);
}

bool TFinalGrid::event(QEvent* event) {
    // Tab moves between the cells instead of moving the focus
    if (event->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(event);
        if (ke->key() == Qt::Key_Tab || ke->key() == Qt::Key_Backtab) {
            keyPressEvent(ke);
            return true;
        }
    }
    return QTableView::event(event);
}

void TFinalGrid::keyPressEvent(QKeyEvent* event) {
    try {
        GridKeyDown(event);
    } catch (const std::exception& e) {
        GetPrompter().MessageDlg(e.what(), MsgKind::Error, MsgButtons::Ok);
    }
}

void TFinalGrid::mousePressEvent(QMouseEvent* event) {
    QTableView::mousePressEvent(event);
}

void TFinalGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    QTableView::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton && indexAt(event->position().toPoint()).isValid()) {
        ShowEditor();
    }
}

void TFinalGrid::mouseReleaseEvent(QMouseEvent* event) {
    QTableView::mouseReleaseEvent(event);
    if (event->button() != Qt::RightButton) {
        return;
    }
    const QModelIndex i = indexAt(event->position().toPoint());
    if (!i.isValid() || i.column() >= columns_->Count()) {
        return;
    }
    QMenu* menu = (*columns_)[i.column()].PopupMenu;
    if (menu != nullptr && MenuAutoPopup(menu)) {
        menu->setProperty("PopupComponent", QVariant::fromValue<QObject*>(this));
        menu->popup(event->globalPosition().toPoint());
        event->accept();
    }
}

void TFinalGrid::wheelEvent(QWheelEvent* event) {
    if (!mousewheel_) {
        QTableView::wheelEvent(event);
        return;
    }
    const int delta = event->angleDelta().y();
    QKeyEvent key(QEvent::KeyPress, delta > 0 ? Qt::Key_Up : Qt::Key_Down, Qt::NoModifier);
    keyPressEvent(&key);
    event->accept();
}

void TFinalGrid::focusInEvent(QFocusEvent* event) {
    if ((options_ & goEditing) && (options_ & goAlwaysShowEditor)) {
        ShowEditor();
    }
    QTableView::focusInEvent(event);
}

void TFinalGrid::focusOutEvent(QFocusEvent* event) {
    if ((options_ & goEditing) && (options_ & goAlwaysShowEditor) &&
        QApplication::focusWidget() != editor_) {
        HideEditor();
    }
    QTableView::focusOutEvent(event);
}

void TFinalGrid::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    PlaceEditor();
}

void TFinalGrid::scrollContentsBy(int dx, int dy) {
    QTableView::scrollContentsBy(dx, dy);
    PlaceEditor();
}

} // namespace varex
