/*
 * Edits the grid's current cell in place, with an optional button and pick list. Load prepares
 * style, mask and text; from then on each text change is written straight to the cell by
 * TextWasChanged, and CommitCell later normalises it or puts back the text saved in before_. Keys
 * pass first through ListKey, then to the grid for moves out of the cell, and last to KeyPress.
 * The editor always works on the grid's current column and row, so a commit has to come before the
 * grid moves. While loading_ is set, text changes made by the code are not written back.
 */
#include "controls/inplaceedit.h"

#include "controls/finalgrid.h"
#include "platform/clock.h"
#include "platform/convert.h"
#include "platform/datetime.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QStyleOption>

namespace varex {

namespace {

// Keys that make the editor commit first. Home and End are among them although the cursor stays in
// the cell, and so are Left and Right inside the text.
bool IsNavigationKey(int key) {
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        return true;
    default:
        return false;
    }
}

bool IsEnter(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

// --- TPopupListbox ---

TPopupListbox::TPopupListbox(TFinalGridInplaceEdit* editor)
    : QListWidget(nullptr), editor_(editor) {
    // The list is a top-level window that neither activates nor takes focus, so the editor keeps
    // the keyboard and its focusOutEvent does not close the list as it opens. Keys therefore reach
    // the list only when ListKey forwards them.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::Box);
    setUniformItemSizes(true);
}

// Searches as the user types: each character lengthens the prefix and the first entry starting
// with it, ignoring case, is selected. Without a match the selection stays where it was. Escape
// without Alt is used up by ListKey while the list is open, so it does not get this far.
void TPopupListbox::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Backspace || key == Qt::Key_Escape) {
        search_.clear();
        return;
    }
    const QString typed = event->text();
    // Keys without printable text, such as the arrows, keep the list's normal behaviour.
    if (typed.isEmpty() || typed[0].unicode() < 32) {
        QListWidget::keyPressEvent(event);
        return;
    }
    const std::int64_t now = GetClock().TimeOfDayMs();
    // A pause of more than two seconds starts a new prefix: "s" and "o" typed quickly look for
    // "so", but with three seconds between them the second key looks for "o". The value -1 marks
    // that no key has come yet.
    if (lastKeyMs_ < 0 || ElapsedMs(lastKeyMs_, now) > 2000) {
        search_.clear();
    }
    lastKeyMs_ = now;
    // The length is measured on the QString because search_ holds UTF-8, where one character may
    // take several bytes. The prefix stops growing at 32.
    if (QString::fromStdString(search_).size() < 32) {
        search_ += typed.left(1).toStdString();
    }
    const QString s = QString::fromStdString(search_);
    for (int i = 0; i < count(); ++i) {
        if (item(i)->text().startsWith(s, Qt::CaseInsensitive)) {
            setCurrentRow(i);
            break;
        }
    }
}

void TPopupListbox::mouseReleaseEvent(QMouseEvent* event) {
    // The base class goes first, so the selection is settled when CloseUp reads it. Letting go
    // outside the list closes it without taking a value.
    QListWidget::mouseReleaseEvent(event);
    const QPoint p = event->position().toPoint();
    editor_->CloseUp(rect().contains(p));
}

// --- edit masks ---

TranslatedMask TranslateEditMask(const std::string& editMask) {
    // Works in two passes: the text is split into its fields, then the first field is translated
    // character by character. For example "00/00/0000;0;_" gives the rule "99.99.9999;_", marks
    // places 2 and 5 as literals and sets saveLiterals to false.
    TranslatedMask out;
    const QString all = QString::fromStdString(editMask);
    // Split into the fields at semicolons that are not escaped.
    QStringList fields;
    QString field;
    for (qsizetype i = 0; i < all.size(); ++i) {
        if (all[i] == QLatin1Char('\\') && i + 1 < all.size()) {
            // The backslash stays in the field, because the second pass still needs it to
            // recognise the escaped character.
            field += all[i];
            field += all[i + 1];
            ++i;
        } else if (all[i] == QLatin1Char(';')) {
            fields << field;
            field.clear();
        } else {
            field += all[i];
        }
    }
    fields << field;
    if (fields.size() > 1 && fields[1].startsWith(QLatin1Char('0'))) {
        out.saveLiterals = false;
    }
    if (fields.size() > 2 && !fields[2].isEmpty()) {
        out.blank = fields[2][0];
    }
    // Characters with a meaning in Qt's mask language; as literals they need a backslash, so a
    // plain "D" becomes "\D".
    static const QString kRuleChars = QStringLiteral("AaNnXx90DdHhBb#<>![]{}\\;");
    const QString& m = fields[0];
    QString rule;
    // Both helpers add one entry to out.literal for each text place. Case switches add none as
    // they take up no place, and this keeps the vector aligned with displayText() for CellText.
    auto literal = [&](QChar c) {
        if (kRuleChars.contains(c)) {
            rule += QLatin1Char('\\');
        }
        rule += c;
        out.literal.push_back(true);
    };
    auto place = [&](char c) {
        rule += QLatin1Char(c);
        out.literal.push_back(false);
    };
    for (qsizetype i = 0; i < m.size(); ++i) {
        // Characters outside ASCII become 0 here, match no case and end up as literals.
        const char c = m[i].unicode() < 128 ? static_cast<char>(m[i].unicode()) : '\0';
        switch (c) {
        case '\\':
            if (i + 1 < m.size()) {
                literal(m[++i]);
            }
            break;
        case '!':
            break;
        case '<':
            if (i + 1 < m.size() && m[i + 1] == QLatin1Char('>')) {
                // In Qt's masks "!" switches case conversion off, which is the meaning of "<>"
                // here.
                rule += QLatin1Char('!');
                ++i;
            } else {
                rule += QLatin1Char('<');
            }
            break;
        case '>':
            rule += QLatin1Char('>');
            break;
        case 'L':
            place('A');
            break;
        case 'l':
            place('a');
            break;
        case 'A':
            place('N');
            break;
        case 'a':
            place('n');
            break;
        case 'C':
            place('X');
            break;
        case 'c':
            place('x');
            break;
        // The digits trade places because Qt uses 9 for a required digit and 0 for an optional
        // one, the reverse of the source syntax.
        case '0':
            place('9');
            break;
        case '9':
            place('0');
            break;
        case '#':
            place('#');
            break;
        case ':':
            literal(QLatin1Char(':'));
            break;
        case '/':
            literal(QLatin1Char('.'));
            break;
        case '_':
            literal(QLatin1Char(' '));
            break;
        default:
            literal(m[i]);
            break;
        }
    }
    // A mask without any text place counts as no mask, and its other two fields are dropped with
    // it.
    if (out.literal.empty()) {
        return TranslatedMask{};
    }
    out.inputMask = rule + QLatin1Char(';') + out.blank;
    return out;
}

// --- TFinalGridInplaceEdit ---

TFinalGridInplaceEdit::TFinalGridInplaceEdit(TFinalGrid* grid)
    : QLineEdit(grid->viewport()), grid_(grid) {
    buttonWidth_ = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    setFrame(false);
    hide();
    // textChanged also fires for setText, while textEdited fires only for the user's own edits.
    // Code that sets a text on the user's behalf therefore has to set modified_ itself.
    connect(this, &QLineEdit::textChanged, this, [this] { TextWasChanged(); });
    connect(this, &QLineEdit::textEdited, this, [this] { modified_ = true; });
}

QRect TFinalGridInplaceEdit::ButtonRect() const {
    return QRect(width() - buttonWidth_, 0, buttonWidth_, height());
}

// The pick list is created on first use and then reused. It has no parent widget, so the
// connection to destroyed is what frees it along with the editor.
void TFinalGridInplaceEdit::SetEditStyle(int s) {
    style_ = s;
    if (s == 2) {
        if (list_ == nullptr) {
            list_ = new TPopupListbox(this);
            list_->hide();
            connect(this, &QObject::destroyed, list_, &QObject::deleteLater);
        }
        listActive_ = true;
    } else {
        listActive_ = false;
    }
    // The right margin keeps the text from running under the button.
    setTextMargins(0, 0, s != 0 ? buttonWidth_ : 0, 0);
}

void TFinalGridInplaceEdit::Load() {
    // Keeps the setInputMask and setText calls below from writing the text back to the cell
    // through TextWasChanged.
    loading_ = true;
    const int col = grid_->Col();
    const int row = grid_->Row();
    int s = 0;
    bool colReadOnly = false;
    bool limit = false;
    int maxLength = 0;
    if (col >= 0 && col < grid_->Columns().Count()) {
        const TColumn& c = grid_->Columns()[col];
        switch (c.ButtonStyle()) {
        case TColumnButtonStyle::cbsEllipsis:
            s = 1;
            break;
        case TColumnButtonStyle::cbsNone:
            s = 0;
            break;
        case TColumnButtonStyle::cbsAuto:
            // An automatic button becomes a drop-down only if the column has entries to offer and
            // may be changed.
            s = (!c.PickList().isEmpty() && !c.ReadOnly()) ? 2 : 0;
            break;
        }
        colReadOnly = c.ReadOnly();
        limit = c.LimitToList;
        maxLength = c.MaxLength;
    }
    // A list still open from the previous cell is closed without taking its selection.
    if (listVisible_) {
        CloseUp(false);
    }
    SetEditStyle(s);
    // A column limited to its list blocks free typing but can still be changed through the list or
    // by a first letter in KeyPress. The limit has no effect unless the style is 2.
    setReadOnly((limit && s == 2) || colReadOnly);
    update();
    std::string text;
    mask_ = TranslatedMask{};
    if (row >= 0 && row < grid_->RowCount() && col >= 0 && col < grid_->ColCount()) {
        mask_ = TranslateEditMask(grid_->GetEditMask(col, row));
        text = grid_->Cell(col, row);
    }
    // The mask goes in before the text, so that the text is fitted to it. A MaxLength of 0 gives
    // 32767, the default of QLineEdit.
    setInputMask(mask_.inputMask);
    setMaxLength(maxLength > 0 ? maxLength : 32767);
    setText(QString::fromStdString(text));
    // CommitCell returns to this text if the edited one does not convert.
    before_ = text;
    modified_ = false;
    loading_ = false;
}

// The cell follows every keystroke rather than waiting for the commit, so it can hold unfinished
// text in the meantime.
void TFinalGridInplaceEdit::TextWasChanged() {
    if (loading_) {
        return;
    }
    const int col = grid_->Col();
    const int row = grid_->Row();
    if (row >= 0 && row < grid_->RowCount() && col >= 0 && col < grid_->ColCount()) {
        grid_->SetCell(col, row, CellText());
    }
    grid_->EditChanged();
}

std::string TFinalGridInplaceEdit::CellText() const {
    if (mask_.inputMask.isEmpty() || mask_.saveLiterals) {
        return text().toStdString();
    }
    // displayText() still contains the literals and blanks, so its positions match mask_.literal.
    // With the mask "00/00;0;_" and "12.3_" on show, place 2 is dropped as a literal and place 4
    // as a blank, which leaves "123".
    const QString shown = displayText();
    QString typed;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const bool isLiteral = static_cast<std::size_t>(i) < mask_.literal.size() &&
                               mask_.literal[static_cast<std::size_t>(i)];
        if (!isLiteral && shown[i] != mask_.blank) {
            typed += shown[i];
        }
    }
    return typed.toStdString();
}

// Takes the text from the cell, where TextWasChanged has already put it, and converts it by the
// column's format. An empty cell is left empty in every format.
void TFinalGridInplaceEdit::CommitCell() {
    if (!modified_) {
        return;
    }
    const int col = grid_->Col();
    const int row = grid_->Row();
    if (row < 0 || row >= grid_->RowCount() || col < 0 || col >= grid_->ColCount()) {
        return;
    }
    const std::string cell = grid_->Cell(col, row);
    bool failed = false;
    if (col < grid_->Columns().Count() && !cell.empty()) {
        std::string result = cell;
        switch (grid_->Columns()[col].Format()) {
        case TColumnFormat::cfString:
            break;
        case TColumnFormat::cfNumber: {
            double v = 0;
            if (TryStrToFloat(cell, v)) {
                result = FloatToStr(v);
            } else {
                failed = true;
            }
            break;
        }
        case TColumnFormat::cfDate: {
            // An entry beginning with one of these letters, in either case, stands for the current
            // date whatever follows it. The cell is not empty here, so there is a first character
            // to test.
            const char first = static_cast<char>(UpperCase(cell.substr(0, 1))[0]);
            TDateTime v = 0;
            if (std::string("NTHJD").find(first) != std::string::npos) {
                result = DateToStr(GetClock().Now());
            } else if (TryStrToDate(cell, v)) {
                result = DateToStr(v);
            } else {
                failed = true;
            }
            break;
        }
        }
        if (!failed && result != cell) {
            grid_->SetCell(col, row, result);
            // The cell already holds the result, so the editor is updated without a second write.
            loading_ = true;
            setText(QString::fromStdString(result));
            loading_ = false;
        }
    }
    if (failed) {
        Beep();
        grid_->SetCell(col, row, before_);
        loading_ = true;
        setText(QString::fromStdString(before_));
        loading_ = false;
        // The old text is back, so a later commit has nothing left to do until the user edits
        // again.
        modified_ = false;
    }
    if (grid_->OnUserChanged) {
        grid_->OnUserChanged(this);
    }
}

void TFinalGridInplaceEdit::DropDown() {
    // Needs style 2, which is what sets listActive_; a list that is already open is left as it is.
    if (!listActive_ || list_ == nullptr || listVisible_) {
        return;
    }
    const int col = grid_->Col();
    if (col < 0 || col >= grid_->Columns().Count()) {
        return;
    }
    const TColumn& c = grid_->Columns()[col];
    list_->setFont(font());
    list_->setPalette(palette());
    list_->clear();
    list_->addItems(c.PickList());
    int widest = 0;
    for (int i = 0; i < list_->count(); ++i) {
        list_->item(i)->setSizeHint(QSize(-1, kItemHeight));
        widest = std::max(widest, list_->fontMetrics().horizontalAdvance(list_->item(i)->text()));
    }
    const int n = list_->count();
    const int rows = static_cast<int>(c.DropDownRows);
    // The height fits the entries up to DropDownRows: 20 entries with 8 rows give 8 * 11 + 4 = 92
    // pixels, 3 entries give 37.
    const int h = (n >= rows ? rows : n) * kItemHeight + 4;
    // Preselects the entry equal to the editor's text, ignoring case, or else the first one.
    int selected = 0;
    for (int i = 0; i < n; ++i) {
        if (list_->item(i)->text().compare(text(), Qt::CaseInsensitive) == 0) {
            selected = i;
            break;
        }
    }
    if (n > 0) {
        list_->setCurrentRow(selected);
    }
    const int w = std::max(width(), widest + 8);
    const QPoint pos = mapToGlobal(QPoint(0, 0));
    int y = pos.y() + height();
    const QScreen* scr = screen();
    // The list moves above the editor when it would reach past the lower screen edge. The 1 is
    // added because QRect::bottom() is the last row inside the rectangle.
    if (scr != nullptr && y + h > scr->geometry().bottom() + 1) {
        y = pos.y() - h;
    }
    list_->setGeometry(pos.x(), y, w, h);
    list_->show();
    listVisible_ = true;
    update();
}

// Does nothing while the list is closed, so callers such as focusOutEvent need not check first.
void TFinalGridInplaceEdit::CloseUp(bool accept) {
    if (!listVisible_ || list_ == nullptr) {
        return;
    }
    // A mouse grab left over from the click would keep sending mouse events to the widget holding
    // it.
    if (QWidget* grabber = QWidget::mouseGrabber()) {
        grabber->releaseMouse();
    }
    QString value;
    bool chosen = false;
    if (list_->currentItem() != nullptr && list_->currentItem()->isSelected()) {
        value = list_->currentItem()->text();
        chosen = true;
    }
    list_->hide();
    listVisible_ = false;
    update();
    if (accept && chosen) {
        const int col = grid_->Col();
        const int row = grid_->Row();
        grid_->SetCell(col, row, value.toStdString());
        // The cell has been written directly and loading_ silences TextWasChanged, so the modified
        // mark and EditChanged have to follow by hand.
        loading_ = true;
        setText(value);
        loading_ = false;
        modified_ = true;
        grid_->EditChanged();
    }
}

// Returns true when the key is used up. Enter accepts and Escape cancels an open list, Alt with Up
// or Down opens it or closes it accepting, and an open list receives every other key.
bool TFinalGridInplaceEdit::ListKey(QKeyEvent* event) {
    if (style_ != 2) {
        return false;
    }
    const int key = event->key();
    const bool alt = event->modifiers() & Qt::AltModifier;
    if ((IsEnter(key) || key == Qt::Key_Escape) && !alt && listVisible_) {
        CloseUp(IsEnter(key));
        return true;
    }
    if (alt && (key == Qt::Key_Up || key == Qt::Key_Down)) {
        if (listVisible_) {
            CloseUp(true);
        } else {
            DropDown();
        }
        return true;
    }
    if (listVisible_) {
        // Sent directly, since the list never has the focus to receive keys itself.
        QApplication::sendEvent(list_, event);
        return true;
    }
    return false;
}

bool TFinalGridInplaceEdit::event(QEvent* e) {
    // Tab stays with the editor and the grid instead of moving the focus
    if (e->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(e);
        if (ke->key() == Qt::Key_Tab || ke->key() == Qt::Key_Backtab) {
            keyPressEvent(ke);
            return true;
        }
    }
    return QLineEdit::event(e);
}

void TFinalGridInplaceEdit::keyPressEvent(QKeyEvent* event) {
    try {
        if (ListKey(event)) {
            return;
        }
        const int key = event->key();
        // Control+Enter is the keyboard's way to press the ellipsis button.
        if (style_ == 1 && IsEnter(key) && event->modifiers() == Qt::ControlModifier) {
            grid_->EditButtonClick();
            return;
        }
        // The commit must precede GridKeyDown, which may change the current cell that CommitCell
        // reads.
        if (IsNavigationKey(key)) {
            CommitCell();
        }
        if (grid_->IsRowOperationKey(event)) {
            grid_->GridKeyDown(event);
            return;
        }
        const bool noSel = !hasSelectedText();
        // Left and Right leave the cell only from the very start or end of the text with nothing
        // selected; elsewhere they move the cursor as usual.
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Up ||
            key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown ||
            (key == Qt::Key_Left && noSel && cursorPosition() == 0) ||
            (key == Qt::Key_Right && noSel && cursorPosition() == text().size())) {
            grid_->GridKeyDown(event);
            return;
        }
        KeyPress(event);
    } catch (const std::exception&) {
        // nothing leaves the event handler; the cell keeps what it had
        Beep();
    }
}

void TFinalGridInplaceEdit::KeyPress(QKeyEvent* event) {
    const QString typed = event->text();
    if (typed.isEmpty()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const char32_t ch = typed.toUcs4().value(0);
    // Tab and Escape carry text codes and are dropped here, so they cannot end up in the cell.
    if (ch == U'\t' || ch == 27) {
        return;
    }
    if (ch == U'\r' || ch == U'\n') {
        // Enter switches between everything selected and nothing selected; a partial selection is
        // widened to the whole text.
        if (hasSelectedText() && selectedText() == text()) {
            deselect();
        } else {
            selectAll();
        }
        return;
    }
    // In a cell limited to its list, a typed character picks the first entry beginning with it.
    // The search starts at the top each time, so repeating the key gives the same entry.
    if (ch >= 32 && style_ == 2 && isReadOnly()) {
        const int col = grid_->Col();
        if (col >= 0 && col < grid_->Columns().Count()) {
            const QString first = typed.left(1);
            for (const QString& item : grid_->Columns()[col].PickList()) {
                if (item.startsWith(first, Qt::CaseInsensitive)) {
                    setText(item); // the change writes the cell's edit text
                    modified_ = true;
                    return;
                }
            }
        }
    }
    QLineEdit::keyPressEvent(event);
}

void TFinalGridInplaceEdit::mousePressEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    if (event->button() == Qt::LeftButton && style_ != 0 && ButtonRect().contains(p)) {
        // A press on the button of an open list only closes it, which makes the button a toggle.
        if (listVisible_) {
            CloseUp(false);
        } else {
            tracking_ = true;
            pressed_ = true;
            update();
            if (listActive_) {
                DropDown();
            }
        }
    }
    QLineEdit::mousePressEvent(event);
}

void TFinalGridInplaceEdit::mouseMoveEvent(QMouseEvent* event) {
    QLineEdit::mouseMoveEvent(event);
    if (tracking_) {
        // The button looks pressed only while the pointer is over it, as with an ordinary push
        // button, and is repainted only when that changes.
        const bool now = ButtonRect().contains(event->position().toPoint());
        if (now != pressed_) {
            pressed_ = now;
            update();
        }
    }
}

void TFinalGridInplaceEdit::mouseReleaseEvent(QMouseEvent* event) {
    // Saved before the reset, because the click counts only if the pointer was still on the button
    // at release.
    const bool wasPressed = pressed_;
    if (tracking_) {
        tracking_ = false;
        pressed_ = false;
        update();
    }
    QLineEdit::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && style_ == 1 && wasPressed) {
        grid_->EditButtonClick();
    }
}

void TFinalGridInplaceEdit::mouseDoubleClickEvent(QMouseEvent* event) {
    // The first press has already done its work. Since tracking does not start again, the second
    // release finds pressed_ false and a fast double click fires EditButtonClick once.
    if (style_ != 0 && ButtonRect().contains(event->position().toPoint())) {
        return; // swallowed
    }
    // In a read-only cell a double click on the text acts like the button; in an editable one it
    // selects a word as QLineEdit does.
    if (event->button() == Qt::LeftButton && style_ != 0 && isReadOnly()) {
        if (style_ == 1) {
            grid_->EditButtonClick();
        } else if (listVisible_) {
            CloseUp(false);
        } else {
            DropDown();
        }
        return;
    }
    QLineEdit::mouseDoubleClickEvent(event);
}

void TFinalGridInplaceEdit::focusOutEvent(QFocusEvent* event) {
    // Losing the focus drops a highlighted entry that was not accepted, but commits text already
    // typed.
    CloseUp(false);
    try {
        CommitCell();
    } catch (const std::exception&) {
        Beep();
    }
    QLineEdit::focusOutEvent(event);
}

void TFinalGridInplaceEdit::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    setTextMargins(0, 0, style_ != 0 ? buttonWidth_ : 0, 0);
}

void TFinalGridInplaceEdit::paintEvent(QPaintEvent* event) {
    // The line edit paints first, so that the button lies on top of it.
    QLineEdit::paintEvent(event);
    if (style_ == 0) {
        return;
    }
    QPainter p(this);
    const QRect r = ButtonRect();
    QStyleOptionButton opt;
    opt.initFrom(this);
    opt.rect = r;
    opt.state |= pressed_ ? QStyle::State_Sunken : QStyle::State_Raised;
    if (style_ == 2 && !listActive_) {
        opt.state &= ~QStyle::State_Enabled;
    }
    style()->drawControl(QStyle::CE_PushButtonBevel, &opt, &p, this);
    if (style_ == 2) {
        QStyleOption arrow = opt;
        arrow.rect = r.adjusted(3, 3, -3, -3);
        style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, &p, this);
        return;
    }
    // The three dots scale with the height: at height 16 and button width 17 each is 2 pixels
    // wide, at offsets 3, 7 and 11 from the button's left edge. Pressing shifts them by one pixel
    // right and down.
    const int dot = std::max(1, height() / 8);
    const int b = buttonWidth_ / 2 - 1 + (pressed_ ? 1 : 0);
    for (int x : {r.left() + b - 2 * dot, r.left() + b, r.left() + b + 2 * dot}) {
        p.fillRect(QRect(x, r.top() + b + 3, dot, dot), Qt::black);
    }
}

} // namespace varex
