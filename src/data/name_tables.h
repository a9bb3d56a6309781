#pragma once
// The element name tables: the editor's selection lists and grids as plain tables. The symbol
// creation and the editor's pages fill them; the editor's list and grid widgets show them; the
// command words look designations up in them:
// - a signal by its name in column 0 of xSignal, a route by its name in column 0 of xStrasse,
//   an other element by its key (area, key text, type digit) in column 0 of xSonst, each giving
//   the table index written in column 1 of the row found;
// - a level crossing by its entry in liBahnUG (area, "U", designation): its position in the
//   list is its table index;
// - a train by the first three characters of its entry in liZug ("007  Name").
//
// Texts are UTF-8. The tables are read and written under the layout lock.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace varex {

// The one-column lists: blocks, turnouts, lines, level crossings, trains, switches and the
// separation points ("01".."30").
enum class EditorList { liBlock, liWeiche, liStrecke, liBahnUG, liZug, liSchalter, liTrenn };
inline constexpr int kEditorLists = 7;
// The two-column grids (designation, index with three digits).
enum class EditorGrid { xSignal, xStrasse, xSonst, xGleis };
inline constexpr int kEditorGrids = 4;

struct TNameRow {
    std::string Name;  // column 0
    std::string Index; // column 1
};

class TNameList {
public:
    const std::vector<std::string>& Items() const { return items_; }
    int Count() const { return static_cast<int>(items_.size()); }
    // RangeError outside 0..Count()-1.
    const std::string& Item(int row) const;
    void Clear() { items_.clear(); }
    void Add(std::string text) { items_.push_back(std::move(text)); }
    // Inserts text in the order of a sorted list box (by text, after equal entries) and
    // returns its position. A list whose entries are in that order stays in it.
    int AddSorted(std::string text);
    // The position of the first entry equal to text, or -1.
    int Find(std::string_view text) const;
    // Replaces entry row; RangeError outside the entries.
    void Set(int row, std::string text);
    // Inserts text before entry row (row Count() appends); RangeError outside 0..Count().
    void Insert(int row, std::string text);
    // Removes entry row; RangeError outside the entries.
    void Remove(int row);

private:
    std::vector<std::string> items_;
};

class TNameGrid {
public:
    const std::vector<TNameRow>& Rows() const { return rows_; }
    int Count() const { return static_cast<int>(rows_.size()); }
    // RangeError outside 0..Count()-1.
    const TNameRow& Row(int row) const;
    void Clear() { rows_.clear(); }
    // Sets the row count: new rows are empty, rows beyond it go.
    void SetCount(int rows);
    // RangeError outside the rows.
    void Set(int row, std::string name, std::string index);
    // Sorts by column 1, alphabetically and not case-sensitive, keeping equal keys in order:
    // with the zero padding of the indices that is their numeric order.
    void SortByIndex();
    // Sorts by column 0 in the same way (alphabetically, not case-sensitive, stable).
    void SortByName();
    // The first row whose column 0 equals name, or -1.
    int Find(std::string_view name) const;
    // The table index of the first row named name: its column 1 as a number; -1 when no row
    // has that name or its index is not a number.
    int IndexOf(std::string_view name) const;
    // The first row whose column 1 holds table index i (three digits), or -1.
    int RowOfIndex(long long i) const;

private:
    std::vector<TNameRow> rows_;
};

TNameList& NameList(EditorList list);
TNameGrid& NameGrid(EditorGrid grid);
// Empties every list and grid.
void ClearNameTables();

// The editor's modified flag, shared by all element pages; a load and "Alles schliessen"
// clear it.
inline std::uint8_t EditGeaendert = 0;

} // namespace varex
