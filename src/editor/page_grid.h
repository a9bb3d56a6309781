#pragma once
// The element pages whose elements stand in a name grid rather than a list: signals
// ("Signal"), routes ("Strasse"), others ("Sonstiges") and tracks ("Gleise"). Their grid stands
// at the page's left (name and index with three digits, the command processor's name table),
// with two sort buttons above it (by name and "Index") and "Neu" and "Übernehmen" below. What
// these pages do alike lives here once: the grid's place and guard, the buttons, the fill from
// the grid's current row, the grid shown again with the element shown selected, the sorting,
// the grid rebuilt from the table after a rename, and the steps of "Neu" (the name free, the
// views there, the element appended with its grid row). A page keeps its field table, its
// checks and its symbols, and calls these where its handlers did the same by hand.
#include "data/name_tables.h"
#include "editor/page_fields.h"
#include "platform/checked.h"
#include "platform/convert.h"
#include "platform/errors.h"
#include "platform/layout_lock.h"

#include <cstdint>
#include <functional>
#include <string>

class QPushButton;
class QTableWidget;

namespace varex {
enum class EditorButton;
} // namespace varex

namespace varex::vedit {

// The grid of a page: which name table it shows, the field that shows the index of the element
// shown, its height (at x 8, y 36, 200 pixels wide) and its two column widths.
struct TGridPlace {
    EditorGrid grid;
    const char* indexField;
    int height;
    int nameWidth;
    int indexWidth;
};

// The buttons of a grid page: the sort buttons above the grid (their object names, the caption
// of the one sorting by name; the other reads "Index"), "Neu" (its object name) and the page's
// "Übernehmen"; "Neu" and "Übernehmen" on row y, w wide, at createX and storeX.
struct TGridButtons {
    const char* byName;
    const char* byNameCaption;
    const char* byIndex;
    const char* create;
    EditorButton store;
    int createX;
    int storeX;
    int y;
    int w;
};

class TGridPage : public TElementPage {
public:
    // The name tables shown again: the grid's first row shown, or the page reset.
    void NameTablesShown() override;

protected:
    TGridPage(TfVedit& editor, QWidget* sheet, const PageSpec& page, const TGridPlace& place);

    // The fill from the grid's current row (the page's xSignalClick, ...).
    virtual void ShowCurrentRow() = 0;
    // The page reset of "Alles schliessen" (the page's sLeerSet, ...).
    virtual void ResetPage() = 0;

    // The buttons, made where the page makes them (the order of making is the order of the
    // tab key): the sort buttons sort and show the grid, "Neu" runs create, "Übernehmen" store.
    struct TButtons {
        QPushButton* byName;
        QPushButton* byIndex;
        QPushButton* create;
        QPushButton* store;
    };
    TButtons AddButtons(const TGridButtons& buttons, std::function<void()> create,
                        std::function<void()> store);

    // The fill as every grid page does it: nothing while typed input is pending (EditGeaendert),
    // without a current row or with an empty index cell; otherwise show(i) with the index the
    // cell names, when it is a whole number, and the page unmodified afterwards.
    void FillFromGrid(const std::function<void(int i)>& show);
    // Element i of table shown: a copy of its record taken under the layout lock, the fields
    // filled from it, the index field set to i, then more(copy) for the page's own parts. An
    // error (no such record) is shown.
    template <class Rec>
    void ShowRecord(const GrowTable<Rec>& table, long long i,
                    const std::function<void(const Rec&)>& more = {}) {
        try {
            Rec shown;
            {
                LayoutGuard guard(LayoutLock());
                shown = table[i];
            }
            fields_.Fill(shown);
            // The index the page stores to is the one the grid names.
            fields_.SetText(place_.indexField, IntToStr(i));
            if (more) {
                more(shown);
            }
        } catch (const VarexError& e) {
            ShowFailure(e);
        }
    }

    // The grid shown again from its name table, the element whose index the index field holds
    // selected without asking.
    void ShowGrid();
    // The grid shown again, its row row selected without asking.
    void ShowGridRow(int row);
    // A sort button: the name table sorted by its names or by its indices, then shown.
    void SortClick(bool byName);
    // A stored rename: the grid shown again and the element of its current row shown.
    void ShowRenamed();
    // The name table again from the table, in index order: count rows, row n as row(n). Under
    // the layout lock.
    void RebuildGrid(int count, const std::function<TNameRow(int n)>& row) const;

    // The steps of "Neu":
    // Whether the grid holds name already (the element exists).
    bool NameTaken(const std::string& name) const;
    // The grid row of the new element n (the last) with its name. Under the layout lock.
    void AddGridRow(int n, const std::string& name) const;

    QTableWidget* grid_ = nullptr;
    TGridGuard* guard_ = nullptr;

private:
    TGridPlace place_;
};

} // namespace varex::vedit
