#pragma once
// The graphical timetable: a time-distance diagram of the train runs. Tracks and station
// borders run as vertical lines, time runs downward at 300 pixels per hour, every run is a line
// coloured by its category from station stop to station stop, and a blue line marks the model
// clock. Where tracks lie and which hours are shown comes from the layout grid of the layout
// editor (TfBfpl), kept in the file "*.fpl" (backup ".fpb").
// Caption "Bildfahrplan"; created once at start and kept for the whole run.
#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>

class QImage;
class QPainter;
class QScrollArea;
class QStatusBar;
class QToolBar;
class QToolButton;

namespace varex {

// A white box that paints through a function.
class TFplBox : public QWidget {
    Q_OBJECT
public:
    explicit TFplBox(QWidget* parent = nullptr);
    std::function<void(QPainter&)> OnPaint;

protected:
    void paintEvent(QPaintEvent* event) override;
};

class TfBildfpl : public QWidget {
    Q_OBJECT

public:
    explicit TfBildfpl(QWidget* parent = nullptr);
    ~TfBildfpl() override;

    // Creation: at the right edge of the screen, top 52; clears the layout editor's modified
    // flag.
    void FormCreate();
    // "Laden": open dialog, then LoadFpl; nothing on cancel.
    void btnLoadClick();
    // Reads a layout file into the layout grid, then refreshes; "Sichern" and "Refresh" are
    // enabled. A file that cannot be read or is damaged is refused with a message, and the
    // grid and the diagram stay as they were. Also the main window's reader of ".fpl" files.
    void LoadFpl(const std::string& path);
    // "Sichern": save dialog, then SaveFpl; every failure is reported.
    void btnSaveClick();
    // The layout grid to the file, the previous file moved to its backup; clears the layout
    // editor's modified flag. Also the main window's writer of ".fpl" files (while the window
    // holds data of its own). A file that cannot be written raises FileError.
    void SaveFpl(const std::string& path);
    // The layout grid came from a file or from the operator since the start or the last "Alles
    // schliessen": a file read or written, or a cell changed.
    bool HaeltEigeneDaten() const;
    // "Refresh": rebuilds the row table from the layout grid and redraws. A "Position" that
    // does not fit its field is refused with a message; the table stays as it was.
    void btnRefreshClick();
    // "Bearbeiten": shows or hides the layout editor inside this window.
    void btnEditClick();
    // "+", "-" and the sort button, on the layout grid.
    void btnInsClick();
    void btnDelClick();
    void btnSortClick();
    // Empties the layout grid and the row table, marks them unchanged and disables the tool
    // buttons (the main window's "Alles schliessen"); the window holds nothing of its own.
    void AllesSchliessen();

    void boxTopPaint(QPainter& painter);
    void boxFplPaint(QPainter& painter);

    QToolBar* ToolBar1 = nullptr;
    QToolButton* btnNew = nullptr;
    QToolButton* btnLoad = nullptr;
    QToolButton* btnSave = nullptr;
    QToolButton* btnEdit = nullptr;
    QToolButton* btnRefresh = nullptr;
    QToolButton* btnIns = nullptr;
    QToolButton* btnDel = nullptr;
    QToolButton* btnSort = nullptr;
    TFplBox* boxTop = nullptr;
    QScrollArea* scrFpl = nullptr;
    TFplBox* boxFpl = nullptr;
    QStatusBar* StatusBar1 = nullptr;

private:
    bool eigeneDaten_ = false;
};

inline TfBildfpl* fBildfpl = nullptr;

// The hours shown, from the last refresh.
inline std::int32_t FplStartStunde = 6;
inline std::int32_t FplEndStunde = 24;

} // namespace varex
