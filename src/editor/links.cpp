// The cross-reference window: its memo, the browse panel and the modal showing; the lines come
// from link_report.cpp.
#include "editor/links.h"

#include "data/varexhard.h"
#include "editor/consistency.h"
#include "editor/page_crossing.h"
#include "editor/page_line.h"
#include "editor/page_route.h"
#include "editor/page_signal.h"
#include "editor/page_track.h"
#include "editor/vedit.h"
#include "gui/in_front.h"
#include "platform/errors.h"
#include "platform/prompter.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextBlock>
#include <QToolButton>
#include <QVBoxLayout>

#include <string_view>
#include <utility>

namespace varex {

namespace {

constexpr int kClientWidth = 295;
constexpr int kClientHeight = 364;
constexpr int kPanelHeight = 29;

TfLinks::ModalShow& ModalShowHook() {
    static TfLinks::ModalShow hook;
    return hook;
}

// The editor page's fields joined, as the first line of a report shows them.
std::string PageText(vedit::TElementPage* page, std::initializer_list<const char*> controls) {
    std::string text;
    if (page != nullptr) {
        for (const char* control : controls) {
            text += page->Fields().Text(control);
        }
    }
    return text;
}

template <class Page> vedit::TElementPage* EditorPage(Page& (TfVedit::*page)() const) {
    return fVedit != nullptr ? &(fVedit->*page)() : nullptr;
}

QToolButton* ArrowButton(QWidget* parent, const char* name, Qt::ArrowType arrow, int x) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setArrowType(arrow);
    b->setAutoRaise(true);
    b->setGeometry(x, 3, 41, 22);
    return b;
}

} // namespace

TfLinks::TfLinks(QWidget* parent) : QDialog(parent) {
    setObjectName("fLinks");
    setWindowTitle("Aktuelle Verbindungen");
    fLinks = this;

    Memo = new QPlainTextEdit(this);
    Memo->setObjectName("Memo");
    Memo->setReadOnly(true);
    Memo->setUndoRedoEnabled(false);
    // Long titles wrap at the window edge; each entry stays one paragraph.
    Memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    Panel1 = new QWidget(this);
    Panel1->setObjectName("Panel1");
    Panel1->setFixedHeight(kPanelHeight);
    bRet = ArrowButton(Panel1, "bRet", Qt::LeftArrow, 8);
    bVor = ArrowButton(Panel1, "bVor", Qt::RightArrow, 53);
    Art = new QLabel(Panel1);
    Art->setObjectName("Art");
    Art->setGeometry(110, 3, 80, 22);
    Nummer = new QLabel(Panel1);
    Nummer->setObjectName("Nummer");
    Nummer->setGeometry(200, 3, 80, 22);
    Panel1->hide();
    connect(bRet, &QToolButton::clicked, this, [this] { bRetClick(); });
    connect(bVor, &QToolButton::clicked, this, [this] { bVorClick(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Memo);
    layout->addWidget(Panel1);

    setFixedSize(kClientWidth, kClientHeight);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
}

TfLinks::~TfLinks() {
    if (fLinks == this) {
        fLinks = nullptr;
    }
}

void TfLinks::SetModalShow(ModalShow show) {
    ModalShowHook() = std::move(show);
}

std::vector<std::string> TfLinks::MemoLines() const {
    std::vector<std::string> lines;
    const QTextDocument* doc = Memo->document();
    if (doc->isEmpty()) {
        return lines;
    }
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        lines.push_back(b.text().toStdString());
    }
    return lines;
}

void TfLinks::ShowLines(const std::vector<std::string>& lines) {
    QStringList text;
    text.reserve(static_cast<qsizetype>(lines.size()));
    for (const std::string& line : lines) {
        text.push_back(QString::fromStdString(line));
    }
    Memo->setPlainText(text.join('\n'));
    Memo->moveCursor(QTextCursor::Start);
}

void TfLinks::ShowModal() {
    // A browse report open beside the editor gives way to the modal report.
    Panel1->hide();
    if (ModalShowHook()) {
        ModalShowHook()(*this);
        return;
    }
    if (isVisible()) {
        hide();
    }
    ExecInFront(*this);
}

void TfLinks::closeEvent(QCloseEvent* event) {
    FormClose();
    QDialog::closeEvent(event);
}

void TfLinks::FormClose() {
    Panel1->hide();
}

// ---- Cross references

bool TfLinks::Links(LinkKind kind, int mode, int n, const std::string& designation) {
    const LinkReport report = CrossReferences(kind, n, designation);
    ShowLines(report.lines);
    if (report.found) {
        ShowModal();
    } else if (mode == 0) {
        GetPrompter().ShowMessage("Keine Verbindungen vorhanden");
    }
    return report.found;
}

bool TfLinks::BlockLinks(int mode, int n) {
    return Links(LinkKind::Block, mode, n, {});
}

bool TfLinks::MelderLinks(int mode, int n) {
    return Links(LinkKind::Melder, mode, n, {});
}

bool TfLinks::SignalLinks(int mode, int n) {
    return Links(LinkKind::Signal, mode, n,
                 PageText(EditorPage(&TfVedit::SignalPage), {"sBereich", "sSignal"}));
}

bool TfLinks::WeicheLinks(int mode, int n) {
    return Links(LinkKind::Weiche, mode, n, {});
}

bool TfLinks::StrasseLinks(int mode, int n) {
    return Links(LinkKind::Strasse, mode, n,
                 PageText(EditorPage(&TfVedit::RoutePage), {"fKennung"}));
}

bool TfLinks::GleisLinks(int mode, int n) {
    return Links(LinkKind::Gleis, mode, n,
                 PageText(EditorPage(&TfVedit::TrackPage), {"gBereich", "gBez"}));
}

bool TfLinks::BahnUGLinks(int mode, int n) {
    return Links(LinkKind::BahnUG, mode, n,
                 PageText(EditorPage(&TfVedit::CrossingPage), {"uBereich", "uBez"}));
}

bool TfLinks::StreckeLinks(int mode, int n) {
    return Links(LinkKind::Strecke, mode, n,
                 PageText(EditorPage(&TfVedit::LinePage), {"eBereich", "eBez"}));
}

// ---- Users of a number and unused numbers

void TfLinks::LedEintraege(int n) {
    tag_ = n;
    ShowLines(LedEintraegeLines(n));
}

void TfLinks::TasterEintraege(int n) {
    tag_ = n;
    ShowLines(TasterEintraegeLines(n));
}

void TfLinks::Browse(const char* kind, int n) {
    Art->setText(QString::fromUtf8(kind));
    if (std::string_view(kind) == "Led") {
        LedEintraege(n);
    } else {
        TasterEintraege(n);
    }
    Panel1->show();
    ShowInFront(*this);
}

void TfLinks::ZeigeLed(int n) {
    Browse("Led", n);
}

void TfLinks::ZeigeTaster(int n) {
    Browse("Taster", n);
}

void TfLinks::SpuleEintraege(int n) {
    ShowLines(SpuleEintraegeLines(n));
    ShowModal();
}

void TfLinks::WeicheEintraege(int n) {
    ShowLines(WeicheEintraegeLines(n));
    ShowModal();
}

void TfLinks::MelderEintraege(int n) {
    ShowLines(MelderEintraegeLines(n));
    ShowModal();
}

void TfLinks::FreieLeds() {
    ShowLines(FreieLedsLines(ChannelCountsOf(Varex())));
    ShowModal();
}

void TfLinks::FreieTaster() {
    ShowLines(FreieTasterLines(ChannelCountsOf(Varex())));
    ShowModal();
}

void TfLinks::FreieMelder() {
    ShowLines(FreieMelderLines(ChannelCountsOf(Varex())));
    ShowModal();
}

void TfLinks::bVorClick() {
    const bool led = Art->text() == "Led";
    const int next =
        BrowseForward(led ? BrowseKind::Led : BrowseKind::Taster, tag_, ChannelCountsOf(Varex()));
    if (next == tag_) {
        return;
    }
    if (led) {
        LedEintraege(next);
    } else {
        TasterEintraege(next);
    }
}

void TfLinks::bRetClick() {
    const bool led = Art->text() == "Led";
    const int previous = BrowseBack(led ? BrowseKind::Led : BrowseKind::Taster, tag_);
    if (previous == tag_) {
        return;
    }
    if (led) {
        LedEintraege(previous);
    } else {
        TasterEintraege(previous);
    }
}

} // namespace varex
