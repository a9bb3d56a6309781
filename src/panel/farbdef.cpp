/*
 * Lets the user edit six colours on working copies and hands them to the program in one step.
 * Showing the dialog loads the copies from the global colours, a click on a panel changes one copy
 * through Choose, and "Reset" replaces them all with defaults. Only Button1Click writes the
 * globals, so closing the dialog any other way drops the changes, and the next showing loads the
 * globals again. The picker sits behind the replaceable function colDlg.
 */
#include "panel/farbdef.h"

#include "gui/click_label.h"
#include "gui/in_front.h"
#include "panel/tolvane.h"

#include <QColorDialog>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace varex {

namespace {

// TColor keeps red in the lowest byte, then green, then blue, the reverse of the usual RRGGBB.
// 0x0080FF therefore becomes red 255, green 128, blue 0.
QColor ToQColor(TColor c) {
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// The inverse of ToQColor for the three colour bytes; alpha is dropped.
TColor FromQColor(const QColor& c) {
    return static_cast<TColor>(c.red() | (c.green() << 8) | (c.blue() << 16));
}

void SetBack(QWidget* w, const QColor& back) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, back);
    w->setPalette(p);
    // Without this a child widget does not paint its Window colour, and the parent's background
    // shows through.
    w->setAutoFillBackground(true);
}

void SetText(QWidget* w, const QColor& text) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, text);
    w->setPalette(p);
}

// A colour panel: a raised frame that reports a click.
class ColourPanel : public TClickLabel {
public:
    ColourPanel(const QString& caption, QWidget* parent) : TClickLabel(caption, parent) {
        setFrameShape(QFrame::Panel);
        setFrameShadow(QFrame::Raised);
        setLineWidth(2);
        setAlignment(Qt::AlignCenter);
        setCursor(Qt::PointingHandCursor);
    }
};

} // namespace

TfFarbDef::TfFarbDef(QWidget* parent) : QDialog(parent) {
    setObjectName("fFarbDef");
    setWindowTitle("Farben definieren");
    setFixedSize(360, 200);
    // Registered globally; the destructor takes the entry back only if it still names this dialog.
    fFarbDef = this;
    SetBack(this, QColor(0, 0, 0));

    // Makes one clickable panel. The handler is captured by value because onClick outlives this
    // call. The colours passed in last only until the first showing, when ShowColours paints the
    // working ones, but Panel5 and Panel6 keep their gray.
    auto panel = [this](const char* name, const QString& caption, QRect place, const QColor& back,
                        void (TfFarbDef::*handler)()) {
        auto* p = new ColourPanel(caption, this);
        p->setObjectName(name);
        p->setGeometry(place);
        SetBack(p, back);
        p->onClick = [this, handler] { (this->*handler)(); };
        return p;
    };
    Panel1 = panel("Panel1", "", {16, 16, 72, 48}, QColor(255, 255, 0), &TfFarbDef::Panel1Click);
    Panel2 = panel("Panel2", "", {100, 16, 72, 48}, QColor(0, 0, 255), &TfFarbDef::Panel2Click);
    Panel3 = panel("Panel3", "", {184, 16, 72, 48}, QColor(0, 128, 0), &TfFarbDef::Panel3Click);
    Panel4 = panel("Panel4", "", {268, 16, 72, 48}, QColor(255, 0, 0), &TfFarbDef::Panel4Click);
    Panel5 = panel("Panel5", "Hintergrund", {16, 84, 156, 40}, QColor(192, 192, 192),
                   &TfFarbDef::Panel5Click);
    Panel6 = panel("Panel6", "Texte", {184, 84, 156, 40}, QColor(192, 192, 192),
                   &TfFarbDef::Panel6Click);
    SetText(Panel5, QColor(0, 0, 0));
    SetText(Panel6, QColor(255, 255, 255));

    Button1 = new QPushButton(QString::fromUtf8("Übernehmen"), this);
    Button1->setObjectName("Button1");
    Button1->setGeometry(100, 152, 110, 28);
    Button2 = new QPushButton("Reset", this);
    Button2->setObjectName("Button2");
    Button2->setGeometry(230, 152, 110, 28);
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });

    colDlg = [this](QColor& colour) {
        QColorDialog dialog(colour, this);
        dialog.setWindowTitle("Farbe");
        // The program's own dialog: one of the system's would not stay in front.
        dialog.setOption(QColorDialog::DontUseNativeDialog);
        // Leaves the caller's colour untouched unless the picker was accepted with a valid colour.
        if (ExecInFront(dialog) != QDialog::Accepted || !dialog.selectedColor().isValid()) {
            return false;
        }
        colour = dialog.selectedColor();
        return true;
    };
}

TfFarbDef::~TfFarbDef() {
    if (fFarbDef == this) {
        fFarbDef = nullptr;
    }
}

void TfFarbDef::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

void TfFarbDef::FormShow() {
    Hintergrund = FarbeHintergrund;
    Gelb = FarbeGelb;
    Blau = FarbeBlau;
    Gruen = FarbeGruen;
    Rot = FarbeRot;
    Text = FarbeText;
    // The panels show the colours that "Übernehmen" would apply.
    ShowColours();
}

// Must follow each change of the working colours as a whole. The background shows on the dialog
// itself and the text colour on the caption of Panel6, so neither of them recolours a panel's
// face.
void TfFarbDef::ShowColours() {
    SetBack(this, ToQColor(Hintergrund));
    SetBack(Panel1, ToQColor(Gelb));
    SetBack(Panel2, ToQColor(Blau));
    SetBack(Panel3, ToQColor(Gruen));
    SetBack(Panel4, ToQColor(Rot));
    SetText(Panel6, ToQColor(Text));
}

// Works on a copy, so a cancelled choice cannot alter the working colour. A missing colDlg counts
// as cancelled.
bool TfFarbDef::Choose(TColor& working) {
    QColor colour = ToQColor(working);
    if (!colDlg || !colDlg(colour) || !colour.isValid()) {
        return false;
    }
    working = FromQColor(colour);
    return true;
}

void TfFarbDef::Panel1Click() {
    if (Choose(Gelb)) {
        SetBack(Panel1, ToQColor(Gelb));
    }
}

void TfFarbDef::Panel2Click() {
    if (Choose(Blau)) {
        SetBack(Panel2, ToQColor(Blau));
    }
}

void TfFarbDef::Panel3Click() {
    if (Choose(Gruen)) {
        SetBack(Panel3, ToQColor(Gruen));
    }
}

void TfFarbDef::Panel4Click() {
    if (Choose(Rot)) {
        SetBack(Panel4, ToQColor(Rot));
    }
}

void TfFarbDef::Panel5Click() {
    // Paints the dialog, not Panel5: the window around the panels is the sample of the background.
    if (Choose(Hintergrund)) {
        SetBack(this, ToQColor(Hintergrund));
    }
}

void TfFarbDef::Panel6Click() {
    if (Choose(Text)) {
        SetText(Panel6, ToQColor(Text));
    }
}

void TfFarbDef::Button1Click() {
    // The globals are set before the repaint and before OnApplied, so that both find the new
    // colours. Closing comes last.
    FarbeHintergrund = Hintergrund;
    FarbeGelb = Gelb;
    FarbeBlau = Blau;
    FarbeGruen = Gruen;
    FarbeRot = Rot;
    FarbeText = Text;
    // The nine detail views and six overviews in the new background, their symbols repainted
    // in the new colours.
    if (fTolvane != nullptr) {
        fTolvane->ViewsRepaint();
    }
    if (OnApplied) {
        OnApplied();
    }
    accept();
}

void TfFarbDef::Button2Click() {
    // Touches the working copies only; the globals keep their values until Button1Click copies
    // these over.
    Hintergrund = kDefaultHintergrund;
    Gelb = kDefaultGelb;
    Blau = kDefaultBlau;
    Gruen = kDefaultGruen;
    Rot = kDefaultRot;
    Text = kDefaultText;
    ShowColours();
}

} // namespace varex
