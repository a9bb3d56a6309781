// The main window: the views and how the two monitors share them (menu "&Anzeige", the arrow
// keys), the second-monitor window, and the keyboard, which types into the command line.
//
// A view panel is always a child either of the main window's view area or of the
// second-monitor window; each monitor refuses the view the other one shows.
#include "commands/tastatur.h"
#include "data/config.h"
#include "gui/first_use.h"
#include "gui/view_panel.h"
#include "panel/monitor2.h"
#include "panel/panelstate.h"
#include "panel/tolvane.h"

#include <QAction>
#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>

#include <string>

namespace varex {

namespace {

// The Windows virtual-key code of a key event, for the keys the panel reads; 0 for the others.
int VirtualKey(const QKeyEvent& event) {
    const int key = event.key();
    const bool keypad = (event.modifiers() & Qt::KeypadModifier) != 0;
    if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        return key; // 'A' .. 'Z'
    }
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        return keypad ? VkNumpad0 + (key - Qt::Key_0) : key;
    }
    switch (key) {
    case Qt::Key_Backspace:
        return VkBack;
    case Qt::Key_Space:
        return VkSpace;
    case Qt::Key_Left:
        return VkLeft;
    case Qt::Key_Up:
        return VkUp;
    case Qt::Key_Right:
        return VkRight;
    case Qt::Key_Down:
        return VkDown;
    case Qt::Key_Comma:
        return keypad ? 0 : VkOemComma;
    case Qt::Key_Minus:
        return keypad ? 0 : VkOemMinus;
    case Qt::Key_Period:
        return keypad ? 0 : VkOemPeriod;
    case Qt::Key_NumberSign:
        return VkOem2;
    default:
        return 0;
    }
}

// The window's key preview: every key pressed on a control of the main window goes to
// FormKeyDown first and is consumed there. Keys of other windows (dialogs, menus, the editor)
// pass, and so do the modifier keys pressed alone.
class TastenVorschau : public QObject {
public:
    explicit TastenVorschau(TfTolvane& w) : QObject(&w), w_(w) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) {
            return false;
        }
        auto* widget = static_cast<QWidget*>(watched);
        if (widget->window() != &w_) {
            return false;
        }
        auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
        case Qt::Key_Meta:
            // A modifier alone types nothing; the menu bar still sees Alt.
            return false;
        default:
            break;
        }
        w_.FormKeyDown(VirtualKey(*key));
        key->accept();
        return true;
    }

private:
    TfTolvane& w_;
};

bool IstLupe(int n) {
    return n >= 0 && n <= 8;
}

bool IstBerue(int n) {
    return n >= 10 && n <= 15;
}

// "Lupe 3", "Berü 2".
QString AnsichtName(int n) {
    return IstLupe(n) ? QString("Lupe %1").arg(n) : QString("Berü %1").arg(n - 10);
}

} // namespace

void TfTolvane::AnsichtCreate() {
    for (int i = 1; i <= 8; ++i) {
        connect(mnuLupe[i], &QAction::triggered, this, [this, i] { AnsichtZeigen(i); });
        connect(mnuLupe2nd[i], &QAction::triggered, this, [this, i] { Ansicht2Zeigen(i); });
    }
    for (int i = 1; i <= 5; ++i) {
        connect(mnuBeru[i], &QAction::triggered, this, [this, i] { AnsichtZeigen(10 + i); });
        connect(mnuBeru2nd[i], &QAction::triggered, this, [this, i] { Ansicht2Zeigen(10 + i); });
    }
    connect(mnuMon2, &QAction::triggered, this, [this] { mnuMon2Click(); });
    connect(mnuMon2aus, &QAction::triggered, this, [this] { mnuMon2ausClick(); });
    qApp->installEventFilter(new TastenVorschau(*this));
}

TViewPanel* TfTolvane::AnsichtFlaeche(int n) const {
    if (IstLupe(n)) {
        return LupenFlaechen[n];
    }
    if (IstBerue(n)) {
        return BeruFlaechen[n - 10];
    }
    return nullptr;
}

namespace {

// The second monitor's menu item for view n (1 .. 8, 11 .. 15), or null.
QAction* Monitor2Item(const TfTolvane& w, int n) {
    if (n >= 1 && n <= 8) {
        return w.mnuLupe2nd[n];
    }
    if (n >= 11 && n <= 15) {
        return w.mnuBeru2nd[n - 10];
    }
    return nullptr;
}

} // namespace

void TfTolvane::Heimholen(TViewPanel* view) {
    view->hide();
    if (view->parentWidget() != viewArea) {
        view->setParent(viewArea);
        static_cast<QGridLayout*>(viewArea->layout())->addWidget(view, 0, 0);
        view->hide();
    }
}

void TfTolvane::Lupe1Clear() {
    const int n = AnsichtMonitor1;
    if (TViewPanel* view = AnsichtFlaeche(n)) {
        Heimholen(view);
    }
    if (IstLupe(n)) {
        mnuLupe2nd[1]->setEnabled(false);
    }
    if (QAction* item = Monitor2Item(*this, n)) {
        item->setEnabled(true);
    }
}

void TfTolvane::Lupe2Clear() {
    // 0 is "none" on the second monitor, never a view of its own: nothing to release (the
    // main window may be showing detail view 0).
    const int n = AnsichtMonitor2;
    TViewPanel* view = n != 0 ? AnsichtFlaeche(n) : nullptr;
    if (view != nullptr) {
        Heimholen(view);
    }
}

void TfTolvane::AnsichtZeigen(int n) {
    const bool menuAnsicht = (n >= 1 && n <= 8) || (n >= 11 && n <= 15);
    if (!menuAnsicht && n != 0 && n != 10) {
        return;
    }
    if (menuAnsicht && AnsichtMonitor2 == n) {
        return;
    }
    Lupe1Clear();
    AnsichtFlaeche(n)->show();
    lbWindow->setText(AnsichtName(n));
    lbWindow->adjustSize();
    if (menuAnsicht) {
        const std::string& kurz = IstLupe(n) ? LupenNamen[n] : BerueNamen[n - 10];
        lbBhf->setText(QString::fromStdString(kurz));
        lbBhf->adjustSize();
        Monitor2Item(*this, n)->setEnabled(false);
    }
    AnsichtMonitor1 = static_cast<std::int16_t>(n);
}

void TfTolvane::mnuLupe0Click() {
    AnsichtZeigen(0);
}

void TfTolvane::mnuBeru0Click() {
    AnsichtZeigen(10);
}

void TfTolvane::Ansicht2Zeigen(int n) {
    if (Monitor2Item(*this, n) == nullptr || AnsichtMonitor1 == n ||
        FirstUse(fMonitor2) == nullptr) {
        return;
    }
    Lupe2Clear();
    TViewPanel* view = AnsichtFlaeche(n);
    fMonitor2->Aufnehmen(view);
    view->show();
    AnsichtMonitor2 = static_cast<std::int16_t>(n);
}

void TfTolvane::mnuMon2Click() {
    if (FirstUse(fMonitor2) == nullptr) {
        return;
    }
    // The second monitor: the first screen that the main window is not on (the screen after
    // the primary one while the main window is on that).
    QScreen* own = screen();
    QScreen* second = nullptr;
    for (QScreen* s : QGuiApplication::screens()) {
        if (s != own) {
            second = s;
            break;
        }
    }
    fMonitor2->VollbildAuf(second);
    mnuLupenauswahl->menuAction()->setVisible(true);
    mnuBerichsauswahl->menuAction()->setVisible(true);
    mnuMon2aus->setVisible(true);
}

void TfTolvane::mnuMon2ausClick() {
    Lupe2Clear();
    mnuLupenauswahl->menuAction()->setVisible(false);
    mnuBerichsauswahl->menuAction()->setVisible(false);
    mnuMon2aus->setVisible(false);
    if (fMonitor2 != nullptr) {
        fMonitor2->hide();
    }
    AnsichtMonitor2 = 0;
}

void TfTolvane::FormKeyDown(int vk) {
    const TastenErgebnis r = TasteAnwenden(lbEin->text().toStdString(), vk);
    switch (r.Wirkung) {
    case TastenWirkung::Nichts:
        return;
    case TastenWirkung::Zeile: {
        // The key acts on the line as it is once a release that the line awaited has ended: a
        // typed character starts a new command.
        TastenErgebnis taste = r;
        ChangeCommandLine(
            [&taste, vk](const std::string& zeile) {
                taste = TasteAnwenden(zeile, vk);
                return taste.Zeile;
            },
            CommandSource::Tastatur);
        if (taste.Knoepfe != KnopfWirkung::Bleiben) {
            const bool frei = taste.Knoepfe == KnopfWirkung::Freigeben;
            btnVerarb->setEnabled(frei);
            btnCancel->setEnabled(frei);
        }
        return;
    }
    case TastenWirkung::PfeilHoch:
        PfeilLupen = 0;
        return;
    case TastenWirkung::PfeilRunter:
        PfeilLupen = 1;
        return;
    case TastenWirkung::PfeilLinks:
    case TastenWirkung::PfeilRechts:
        break;
    }
    const int schritt = r.Wirkung == TastenWirkung::PfeilRechts ? 1 : -1;
    if (PfeilLupen == 1) {
        LupeIndex = static_cast<std::int16_t>(PfeilSchritt(LupeIndex, schritt, AnzLupen));
        AnsichtZeigen(LupeIndex);
    } else {
        BerueIndex = static_cast<std::int16_t>(PfeilSchritt(BerueIndex, schritt, AnzBerue));
        AnsichtZeigen(10 + BerueIndex);
    }
}

} // namespace varex
