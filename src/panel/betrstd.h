#pragma once
// The operating-hours list of the trains.
// Caption "Betriebsstunden"; created once at start and kept for the whole run. Opened, not
// modally, by the editor's menu item "&Betriebsstd. (Liste)".
#include <QWidget>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class QPushButton;

namespace varex {

class TFinalGrid;

// The seconds of an operating time as the list shows it (HoursMinutesSeconds); none for any
// other text.
std::optional<std::int64_t> BetrStdSekunden(const std::string& zeit);

// The list's data rows: "Nr." (three digits), "Name", "Zeit".
using BetrStdZeile = std::array<std::string, 3>;
// The rows for the trains as they stand (layout lock taken): one row per train with a name,
// in train order; a train whose number text is exactly "z" is counted but not listed, its row
// left empty at the end.
std::vector<BetrStdZeile> BetrStdZeilen();
// Sorts rows by their time, the longest first; rows of equal time keep their order, rows
// without a time go to the end.
void NachZeitSortieren(std::vector<BetrStdZeile>& zeilen);

class TfBetrStd : public QWidget {
    Q_OBJECT

public:
    explicit TfBetrStd(QWidget* parent = nullptr);
    ~TfBetrStd() override;

    // Opening: the list filled anew from the trains.
    void FormShow();
    // A click on a row: with the photo option the train's photograph in the main window.
    void ListeClick();
    // "^": the list sorted by operating time, the longest first.
    void btnUpClick();
    // After every sort: the first data row selected, at column 1.
    void ListeEndSort();

    TFinalGrid* Liste = nullptr;
    QPushButton* btnUp = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};

inline TfBetrStd* fBetrStd = nullptr;

} // namespace varex
