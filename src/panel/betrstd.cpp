/*
 * Fills a three-column grid with the trains' operating times and sorts it on demand. Each showing
 * runs FormShow, which takes a snapshot through BetrStdZeilen, so the times stand still while the
 * window is open. The "^" button works on the text already in the grid: it reads the rows back,
 * turns their times into seconds for the comparison and writes them back in the new order. The
 * number cell of a row is the only way from a click back to its train.
 */
#include "panel/betrstd.h"

#include "controls/finalgrid.h"
#include "data/config.h"
#include "data/layoutdefaults.h"
#include "data/zug_tab.h"
#include "engine/cab_show.h"
#include "engine/panel_sink.h"
#include "platform/convert.h"
#include "platform/layout_lock.h"
#include "platform/win1252.h"

#include <QHeaderView>
#include <QPushButton>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace varex {

namespace {

constexpr int kSpalten = 3;

// The limit of 12 digits keeps std::stoll from throwing and the hours times 3600 within 64 bits
// (below 3.6e15).
bool AllDigits(const std::string& s) {
    return !s.empty() && s.size() <= 12 &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

std::optional<std::int64_t> BetrStdSekunden(const std::string& zeit) {
    const bool negativ = !zeit.empty() && zeit[0] == '-';
    const std::string t = negativ ? zeit.substr(1) : zeit;
    const std::size_t a = t.find(':');
    const std::size_t b = a == std::string::npos ? a : t.find(':', a + 1);
    // Minutes and seconds must have two digits each, while the hours may have more. "12:05:30" has
    // a = 2, b = 5 and length 8, and gives 43200 + 300 + 30 = 43530.
    if (b == std::string::npos || t.size() != b + 3 || b != a + 3) {
        return std::nullopt;
    }
    const std::string h = t.substr(0, a);
    const std::string m = t.substr(a + 1, 2);
    const std::string s = t.substr(b + 1, 2);
    if (!AllDigits(h) || !AllDigits(m) || !AllDigits(s)) {
        return std::nullopt;
    }
    const std::int64_t v = std::stoll(h) * 3600 + std::stoll(m) * 60 + std::stoll(s);
    return negativ ? -v : v;
}

std::vector<BetrStdZeile> BetrStdZeilen() {
    // Held until the return; the rows own copies of the text, so callers need no lock to use them.
    LayoutGuard guard(LayoutLock());
    std::vector<BetrStdZeile> zeilen;
    int gezaehlt = 0;
    for (int i = 1; i <= MaxZuege; ++i) {
        if (!ZugDefined(i)) {
            continue;
        }
        const TvarexZug& z = std::as_const(ZugTab)[i];
        ++gezaehlt;
        if (z.NrFpl == "z") {
            continue;
        }
        zeilen.push_back(
            {IntToStrZero(i, 3), Win1252ToUtf8(z.Name.view()), HoursMinutesSeconds(z.Betr)});
    }
    // Only ever grows the list: with five named trains, two of them "z", three filled rows are
    // followed by two empty ones.
    zeilen.resize(static_cast<std::size_t>(gezaehlt));
    return zeilen;
}

void NachZeitSortieren(std::vector<BetrStdZeile>& zeilen) {
    std::stable_sort(zeilen.begin(), zeilen.end(),
                     [](const BetrStdZeile& a, const BetrStdZeile& b) {
                         const std::optional<std::int64_t> x = BetrStdSekunden(a[2]);
                         const std::optional<std::int64_t> y = BetrStdSekunden(b[2]);
                         // A row with a time comes before one without, and two rows without count
                         // as equal. This keeps the ordering strict and weak, as std::stable_sort
                         // requires.
                         if (!x || !y) {
                             return x.has_value() && !y.has_value();
                         }
                         return *x > *y;
                     });
}

TfBetrStd::TfBetrStd(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName("fBetrStd");
    setWindowTitle("Betriebsstunden");
    resize(300, 420);
    fBetrStd = this;

    Liste = new TFinalGrid(this);
    Liste->setObjectName("Liste");
    Liste->SetFixedCols(0);
    Liste->SetColCount(kSpalten);
    Liste->SetRowCount(2);
    Liste->SetOptions(Liste->Options() | goRowSelect);
    // Sorting is "^"'s: the time column does not sort as text.
    Liste->SetClickSorting(false);
    Liste->verticalHeader()->setDefaultSectionSize(18);
    const char* titel[kSpalten] = {"Nr.", "Name", "Zeit"};
    const int breite[kSpalten] = {40, 150, 80};
    for (int c = 0; c < kSpalten; ++c) {
        Liste->Columns()[c].Title().SetCaption(titel[c]);
        Liste->Columns()[c].SetReadOnly(true);
        Liste->setColumnWidth(c, breite[c]);
    }
    Liste->OnEndSort = [this](QObject*, int) { ListeEndSort(); };
    connect(Liste, &QAbstractItemView::clicked, this, [this] { ListeClick(); });

    btnUp = new QPushButton("^", this);
    btnUp->setObjectName("btnUp");
    btnUp->setToolTip("Nach Zeit sortieren");
    connect(btnUp, &QPushButton::clicked, this, [this] { btnUpClick(); });
}

TfBetrStd::~TfBetrStd() {
    // Clears the global pointer only while it still names this window, so a later instance stays
    // registered.
    if (fBetrStd == this) {
        fBetrStd = nullptr;
    }
}

void TfBetrStd::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    FormShow();
}

void TfBetrStd::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Liste->setGeometry(rect());
    // In the title row's right corner, beside "Zeit".
    btnUp->setGeometry(width() - 24, 1, 22, 18);
    // The button and the grid are siblings and overlap, so the button has to be on top to be seen
    // and clicked.
    btnUp->raise();
}

void TfBetrStd::FormShow() {
    const std::vector<BetrStdZeile> zeilen = BetrStdZeilen();
    Liste->ClearRows();
    // Row 0 the title row; an empty list keeps one empty data row.
    Liste->SetRowCount(std::max<int>(2, static_cast<int>(zeilen.size()) + 1));
    // Blanks the data rows first, because an empty list has no row to overwrite its one spare
    // line.
    for (int r = 1; r < Liste->RowCount(); ++r) {
        for (int c = 0; c < kSpalten; ++c) {
            Liste->SetCell(c, r, "");
        }
    }
    for (std::size_t i = 0; i < zeilen.size(); ++i) {
        for (int c = 0; c < kSpalten; ++c) {
            Liste->SetCell(c, static_cast<int>(i) + 1, zeilen[i][static_cast<std::size_t>(c)]);
        }
    }
}

void TfBetrStd::ListeClick() {
    if (FotosEin.load() == 0) {
        return;
    }
    const int row = Liste->Row();
    if (row < 1 || row >= Liste->RowCount()) {
        return;
    }
    // The number comes from the cell, since after a sort the row position says nothing about the
    // train: "007" gives 7. An empty row falls back to 0 and is turned away below.
    const int z = StrToIntDef(Liste->Cell(0, row), 0);
    if (z < 1 || z > MaxZuege) {
        return;
    }
    GetPanelSink().ShowPhoto(TrainPhotoPath(z));
}

void TfBetrStd::btnUpClick() {
    // Starts at 1 to leave out the title row. Empty rows are carried along and sort to the end, so
    // as many rows go back as were read.
    std::vector<BetrStdZeile> zeilen;
    for (int r = 1; r < Liste->RowCount(); ++r) {
        zeilen.push_back({Liste->Cell(0, r), Liste->Cell(1, r), Liste->Cell(2, r)});
    }
    NachZeitSortieren(zeilen);
    for (std::size_t i = 0; i < zeilen.size(); ++i) {
        for (int c = 0; c < kSpalten; ++c) {
            Liste->SetCell(c, static_cast<int>(i) + 1, zeilen[i][static_cast<std::size_t>(c)]);
        }
    }
    ListeEndSort();
}

void TfBetrStd::ListeEndSort() {
    Liste->GotoCell(1, 1);
}

} // namespace varex
