/*
 * Lists the marked train runs and returns a yes or no answer; acting on that answer is left to the
 * caller. Bestaetigt runs the dialog modally, and the show event it causes calls FormShow, which
 * refills the grid from ZugLaeufe and centres the window. The one dialog is reused, so nothing
 * from an earlier showing may remain in the list.
 */
#include "timetable/fplzuege.h"

#include "controls/finalgrid.h"
#include "data/zuglaeufe_tab.h"
#include "gui/in_front.h"
#include "gui/window_fonts.h"
#include "platform/layout_lock.h"
#include "timetable/window_flags.h"
#include "timetable/zuglauf_fahrplan.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

namespace varex {

namespace {

constexpr int kSpalten = 4;

} // namespace

TfFplZuege::TfFplZuege(QWidget* parent) : QDialog(parent, Qt::Dialog | kOnTopCloseOnly) {
    setObjectName("fFplZuege");
    setWindowTitle("Züge im Fahrplan initialisieren");
    setModal(true);
    setFont(TahomaFont(11));
    // The fixed size lets all controls use absolute positions without a layout.
    setFixedSize(320, 392);
    fFplZuege = this;

    grdZug = new TFinalGrid(this);
    grdZug->setObjectName("grdZug");
    grdZug->setGeometry(8, 8, 304, 200);
    grdZug->SetFixedCols(0);
    grdZug->SetColCount(kSpalten);
    grdZug->SetRowCount(2);
    grdZug->SetMousewheel(false);
    // Without goEditing the grid is a pure list, and goRowSelect marks whole runs instead of
    // cells.
    grdZug->SetOptions((grdZug->Options() & ~goEditing) | goRowSelect);
    grdZug->verticalHeader()->setDefaultSectionSize(16);
    grdZug->horizontalHeader()->setFixedHeight(18);
    const struct {
        const char* titel;
        int breite;
    } spalten[kSpalten] = {{"Block", 45}, {"Typ", 47}, {"Name", 127}, {"Zeit", 56}};
    for (int c = 0; c < kSpalten; ++c) {
        grdZug->Columns()[c].Title().SetCaption(spalten[c].titel);
        grdZug->setColumnWidth(c, spalten[c].breite);
    }

    lbFrage1 = new QLabel("Zugnummen durch Fahrplannummern ersetzten?", this);
    lbFrage1->setObjectName("lbFrage1");
    lbFrage1->setFont(TahomaFont(11, true));
    lbFrage1->setGeometry(8, 216, 304, 18);
    lbFrage2 = new QLabel("Soll der Fahrplanbetrieb gestartet werden?", this);
    lbFrage2->setObjectName("lbFrage2");
    lbFrage2->setGeometry(8, 236, 304, 18);
    lbHinweis =
        new QLabel(QString::fromUtf8("Alle oben aufgeführten Züge (Vermerk F) werden per Fahr- \n"
                                     "plan gesteurert und müssen sich in den entsprechenden \n"
                                     "Blöcken befinden.\n"
                                     "Züge bekommen die Nummern laut Fahrplan zugewiesen!\n"
                                     "Die Modellzeit wird auf den Beginn des Fahrplans gesetzt."),
                   this);
    lbHinweis->setObjectName("lbHinweis");
    lbHinweis->setFont(TahomaFont(10, false, true));
    QPalette grau = lbHinweis->palette();
    grau.setColor(QPalette::WindowText, QColor(128, 128, 128));
    lbHinweis->setPalette(grau);
    lbHinweis->setGeometry(8, 262, 304, 80);
    lbHinweis->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    btnJa = new QPushButton("Ja", this);
    btnJa->setObjectName("btnJa");
    btnJa->setGeometry(72, 354, 80, 25);
    // Qt makes dialog buttons auto-default, which would let Enter press "Ja" while it has the
    // focus. With this off, Enter falls to the default button "Nein".
    btnJa->setAutoDefault(false);
    btnNein = new QPushButton("Nein", this);
    btnNein->setObjectName("btnNein");
    btnNein->setGeometry(168, 354, 80, 25);
    btnNein->setDefault(true);
    connect(btnJa, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnNein, &QPushButton::clicked, this, &QDialog::reject);
}

TfFplZuege::~TfFplZuege() {
    // Clears the global pointer only if it still refers to this instance.
    if (fFplZuege == this) {
        fFplZuege = nullptr;
    }
}

void TfFplZuege::FormShow() {
    std::vector<TFplZugZeile> zeilen;
    {
        // The lock covers just the reading of the shared run table; the grid is filled from the
        // local list after its release.
        LayoutGuard guard(LayoutLock());
        zeilen = FplZugZeilen(ZugLaeufe, AnzZugLaeufe);
    }
    grdZug->ClearRows();
    // One title row plus the runs, so 3 runs give 4 rows. Without runs a single blank data row
    // stays.
    grdZug->SetRowCount(1 + std::max<int>(1, static_cast<int>(zeilen.size())));
    for (std::size_t i = 0; i < zeilen.size(); ++i) {
        const int r = 1 + static_cast<int>(i);
        grdZug->SetCell(0, r, zeilen[i].Block);
        grdZug->SetCell(1, r, zeilen[i].Typ);
        grdZug->SetCell(2, r, zeilen[i].Name);
        grdZug->SetCell(3, r, zeilen[i].Zeit);
    }
    // Returns to the first data row, as the selection may still stand where the last showing left
    // it.
    grdZug->GotoCell(0, 1);
    // Centred on the main window, or on the screen without one.
    QRect ueber;
    // The main window is recognised by its object name. If it is absent or hidden, the rectangle
    // stays empty and the screen's available area takes over.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == "fTolvane" && w->isVisible()) {
            ueber = w->frameGeometry();
        }
    }
    if (ueber.isEmpty() && screen() != nullptr) {
        ueber = screen()->availableGeometry();
    }
    if (!ueber.isEmpty()) {
        // Half the dialog's size is taken off the centre: for a centre at (960, 540) the 320 x 392
        // dialog goes to (800, 344).
        move(ueber.center() - QPoint(width() / 2, height() / 2));
    }
}

bool TfFplZuege::Bestaetigt() {
    // Escape or the close button ends a QDialog as rejected, so these count as "Nein".
    return ExecInFront(*this) == QDialog::Accepted;
}

void TfFplZuege::showEvent(QShowEvent* event) {
    // Runs before the base handler, so list and position are renewed at each showing.
    FormShow();
    QDialog::showEvent(event);
}

} // namespace varex
