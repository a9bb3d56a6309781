#pragma once
// The consistency checks of the layout: the window "Fehler suchen" with its report list and one
// button per element kind; "Alles prüfen" runs all nine checks. The report is read-only and
// coloured (consistency.h computes its lines); it stays while the window is closed and shown
// again. Created once at start and kept for the whole run.
#include "editor/consistency.h"

#include <QWidget>

class QPushButton;
class QTextEdit;

namespace varex {

class TfErrFinder : public QWidget {
    Q_OBJECT

public:
    explicit TfErrFinder(QWidget* parent = nullptr);
    ~TfErrFinder() override;

    // "Alles prüfen": the nine checks in order; the list is cleared once, by the block check.
    void btnAlleClick();
    // One check each; the block check always clears the list first, the others when pressed
    // themselves.
    void btnBlockClick();
    void btnGleisClick();
    void btnWeicheClick();
    void btnMelderClick();
    void btnSignalClick();
    void btnStrasseClick();
    void btnBueClick();
    void btnStreckeClick();
    void btnTrennClick();
    // "Fertig": closes the window.
    void btnFertigClick();

    QTextEdit* Liste = nullptr;
    QPushButton* btnAlle = nullptr;
    QPushButton* btnBlock = nullptr;
    QPushButton* btnGleis = nullptr;
    QPushButton* btnWeiche = nullptr;
    QPushButton* btnMelder = nullptr;
    QPushButton* btnSignal = nullptr;
    QPushButton* btnStrasse = nullptr;
    QPushButton* btnBue = nullptr;
    QPushButton* btnStrecke = nullptr;
    QPushButton* btnTrenn = nullptr;
    QPushButton* btnFertig = nullptr;

private:
    // One section appended to the list (after clearing it when clear is set).
    void RunSection(CheckSection section, bool clear);
    void AddLine(const ReportLine& line);
};

inline TfErrFinder* fErrFinder = nullptr;

} // namespace varex
