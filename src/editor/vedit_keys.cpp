// The editor window's key preview and input hints: with "Edit-Modus" set, the cursor and page
// keys nudge the symbol of the element page shown by one pixel and store the page at once;
// entering a field shows its hint in status panel 0, entering a control that needs none
// empties it.
#include "data/bahnug_tab.h"
#include "data/signal_tab.h"
#include "data/strassen_tab.h"
#include "data/strecken_tab.h"
#include "data/trenn_tab.h"
#include "data/varexhard.h"
#include "editor/consistency.h"
#include "editor/hints.h"
#include "editor/page_block.h"
#include "editor/page_crossing.h"
#include "editor/page_fields.h"
#include "editor/page_line.h"
#include "editor/page_others.h"
#include "editor/page_separation.h"
#include "editor/page_signal.h"
#include "editor/page_track.h"
#include "editor/page_turnout.h"
#include "editor/vedit.h"
#include "gui/window_links.h"
#include "platform/convert.h"
#include "platform/errors.h"
#include "platform/layout_lock.h"
#include "platform/prompter.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>

namespace varex {

using namespace vedit;

namespace {

// The field a key changes on the detail view and on the area overview (nullptr: none).
struct NudgeFields {
    const char* detail;
    const char* overview;
};

// How the keys nudge the symbol of one page. Each key has its field without Shift ([0]) and
// with Shift alone ([1]).
struct NudgePage {
    const char* store;     // the page's "Übernehmen"
    const char* lupe;      // the detail-view field
    const char* beru;      // the area-overview field; nullptr: overview 0
    NudgeFields size[2];   // Page Up -1, Page Down +1
    NudgeFields across[2]; // Left -1, Right +1
    NudgeFields down[2];   // Up -1, Down +1
};

constexpr NudgeFields kNone{nullptr, nullptr};

// clang-format off
constexpr NudgePage kBlock{"btnBlockEdit", "bLupe", "bBeru",
    {{"bLen", "bLenB"}, {"bLen", "bLenB"}},
    {{"bXpos", "bXposB"}, {"bXpos", "bXposB"}},
    {{"bYpos", "bYposB"}, {"bYpos", "bYposB"}}};
constexpr NudgePage kTrack{"btnGleisEdit", "gLupe", "gBeru",
    {{"gLen1", "gLen1B"}, {"gLen", "gLenB"}},
    {{"gPosX", "gPosXB"}, {"gPosX", "gPosXB"}},
    {{"gPosY1", "gPosY1B"}, {"gPosY2", "gPosY2B"}}};
constexpr NudgePage kTurnout{"btnWeicheEdit", "wLupe", "wBeru",
    {{"wLenG", "wLenGB"}, {"wLenA", "wLenAB"}},
    {{"wPosX", "wPosXB"}, {"wLenM", "wLenMB"}},
    {{"wPosY", "wPosYB"}, {"wPosH", "wPosHB"}}};
constexpr NudgePage kSeparation{"btnTrennEdit", "mtLupe", nullptr,
    {kNone, kNone},
    {{"mtPosX", "mtPosX"}, {"mtPosX", "mtPosX"}},
    {{"mtPosY", "mtPosY"}, {"mtPosY", "mtPosY"}}};
constexpr NudgePage kSignal{"btnSignalEdit", "sLupe", "sBeru",
    {kNone, kNone},
    {{"sPosX", "sPosXB"}, {"sLen", "sLenB"}},
    {{"sPosY", "sPosYB"}, {"sPosY", "sPosYB"}}};
constexpr NudgePage kCrossing{"btnBahnUGedit", "uLupe", "uBeru",
    {kNone, kNone},
    {{"uPosX", "uPosXB"}, {"uLen", "uLenB"}},
    {{"uPosY", "uPosYB"}, {"uLenM", "uLenMB"}}};
constexpr NudgePage kOthers{"btnSonstEdit", "oLupe", "oBeru",
    {kNone, kNone},
    {{"oPosX", "oPosXB"}, {"oLen", "oLenB"}},
    {{"oPosY", "oPosYB"}, {"oPosY", "oPosYB"}}};
constexpr NudgePage kLine{"btnStreckeEdit", "eLupe", "eBeru",
    {kNone, kNone},
    {{"ePosX", "ePosXB"}, {"ePosX", "ePosXB"}},
    {{"ePosY", "ePosYB"}, {"ePosY", "ePosYB"}}};
// clang-format on

// The number a view field holds, or -1 when it holds none.
long long ViewNumber(const TFieldPage& fields, const char* control) {
    if (control == nullptr) {
        return 0;
    }
    return StrToIntDef(fields.Text(control), -1);
}

bool IsCursorKey(int key) {
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

} // namespace

void TfVedit::InstallKeysAndHints() {
    hintSheet_ = cPage->currentWidget();
    // Runs after the page change (or its refusal): leaving the block, track and turnout pages
    // empties the hint.
    connect(cPage, &QTabWidget::currentChanged, this, [this](int) {
        QWidget* now = cPage->currentWidget();
        if (now == hintSheet_) {
            return;
        }
        if (hintSheet_ == Sheet("Block") || hintSheet_ == Sheet("Gleise") ||
            hintSheet_ == Sheet("Weiche")) {
            SetStatusPanel(0, "");
        }
        hintSheet_ = now;
    });
    // The key preview: the window sees every key before its focused control.
    if (QCoreApplication* app = QCoreApplication::instance()) {
        app->installEventFilter(this);
    }
}

HintCounts TfVedit::HintCountsNow() const {
    HintCounts c;
    static_cast<ChannelCounts&>(c) = ChannelCountsOf(*Hard());
    {
        LayoutGuard guard(LayoutLock());
        c.anzSignale = AnzSignale;
        c.anzStrassen = AnzStrassen;
        c.anzBahnUG = AnzBahnUG;
        c.anzTrenn = AnzTrenn;
        c.anzStrecken = AnzStrecken;
    }
    c.lupe = aLupe->value();
    c.beru = aBeru->value();
    return c;
}

void TfVedit::ShowHint(Hint hint) {
    if (std::optional<std::string> text = HintText(hint, HintCountsNow())) {
        SetStatusPanel(0, *text);
    }
}

bool TfVedit::FormKeyDown(int key, Qt::KeyboardModifiers modifiers) {
    if (!aEdit->isChecked()) {
        return false;
    }
    TElementPage* page = CurrentElementPage();
    const NudgePage* nudge = nullptr;
    if (page == blockPage_.get()) {
        nudge = &kBlock;
    } else if (page == trackPage_.get()) {
        nudge = &kTrack;
    } else if (page == turnoutPage_.get()) {
        nudge = &kTurnout;
    } else if (page == separationPage_.get()) {
        nudge = &kSeparation;
    } else if (page == signalPage_.get()) {
        nudge = &kSignal;
    } else if (page == crossingPage_.get()) {
        nudge = &kCrossing;
    } else if (page == othersPage_.get()) {
        nudge = &kOthers;
    } else if (page == linePage_.get()) {
        nudge = &kLine;
    } else {
        return false;
    }
    TFieldPage& fields = page->Fields();

    // The view the symbol is nudged on: its detail view when shown, else its area overview.
    const int shown = MainLink != nullptr ? MainLink->ShownView() : -1;
    const long long lupe = ViewNumber(fields, nudge->lupe);
    const long long beru = ViewNumber(fields, nudge->beru);
    const bool onDetail = lupe >= 0 && lupe <= 8 && shown == lupe;
    const bool onOverview = !onDetail && beru >= 0 && beru <= 5 && shown == 10 + beru;
    if (!onDetail && !onOverview) {
        GetSoundPlayer().Play("abgw.wav");
        const bool mainPlusMinus = (key == Qt::Key_Plus || key == Qt::Key_Minus) &&
                                   !modifiers.testFlag(Qt::KeypadModifier);
        return IsCursorKey(key) || mainPlusMinus;
    }

    const int shift = (modifiers & ~Qt::KeypadModifier) == Qt::ShiftModifier ? 1 : 0;
    const NudgeFields* row = nullptr;
    int step = 0;
    switch (key) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        row = &nudge->size[shift];
        step = key == Qt::Key_PageUp ? -1 : 1;
        break;
    case Qt::Key_Left:
    case Qt::Key_Right:
        row = &nudge->across[shift];
        step = key == Qt::Key_Left ? -1 : 1;
        break;
    case Qt::Key_Up:
    case Qt::Key_Down:
        row = &nudge->down[shift];
        step = key == Qt::Key_Up ? -1 : 1;
        break;
    default:
        return false;
    }
    const char* control = onDetail ? row->detail : row->overview;
    if (control == nullptr) {
        return true;
    }
    // A page that shows no stored element has nothing to nudge.
    auto* store = findChild<QPushButton*>(QString::fromLatin1(nudge->store));
    if (store == nullptr || !store->isEnabled()) {
        GetSoundPlayer().Play("abgw.wav");
        return true;
    }
    long long value = 0;
    try {
        value = StrToInt(fields.Text(control));
    } catch (const EConvertError& e) {
        GetPrompter().ShowMessage(e.what());
        return true;
    }
    fields.SetText(control, IntToStr(value + step));
    page->StorePage();
    return true;
}

bool TfVedit::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if ((type != QEvent::KeyPress && type != QEvent::FocusIn) || !watched->isWidgetType()) {
        return QWidget::eventFilter(watched, event);
    }
    auto* widget = static_cast<QWidget*>(watched);
    if (widget->window() != this) {
        return QWidget::eventFilter(watched, event);
    }
    if (type == QEvent::KeyPress) {
        // A key the focused control left passes on to its parents: it was seen already.
        QWidget* focus = QApplication::focusWidget();
        if (focus != nullptr && focus != widget && widget->isAncestorOf(focus)) {
            return QWidget::eventFilter(watched, event);
        }
        auto* key = static_cast<QKeyEvent*>(event);
        if (FormKeyDown(key->key(), key->modifiers())) {
            return true;
        }
        return QWidget::eventFilter(watched, event);
    }
    // Entering the page control, or a check box, list, grid or button of an element page.
    bool noHint = qobject_cast<QTabBar*>(widget) != nullptr && cPage->isAncestorOf(widget);
    if (qobject_cast<QAbstractButton*>(widget) != nullptr ||
        qobject_cast<QAbstractItemView*>(widget) != nullptr) {
        for (TElementPage* page : elementPages_) {
            noHint = noHint || page->Sheet()->isAncestorOf(widget);
        }
    }
    if (noHint) {
        SetStatusPanel(0, "");
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace varex
