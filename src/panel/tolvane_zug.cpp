// The main window's train list and cab: the list of trains in service (grdZug) with its
// drawing, the cab's controls (train number, name, route sequence, stop data, speed slider and
// bar, direction and shunting buttons, the switches "Halt", "KU", "Fahrstr.", "Fpl." and
// "Rte."), its popup menu, the regulator panel, and the menu items "akt. &Zug bereinigen",
// "Paternoster" and "Fahreglereinstellungen".
//
// The cab's work on the tables is the engine's (engine/cab_switches.h): an operator's click runs
// it here on the GUI thread, a desk key runs it on the control thread through the handlers
// registered on the window's sink, and what the window's lists must follow is done on the GUI
// thread afterwards.
#include "controls/slider.h"
#include "data/zug_tab.h"
#include "engine/cab_display.h"
#include "engine/cab_speed.h"
#include "engine/cab_switches.h"
#include "engine/drive.h"
#include "engine/engine_state.h"
#include "engine/panel_sink.h"
#include "engine/route_labels.h"
#include "gui/click_label.h"
#include "gui/first_use.h"
#include "gui/in_front.h"
#include "gui/window_fonts.h"
#include "panel/panel_sink_qt.h"
#include "panel/panelstate.h"
#include "panel/tolvane.h"
#include "panel/zug.h"
#include "platform/convert.h"
#include "platform/layout_lock.h"
#include "platform/prompter.h"

#include <QAction>
#include <QEvent>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QWheelEvent>

#include <algorithm>
#include <array>
#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace varex {

// What the cab keeps beside its widgets.
struct TCabState {
    // The slider is being set to a value the engine shows: its change handler stays out.
    bool showingSlider = false;
    // The program moves the list's current row: that is no click.
    bool movingRow = false;
};

namespace {

const QColor kBlack(0, 0, 0);
const QColor kWhite(255, 255, 255);
const QColor kBlue(0, 0, 255);
const QColor kNavy(0, 0, 128);
const QColor kRed(255, 0, 0);
const QColor kGray(128, 128, 128);
const QColor kSilver(192, 192, 192);
const QColor kTeal(0, 128, 128);
const QColor kInfoBk(255, 255, 225);
// The system's colours: button face, and the dark shadow behind the list's rows.
const QColor kBtnFace(240, 240, 240);
// Used by the delegate for the train rows and by ZugCreate as the grid's base colour. Keep both on
// the same constant, or the area below the last row stands out from the rows.
const QColor k3DDkShadow(64, 64, 64);

// Sets the text in the label role and the button role, so one call serves either kind of widget.
// Without a back colour the background stays as it was: a later call with text alone does not undo
// a fill set earlier.
void Colour(QWidget* w, const QColor& text, const QColor* back = nullptr) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::ButtonText, text);
    if (back != nullptr) {
        p.setColor(QPalette::Window, *back);
        // Qt leaves a child widget's background to its parent unless this is set, so the Window
        // colour alone would not show.
        w->setAutoFillBackground(true);
    }
    w->setPalette(p);
}

// The clickable choice decides the real type behind the returned pointer. ZugCreate later casts
// the labels of its click table to TClickLabel, so a label listed there has to be made with
// clickable set. The parent owns the label, and place is in the parent's coordinates.
QLabel* CabLabel(QWidget* parent, const char* name, const QString& caption, QRect place,
                 const QFont& font, const QColor& text, bool clickable = false) {
    QLabel* l = clickable ? new TClickLabel(caption, parent) : new QLabel(caption, parent);
    l->setObjectName(name);
    l->setGeometry(place);
    l->setFont(font);
    Colour(l, text);
    return l;
}

// A number box of the cab: light yellow, centred, bold blue, as the route-sequence boxes.
QLabel* CabBox(QWidget* parent, const char* name, const QString& caption, QRect place) {
    QLabel* l = CabLabel(parent, name, caption, place, FormFont(FormFace::MSSans, 11, true), kBlue);
    l->setAlignment(Qt::AlignCenter);
    // CabLabel has set the text colour only; the second call adds the yellow background.
    Colour(l, kBlue, &kInfoBk);
    return l;
}

QPushButton* CabButton(QWidget* parent, const char* name, const QString& caption, QRect place) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setGeometry(place);
    b->setFont(FormFont(FormFace::MSSans, 11, true));
    QPalette p = b->palette();
    p.setColor(QPalette::Button, kBtnFace);
    p.setColor(QPalette::ButtonText, kBlack);
    b->setPalette(p);
    return b;
}

// A cell without an item, or a row that does not exist, reads as an empty string. TrainListAdd
// counts on this when it looks at row 1 of a grid that may hold the header alone.
QString Cell(const QTableWidget* grid, int row, int column) {
    const QTableWidgetItem* item = grid->item(row, column);
    return item == nullptr ? QString() : item->text();
}

// Fills a cell that may never have been written. The grid takes ownership of a new item, and the
// row must already exist, so callers raise the row count first.
void SetCell(QTableWidget* grid, int row, int column, const QString& text) {
    if (QTableWidgetItem* item = grid->item(row, column)) {
        item->setText(text);
    } else {
        grid->setItem(row, column, new QTableWidgetItem(text));
    }
}

// The padding makes text order equal to number order: 7 becomes "007" and sorts before "012",
// whereas "7" would sort after "12".
QString Zero3(int n) {
    return QString::fromStdString(IntToStrZero(n, 3));
}

// The list's own drawing: the header row on the button face, the current row white with blue
// bold text, the other rows dark with white text, every cell framed in its own colour.
class TrainListDelegate : public QStyledItemDelegate {
public:
    // The grid is also the QObject parent, so the delegate goes when the grid goes and the raw
    // pointer in grid_ cannot outlive it.
    explicit TrainListDelegate(QTableWidget* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    // The look of a cell is worked out at drawing time from the grid's current row, not from the
    // selection. The cells beside the current one change with it, which is why the methods that
    // move the current row ask for an update of the whole viewport.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const int row = index.row();
        const int column = index.column();
        const QRect r = option.rect;
        QColor brush = k3DDkShadow;
        QColor text = kWhite;
        QFont font = option.font;
        int left = 5;
        if (row == 0) {
            brush = kBtnFace;
            text = kBlack;
            left = column == 1 ? 2 : 5;
        } else if (row == grid_->currentRow()) {
            brush = kWhite;
            text = kBlue;
            font.setBold(true);
            left = 3;
        }
        if (row > 0 && grid_->currentColumn() == 2) {
            left = 0;
        }
        // The painter is shared by the cells drawn after this one, so pen and font have to be put
        // back.
        painter->save();
        painter->fillRect(r, brush);
        painter->setPen(brush);
        // With a one-pixel pen drawRect covers one pixel more than the rectangle's width and
        // height. Taking one off keeps the frame inside the cell.
        painter->drawRect(r.adjusted(0, 0, -1, -1));
        painter->setFont(font);
        painter->setPen(text);
        painter->drawText(r.adjusted(left, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                          index.data().toString());
        painter->restore();
    }

private:
    QTableWidget* grid_;
};

// The mouse wheel over the train list or the window moves the speed slider.
class WheelToSlider : public QObject {
public:
    WheelToSlider(TfTolvane& w, QObject* parent) : QObject(parent), w_(w) {}

protected:
    // Returning true ends the event here, so the widget under the mouse does not scroll as well.
    // One wheel event is one step whatever its size: an angle of 120 and one of 240 both call the
    // handler once.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Wheel) {
            return QObject::eventFilter(watched, event);
        }
        const int dy = static_cast<QWheelEvent*>(event)->angleDelta().y();
        if (dy < 0) {
            w_.grdZugMouseWheelDown();
        } else if (dy > 0) {
            w_.grdZugMouseWheelUp();
        } else {
            // Without vertical movement, as in sideways scrolling, the event goes on to the
            // widget.
            return false;
        }
        event->accept();
        return true;
    }

private:
    TfTolvane& w_;
};

} // namespace

// Builds the controls first, then connects them, then registers them on the sink, since the later
// steps use the pointers set by the earlier ones. Panel2, pRegler, grdZug, viewScroll, lbZL and
// the menu actions are used but not made here, so they must exist before the call.
void TfTolvane::ZugCreate() {
    // Comes first because the handlers connected below read these flags without testing the
    // pointer.
    cab_ = std::make_shared<TCabState>();
    QWidget* c = Panel2;
    Colour(Panel2, kBlack, &kBtnFace);
    Colour(pRegler, kBlack, &kBtnFace);
    const QFont a11b = FormFont(FormFace::Arial, 11, true);
    const QFont a12b = FormFont(FormFace::Arial, 12, true);
    const QFont ms11 = FormFont(FormFace::MSSans, 11, false);

    // Train number, name, "Zug".
    lbZugNr = CabLabel(c, "lbZugNr", "ZugNr.", {4, 5, 40, 14}, a11b, kBlue, true);
    ZugNr = CabLabel(c, "ZugNr", "", {46, 3, 36, 17}, a12b, kBlack, true);
    ZugNr->setAlignment(Qt::AlignCenter);
    ZugNr->setFrameShape(QFrame::Box);
    Colour(ZugNr, kBlack, &kWhite);
    ZugName = CabLabel(c, "ZugName", "Bezeichnung", {86, 5, 120, 14}, ms11, kBlack);
    btnZug = CabButton(c, "btnZug", "Zug", {210, 2, 38, 20});

    // Number text, pre-selected routes, the drive stage's indicators.
    ZugFpl = CabBox(c, "ZugFpl", "Fahrpl.", {4, 25, 50, 15});
    ZugF1 = CabBox(c, "ZugF1", "", {58, 25, 30, 15});
    ZugF2 = CabBox(c, "ZugF2", "", {90, 25, 30, 15});
    ZugF3 = CabBox(c, "ZugF3", "", {122, 25, 30, 15});
    for (QLabel* f : {ZugF1, ZugF2, ZugF3}) {
        f->setToolTip("Fahrstrassenfolge");
    }
    lbStop = CabLabel(c, "lbStop", "Stop", {158, 26, 28, 14}, a11b, kRed);
    lbSchleich = CabLabel(c, "lbSchleich", "Schl.", {188, 26, 28, 14}, a11b, kNavy);
    lbHp2 = CabLabel(c, "lbHp2", "Hp2", {220, 26, 28, 14}, a11b, kTeal);
    for (QLabel* l : {lbStop, lbSchleich, lbHp2}) {
        l->hide();
    }

    // Stop data: forward stop point, brake point, stop block; the same backward.
    const std::array<std::pair<QLabel**, const char*>, 6> stops = {{{&zugHpV, "HV"},
                                                                    {&zugBpV, "BV"},
                                                                    {&zugBV, "V"},
                                                                    {&zugHpR, "HR"},
                                                                    {&zugBpR, "BR"},
                                                                    {&zugBR, "R"}}};
    // The names and the hints run parallel to stops and are read with the same index, so a change
    // of order has to be made in all three.
    const std::array<const char*, 6> stopNames = {"zugHpV", "zugBpV", "zugBV",
                                                  "zugHpR", "zugBpR", "zugBR"};
    const std::array<const char*, 6> stopHints = {"Haltepunkt vorw.",  "Bremspunkt vorw.",
                                                  "Haltblock vorw.",   "Haltepunkt rückw.",
                                                  "Bremspunkt rückw.", "Haltblock rückw."};
    for (std::size_t k = 0; k < stops.size(); ++k) {
        *stops[k].first =
            CabBox(c, stopNames[k], stops[k].second, {23 + 37 * static_cast<int>(k), 64, 34, 15});
        // Replaces the blue text that CabBox gives, keeping the yellow background. The boxes stand
        // 37 apart and are 34 wide: the first starts at 23, the sixth at 23 + 37 * 5 = 208 and
        // ends at 242.
        Colour(*stops[k].first, kBlack, &kInfoBk);
        (*stops[k].first)->setToolTip(stopHints[k]);
    }

    // The switches and shunting.
    lbNotH = CabLabel(c, "lbNotH", "Halt", {4, 85, 34, 15}, a11b, kGray, true);
    lbKU = CabLabel(c, "lbKU", "KU", {42, 85, 26, 15}, a11b, kSilver, true);
    lbFst = CabLabel(c, "lbFst", "Fahrstr.", {72, 85, 52, 15}, a11b, kBlack, true);
    Colour(lbFst, kBlack, &kBtnFace);
    lbFpl = CabLabel(c, "lbFpl", "Fpl.", {128, 85, 32, 15}, a11b, kSilver, true);
    lbRoute = CabLabel(c, "lbRoute", "Rte.", {164, 85, 32, 15}, a11b, kSilver, true);
    for (QLabel* l : {lbNotH, lbKU, lbFst, lbFpl, lbRoute}) {
        l->setAlignment(Qt::AlignCenter);
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Raised);
    }
    btnRangier = CabButton(c, "btnRangier", "Rangier", {200, 83, 48, 19});
    btnRangier->setFont(FormFont(FormFace::MSSans, 11, false));
    // Qt flips a checkable button by itself before it sends clicked. btnRangierClick therefore
    // sets the state again from the train's data.
    btnRangier->setCheckable(true);

    // Target speed, actual speed, direction.
    ZugTempoSoll = new TSlider(c);
    ZugTempoSoll->setObjectName("ZugTempoSoll");
    ZugTempoSoll->setGeometry(4, 104, 185, 14);
    ZugTempoSoll->SetOrientation(TSliderOrientation::slHoriz);
    ZugTempoSoll->SetTrackWidth(4);
    ZugTempoSoll->SetThumbHeight(12);
    ZugTempoSoll->SetThumbColor(kRed);
    ZugTempoSoll->SetMinimum(0);
    ZugTempoSoll->SetMaximum(100);
    ZugTempoIst = new QProgressBar(c);
    ZugTempoIst->setObjectName("ZugTempoIst");
    // The same left edge, width and range as the slider above, so equal target and actual speeds
    // line up.
    ZugTempoIst->setGeometry(4, 120, 185, 7);
    ZugTempoIst->setRange(0, 100);
    ZugTempoIst->setValue(0);
    ZugTempoIst->setTextVisible(false);
    lbTempo = CabLabel(c, "lbTempo", "000", {192, 106, 26, 14}, a12b, kBlack);
    lbTempo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    btnVw = CabButton(c, "btnVw", ">>", {222, 104, 26, 22});
    btnRw = CabButton(c, "btnRw", "<<", {222, 104, 26, 22});
    btnVw->setToolTip("Richtung vorw.");
    btnRw->setToolTip("Richtung rückw.");
    // Both direction buttons lie on the same rectangle, so one of them has to be hidden. The cab
    // starts with btnVw showing.
    btnRw->hide();

    // The regulator panel "F-Regler": the presets of the cab's train.
    auto* title = CabLabel(pRegler, "lbRegler", "F-Regler", {1, 2, 40, 12},
                           FormFont(FormFace::MSSans, 9, false), kBlack);
    title->setAlignment(Qt::AlignCenter);
    const std::array<std::pair<QLabel**, const char*>, 7> presets = {{{&lTempoA, "a"},
                                                                      {&lTempoB, "b"},
                                                                      {&lTempoC, "c"},
                                                                      {&lTempoO, "o"},
                                                                      {&lTempoU, "u"},
                                                                      {&lTempoS, "s"},
                                                                      {&lTempoH2, "h"}}};
    // Parallel to presets, index by index.
    const std::array<const char*, 7> presetNames = {"lTempoA", "lTempoB", "lTempoC", "lTempoO",
                                                    "lTempoU", "lTempoS", "lTempoH2"};
    for (std::size_t k = 0; k < presets.size(); ++k) {
        // Lines of 16 pixels: the first preset is at 16, the seventh at 16 + 16 * 6 = 112.
        const int top = 16 + 16 * static_cast<int>(k);
        CabLabel(pRegler, "", presets[k].second, {4, top, 10, 14}, ms11, kBlack);
        *presets[k].first = CabLabel(pRegler, presetNames[k], "000", {14, top, 25, 14},
                                     FormFont(FormFace::MSSans, 11, true), kBlue);
        (*presets[k].first)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }

    // The popup menu of the first route box.
    PMenuZug = new QMenu(this);
    PMenuZug->setObjectName("PMenuZug");
    pmTitel = PMenuZug->addAction("Zug-Nr.");
    pmTitel->setObjectName("pmTitel");
    PMenuZug->addSeparator();
    pmFstDel = PMenuZug->addAction("Fahrstrasse löschen");
    pmFstDel->setObjectName("pmFstDel");
    pmRFsoll = PMenuZug->addAction("Rangierfahrt erzwingen");
    pmRFsoll->setObjectName("pmRFsoll");
    ZugF1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The title is refreshed before the menu opens, as the train in the cab may have changed since
    // the last time. The signal gives the point in the box's own coordinates, while popup wants
    // screen coordinates.
    connect(ZugF1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        PMenuZugPopup();
        PMenuZug->popup(ZugF1->mapToGlobal(at));
    });
    connect(pmFstDel, &QAction::triggered, this, [this] { pmFstDelClick(); });
    connect(pmRFsoll, &QAction::triggered, this, [this] { pmRFsollClick(); });

    // The list.
    grdZug->setItemDelegate(new TrainListDelegate(grdZug));
    QPalette rows = grdZug->palette();
    rows.setColor(QPalette::Base, k3DDkShadow);
    grdZug->setPalette(rows);
    grdZug->setShowGrid(false);
    grdZug->setSelectionMode(QAbstractItemView::SingleSelection);
    // Catches a click on the row that is already current, for which currentCellChanged stays
    // silent. A click on another row brings both signals, so grdZugClick has to bear running twice
    // for one train.
    connect(grdZug, &QTableWidget::cellClicked, this, [this](int row, int) {
        if (row >= 1) {
            grdZugClick();
        }
    });
    // Follows moves of the current row by keyboard as well as by mouse. A move between columns of
    // the same row changes no train and is passed over.
    connect(grdZug, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int previousRow, int) {
                if (cab_->movingRow) {
                    return;
                }
                if (row == 0 && previousRow >= 1) {
                    // The header row is no train.
                    cab_->movingRow = true;
                    // This call sends currentCellChanged again from inside its own handler, now
                    // with the old row as the new one and 0 as the previous one. Without the flag
                    // that would look like a choice of a train and run grdZugClick.
                    grdZug->setCurrentCell(previousRow, 0);
                    cab_->movingRow = false;
                } else if (row >= 1 && row != previousRow) {
                    grdZugClick();
                }
            });
    auto* wheel = new WheelToSlider(*this, this);
    // Wheel events over a table arrive at its viewport, not at the table itself, so the filter
    // sits there.
    grdZug->viewport()->installEventFilter(wheel);
    installEventFilter(wheel);
    // Over the views too, which would scroll with it: they scroll with their bars.
    viewScroll->viewport()->installEventFilter(wheel);

    // The cab's own controls.
    ZugTempoSoll->OnValueChange = [this](QObject*) {
        // Without this test a value coming from the engine would go back to SetCabSlider as if the
        // operator had set it.
        if (!cab_->showingSlider) {
            ZugTempoSollChange();
        }
    };
    connect(btnVw, &QPushButton::clicked, this, [this] { btnVwClick(btnVw); });
    connect(btnRw, &QPushButton::clicked, this, [this] { btnVwClick(btnRw); });
    connect(btnRangier, &QPushButton::clicked, this, [this] { btnRangierClick(); });
    connect(btnZug, &QPushButton::clicked, this, [this] { btnZugClick(); });
    // Every label in this table must have been made by CabLabel with clickable set, because the
    // cast below is not checked at run time.
    const std::pair<QLabel*, void (TfTolvane::*)()> clicks[] = {
        {ZugNr, &TfTolvane::ZugNrClick},     {lbZugNr, &TfTolvane::lbZugNrClick},
        {lbNotH, &TfTolvane::lbNotHClick},   {lbKU, &TfTolvane::lbKUClick},
        {lbFst, &TfTolvane::lbFstClick},     {lbFpl, &TfTolvane::lbFplClick},
        {lbRoute, &TfTolvane::lbRouteClick},
    };
    for (const auto& [label, handler] : clicks) {
        // The handler is copied into the lambda under a name of its own: the click comes long
        // after the loop variable is gone.
        static_cast<TClickLabel*>(label)->onClick = [this, h = handler] { (this->*h)(); };
    }
    connect(mnuZugReset, &QAction::triggered, this, [this] { mnuZugResetClick(); });
    connect(mnuPater, &QAction::triggered, this, [this] { mnuPaterClick(); });
    connect(mnuRegler, &QAction::triggered, this, [this] { mnuReglerClick(); });

    // The engine's road to the cab.
    QtPanelSink& sink = Sink();
    // Links each engine-side name to its widget. A control added to the cab needs a line here
    // before the engine can address it through the sink.
    const std::pair<PanelControl, QWidget*> controls[] = {
        {PanelControl::ZugNr, ZugNr},
        {PanelControl::ZugName, ZugName},
        {PanelControl::ZugFpl, ZugFpl},
        {PanelControl::ZugF1, ZugF1},
        {PanelControl::ZugF2, ZugF2},
        {PanelControl::ZugF3, ZugF3},
        {PanelControl::zugHpV, zugHpV},
        {PanelControl::zugBpV, zugBpV},
        {PanelControl::zugBV, zugBV},
        {PanelControl::zugHpR, zugHpR},
        {PanelControl::zugBpR, zugBpR},
        {PanelControl::zugBR, zugBR},
        {PanelControl::ZugTempoSoll, ZugTempoSoll},
        {PanelControl::ZugTempoIst, ZugTempoIst},
        {PanelControl::lbStop, lbStop},
        {PanelControl::lbSchleich, lbSchleich},
        {PanelControl::lbHp2, lbHp2},
        {PanelControl::lbTempo, lbTempo},
        {PanelControl::btnVw, btnVw},
        {PanelControl::btnRw, btnRw},
        {PanelControl::btnRangier, btnRangier},
        {PanelControl::lbZugNr, lbZugNr},
        {PanelControl::lbNotH, lbNotH},
        {PanelControl::lbKU, lbKU},
        {PanelControl::lbFst, lbFst},
        {PanelControl::lbFpl, lbFpl},
        {PanelControl::lbRoute, lbRoute},
        {PanelControl::lTempoA, lTempoA},
        {PanelControl::lTempoB, lTempoB},
        {PanelControl::lTempoC, lTempoC},
        {PanelControl::lTempoO, lTempoO},
        {PanelControl::lTempoU, lTempoU},
        {PanelControl::lTempoS, lTempoS},
        {PanelControl::lTempoH2, lTempoH2},
        {PanelControl::lbZL, lbZL},
    };
    for (const auto& [control, widget] : controls) {
        sink.Register(control, widget);
    }
    // The slider shows what the engine computed without running its change handler.
    sink.RegisterPosition(PanelControl::ZugTempoSoll, [this](int value) {
        // The flag has to enclose SetValue, since the change handler looks at it while the slider
        // is being set.
        cab_->showingSlider = true;
        ZugTempoSoll->SetValue(value);
        cab_->showingSlider = false;
    });
    // The desk keys: the engine's part on the control thread, the lists after it here.
    using WindowPart = QtPanelSink::WindowPart;
    // Wraps an action that leaves the train list alone: it runs the engine's part and returns an
    // empty WindowPart, so nothing is left to do on the GUI thread.
    const auto engineOnly = [&sink](PanelHandler handler, std::function<void()> part) {
        sink.RegisterSplitHandler(handler, [part = std::move(part)] {
            part();
            return WindowPart{};
        });
    };
    // The desk keys pass 1 for forward and 2 for backward. The buttons in btnVwClick pass the
    // numbers the other way round, so compare both places before changing either.
    engineOnly(PanelHandler::btnVwClickForward, [] { CabDirection(1); });
    engineOnly(PanelHandler::btnVwClickBackward, [] { CabDirection(2); });
    engineOnly(PanelHandler::lbNotHClick, [] { CabHalt(); });
    engineOnly(PanelHandler::btnRangierClick, [] { CabShunting(false); });
    engineOnly(PanelHandler::lbKUClick, [] { CabShortTrain(); });
    engineOnly(PanelHandler::lbFstClick, [] { CabKeepRoutes(); });
    engineOnly(PanelHandler::lbRouteClick, [] { CabRunSwitch(false); });
    engineOnly(PanelHandler::lbFplClick, [] { CabRunSwitch(true); });
    // The desk key's counterpart of TfTolvane::lbZugNrClick. The table work is done at once under
    // the lock, and the returned function brings the lists into line later. A change in what
    // follows Removed or Added has to be made in both.
    sink.RegisterSplitHandler(PanelHandler::lbZugNrClick, [this]() -> WindowPart {
        LayoutGuard guard(LayoutLock());
        // Read before CabInService and under the same guard, so the number is that of the train
        // the switch acts on.
        const int z = CabZug();
        const CabListChange change = CabInService();
        if (change == CabListChange::None) {
            return {};
        }
        // Copied while the lock is held. The returned function runs after the guard is gone, when
        // the table entry may already have changed.
        const int ort = std::as_const(ZugTab)[z].Ort;
        // Captures the numbers by value, since the locals of the outer function no longer exist
        // when this runs. It catches its own exceptions because it is outside the engine part's
        // call.
        return [this, z, ort, change] {
            CatchAndShow([&] {
                if (change == CabListChange::Removed) {
                    TrainListRemove(z);
                    ZugSpeicherAdd(z);
                } else {
                    TrainListAdd(z, ort);
                    ZugSpeicherRemove(z);
                }
            });
        };
    });
}

// ---- The train list

int TfTolvane::TrainListRow(int z) const {
    // Starts below the header, which leaves 0 free to mean "not in the list". The comparison is by
    // number, so the cell "007" matches 7.
    for (int row = 1; row < grdZug->rowCount(); ++row) {
        const QString cell = Cell(grdZug, row, 0);
        // An empty cell would convert to the default 0 and match a search for train 0, hence the
        // first test.
        if (!cell.isEmpty() && StrToIntDef(cell.toStdString(), 0) == z) {
            return row;
        }
    }
    return 0;
}

// Writes the train into its existing row or a new one, sorts, and makes the row current without a
// click. With "003" and "012" in the list, train 7 is first written to row 3 and ends in row 2
// after the sort. Adding a train already listed only refreshes its second column and its mark as
// current.
void TfTolvane::TrainListAdd(int z, int b) {
    int row = TrainListRow(z);
    if (row == 0) {
        // A list without trains keeps one blank row, and a used row holds at least three
        // characters. A short first cell therefore means the blank row can be filled; otherwise
        // the first train would land below it.
        if (grdZug->rowCount() < 3 && Cell(grdZug, 1, 0).size() < 3) {
            row = 1;
            grdZug->setRowCount(2);
        } else {
            // Rows count from 0, so the old count is the index of the new row: with 4 rows the
            // train goes to row 4 and the count becomes 5.
            row = grdZug->rowCount();
            grdZug->setRowCount(row + 1);
        }
    }
    SetCell(grdZug, row, 0, Zero3(z));
    SetCell(grdZug, row, 1, Zero3(b));

    // Sorted by column 0 (alphabetic; the numbers are padded to three digits).
    struct Row {
        std::array<QString, 3> cells;
    };
    // The sort works on copies of the texts, and the items stay where they are. All three columns
    // travel together, so the third column's text stays with its train.
    std::vector<Row> rows;
    for (int r = 1; r < grdZug->rowCount(); ++r) {
        rows.push_back({{Cell(grdZug, r, 0), Cell(grdZug, r, 1), Cell(grdZug, r, 2)}});
    }
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        return QString::compare(a.cells[0], b.cells[0], Qt::CaseInsensitive) < 0;
    });
    for (std::size_t i = 0; i < rows.size(); ++i) {
        for (int c = 0; c < 3; ++c) {
            const QString& text = rows[i].cells[static_cast<std::size_t>(c)];
            // Only cells that differ are written, which also avoids making items for cells that
            // are empty and stay so.
            if (Cell(grdZug, static_cast<int>(i) + 1, c) != text) {
                SetCell(grdZug, static_cast<int>(i) + 1, c, text);
            }
        }
    }
    // The row is looked up again because the sort may have moved it. The flag keeps
    // currentCellChanged from treating this as the operator's choice.
    cab_->movingRow = true;
    grdZug->setCurrentCell(TrainListRow(z), 0);
    cab_->movingRow = false;
    grdZug->viewport()->update();
}

// Takes the train out of the list; one that is not listed changes nothing.
void TfTolvane::TrainListRemove(int z) {
    const int row = TrainListRow(z);
    if (row == 0) {
        return;
    }
    // Removing a row can shift the current cell to a neighbour. Without the flag the cab would
    // switch to that neighbour's train.
    cab_->movingRow = true;
    // Fewer than 3 rows means the header and one train. That row is blanked instead of removed,
    // and the empty text is what TrainListAdd and grdZugClick recognise as an empty list.
    if (grdZug->rowCount() < 3) {
        for (int c = 0; c < 3; ++c) {
            if (QTableWidgetItem* item = grdZug->item(1, c)) {
                item->setText("");
            }
        }
    } else {
        grdZug->removeRow(row);
    }
    cab_->movingRow = false;
    if (!replaying) {
        ForgetTrainMark(z); // a row made for the train again begins empty
    }
    grdZug->viewport()->update();
}

// Brings the train of the current row into the cab. It reads the row from the grid, so the current
// cell must be set before the call.
void TfTolvane::grdZugClick() {
    if (Cell(grdZug, 1, 0).isEmpty()) {
        return;
    }
    // The current row is -1 when no cell is current and 0 on the header; both fall back to the
    // first train.
    const int row = std::max(grdZug->currentRow(), 1);
    const QString cell = Cell(grdZug, row, 0);
    int z = 0;
    // The cell's text has to be a number within the table's range before it is used as a train
    // number.
    if (!TryStrToInt(cell.toStdString(), z) || !ZugTab.InRange(z)) {
        return;
    }
    CatchAndShow([&] {
        LayoutGuard guard(LayoutLock());
        CabShowTrain(z, cell.toStdString());
    });
    grdZug->viewport()->update();
}

// Moves the mark only: unlike grdZugClick it does not load the train into the cab. For a train
// without a row the mark stays where it is.
void TfTolvane::SelectTrainRow(int z) {
    const int row = TrainListRow(z);
    if (row > 0) {
        cab_->movingRow = true;
        grdZug->setCurrentCell(row, 0);
        cab_->movingRow = false;
        grdZug->viewport()->update();
    }
}

// ---- Speed

void TfTolvane::ZugTempoSollChange() {
    // Reached for the operator's changes only, as values shown by the engine are held back by
    // showingSlider.
    CatchAndShow([&] {
        LayoutGuard guard(LayoutLock());
        SetCabSlider(ZugTempoSoll->Value());
    });
}

void TfTolvane::grdZugMouseWheelDown() {
    CatchAndShow([&] {
        LayoutGuard guard(LayoutLock());
        TraceText = "Sub - MausWheel2 (Tolvane)";
        // One step is 2, so 50 becomes 48. The result is handed on without a limit: from 1 it is
        // -1, and upwards from 99 it is 101, so SetCabSlider has to cope with values outside the
        // slider's range.
        SetCabSlider(ZugTempoSoll->Value() - 2);
        // Not reached when SetCabSlider throws, so the trace text then still names the step that
        // was begun.
        TraceText = "Sub - MausWheel2 (Tolvane) - Ende";
    });
}

void TfTolvane::grdZugMouseWheelUp() {
    CatchAndShow([&] {
        LayoutGuard guard(LayoutLock());
        TraceText = "Sub - MausWheel3 (Tolvane)";
        SetCabSlider(ZugTempoSoll->Value() + 2);
        TraceText = "Sub - MausWheel3 (Tolvane) - Ende";
    });
}

// ---- Direction, shunting, switches

void TfTolvane::btnVwClick(QObject* sender) {
    // The button asks for the direction opposite to its own: btnVw, marked forward, passes 2, the
    // number of the backward desk key.
    CatchAndShow([&] { CabDirection(sender == btnVw ? 2 : 1); });
}

void TfTolvane::btnRangierClick() {
    CatchAndShow([] { CabShunting(false); });
    // The button shows the train's shunting state, also when the cab shows no train.
    LayoutGuard guard(LayoutLock());
    const int z = CabZug();
    // The test for 0 comes first so that the table is not read without a train. setChecked does
    // not send clicked, so this cannot call the handler again.
    btnRangier->setChecked(z != 0 && std::as_const(ZugTab)[z].bRng != 0);
}

void TfTolvane::pmRFsollClick() {
    // True is the forced variant of the menu item; the button and the desk key pass false.
    CatchAndShow([] { CabShunting(true); });
}

void TfTolvane::lbNotHClick() {
    CatchAndShow([] { CabHalt(); });
}

void TfTolvane::lbKUClick() {
    CatchAndShow([] { CabShortTrain(); });
}

void TfTolvane::lbFstClick() {
    CatchAndShow([] { CabKeepRoutes(); });
    lbFst->update();
}

void TfTolvane::lbFplClick() {
    // The two switches share CabRunSwitch: true stands for "Fpl.", false for "Rte.", as with the
    // desk keys.
    CatchAndShow([] { CabRunSwitch(true); });
}

void TfTolvane::lbRouteClick() {
    CatchAndShow([] { CabRunSwitch(false); });
}

// ---- Parking, out of and back into service

void TfTolvane::ZugNrClick() {
    CatchAndShow([] { CabPark(); });
}

// Already on the GUI thread, so the table work and the lists are done in one go under one lock. A
// train leaving the list goes into the ZugSpeicher and one coming back is taken out of it, so each
// case needs both calls.
void TfTolvane::lbZugNrClick() {
    CatchAndShow([&] {
        LayoutGuard guard(LayoutLock());
        const int z = CabZug();
        switch (CabInService()) {
        case CabListChange::None:
            break;
        case CabListChange::Removed:
            TrainListRemove(z);
            ZugSpeicherAdd(z);
            break;
        case CabListChange::Added:
            TrainListAdd(z, std::as_const(ZugTab)[z].Ort);
            ZugSpeicherRemove(z);
            break;
        }
    });
}

// ---- Popup menu, menu items, "Zug"

void TfTolvane::PMenuZugPopup() {
    // Takes the number from the label, so the title names the train the operator sees; with an
    // empty cab only the words remain.
    pmTitel->setText("Zug-Nr. " + ZugNr->text());
}

void TfTolvane::pmFstDelClick() {
    CatchAndShow([] { CabDeleteFirstRoute(); });
}

void TfTolvane::mnuZugResetClick() {
    CatchAndShow([] {
        // Held over the test and the cleanup together, so the cab cannot change trains between
        // them.
        LayoutGuard guard(LayoutLock());
        if (CabZug() == 0) {
            return;
        }
        CabCleanup();
    });
}

void TfTolvane::mnuPaterClick() {
    CatchAndShow([] { StorageBlocksFromTrains(); });
}

void TfTolvane::mnuReglerClick() {
    // isHidden tells whether the panel itself was hidden. isVisible would also be false while a
    // parent is hidden, and the toggle would then go the wrong way.
    pRegler->setVisible(pRegler->isHidden());
}

void TfTolvane::btnZugClick() {
    // Without a window there is nothing to open, and the calls below use fZug without a test.
    if (FirstUse(fZug) == nullptr) {
        return;
    }
    // Runs at every opening and before the window comes up, so that it is prepared for the present
    // state and not for that of the last use.
    fZug->Prepare();
    ExecInFront(*fZug);
}

// Puts the cab back to the state without a train. The captions, zeros and off colours repeat those
// ZugCreate gives the controls, so a changed start value belongs in both places. The guard covers
// the whole reset, so other holders of the lock do not meet a half-emptied cab.
void TfTolvane::CabLeeren() {
    LayoutGuard guard(LayoutLock());
    // 0 is the number for "no train", which the menu and button handlers test for.
    CabTrain = 0;
    ResetCabDisplay();
    PanelSink& sink = Sink();
    sink.SetText(PanelControl::ZugNr, "");
    sink.SetColor(PanelControl::ZugNr, PanelColor::White);
    sink.SetText(PanelControl::ZugName, "Bezeichnung");
    sink.SetText(PanelControl::ZugFpl, "Fahrpl.");
    for (int i = 0; i <= 6; ++i) {
        SetCabLabel(FstFolgeLabel(i), "");
        sink.SetColor(FstFolgeLabel(i), PanelColor::White);
    }
    for (PanelControl route : {PanelControl::ZugF1, PanelControl::ZugF2, PanelControl::ZugF3}) {
        SetCabLabel(route, "");
    }
    const std::pair<PanelControl, const char*> stops[] = {
        {PanelControl::zugHpR, "HR"}, {PanelControl::zugBpR, "BR"}, {PanelControl::zugBR, "R"},
        {PanelControl::zugBV, "V"},   {PanelControl::zugBpV, "BV"}, {PanelControl::zugHpV, "HV"},
    };
    // The stop boxes return to their captions instead of going blank, so an unused box still tells
    // which stop it is for.
    for (const auto& [control, caption] : stops) {
        SetCabLabel(control, caption);
    }
    for (PanelControl value : {PanelControl::lbTempo, PanelControl::lTempoA, PanelControl::lTempoB,
                               PanelControl::lTempoC, PanelControl::lTempoO, PanelControl::lTempoU,
                               PanelControl::lTempoS, PanelControl::lTempoH2}) {
        sink.SetText(value, "000");
    }
    sink.SetPosition(PanelControl::ZugTempoIst, 0);
    // Cleared by hand because setting the slider through the sink skips its change handler, and
    // SetCabSlider is not run for the new position.
    CabSliderValue = 0;
    sink.SetPosition(PanelControl::ZugTempoSoll, 0);
    sink.SetFontColor(PanelControl::lbNotH, PanelColor::Gray);
    for (PanelControl off : {PanelControl::lbFpl, PanelControl::lbRoute, PanelControl::lbKU}) {
        sink.SetFontColor(off, PanelColor::Silver);
    }
    sink.SetFontColor(PanelControl::lbHp2, PanelColor::Teal);
}

} // namespace varex
