#pragma once
// The train-run editor: the run grid NgrdZNum (one row per run of ZugLaeufe) and below it the
// step grid NgrdZLauf (the steps of the selected run) with a column of buttons. Edits are made
// in the grids and reach the table only by "Übernehmen"; "Verwerfen" shows the table again.
// The window also loads and saves the train-run file, sorts the runs by number, copies a run
// with a time offset, and hosts the station view ("Fahrplan", a panel on the right) and the
// timetable start ("Init Start Fpl").
//
// Every change of the table goes through ChangeZugLaeufe: the control thread, which reads the
// runs while operation runs, only ever sees the table before or after a change.
// Caption "Zuglauf"; built on its first use and kept for the rest of the run. The window shows
// the table as it stands when it is built: the table's reset at start is ZugLaufZuruecksetzen.
#include <QWidget>

#include <cstdint>
#include <string>
#include <vector>

class QMenu;
class QAction;
class QPushButton;

namespace varex {

class TFinalGrid;

class TfZugLauf : public QWidget {
    Q_OBJECT

public:
    explicit TfZugLauf(QWidget* parent = nullptr);
    ~TfZugLauf() override;

    // Reset, after "Alles schliessen": the table and the editor's state reset
    // (ZugLaufZuruecksetzen), then the window as at its creation.
    void FormCreate();
    // A layout loaded without train runs: the table and the window reset as FormCreate resets
    // them, where the window stands; changes not saved stay.
    void Leeren();
    // The window became active: while operation runs no cell can be edited, otherwise editing
    // is on.
    void FormActivate();
    // Asks "Geänderte Zuglaufdaten wurden noch nicht gesichert!\rTrotzdem beenden ?" while the
    // table has unsaved changes; true: the window may close.
    bool FormCloseQuery();

    // The run grid's cell-select query: a row other than the selected run's selects its run.
    void NgrdZNumSelectCell(int col, int row, bool& canSelect);
    // Shows the run of a run grid row: its steps in the step grid, its number in the caption.
    void NgrdZNumSelCell(int col, int row);
    // A double click on "St" toggles the timetable mark "F" and takes over at once.
    void NgrdZNumDblClick(int col, int row);
    // A changed run cell was left: "Übernehmen" enabled, both popup menus taken away.
    void NgrdZNumUserChanged();
    // The step grid's cell-select query: the row becomes AktZeile; in "Code" of an "Fst" row
    // the code of the route named in "Bezeichnung" is filled in.
    void NgrdZLaufSelectCell(int col, int row, bool& canSelect);
    // A step cell typed or picked: pending steps, table changed.
    void NgrdZLaufChange();

    // "Sortieren": the runs ordered by number (runs of the same number keep their order); the
    // grid rows follow the table, the selected run keeps its run.
    void btnSortClick();
    // "Übernehmen": the selected run's row and the step grid into the table. Every number is
    // checked first; one beyond its field refuses the take-over with a message naming the
    // cell, and nothing is stored.
    void btnOkClick();
    // "Verwerfen": the selected run's row and the step grid from the table again.
    void btnEscClick();
    // "Laden": open dialog, then LoadZlf; nothing on cancel or for a file that does not exist.
    void btnLoadClick();
    // "Speichern": save dialog, then SaveZugLauf; a failure is reported and the flags stay.
    void btnSaveClick();
    // The table to the file (SaveZlf, the previous file moved to its backup), then the pending
    // and modified flags cleared and the run grid's popup menu given back. Also the main
    // window's writer of ".zlf" files (while the window holds data of its own). A file that
    // cannot be written raises its error and leaves the flags.
    void SaveZugLauf(const std::string& path);
    // The table came from a file or from the operator since the start or the last reset: a
    // file read or written, or a change not saved.
    bool HaeltEigeneDaten() const;
    // "Kopieren/Neu": a copy of the selected run at the end of the table, then the question
    // "Soll ein Zeitversatz erfolgen? (Min)" shifts the step grid's times.
    void btnNeuKClick();
    // "Fahrplan": opens the station view (every departure and arrival, and one station's rows)
    // or closes it.
    void btnFplClick();
    // A click on the station view's upper grid: the lower grid shows that row's station.
    void grdFplClick();
    // "Init Start Fpl": after the confirmation dialog, the trains standing in the first block of
    // a run marked "F" get its number and drive by the timetable; the model clock is set to
    // three minutes before the graphical timetable's first hour. Nothing while operation runs.
    void btnStartInitClick();

    // Popup menu of the run grid: "Zug anhängen", "Zug einfügen", "Zug löschen".
    void mZAddClick();
    void mZInsClick();
    void mZDelClick();
    // Popup menu of the step grid: "Zeile hinzufügen", "Zeile einfügen", "Zeile löschen".
    void mAddClick();
    void mInsClick();
    void mDelClick();

    // After LoadZlf has swapped a table in: the runs, the first run's steps, the buttons.
    void ZugLaufGeladen();

    TFinalGrid* NgrdZNum = nullptr;
    TFinalGrid* NgrdZLauf = nullptr;
    QPushButton* btnSort = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnEsc = nullptr;
    QPushButton* btnLoad = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnNeuK = nullptr;
    QPushButton* btnFpl = nullptr;
    QPushButton* btnStartInit = nullptr;
    QMenu* mnuZNum = nullptr;
    QAction* mZAdd = nullptr;
    QAction* mZIns = nullptr;
    QAction* mZDel = nullptr;
    QMenu* mnuZLauf = nullptr;
    QAction* mAdd = nullptr;
    QAction* mIns = nullptr;
    QAction* mDel = nullptr;
    // The grids' popup menus as they are now (null: taken away while changes are pending).
    QMenu* NgrdZNumPopup = nullptr;
    QMenu* NgrdZLaufPopup = nullptr;
    // The station view: all rows above, one station's below.
    QWidget* pFpl = nullptr;
    TFinalGrid* grdFpl = nullptr;
    TFinalGrid* grdBhf = nullptr;

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The window as at its creation, where it stands: the grids show the table, the buttons and
    // popup menus are as at the reset, the station view is closed.
    void FensterZuruecksetzen();
    void PlaceControls();
    // The window's width: 972 with the station view, 584 without.
    void SetzeBreite();
    // The run grid from the table; the step grid from run i (empty when the table has none).
    void ZeigeLaeufe();
    void ZeigeSchritte(int i);
    // The step grid emptied (the title row and one empty row remain).
    void SchritteLeeren();
    // Takes the run and step grids over into run AktZugLauf; false when refused.
    bool Uebernehmen();
    void PopupsZurueck();

    // For each step grid row (from row 1), the index of the step of run AktZugLauf it was
    // filled from; rows past the end and -1 are rows added since. Kept with every row the
    // editor inserts, appends or deletes, so that "Übernehmen" keeps what a row showed of its
    // step as stored.
    std::vector<int> schrittHerkunft_;
    // The table came from a file, or was saved, since the last reset.
    bool eigeneDaten_ = false;
};

inline TfZugLauf* fZugLauf = nullptr;

// The editor's state.
// Index of the selected run (its run grid row is the index plus 1).
inline std::int32_t AktZugLauf = 0;
// Step grid row last selected (1 = first step).
inline std::int32_t AktZeile = 0;
// Steps or rows changed in the grids and not yet taken over.
inline std::uint8_t ZugLaufEingabe = 0;
// The table has changes not saved to a file.
inline std::uint8_t ZugLaufGeaendert = 0;

// The reset of the train-run table and the editor's state, at start, after "Alles schliessen"
// and for a layout loaded without train runs: the table becomes one empty run with one empty
// step, the selection and both flags are cleared, the sorting is as at start.
void ZugLaufZuruecksetzen();

inline constexpr const char* kZugLaufNichtGesichert =
    "Geänderte Zuglaufdaten wurden noch nicht gesichert!\rTrotzdem beenden ?";

} // namespace varex
