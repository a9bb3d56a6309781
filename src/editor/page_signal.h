#pragma once
// The signal page (tab "Signal"): every field of one TvarexSignal record of SignalTab, the grid
// xSignal of the signals (name, index with three digits; the command processor's signal-name
// table) with its two sort buttons, "Neu" and "Übernehmen", and the eight aspect labels that
// ask the control thread for an aspect of the signal shown.
#include "editor/page_grid.h"

#include <array>
#include <functional>

class QLabel;
class QPushButton;

namespace varex::vedit {

class TSignalPage : public TGridPage {
public:
    TSignalPage(TfVedit& editor, QWidget* sheet);

    // Showing the tab changes nothing: the page shows what it showed last.
    void SheetShown() override {}
    bool StorePage() override { return btnSignalEditClick(); }

    // The page reset ("Alles schliessen").
    void sLeerSet();
    // "Neu": a signal named by sBereich and sSignal on the views of sLupe and sBeru (overview 0
    // for a signal of type 9); the page then shows the new record.
    void btnSignalCreateClick();
    // "Übernehmen": the page into the signal whose index sIndex shows; a changed name rebuilds
    // the grid in index order. False when nothing was stored.
    bool btnSignalEditClick();
    // The fill, while nothing typed is pending: the signal of the grid's current row.
    void xSignalClick();
    // The aspect labels: the aspect code (0 Hp0 .. 4 Sh1, 5..7 the semaphore distant aspects
    // Vr0..Vr2) queued for the signal shown while operation runs.
    void lbHp0Click() { Aspect(0); }
    void lbHp1Click() { Aspect(1); }
    void lbHp2Click() { Aspect(2); }
    void lbSh0Click() { Aspect(3); }
    void lbSh1Click() { Aspect(4); }
    void lbVr0Click() { Aspect(5); }
    void lbVr1Click() { Aspect(6); }
    void lbVr2Click() { Aspect(7); }

    QPushButton* btnSSig = nullptr;
    QPushButton* btnSIdx = nullptr;
    QPushButton* btnSignalCreate = nullptr;
    QPushButton* btnSignalEdit = nullptr;
    // The row labels of the group "Varex-Daten ": "Hp0" .. "Vr li un" answer a click (in the
    // order of the aspect codes), "Vr re un" does not.
    std::array<QLabel*, 8> aspectLabels{};
    QLabel* lbVr3 = nullptr;
    // Regenerates the push-button rows of a signal after it was stored (set by the push-button
    // table); runs under the layout lock.
    std::function<void(int signal)> sTasterTab;

private:
    void ShowCurrentRow() override { xSignalClick(); }
    void ResetPage() override { sLeerSet(); }
    void Aspect(int code);
};

} // namespace varex::vedit
