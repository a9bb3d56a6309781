// The column grid: drawing of the cells and the title row, colours and lines.
#include "controls/finalgrid.h"
#include "controls/finalgrid_view.h"
#include "controls/inplaceedit.h"
#include "platform/convert.h"
#include "platform/datetime.h"
#include "platform/errors.h"
#include "platform/filereplace.h"
#include "platform/prompter.h"
#include "platform/win1252.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace varex {

// Colours are settled in steps, a later one overriding an earlier one: grid, selection, column,
// fixed cells, OnGetCellColor, row colour. Moving a step changes which one wins.
void TFinalGrid::DrawCell(QPainter& p, const QRect& area, int col, int row, TGridDrawState state) {
    const int lw = gridLineWidth_;
    // Leaves out the right and bottom lines: an area of 100 x 20 with line width 1 gives 99 x 19
    // for the text and fill.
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
    // The grid may have more columns than the collection; such a cell keeps its raw text, the
    // grid's font and left alignment.
    if (col < columns_->Count()) {
        const TColumn& c = (*columns_)[col];
        alignment = c.Alignment();
        cellFont = c.Font();
        if (row < fixedRows_) {
            alignment = c.Title().Alignment();
            cellFont = c.Title().Font();
        }
        // The column's colour replaces the highlight except in the focused cell and in a row
        // selected under goRowSelect.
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
    // Row numbers include the title row, so with one title row the second data row, row 2, is the
    // first to be coloured. This replaces even a brush set by the handler, while its font and font
    // colour stay.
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
        // Leaves three pixels free at the right: with r from 0 to 98 and a text 40 wide, x is 98 +
        // 1 - 40 - 3 = 56.
        x = r.right() + 1 - width - 3;
    } else if (alignment == TAlignment::taCenter) {
        x = r.left() + r.width() / 2 - width / 2;
    }
    // drawText takes the baseline, so the ascent is added to start the text two pixels below the
    // top.
    p.drawText(QPoint(x, r.top() + 2 + p.fontMetrics().ascent()), QString::fromStdString(text));
    // The lines lie outside r and would be cut off by the clip.
    p.setClipping(false);
    // The cell's lines: its rectangle grown by one pixel per line width, outlined.
    const QColor line = fixed ? fixedLineColor_ : gridLineColor_;
    QRect frame = r;
    // For an area from 0 to 99 and width 1, r ends at 98 and the frame runs from -1 to 99: its
    // right line fills the area's last pixel, its left line falls on the neighbour's. Width 0
    // draws no lines.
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
    // Columns without a colour of their own follow at the next paint, because TColumn::Color asks
    // the grid each time.
    color_ = c;
    viewport()->update();
}

} // namespace varex
