#pragma once
// The route page (tab "Strasse"): every field of one TvarexStrasse record of StrassenTab, the
// grid xStrasse of the routes (name, index with three digits; the command processor's
// route-name table) with its two sort buttons, the three 20-row grids of the route's elements,
// turnout settings and LEDs, "Neu" (a new route from the page), "Übernehmen", and the double
// clicks on the start and target signal fields that find the signals from the route's name.
#include "editor/page_grid.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class QAction;
class QMenu;
class QPushButton;
class QTableWidget;

namespace varex {
struct TvarexStrasse;
} // namespace varex

namespace varex::vedit {

class TRoutePage : public TGridPage {
public:
    // The rows of the three grids: route elements, turnout settings, LEDs.
    static constexpr int kRows = 20;

    TRoutePage(TfVedit& editor, QWidget* sheet);

    // Showing the tab: the fill from the grid's current row.
    void SheetShown() override { xStrasseClick(); }
    bool StorePage() override { return btnStrEditClick(); }

    // The page reset ("Alles schliessen"): every field cleared, the three grids emptied.
    void fLeerSet();
    // "Neu": a route named by fKennung (at least 7 characters, "-" or "." at position 4 or
    // later), taking the page's other fields from the route shown, stored at once.
    void btnStrCreateClick();
    // The page into route n; a changed name rebuilds the grid in index order, shows the route
    // and warns in status panel 0. False when nothing was stored.
    bool ArToStrasse(int n);
    // "Übernehmen": ArToStrasse for the route shown, then its push-button row.
    bool btnStrEditClick();
    // The fill, while nothing typed is pending: the route of the grid's current row.
    void xStrasseClick();
    // Double clicks on fStartS and fZielS: the signal named before or after the separator of
    // fKennung looked up in xSignal; a target signal of type 7 gives the target block's signal
    // in the route's direction.
    void fStartSDblClick();
    void fZielSDblClick();
    // The popup items of fWeiche and fuBlock: "Einfügen" empties the current row after moving
    // it and the rows below one row down (the last row is lost); "Entfernen" moves the rows
    // below the current one up and empties the last.
    void mnuEinWInsClick();
    void mnuEinWDelClick();
    void mnuEinBInsClick();
    void mnuEinBDelClick();

    QPushButton* btnStrStr = nullptr;
    QPushButton* btnStrIdx = nullptr;
    QPushButton* btnStrCreate = nullptr;
    QPushButton* btnStrEdit = nullptr;
    QTableWidget* fuBlock = nullptr; // Num, Typ, Bes of elements 1..20
    QTableWidget* fWeiche = nullptr; // turnout settings 1..20
    QTableWidget* fLed = nullptr;    // LEDs 1..20
    QMenu* pmBlock = nullptr;
    QMenu* pmWeiche = nullptr;
    QAction* mnuEinBIns = nullptr;
    QAction* mnuEinBDel = nullptr;
    QAction* mnuEinWIns = nullptr;
    QAction* mnuEinWDel = nullptr;
    // Regenerates the push-button row of a route after it was stored (set by the push-button
    // table); takes the layout lock itself.
    std::function<void(int route)> fTasterTab;

private:
    void ShowCurrentRow() override { xStrasseClick(); }
    void ResetPage() override { fLeerSet(); }
    // The grids as read for a store.
    struct GridValues {
        std::array<std::int16_t, kRows> num{};
        std::array<std::string, kRows> typ;
        std::array<std::int16_t, kRows> bes{};
        std::array<bool, kRows> writeBes{};
        std::array<std::string, kRows> weiche;
        std::array<std::int16_t, kRows> led{};
    };
    // Every cell read and checked; a number that does not fit its 16-bit field selects its
    // cell and raises RangeError.
    GridValues ReadGrids() const;
    void FillGrids(const TvarexStrasse& r);
    void ClearGrids();
    // Moves rows of a grid: down from `row` (its cells emptied) or up into `row` (the last row
    // emptied).
    void InsertRow(QTableWidget* grid);
    void DeleteRow(QTableWidget* grid);
    // The signal named `name` in xSignal: its index, or none after a message.
    std::optional<int> SignalIndex(const std::string& name) const;
    // The separator of the route name and its position, or 0 when the double clicks do nothing.
    static int Separator(const std::string& kennung);
    void Mark();

    bool filling_ = false; // the program writes the grids
    // The passage states as the program last set them (none: a row moved since), so that a
    // store keeps what the control thread wrote in between.
    std::array<std::optional<std::string>, kRows> setBes_;
};

} // namespace varex::vedit
