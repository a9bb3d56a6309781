#pragma once
// The cell editor of TFinalGrid and its pick list. Depending on the cell's column it is a
// plain edit, an edit with an ellipsis button (firing the grid's OnEditButtonClick) or an
// edit with a drop-down arrow that opens the column's pick list. Leaving a changed cell
// normalises its text by the column's format and fires the grid's OnUserChanged.
#include <QLineEdit>
#include <QListWidget>

#include <cstdint>
#include <string>
#include <vector>

namespace varex {

// A column's edit mask in the class library's syntax, "mask;save literals;blank", turned
// into the line edit's input rule. Mask characters: L letter, l optional letter, A letter or
// digit, a optional letter or digit, C any character, c optional character, 0 digit, 9
// optional digit, # optional digit or sign, > upper case, < lower case, <> case as typed,
// \ next character literal, : time separator, / date separator, _ a space, ! ignored; any
// other character is a literal. A save field of "0" keeps only the typed characters in the
// cell; the blank character (default "_") marks the free places.
struct TranslatedMask {
    QString inputMask; // empty: no mask
    bool saveLiterals = true;
    QChar blank = QLatin1Char('_');
    std::vector<bool> literal; // per text place: a literal of the mask
};
TranslatedMask TranslateEditMask(const std::string& editMask);

class TFinalGrid;
class TFinalGridInplaceEdit;

class TPopupListbox : public QListWidget {
    Q_OBJECT
public:
    explicit TPopupListbox(TFinalGridInplaceEdit* editor);
    const std::string& SearchText() const { return search_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TFinalGridInplaceEdit* editor_;
    std::string search_;
    std::int64_t lastKeyMs_ = -1;
};

class TFinalGridInplaceEdit : public QLineEdit {
    Q_OBJECT
public:
    static constexpr int kItemHeight = 11;

    explicit TFinalGridInplaceEdit(TFinalGrid* grid);

    // 0 plain, 1 ellipsis button, 2 pick list.
    int EditStyle() const { return style_; }
    // Loads the editor for the grid's current cell: style, read-only state, text, length.
    void Load();
    // Leaving a cell: normalises a modified text by the column's format and fires the grid's
    // OnUserChanged. A text that does not convert beeps and brings back the previous text.
    virtual void CommitCell();
    bool Modified() const { return modified_; }
    void SetModified(bool m) { modified_ = m; }
    const std::string& TextBeforeEditing() const { return before_; }

    TPopupListbox* PickList() const { return list_; }
    bool ListVisible() const { return listVisible_; }
    void DropDown();
    void CloseUp(bool accept);
    QRect ButtonRect() const;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void SetEditStyle(int style);
    void KeyPress(QKeyEvent* event);
    bool ListKey(QKeyEvent* event);
    void TextWasChanged();
    // The editor's text as the cell stores it under the present mask.
    std::string CellText() const;

    TFinalGrid* grid_;
    int buttonWidth_;
    int style_ = 0;
    TPopupListbox* list_ = nullptr;
    bool listActive_ = false;
    bool listVisible_ = false;
    bool tracking_ = false;
    bool pressed_ = false;
    bool modified_ = false;
    bool loading_ = false;
    std::string before_;
    TranslatedMask mask_;
};

} // namespace varex
