/*
 * Translates between two row numberings: the grid counts its fixed rows, while the Qt model starts
 * at the first data row, so each crossing adds or subtracts FixedRows(). None of the three classes
 * stores cell content; each holds a pointer back to the grid and asks it on demand. A change in
 * the grid is announced through CellChanged or Reset, the view then repaints, and the delegate or
 * header hands the cell to the grid's DrawCell in grid coordinates.
 */
#pragma once
// The column grid's parts inside its Qt view: the model that shows the data rows below the
// title row, the delegate that draws the data cells and the header that draws the title row,
// each through the grid's own drawing. Only the grid's files use this.
#include "controls/finalgrid.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QStyledItemDelegate>

#include <algorithm>

namespace varex {

// Left alignment is the fallback after the switch, so a value outside the enumeration still gets a
// usable result.
inline Qt::Alignment ToQt(TAlignment a) {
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

// --- the model the view shows: data rows below the title row ---

class GridModel : public QAbstractTableModel {
public:
    // The grid is also the QObject parent, so the model is destroyed with it and the raw pointer
    // needs no cleanup.
    explicit GridModel(TFinalGrid* grid) : QAbstractTableModel(grid), grid_(grid) {}

    int rowCount(const QModelIndex& parent) const override {
        // A table has no child rows, hence 0 below a valid parent. The lower bound of 0 covers a
        // grid with fewer rows than fixed rows.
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
        // The grid can have more columns than column descriptions; those beyond the descriptions
        // get no alignment or colour of their own.
        const bool hasColumn = col < grid_->Columns().Count();
        switch (role) {
        case Qt::DisplayRole:
            return QString::fromStdString(grid_->DisplayText(col, row));
        case Qt::TextAlignmentRole:
            return hasColumn ? QVariant(ToQt(grid_->Columns()[col].Alignment())) : QVariant();
        case Qt::BackgroundRole:
            // The stripe goes by the grid's row number and takes precedence over the column
            // colour. With one fixed row, the first data row is row 1 and stays unstriped, and the
            // second is row 2 and gets the colour.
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
        // Without the editable flag Qt opens no editor of its own.
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    }
    // A reset makes attached views drop their current index and selection, which is why SortRows
    // and UndoSort set the position again afterwards.
    void Reset() {
        beginResetModel();
        endResetModel();
    }
    void CellChanged(int col, int row) {
        if (row < grid_->FixedRows()) {
            emit headerDataChanged(Qt::Horizontal, col, col);
            return;
        }
        // With one fixed row, grid row 3 is model row 2.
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
        // The base class's painting is not called, so selection, focus and fixed columns reach the
        // drawing only through these flags.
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
        // Without fixed rows, grid row 0 is a data row and must not be drawn as a title.
        if (!rect.isValid() || logicalIndex < 0 || logicalIndex >= grid_->ColCount() ||
            grid_->FixedRows() == 0) {
            return;
        }
        grid_->DrawCell(*painter, rect, logicalIndex, 0, gdFixed);
    }

private:
    TFinalGrid* grid_;
};

} // namespace varex
