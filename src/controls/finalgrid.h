#pragma once
// TFinalGrid: the program's editable table. A grid of text cells whose row 0 is the title
// row (shown as the header), with a column model (titles, formats, pick lists), row
// operations by keys, an in-place editor with ellipsis button and pick list, sorting by a
// click on a title and a text file of rows.
//
// Texts are UTF-8 in the cells; the row text file holds them as Windows-1252.
#include "controls/events.h"
#include "controls/numedit.h"
#include "platform/sort_options.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QStringList>
#include <QTableView>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QMenu;
class QPainter;

namespace varex {

class TFinalGrid;
class TFinalGridInplaceEdit;
class GridModel;

// A column's menu pops up by itself on a right button release only while its AutoPopup is
// set (the default). The grid records itself as the menu's PopupComponent when it does.
bool MenuAutoPopup(const QMenu* menu);
void SetMenuAutoPopup(QMenu* menu, bool on);
QObject* MenuPopupComponent(const QMenu* menu);

enum class TColumnButtonStyle { cbsAuto, cbsEllipsis, cbsNone };
enum class TColumnFormat { cfString, cfNumber, cfDate };

class TColumnTitle {
public:
    explicit TColumnTitle(class TColumn* column) : column_(column) {}
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment a);
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& c);
    // The grid's font (the column's for a column without grid) until a font is given.
    QFont Font() const;
    void SetFont(const QFont& f);
    void Assign(const TColumnTitle& source);
    void RestoreDefaults();

private:
    class TColumn* column_;
    TAlignment alignment_ = TAlignment::taLeftJustify;
    std::string caption_;
    QFont font_;
    bool alignmentGiven_ = false;
    bool captionGiven_ = false;
    bool fontGiven_ = false;
};

class TColumn {
public:
    TColumn(class TFinalGridColumns* owner, int internalCol);

    std::string EditMask;
    int MaxLength = 0;
    bool LimitToList = false;
    unsigned DropDownRows = 7;
    QMenu* PopupMenu = nullptr;

    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment a);
    TColumnButtonStyle ButtonStyle() const { return buttonStyle_; }
    void SetButtonStyle(TColumnButtonStyle s);
    TColumnFormat Format() const { return format_; }
    // A different format also empties the display pattern.
    void SetFormat(TColumnFormat f);
    // The grid's colour until a colour is given.
    QColor Color() const;
    void SetColor(QColor c);
    // The grid's font until a font is given.
    QFont Font() const;
    void SetFont(const QFont& f);
    // True unless the grid allows editing, until a value is given.
    bool ReadOnly() const;
    void SetReadOnly(bool r);
    const QStringList& PickList() const { return pickList_; }
    void SetPickList(const QStringList& items) { pickList_ = items; }
    const std::string& DisplayMask() const { return displayMask_; }
    void SetDisplayMask(const std::string& m);
    TColumnTitle& Title() { return title_; }
    const TColumnTitle& Title() const { return title_; }
    int InternalCol() const { return internalCol_; }

    // Copies the given column's marked properties, title, drop-down rows, button style, pick
    // list and menu; edit mask, length, list limit, format and display pattern stay.
    void Assign(const TColumn& source);
    void RestoreDefaults();
    TFinalGrid* Grid() const;
    void Changed();

private:
    class TFinalGridColumns* owner_;
    int internalCol_;
    TAlignment alignment_ = TAlignment::taLeftJustify;
    TColumnButtonStyle buttonStyle_ = TColumnButtonStyle::cbsAuto;
    TColumnFormat format_ = TColumnFormat::cfString;
    QColor color_;
    bool readOnly_ = false;
    QStringList pickList_;
    std::string displayMask_;
    TColumnTitle title_;
    bool alignmentGiven_ = false;
    bool colorGiven_ = false;
    bool readOnlyGiven_ = false;
    QFont font_;
    bool fontGiven_ = false;
};

// The column collection: one column object per grid column.
class TFinalGridColumns {
public:
    explicit TFinalGridColumns(TFinalGrid* grid) : grid_(grid) {}
    // Adds a column at the end; the grid's ColCount follows.
    TColumn& Add();
    // Destroys the column at index; the grid's ColCount follows.
    void Delete(int index);
    int Count() const { return static_cast<int>(items_.size()); }
    // The column at index; RangeError outside the collection.
    TColumn& operator[](int index);
    const TColumn& operator[](int index) const;
    void Assign(const TFinalGridColumns& source);
    TFinalGrid* Grid() const { return grid_; }

private:
    friend class TFinalGrid;
    TFinalGrid* grid_;
    std::vector<std::unique_ptr<TColumn>> items_;
};

// Grid options of the string grid that the program uses.
enum TGridOption : std::uint32_t {
    goFixedVertLine = 1u << 0,
    goFixedHorzLine = 1u << 1,
    goVertLine = 1u << 2,
    goHorzLine = 1u << 3,
    goRangeSelect = 1u << 4,
    goDrawFocusSelected = 1u << 5,
    goRowSizing = 1u << 6,
    goColSizing = 1u << 7,
    goRowMoving = 1u << 8,
    goColMoving = 1u << 9,
    goEditing = 1u << 10,
    goTabs = 1u << 11,
    goRowSelect = 1u << 12,
    goAlwaysShowEditor = 1u << 13,
    goThumbTracking = 1u << 14,
};

enum TFinalGridOption : std::uint32_t {
    dgoAppendRow = 1u << 0,
    dgoInsertRow = 1u << 1,
    dgoDeleteRow = 1u << 2,
};

struct TSortedListEntry {
    std::string Key;
    int Row = 0;
};

// The state of a cell while it is drawn.
enum TGridDrawStateFlag : std::uint32_t {
    gdSelected = 1u << 0,
    gdFocused = 1u << 1,
    gdFixed = 1u << 2,
};
using TGridDrawState = std::uint32_t;

using TSelectCellEvent = std::function<void(QObject* sender, int col, int row, bool& canSelect)>;
using TGetEditEvent = std::function<void(QObject* sender, int col, int row, std::string& value)>;
using TClickSortEvent =
    std::function<void(QObject* sender, int col, int row, TSortOptions& options)>;
using TBeginSortEvent = std::function<void(QObject* sender, int col, TSortOptions& options)>;
using TEndSortEvent = std::function<void(QObject* sender, int col)>;
// Asked for every cell drawn: the brush, font and font colour may be changed.
using TColorEvent = std::function<void(QObject* sender, int row, int col, TGridDrawState state,
                                       QBrush& brush, QFont& font, QColor& fontColor)>;

class TFinalGrid : public QTableView {
    Q_OBJECT
public:
    explicit TFinalGrid(QWidget* parent = nullptr);
    ~TFinalGrid() override;

    // --- the string grid ---
    int ColCount() const { return colCount_; }
    void SetColCount(int n);
    int RowCount() const { return static_cast<int>(cells_.size()); }
    void SetRowCount(int n);
    int FixedRows() const { return fixedRows_; }
    void SetFixedRows(int n);
    int FixedCols() const { return fixedCols_; }
    void SetFixedCols(int n) { fixedCols_ = n; }
    int Col() const { return col_; }
    int Row() const { return row_; }
    // The text of a cell; RangeError outside the grid.
    const std::string& Cell(int col, int row) const;
    void SetCell(int col, int row, const std::string& text);
    // The text the cell shows: formatted by the column's display pattern where it converts.
    std::string DisplayText(int col, int row) const;
    std::uint32_t Options() const { return options_; }
    void SetOptions(std::uint32_t options);
    // Moves a row to another position, the rows between shifting by one.
    void MoveRow(int from, int to);
    // Asks OnSelectCell whether the cell may become current.
    bool SelectCell(int col, int row);

    // --- the column grid ---
    std::uint32_t FinalGridOptions() const { return finalOptions_; }
    void SetFinalGridOptions(std::uint32_t o) { finalOptions_ = o; }
    int RowCountMin() const { return rowCountMin_; }
    void SetRowCountMin(int n);
    bool ClickSorting() const { return clickSorting_; }
    void SetClickSorting(bool v) { clickSorting_ = v; }
    bool Mousewheel() const { return mousewheel_; }
    void SetMousewheel(bool v) { mousewheel_ = v; }
    QColor RowColor() const { return rowColor_; }
    void SetRowColor(QColor c);
    QColor FixedLineColor() const { return fixedLineColor_; }
    void SetFixedLineColor(QColor c);
    QColor GridLineColor() const { return gridLineColor_; }
    void SetGridLineColor(QColor c);
    QColor FixedColor() const { return fixedColor_; }
    void SetFixedColor(QColor c);
    int GridLineWidth() const { return gridLineWidth_; }
    void SetGridLineWidth(int w);
    QColor Color() const { return color_; }
    void SetColor(QColor c);
    int SelectedIndex() const { return col_; }
    void SetSelectedIndex(int col) { GotoCell(col, row_); }
    TFinalGridColumns& Columns() { return *columns_; }
    const TFinalGridColumns& Columns() const { return *columns_; }
    void SetColumns(const TFinalGridColumns& source) { columns_->Assign(source); }

    virtual void AppendRow();
    virtual void InsertRow(int row);
    virtual void DeleteRow(int row);
    virtual void ClearRows();
    virtual void GotoCell(int col, int row);
    virtual void SwapRows(int fromIndex, int toIndex);
    // Replaces the rows by the lines of a row text file; a missing file changes nothing.
    virtual void LoadFromFile(const std::string& fileName, char separator);
    // Writes rows 1 .. RowCount - 1 as lines of cells each followed by the separator, in
    // Windows-1252 with CR LF, through whole-file replacement. FileError when it fails; the
    // previous file then stays as it was.
    virtual void SaveToFile(const std::string& fileName, char separator) const;
    virtual void SortRows(int col, TSortOptions options);
    virtual int DetectSortStyle(int col) const;
    virtual bool CanUndoSort();
    virtual void UndoSort();
    virtual void SortByColumn(int col, TSortOptions options);
    const std::vector<TSortedListEntry>& SortList() const { return sortList_; }

    // --- the cell editor ---
    bool EditorMode() const;
    void ShowEditor();
    void HideEditor();
    TFinalGridInplaceEdit* InplaceEditor() const { return editor_; }
    // The edit pattern of a cell: the column's EditMask, which OnGetEditMask may change.
    std::string GetEditMask(int col, int row);
    virtual void EditButtonClick();
    virtual void EditChanged();

    TNotifyEvent BeforeDelete;
    TNotifyEvent BeforeInsert;
    TNotifyEvent OnEditButtonClick;
    TGetEditEvent OnGetEditMask;
    TNotifyEvent OnUserChanged;
    TClickSortEvent OnClickSort;
    TBeginSortEvent OnBeginSort;
    TEndSortEvent OnEndSort;
    TNotifyEvent OnChange;
    TSelectCellEvent OnSelectCell;
    TColorEvent OnGetCellColor;

    // Draws one cell of the data area; area includes the cell's right and bottom lines.
    void DrawCell(QPainter& painter, const QRect& area, int col, int row, TGridDrawState state);

    // Key-down of the grid: the row operations, then navigation and editing. The cell editor
    // hands its navigation keys here.
    void GridKeyDown(QKeyEvent* event);
    // True when the key is one the grid turns into a row operation now.
    bool IsRowOperationKey(const QKeyEvent* event) const;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    friend class TFinalGridColumns;
    friend class TColumn;
    friend class GridModel;
    void CheckCell(int col, int row) const;
    QItemSelectionModel::SelectionFlags SelectionFlags() const;
    void SyncColumns();
    void SetColCountFromColumns(int n);
    void ResetModel();
    void MoveTo(int col, int row);
    void PlaceEditor();
    void TitleRelease(QMouseEvent* event);
    int CompareEntries(const TSortedListEntry& a, const TSortedListEntry& b) const;
    void MergeSort(std::vector<TSortedListEntry>& list) const;

    std::vector<std::vector<std::string>> cells_;
    int colCount_ = 5;
    int fixedRows_ = 1;
    int fixedCols_ = 1;
    int col_ = 1;
    int row_ = 1;
    std::uint32_t options_ = 0;
    std::uint32_t finalOptions_ = 0;
    int rowCountMin_ = 0;
    bool clickSorting_ = true;
    bool mousewheel_ = false;
    bool rowColorOn_ = false;
    QColor rowColor_;
    QColor fixedLineColor_ = Qt::black;
    QColor gridLineColor_ = Qt::lightGray;
    QColor fixedColor_;
    int gridLineWidth_ = 1;
    QColor color_;
    int updateCount_ = 2;
    std::unique_ptr<TFinalGridColumns> columns_;
    GridModel* model_ = nullptr;
    TFinalGridInplaceEdit* editor_ = nullptr;
    bool editorShown_ = false;
    std::vector<TSortedListEntry> sortList_;
    TSortOptions sortOptions_;
};

} // namespace varex
