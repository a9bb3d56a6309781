#pragma once
// The layout editor of the graphical timetable: the layout grid grdEdit, one row per title,
// station, track, border or time row (columns "Gruppe", "Code", "Typ", "Text", "Position").
// Caption "Bildfahrplaneditor"; created once at start and kept for the whole run. It lies
// inside the graphical timetable window, which shows and hides it with "Bearbeiten" and whose
// buttons "+", "-" and the sort button act on its grid.
#include "data/zeilendatei.h"

#include <QWidget>

#include <cstdint>
#include <string>
#include <vector>

class QLabel;

namespace varex {

class TFinalGrid;

class TfBfpl : public QWidget {
    Q_OBJECT

public:
    explicit TfBfpl(QWidget* parent = nullptr);
    ~TfBfpl() override;

    // Creation: becomes a child of the graphical timetable window (when that exists) and
    // clears the modified flag.
    void FormCreate();
    // Asks "Geänderte Bildfahrplandaten wurden noch nicht gesichert!\rTrotzdem beenden ?"
    // while the modified flag is set; true: the window may close.
    bool FormCloseQuery();
    // Every change of a cell by the operator: sets the modified flag.
    void grdEditChange();
    // Sorts the grid by a column: automatic style, ascending, case-sensitive.
    void Sort(int col);
    // "+": a row below the row above the current one (inserted at the current row, or appended
    // after the last row), filled from the row above. A refused "+" changes nothing.
    void ZeileEinfuegen();
    // "-": deletes the current row; the only data row is emptied.
    void ZeileLoeschen();

    // The data rows of the grid and their replacement (at least one row stays).
    TZeilen Zeilen() const;
    void SetZeilen(const TZeilen& rows);
    // The "Gruppe" cells of grid rows 0 .. count - 1, as far as the grid has them.
    std::vector<std::string> Gruppen(int count) const;

    TFinalGrid* grdEdit = nullptr;
    QLabel* lbCaption = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void PlaceControls();
};

inline TfBfpl* fBfpl = nullptr;

// The modified flag of the layout: set by every cell edit, cleared when the layout editor or
// the graphical timetable window is created and when the layout is saved.
inline std::uint8_t BfplGeaendert = 0;

inline constexpr const char* kBfplNichtGesichert =
    "Geänderte Bildfahrplandaten wurden noch nicht gesichert!\rTrotzdem beenden ?";

} // namespace varex
