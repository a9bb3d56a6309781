#pragma once
// The timetable start's confirmation: the runs marked "F" with the block their train must
// stand in, their category, name and first departure, the question whether the trains shall
// get their timetable numbers and timetable operation start, and "Ja" / "Nein" ("Nein" is the
// default). Modal, on top, centred on the main window.
// Caption "Züge im Fahrplan initialisieren"; created once at start and kept for the whole run.
#include <QDialog>

class QLabel;
class QPushButton;

namespace varex {

class TFinalGrid;

class TfFplZuege : public QDialog {
    Q_OBJECT

public:
    explicit TfFplZuege(QWidget* parent = nullptr);
    ~TfFplZuege() override;

    // Fills the list from the train-run table: one row per run marked "F" ("Block" of its
    // first step, "Typ", "Name", "Zeit" of its second step; a step the run lacks leaves its
    // cell empty).
    void FormShow();
    // Shows the dialog modally; true when it was answered with "Ja".
    bool Bestaetigt();

    TFinalGrid* grdZug = nullptr;
    QLabel* lbFrage1 = nullptr;
    QLabel* lbFrage2 = nullptr;
    QLabel* lbHinweis = nullptr;
    QPushButton* btnJa = nullptr;
    QPushButton* btnNein = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};

inline TfFplZuege* fFplZuege = nullptr;

} // namespace varex
