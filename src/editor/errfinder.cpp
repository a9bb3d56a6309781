// The window of the consistency checks: its list and buttons; the checks are consistency.cpp.
#include "editor/errfinder.h"

#include "data/varexhard.h"
#include "editor/vedit_widgets.h"
#include "platform/errors.h"
#include "platform/prompter.h"

#include <QColor>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

namespace varex {

using vedit::Q;

namespace {

// The window has a fixed layout built from these numbers: the buttons start at x = 8 + 389 + 8 =
// 405, and the window measures 405 + 112 + 8 = 525 by 377 + 2 * 8 = 393.
constexpr int kListWidth = 389;
constexpr int kListHeight = 377;
constexpr int kMargin = 8;
constexpr int kButtonX = kMargin + kListWidth + 8;
constexpr int kButtonWidth = 112;
constexpr int kButtonHeight = 25;

} // namespace

// Being a Qt::Window, it stands as a window of its own although the parent owns it. The newest
// instance takes over the global pointer.
TfErrFinder::TfErrFinder(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName("fErrFinder");
    setWindowTitle("Fehler suchen");
    fErrFinder = this;

    Liste = new QTextEdit(this);
    Liste->setObjectName("Liste");
    Liste->setReadOnly(true);
    // The text is only ever written by the checks, so no undo history is kept for it.
    Liste->setUndoRedoEnabled(false);
    Liste->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Liste->setGeometry(kMargin, kMargin, kListWidth, kListHeight);

    // The button is held as a reference to the window's member pointer, so that the loop's
    // assignment fills the member itself; btnFertig is used through it right after the loop.
    struct ButtonSpec {
        QPushButton*& button;
        const char* name;
        const char* caption;
        void (TfErrFinder::*click)();
    };
    const ButtonSpec buttons[] = {
        {btnAlle, "btnAlle", "Alles prüfen", &TfErrFinder::btnAlleClick},
        {btnBlock, "btnBlock", "Blöcke", &TfErrFinder::btnBlockClick},
        {btnGleis, "btnGleis", "Gleise", &TfErrFinder::btnGleisClick},
        {btnWeiche, "btnWeiche", "Weichen", &TfErrFinder::btnWeicheClick},
        {btnMelder, "btnMelder", "Belegtmelder", &TfErrFinder::btnMelderClick},
        {btnSignal, "btnSignal", "Signale", &TfErrFinder::btnSignalClick},
        {btnStrasse, "btnStrasse", "Fahrstrassen", &TfErrFinder::btnStrasseClick},
        {btnBue, "btnBue", "Bahnübergänge", &TfErrFinder::btnBueClick},
        {btnStrecke, "btnStrecke", "Eingl. Strecken", &TfErrFinder::btnStreckeClick},
        {btnTrenn, "btnTrenn", "Trennstellen", &TfErrFinder::btnTrennClick},
        {btnFertig, "btnFertig", "Fertig", &TfErrFinder::btnFertigClick},
    };
    int y = kMargin;
    for (const ButtonSpec& b : buttons) {
        b.button = new QPushButton(QString::fromUtf8(b.caption), this);
        b.button->setObjectName(b.name);
        b.button->setGeometry(kButtonX, y, kButtonWidth, kButtonHeight);
        // The handler is copied into the lambda because the table is local and gone once the
        // constructor returns.
        connect(b.button, &QPushButton::clicked, this,
                [this, click = b.click] { (this->*click)(); });
        y += kButtonHeight + 6;
    }
    // "Fertig" in bold at the bottom.
    QFont bold = btnFertig->font();
    bold.setBold(true);
    btnFertig->setFont(bold);
    // The loop put this eleventh button at y = 8 + 10 * 31 = 318; it moves to 360, so that its
    // lower edge meets the list's at 385. One further check button would still fit above it.
    btnFertig->move(kButtonX, kMargin + kListHeight - kButtonHeight);

    setFixedSize(kButtonX + kButtonWidth + kMargin, kListHeight + 2 * kMargin);
}

TfErrFinder::~TfErrFinder() {
    // A window created later may have replaced the pointer; destroying the older one must not
    // clear it.
    if (fErrFinder == this) {
        fErrFinder = nullptr;
    }
}

void TfErrFinder::AddLine(const ReportLine& line) {
    QTextCharFormat format;
    const ReportRgb rgb = RgbOf(line.colour);
    format.setForeground(QColor(rgb.r, rgb.g, rgb.b));
    format.setFontWeight(line.bold ? QFont::Bold : QFont::Normal);
    // A cursor of its own appends at the end wherever the user has clicked or selected in the
    // list.
    QTextCursor cursor(Liste->document());
    cursor.movePosition(QTextCursor::End);
    // The block break goes before a line, not after it, so the list neither starts nor ends with
    // an empty line.
    if (!Liste->document()->isEmpty()) {
        cursor.insertBlock();
    }
    cursor.setCharFormat(format);
    cursor.insertText(Q(line.text), format);
}

// A VarexError ends this section only: its message is shown, lines already in the list stay, and
// the caller carries on. The list scrolls to its end either way.
void TfErrFinder::RunSection(CheckSection section, bool clear) {
    if (clear) {
        Liste->clear();
    }
    try {
        for (const ReportLine& line : CheckReport(section, ChannelCountsOf(Varex()))) {
            AddLine(line);
        }
    } catch (const VarexError& e) {
        GetPrompter().ShowMessage(e.what());
    }
    Liste->moveCursor(QTextCursor::End);
    Liste->ensureCursorVisible();
}

// The block check runs first because it clears the list; the other sections append to it. The loop
// skips Bloecke, which would otherwise be listed twice.
void TfErrFinder::btnAlleClick() {
    btnBlockClick();
    for (CheckSection section : kAllSections) {
        if (section != CheckSection::Bloecke) {
            RunSection(section, false);
        }
    }
}

void TfErrFinder::btnBlockClick() {
    RunSection(CheckSection::Bloecke, true);
}

void TfErrFinder::btnGleisClick() {
    RunSection(CheckSection::Gleise, true);
}

void TfErrFinder::btnWeicheClick() {
    RunSection(CheckSection::Weichen, true);
}

void TfErrFinder::btnMelderClick() {
    RunSection(CheckSection::Belegtmelder, true);
}

void TfErrFinder::btnSignalClick() {
    RunSection(CheckSection::Signale, true);
}

void TfErrFinder::btnStrasseClick() {
    RunSection(CheckSection::Fahrstrassen, true);
}

void TfErrFinder::btnBueClick() {
    RunSection(CheckSection::Bahnuebergaenge, true);
}

void TfErrFinder::btnStreckeClick() {
    RunSection(CheckSection::EinglStrecken, true);
}

void TfErrFinder::btnTrennClick() {
    RunSection(CheckSection::Trennstellen, true);
}

void TfErrFinder::btnFertigClick() {
    close();
}

} // namespace varex
