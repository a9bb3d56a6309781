/*
 * Holds the layout rows in an editable grid and moves them in and out as plain text rows. Cell
 * edits reach BfplGeaendert through the grid's OnChange, and the close query asks only while that
 * flag is set. The widget is either a window of its own or a child of fBildfpl, and PlaceControls
 * derives its size and caption strip from that state. Grid row numbers count the title row,
 * whereas TZeilen starts at the first data row, so the methods shift by FixedRows.
 */
#include "timetable/bildfpledit.h"

#include "controls/finalgrid.h"
#include "platform/errors.h"
#include "platform/prompter.h"
#include "timetable/bildfpl.h"
#include "timetable/bildfpl_plan.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QPalette>

#include <algorithm>

namespace varex {

namespace {

// Client area of the editor and the caption strip it shows while it lies inside the timetable.
constexpr int kClientWidth = 306;
constexpr int kClientHeight = 208;
constexpr int kCaptionHeight = 18;
constexpr int kBorder = 2;

QFont Tahoma(int pixelSize, bool bold = false) {
    QFont f;
    f.setFamilies({"Tahoma", "DejaVu Sans", "Liberation Sans"});
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

} // namespace

TfBfpl::TfBfpl(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
    setObjectName("fBfpl");
    setWindowTitle("Bildfahrplaneditor");
    setFont(Tahoma(11));
    fBfpl = this;

    lbCaption = new QLabel("Bildfahrplaneditor", this);
    lbCaption->setObjectName("lbCaption");
    lbCaption->setFont(Tahoma(11, true));
    QPalette cp = lbCaption->palette();
    cp.setColor(QPalette::Window, QColor(0, 0, 128));
    cp.setColor(QPalette::WindowText, Qt::white);
    lbCaption->setPalette(cp);
    lbCaption->setAutoFillBackground(true);
    lbCaption->setIndent(4);

    grdEdit = new TFinalGrid(this);
    grdEdit->setObjectName("grdEdit");
    grdEdit->SetFixedCols(0);
    grdEdit->SetColCount(kFplSpalten);
    grdEdit->SetRowCount(2);
    grdEdit->SetRowCountMin(2);
    grdEdit->SetClickSorting(false);
    grdEdit->SetMousewheel(false);
    grdEdit->SetOptions(grdEdit->Options() | goTabs);
    grdEdit->verticalHeader()->setDefaultSectionSize(16);
    struct Spalte {
        const char* titel;
        int breite;
    };
    // The widths add up to 279 of the 306 pixels given to the grid.
    const Spalte spalten[kFplSpalten] = {
        {"Gruppe", 45}, {"Code", 29}, {"Typ", 37}, {"Text", 119}, {"Position", 49}};
    for (int c = 0; c < kFplSpalten; ++c) {
        grdEdit->Columns()[c].Title().SetCaption(spalten[c].titel);
        grdEdit->setColumnWidth(c, spalten[c].breite);
    }
    grdEdit->Columns()[spGruppe].SetFormat(TColumnFormat::cfNumber);
    grdEdit->Columns()[spGruppe].SetAlignment(TAlignment::taRightJustify);
    grdEdit->Columns()[spTyp].SetPickList({"Zeit", "Bhf", "Gleis", "Rand", "Titel", "Sekt"});
    grdEdit->Columns()[spPosition].SetFormat(TColumnFormat::cfNumber);
    grdEdit->OnChange = [this](QObject*) { grdEditChange(); };

    // Comes last because PlaceControls, which it calls, needs both the label and the grid to
    // exist.
    FormCreate();
}

TfBfpl::~TfBfpl() {
    // Another instance may have registered itself since; its pointer must survive this destructor.
    if (fBfpl == this) {
        fBfpl = nullptr;
    }
}

void TfBfpl::FormCreate() {
    if (fBildfpl != nullptr && parentWidget() == nullptr) {
        // Qt::Widget drops the tool-window flags, so isWindow() turns false. This has to precede
        // PlaceControls, which picks the embedded layout by it.
        setParent(fBildfpl, Qt::Widget);
        hide();
    }
    PlaceControls();
    BfplGeaendert = 0;
}

// Computes the whole geometry from the fixed client area. As a child the size is 310 x 230 (306 +
// 2 * 2 wide, 208 + 20 + 2 high) with the grid starting at y 20; as a window it is 306 x 208
// without caption or border.
void TfBfpl::PlaceControls() {
    const bool inside = !isWindow();
    lbCaption->setVisible(inside);
    const int top = inside ? kBorder + kCaptionHeight : 0;
    const int border = inside ? kBorder : 0;
    const QSize size(kClientWidth + 2 * border, kClientHeight + top + border);
    // resize() leads back here through resizeEvent; the comparison ends that loop on the second
    // pass.
    if (this->size() != size) {
        resize(size);
    }
    lbCaption->setGeometry(border, border, kClientWidth, kCaptionHeight);
    grdEdit->setGeometry(border, top, kClientWidth, kClientHeight);
    if (inside) {
        QPalette p = palette();
        p.setColor(QPalette::Window, QColor(128, 128, 128));
        setPalette(p);
        setAutoFillBackground(true);
    }
}

void TfBfpl::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Pulls the widget back to its computed size after a resize from outside.
    PlaceControls();
}

bool TfBfpl::FormCloseQuery() {
    if (BfplGeaendert == 0) {
        return true;
    }
    // "Yes" leaves the flag set, so a later close asks again.
    return GetPrompter().MessageDlg(kBfplNichtGesichert, MsgKind::Warning, MsgButtons::YesNo) ==
           MsgResult::Yes;
}

void TfBfpl::closeEvent(QCloseEvent* event) {
    if (FormCloseQuery()) {
        event->accept();
    } else {
        event->ignore();
    }
}

void TfBfpl::grdEditChange() {
    BfplGeaendert = 1;
}

void TfBfpl::Sort(int col) {
    TSortOptions options;
    options.Style = 0;
    options.Direction = 0;
    options.CaseSensitive = true;
    grdEdit->SortByColumn(col, options);
}

// Example with one title row and RowCount 4: at row 3, the last, the new row is 4 and copies from
// 3; at row 2 it becomes row 2, copies from 1 and the old row 2 moves down; at row 1 only the
// title lies above, so null is passed.
void TfBfpl::ZeileEinfuegen() {
    const int r = std::max(grdEdit->Row(), grdEdit->FixedRows());
    const bool letzte = r >= grdEdit->RowCount() - 1;
    const int neu = letzte ? r + 1 : r;
    const int obenRow = neu - 1;
    std::vector<std::string> oben;
    if (obenRow >= grdEdit->FixedRows()) {
        for (int c = 0; c < grdEdit->ColCount(); ++c) {
            oben.push_back(grdEdit->Cell(c, obenRow));
        }
    }
    TFplNeueZeile z;
    try {
        // Runs before the grid is touched, so that an exception leaves the rows as they were.
        z = FplNeueZeile(obenRow >= grdEdit->FixedRows() ? &oben : nullptr);
    } catch (const VarexError& e) {
        GetPrompter().ShowMessage(e.what());
        return;
    }
    if (letzte) {
        grdEdit->AppendRow();
    } else {
        grdEdit->InsertRow(r);
    }
    // "Gruppe" is not written, since TFplNeueZeile carries no value for it.
    grdEdit->SetCell(spCode, neu, z.Code);
    grdEdit->SetCell(spTyp, neu, z.Typ);
    grdEdit->SetCell(spText, neu, z.Text);
    grdEdit->SetCell(spPosition, neu, z.Position);
}

void TfBfpl::ZeileLoeschen() {
    const int r = grdEdit->Row();
    // A current row in the title area or outside the grid is ignored.
    if (r >= grdEdit->FixedRows() && r < grdEdit->RowCount()) {
        grdEdit->DeleteRow(r);
    }
}

// Blank rows are returned too, each with one string per grid column; element 0 is the first data
// row.
TZeilen TfBfpl::Zeilen() const {
    TZeilen rows;
    for (int r = grdEdit->FixedRows(); r < grdEdit->RowCount(); ++r) {
        std::vector<std::string> row;
        for (int c = 0; c < grdEdit->ColCount(); ++c) {
            row.push_back(grdEdit->Cell(c, r));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

void TfBfpl::SetZeilen(const TZeilen& rows) {
    const int first = grdEdit->FixedRows();
    // An empty list still yields one data row, which the loop below fills with empty text.
    grdEdit->SetRowCount(first + std::max<int>(1, static_cast<int>(rows.size())));
    for (int r = first; r < grdEdit->RowCount(); ++r) {
        const std::size_t i = static_cast<std::size_t>(r - first);
        for (int c = 0; c < grdEdit->ColCount(); ++c) {
            const std::size_t k = static_cast<std::size_t>(c);
            // Rows shorter than the grid are padded with empty cells, and surplus cells are
            // dropped.
            grdEdit->SetCell(c, r, i < rows.size() && k < rows[i].size() ? rows[i][k] : "");
        }
    }
}

// Starts at the title row, unlike Zeilen, so that index i matches entry i of the row table.
std::vector<std::string> TfBfpl::Gruppen(int count) const {
    std::vector<std::string> cells;
    const int n = std::min(count, grdEdit->RowCount());
    for (int r = 0; r < n; ++r) {
        cells.push_back(grdEdit->Cell(spGruppe, r));
    }
    return cells;
}

} // namespace varex
