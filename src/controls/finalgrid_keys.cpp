// The column grid: its cell editor, keys, mouse and wheel.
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

// --- cell editor ---

bool TFinalGrid::EditorMode() const {
    return editorShown_;
}

void TFinalGrid::ShowEditor() {
    // Refuses silently, so a caller that goes on to use the editor must check editorShown_
    // afterwards, as GridKeyDown does.
    if (!(options_ & goEditing) || row_ < fixedRows_ || row_ >= RowCount()) {
        return;
    }
    // Must be set before PlaceEditor, which does nothing while the flag is off.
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
    // Remembered so that the grid takes the focus only from its own editor, not from some other
    // control that has it by now.
    const bool hadFocus = editor_->hasFocus();
    // Cleared before the focus moves, so that a HideEditor called from within the focus change
    // returns at once.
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
    // The model counts data rows only: with one title row, grid row 1 is model row 0. Columns have
    // the same number in both.
    const QRect r = visualRect(model_->index(row_ - fixedRows_, col_));
    editor_->setGeometry(r.adjusted(1, 1, -1, -1));
}

std::string TFinalGrid::GetEditMask(int col, int row) {
    std::string mask;
    // A column outside the collection is no error here; the handler is still asked, starting from
    // an empty mask.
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
    // Tab appends only from the very last cell: with 5 columns and 10 rows that is column 4, row
    // 9. Down does so from any column of the last row.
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
    // A row operation does not end the handling: the same key goes on to the switch below.
    // Ctrl+Insert and Ctrl+Delete end in its default branch, where the held Ctrl keeps the editor
    // from opening.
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
    // Rows that fit in the view: 200 pixels at 24 per row give 8. The inner limit prevents a
    // division by zero, the outer one makes a page at least one row.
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
        // Shift+Tab can arrive as Key_Tab with Shift or as Key_Backtab; both take the same way
        // back.
        if (mods & Qt::ShiftModifier) {
            goto backtab;
        }
        if (col_ < colCount_ - 1) {
            GotoCell(col_ + 1, row_);
        } else if (row_ < last) {
            // Wraps to the first column that is not fixed: with 5 columns, one of them fixed, Tab
            // in column 4 of row 2 leads to column 1 of row 3. Backtab undoes exactly this step.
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
        // Stops at the first data row: from row 5 with a page of 8 and one title row, max(1, -3)
        // gives 1.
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
        // A printable character opens the editor. Codes below 32 are control characters, and keys
        // with Ctrl or Alt are left out as shortcuts.
        if (!editorShown_ && !typed.isEmpty() && typed[0].unicode() >= 32 &&
            !(mods & (Qt::ControlModifier | Qt::AltModifier)) && (options_ & goEditing)) {
            ShowEditor();
            // ShowEditor may have refused, for instance on a title row. Otherwise the key that
            // opened the editor is passed on to it, with the old text selected, so that the first
            // character typed is not lost.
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
    // A header view receives its mouse events on its viewport, so that is the object compared. The
    // event is still passed on below, so the header completes its own handling of the release.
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
            // Called directly because QWidget's event handling would use Tab to change the focus;
            // returning true ends the matter here.
            keyPressEvent(ke);
            return true;
        }
    }
    return QTableView::event(event);
}

void TFinalGrid::keyPressEvent(QKeyEvent* event) {
    // Exceptions must not pass through Qt's event loop, so an error from a row operation or a
    // handler becomes a message. The wheel comes through here too; direct calls of GridKeyDown do
    // not.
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
    // A double click on the empty area beyond the cells has no valid index. ShowEditor works on
    // the current cell, col_ and row_, not on the index found here.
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
    // Grid columns without a column object have no menu; indexing the collection with them would
    // raise RangeError.
    if (!i.isValid() || i.column() >= columns_->Count()) {
        return;
    }
    QMenu* menu = (*columns_)[i.column()].PopupMenu;
    if (menu != nullptr && MenuAutoPopup(menu)) {
        // Recorded before the menu opens, so that its handlers can ask MenuPopupComponent which
        // grid it belongs to. With a menu shared by several grids, the last one to open it counts.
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
    // One wheel event is one key press, whatever its size: a delta of 120 or 240 moves up one row.
    // Down in the last row therefore also appends a row when dgoAppendRow is set.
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
    // ShowEditor itself moves the focus from the grid to the editor; without the test of the focus
    // widget the editor would be closed as soon as it opened.
    if ((options_ & goEditing) && (options_ & goAlwaysShowEditor) &&
        QApplication::focusWidget() != editor_) {
        HideEditor();
    }
    QTableView::focusOutEvent(event);
}

void TFinalGrid::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    // Placed after the base class has laid out the view, since the cell's rectangle is taken from
    // it.
    PlaceEditor();
}

void TFinalGrid::scrollContentsBy(int dx, int dy) {
    QTableView::scrollContentsBy(dx, dy);
    // The cell's rectangle is relative to the viewport and shifts with each scroll, so the open
    // editor has to be moved along.
    PlaceEditor();
}

} // namespace varex
