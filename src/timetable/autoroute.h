#pragma once
// The automatic route table: the grid grdAuto ("Zug", "Block", "Route V", "Route R") that
// assigns train runs from 90000 to trains by the block in which they stand, with its file
// "*.aur" (backup ".aub"). The grid is copied to the table of data/autoroute_tab.h after every
// change, where the cab's "Rte." looks it up.
// Caption "Automatische Routenfindung"; created once at start and kept for the whole run.
#include <QWidget>

#include <cstdint>
#include <string>

class QPushButton;

namespace varex {

class TFinalGrid;

class TfAutoRoute : public QWidget {
    Q_OBJECT

public:
    explicit TfAutoRoute(QWidget* parent = nullptr);
    ~TfAutoRoute() override;

    // "Laden": open dialog, then LoadARouten; nothing on cancel.
    void btnLoadClick();
    // Reads a table file into the grid, clears the modified flag and disables "Sichern". A file
    // that cannot be read or is damaged is refused with a message; the grid stays as it was.
    // Also the main window's reader of ".aur" files.
    void LoadARouten(const std::string& path);
    // "Sichern": save dialog, then SaveARouten; every failure is reported.
    void btnSaveClick();
    // The table (data/autoroute_tab.h, which follows every change of the grid) to the file, the
    // previous file moved to its backup; clears the modified flag and disables "Sichern". Also
    // the main window's writer of ".aur" files (while the window holds data of its own). A file
    // that cannot be written raises FileError.
    void SaveARouten(const std::string& path);
    // The table came from a file or from the operator: a file read or written, or a cell
    // changed.
    bool HaeltEigeneDaten() const;
    // Every cell change: sets the modified flag and enables "Sichern".
    void grdAutoChange();
    // Asks "Geänderte AutoRoutedaten wurden noch nicht gesichert!\rTrotzdem beenden ?" while
    // the modified flag is set; true: the window may close.
    bool FormCloseQuery();
    // The main window's "Alles schliessen": the grid back to its one empty row, the lookup
    // table empty, unmodified, "Sichern" disabled; the window holds nothing of its own.
    void AllesSchliessen();

    TFinalGrid* grdAuto = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnLoad = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // The grid's data rows to the lookup table.
    void TabelleNachziehen();
    bool filling_ = false;
    bool eigeneDaten_ = false;
};

inline TfAutoRoute* fAutoRoute = nullptr;

// The modified flag of the table: set by every cell change, cleared by loading and saving.
inline std::uint8_t ARouteGeaendert = 0;

inline constexpr const char* kARouteNichtGesichert =
    "Geänderte AutoRoutedaten wurden noch nicht gesichert!\rTrotzdem beenden ?";

} // namespace varex
