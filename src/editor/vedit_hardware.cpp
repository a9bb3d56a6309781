// The editor's hardware test, its switch between hardware and simulation on the monitor page
// "Varex 2", and the port choice taking effect.
#include "data/layout_record.h"
#include "data/simulation_cause.h"
#include "data/varexhard.h"
#include "editor/vedit.h"
#include "editor/vedit_widgets.h"
#include "gui/window_links.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace varex {

TvarexHard* TfVedit::Hard() const {
    return &Varex();
}

void TfVedit::btnHardClick() {
    if (btnHard->isChecked()) {
        btnHard->setText("Hardware = False");
        btnAlleMelderAus->setEnabled(true);
        HardwareAktiv = 0;
        if (MainLink != nullptr) {
            MainLink->SetSimuVisible(true);
        }
    } else {
        btnHard->setText("Hardware = True");
        btnAlleMelderAus->setEnabled(false);
        HardwareAktiv = 1;
        if (MainLink != nullptr) {
            MainLink->SetSimuVisible(false);
        }
    }
}

void TfVedit::LockHardwareToSimulation() {
    btnHard->setChecked(true);
    btnHard->setText("Hardware = False");
    btnHard->setEnabled(false);
    btnAlleMelderAus->setEnabled(true);
}

bool TfVedit::PortsSimulated() const {
    return Hard()->PortSimulation() != 0;
}

void TfVedit::PortChoiceChanged() {
    Hard()->OpenPorts();
    Hard()->InitHardware();
    TestHW();
}

void TfVedit::TestHW() {
    const bool found = Hard()->TestCard();
    QPalette p = lbHardware->palette();
    // Without ports nothing was read: "kein Portzugriff"; "keine Hardware gefunden" only when
    // the ports answered.
    lbHardware->setText(vedit::Q(HardwareTestText(*Hard())));
    if (!found) {
        p.setColor(QPalette::WindowText, Qt::red);
        btnHard->setChecked(true);
    } else {
        p.setColor(QPalette::WindowText, Qt::black);
        btnHard->setChecked(false);
    }
    lbHardware->setPalette(p);
    btnHardClick();
}

} // namespace varex
