/*
 * Shows the operating journal of the loaded layout in a window of its own, with filters, a detail
 * text, later reasons and export as PDF or CSV. The journal file is read by leser_; its entries
 * move into geschichte_, which also holds those of the older journals continued by this one, and
 * modell_ works on that history through a plain pointer. Aktualisieren drives it all: it compares
 * the journal's generation, path and written count with the values seen last and then rebuilds
 * through Neu, reads only the new tail or just renews the status. The timer calls it while the
 * window is visible, and so do showing the window and adding a reason. The filters act on the
 * model alone, and both exports write exactly the entries the model shows at that moment.
 */
#include "panel/protokoll.h"

#include "commands/betriebsprotokoll.h"
#include "data/protokoll_datei.h"
#include "gui/companion_loaders.h"
#include "panel/protokoll_modell.h"
#include "platform/append_file.h"
#include "platform/convert.h"
#include "platform/errors.h"
#include "platform/filereplace.h"
#include "platform/prompter.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace varex {

namespace {

// The widest text each column shows as a rule (measured with the font the list gets; the
// answer takes what is left, a longer text shows whole in its tooltip and below the list), and
// the columns' parts of the width on paper.
const std::array<const char*, TProtokollModell::kSpalten> kMuster{
    "00000", "00.00.00 00:00:00", "Zugläufe geladen", "ohne Zählung", "Tastenpaar", "FHAE,10W3",
    "",      "0000>0000",         "Achszähler"};
// The parts add up to 100, but PdfBytes divides by their computed sum, so a part can be changed
// without adjusting the others. The order is that of the model's columns.
constexpr std::array<int, TProtokollModell::kSpalten> kPapier{6, 12, 11, 8, 7, 11, 29, 7, 9};

// The index in the box is cast straight to TProtokollModell::Auswahl, so the order of these texts
// must stay that of its values.
const char* const kAuswahl[] = {"Alle Einträge", "Freigaben mit Zählung", "Störungen"};

// Groups the digits in the German way: 12345 becomes 12.345.
QString Zahl(std::size_t n) {
    return QLocale(QLocale::German).toString(static_cast<qulonglong>(n));
}

} // namespace

TfProtokoll::TfProtokoll(TBetriebsprotokoll* journal, QWidget* parent)
    : QWidget(parent, Qt::Window), journal_(journal), leser_(std::make_unique<ProtokollLeser>()),
      geschichte_(std::make_unique<ProtokollGeschichte>()) {
    setObjectName("fProtokoll");
    setWindowTitle("Protokoll");
    // Beside the main window's command strip and train list on a screen of 1024 x 768, and
    // beside the whole main window on a wider one.
    resize(900, 560);
    fProtokoll = this;

    auto* oben = new QHBoxLayout;
    lbTitel = new QLabel(this);
    lbTitel->setObjectName("lbTitel");
    QFont fett = lbTitel->font();
    fett.setBold(true);
    lbTitel->setFont(fett);
    lbTitel->setWordWrap(true);

    cbAuswahl = new QComboBox(this);
    cbAuswahl->setObjectName("cbAuswahl");
    for (const char* a : kAuswahl) {
        cbAuswahl->addItem(QString::fromUtf8(a));
    }
    cbTag = new QCheckBox("Tag:", this);
    cbTag->setObjectName("cbTag");
    // Today is only the starting value: Neu sets the day of the newest entry as long as the box
    // beside it is not ticked.
    edTag = new QDateEdit(QDate::currentDate(), this);
    edTag->setObjectName("edTag");
    edTag->setDisplayFormat("dd.MM.yyyy");
    edTag->setCalendarPopup(true);
    edTag->setEnabled(false);
    auto* lbSuche = new QLabel("Suchen:", this);
    edSuche = new QLineEdit(this);
    edSuche->setObjectName("edSuche");
    edSuche->setPlaceholderText("Element oder Wort");
    edSuche->setClearButtonEnabled(true);
    oben->addWidget(new QLabel("Anzeigen:", this));
    oben->addWidget(cbAuswahl);
    oben->addSpacing(12);
    oben->addWidget(cbTag);
    oben->addWidget(edTag);
    oben->addSpacing(12);
    oben->addWidget(lbSuche);
    oben->addWidget(edSuche, 1);

    modell_ = new TProtokollModell(this);
    Liste = new QTableView(this);
    Liste->setObjectName("Liste");
    // Gives the view its selection model, so the connection to currentRowChanged further down must
    // come after this call.
    Liste->setModel(modell_);
    Liste->setSelectionBehavior(QAbstractItemView::SelectRows);
    Liste->setSelectionMode(QAbstractItemView::SingleSelection);
    Liste->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Liste->setAlternatingRowColors(true);
    Liste->setWordWrap(false);
    Liste->verticalHeader()->hide();
    // One fixed height serves all rows, since word wrap is off and each entry takes a single line;
    // the full text is shown in lbEintrag.
    Liste->verticalHeader()->setDefaultSectionSize(Liste->fontMetrics().height() + 6);
    Liste->horizontalHeader()->setHighlightSections(false);
    const QFontMetrics fm = Liste->fontMetrics();
    for (int c = 0; c < TProtokollModell::kSpalten; ++c) {
        const QString muster = QString::fromUtf8(kMuster[static_cast<std::size_t>(c)]);
        const QString titel = QString::fromUtf8(TProtokollModell::Titel(c));
        // The wider of sample and title counts, plus 12 pixels of room: a sample of 90 and a title
        // of 40 pixels give 102. The width set for the answer has no lasting effect, because that
        // column is stretched below.
        Liste->setColumnWidth(
            c, std::max(fm.horizontalAdvance(muster), fm.horizontalAdvance(titel)) + 12);
    }
    // The answer takes the room the others leave.
    Liste->horizontalHeader()->setSectionResizeMode(TProtokollModell::Antwort,
                                                    QHeaderView::Stretch);

    lbEintrag = new QLabel(this);
    lbEintrag->setObjectName("lbEintrag");
    // Journal texts can hold characters such as the > in 0000>0000; as plain text they are shown
    // as they are and not read as markup.
    lbEintrag->setTextFormat(Qt::PlainText);
    lbEintrag->setWordWrap(true);
    lbEintrag->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lbEintrag->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lbEintrag->setFrameShape(QFrame::StyledPanel);
    lbEintrag->setMargin(4);
    // Four lines: the head, the command, the answer and the reason; a longer text takes more.
    lbEintrag->setMinimumHeight(4 * lbEintrag->fontMetrics().lineSpacing() + 12);
    lbEintrag->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);

    auto* unten = new QHBoxLayout;
    lbStand = new QLabel(this);
    lbStand->setObjectName("lbStand");
    btnGrund = new QPushButton("Grund nachtragen ...", this);
    btnGrund->setObjectName("btnGrund");
    btnGrund->setToolTip("Einen Grund zu einer Freigabe mit Zählung nachtragen");
    btnPdf = new QPushButton("PDF ...", this);
    btnPdf->setObjectName("btnPdf");
    btnCsv = new QPushButton("CSV ...", this);
    btnCsv->setObjectName("btnCsv");
    btnSchliessen = new QPushButton("Schließen", this);
    btnSchliessen->setObjectName("btnSchliessen");
    unten->addWidget(lbStand, 1);
    unten->addWidget(btnGrund);
    unten->addWidget(btnPdf);
    unten->addWidget(btnCsv);
    unten->addWidget(btnSchliessen);

    auto* alles = new QVBoxLayout(this);
    alles->addWidget(lbTitel);
    alles->addLayout(oben);
    alles->addWidget(Liste, 1);
    alles->addWidget(lbEintrag);
    alles->addLayout(unten);

    connect(cbAuswahl, &QComboBox::currentIndexChanged, this, [this](int i) {
        // The box reports -1 when it has no current item; this is taken as the first choice rather
        // than cast to a value outside the selection.
        modell_->SetAuswahl(static_cast<TProtokollModell::Auswahl>(std::max(i, 0)));
        StandZeigen();
    });
    connect(cbTag, &QCheckBox::toggled, this, [this](bool on) {
        edTag->setEnabled(on);
        TagSetzen();
    });
    connect(edTag, &QDateEdit::dateChanged, this, [this] { TagSetzen(); });
    connect(edSuche, &QLineEdit::textChanged, this, [this](const QString& text) {
        modell_->SetSuche(text);
        StandZeigen();
    });
    connect(btnGrund, &QPushButton::clicked, this,
            [this] { CatchAndShow([this] { btnGrundClick(); }); });
    connect(btnPdf, &QPushButton::clicked, this,
            [this] { CatchAndShow([this] { btnPdfClick(); }); });
    connect(btnCsv, &QPushButton::clicked, this,
            [this] { CatchAndShow([this] { btnCsvClick(); }); });
    connect(btnSchliessen, &QPushButton::clicked, this, [this] { close(); });
    connect(Liste->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { EintragZeigen(); });
    // A model reset clears the current row without sending currentRowChanged, so the detail text
    // would otherwise keep an entry that is no longer selected.
    connect(modell_, &QAbstractItemModel::modelReset, this, [this] { EintragZeigen(); });

    // The journal grows while the window is open: looked at once a second.
    timer_ = new QTimer(this);
    timer_->setInterval(1000);
    // showEvent starts the timer and nothing here stops it when the window is closed; the test on
    // visibility keeps a hidden window from reading the file.
    connect(timer_, &QTimer::timeout, this, [this] {
        if (isVisible()) {
            Aktualisieren();
        }
    });
    Aktualisieren();
}

TfProtokoll::~TfProtokoll() {
    // Clears the global pointer only while it still names this window, so a window created later
    // keeps its own.
    if (fProtokoll == this) {
        fProtokoll = nullptr;
    }
}

void TfProtokoll::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Catches up on what was written while the window was hidden, before the first tick comes a
    // second later.
    Aktualisieren();
    timer_->start();
}

// Reads everything from the start, for a journal whose generation or path has changed. The fresh
// reader begins at byte 0 again and forgets the damaged lines of the file before. The written
// count is set to 0 here and brought up to date by Aktualisieren, which is the caller.
void TfProtokoll::Neu() {
    leser_ = std::make_unique<ProtokollLeser>();
    pfad_ = journal_ != nullptr ? journal_->Path() : std::string();
    generation_ = journal_ != nullptr ? journal_->Generation() : 0;
    geschrieben_ = 0;
    std::string bytes;
    int error = 0;
    // With no path or a failed read the reader simply stays without entries, and the window shows
    // what the history still yields.
    if (!pfad_.empty() && ReadFileFrom(pfad_, 0, bytes, error)) {
        leser_->Weiter(bytes);
    }
    // The layout's story: the older journals this one continues in front of it.
    auto geschichte = std::make_unique<ProtokollGeschichte>();
    if (!pfad_.empty()) {
        *geschichte = Geschichte(pfad_, std::move(leser_->Eintraege()),
                                 [](const std::string& pfad, std::string& out) {
                                     int fehler = 0;
                                     return ReadFileFrom(pfad, 0, out, fehler);
                                 });
        // A vector that has been moved from is in no specified state. Clearing it makes sure that
        // the next tail read yields new entries only.
        leser_->Eintraege().clear();
    }
    // The model is turned to the new history before the assignment below frees the old one; the
    // other way round it would hold a dangling pointer in between.
    modell_->Setzen(geschichte.get());
    geschichte_ = std::move(geschichte);
    // The day of the newest entry is the one the filter proposes.
    if (!geschichte_->eintraege.empty()) {
        const QDate tag = QDate::fromString(
            QString::fromStdString(geschichte_->eintraege.back().Tag()), "dd.MM.yyyy");
        if (tag.isValid() && !cbTag->isChecked()) {
            // Keeps dateChanged from calling TagSetzen in the middle of the rebuild. A day the
            // user filters by is left alone by the test above.
            const QSignalBlocker block(edTag);
            edTag->setDate(tag);
        }
    }
}

// There are three cases: another generation or path rebuilds all, a changed written count reads
// the rest of the file, and otherwise only the status line is renewed. The order matters, since a
// tail may be appended only to the file the reader has already followed.
void TfProtokoll::Aktualisieren() {
    if (journal_ == nullptr) {
        StandZeigen();
        return;
    }
    if (journal_->Generation() != generation_ || journal_->Path() != pfad_) {
        Neu();
    } else if (journal_->Written() != geschrieben_ && !pfad_.empty()) {
        std::string tail;
        int error = 0;
        // The size before appending is also the index of the first new entry. With 120 entries
        // held and 3 read, the model is told 120 and finds the new ones at 120 to 122.
        const std::size_t vorher = geschichte_->eintraege.size();
        if (ReadFileFrom(pfad_, leser_->Gelesen(), tail, error)) {
            leser_->Weiter(tail);
            for (ProtokollEintrag& e : leser_->Eintraege()) {
                geschichte_->eintraege.push_back(std::move(e));
                // Runs parallel to eintraege and gives the file of each entry, 0 being the current
                // journal. Both lists must grow together, or entries would be assigned to the
                // wrong file.
                geschichte_->datei.push_back(0);
            }
            leser_->Eintraege().clear();
            modell_->Angehaengt(vorher);
        }
    }
    geschrieben_ = journal_->Written();
    StandZeigen();
}

void TfProtokoll::TagSetzen() {
    // The day is passed in the same form that Neu parses from an entry's Tag, for example
    // 05.03.2024. An unticked box passes an empty text instead of a day.
    modell_->SetTag(cbTag->isChecked() ? edTag->date().toString("dd.MM.yyyy").toStdString()
                                       : std::string());
    StandZeigen();
}

void TfProtokoll::StandZeigen() {
    // An empty path has two readings: with a replayed layout the title names the recording,
    // otherwise it says that no layout is loaded.
    if (pfad_.empty() && journal_ != nullptr && !journal_->ReplayedLayout().empty()) {
        lbTitel->setText(QString::fromStdString("Kein Betriebsprotokoll: Wiedergabe einer "
                                                "Aufzeichnung der Anlage „" +
                                                journal_->ReplayedLayout() + "“"));
    } else if (pfad_.empty()) {
        lbTitel->setText("Kein Betriebsprotokoll: keine Anlage geladen");
    } else {
        std::string titel = "Betriebsprotokoll „" + ExtractFileName(pfad_) + "“ der Anlage „" +
                            journal_->LayoutName() + "“ (" + ExtractFilePath(pfad_) + ")";
        // Starts at 1 because index 0 is the journal already named in front. Two older files a and
        // b give: fortgesetzt aus „a“, „b“.
        for (std::size_t d = 1; d < geschichte_->dateien.size(); ++d) {
            titel += (d == 1 ? ", fortgesetzt aus „" : ", „") +
                     ExtractFileName(geschichte_->dateien[d]) + "“";
        }
        for (const std::string& h : geschichte_->hinweise) {
            titel += "\n" + h;
        }
        lbTitel->setText(QString::fromStdString(titel));
    }
    QString stand = Zahl(modell_->Gesamt()) + " Einträge, " +
                    Zahl(static_cast<std::size_t>(modell_->Angezeigt())) + " angezeigt";
    // Counts the damaged lines met by leser_, which reads the current journal only; those of older
    // files are not in this number.
    if (!leser_->Schaeden().empty()) {
        stand += ", " + Zahl(leser_->Schaeden().size()) + " beschädigte Zeilen";
    }
    lbStand->setText(stand);
    // Both exports write the shown entries, so there is nothing to write when the filters leave
    // none.
    btnPdf->setEnabled(modell_->Angezeigt() > 0);
    btnCsv->setEnabled(modell_->Angezeigt() > 0);
}

void TfProtokoll::EintragZeigen() {
    const QModelIndex current = Liste->selectionModel()->currentIndex();
    // Without a current row the index is -1, and the null entry handled below empties the text.
    const int row = current.isValid() ? current.row() : -1;
    const ProtokollEintrag* e = modell_->EintragIn(row);
    if (e == nullptr) {
        lbEintrag->clear();
        return;
    }
    std::string kopf = "Nr. " + IntToStrZero(e->nr, 6) + " · " + e->zeit + " · " + e->art;
    // Release and source are optional parts of the head line; an empty one is left out together
    // with its separator.
    for (const std::string* f : {&e->freigabe, &e->quelle}) {
        if (!f->empty()) {
            kopf += " · " + *f;
        }
    }
    if (!e->zw.empty()) {
        kopf += " · ZW " + e->zw;
    }
    if (const std::string vorgaenger = modell_->VorgaengerIn(row); !vorgaenger.empty()) {
        kopf += " · aus „" + vorgaenger + "“";
    }
    std::string text = kopf;
    if (!e->befehl.empty()) {
        text += "\nBefehl: " + e->befehl;
    }
    if (!e->antwort.empty()) {
        text += "\nAntwort: " + e->antwort;
    }
    // The reasons are asked from the model by row and not taken from the entry, since they can be
    // added after the entry was written.
    if (const std::string grund = modell_->GruendeIn(row); !grund.empty()) {
        text += "\nGrund: " + grund;
    }
    lbEintrag->setText(QString::fromStdString(text));
}

void TfProtokoll::btnGrundClick() {
    const QModelIndexList rows = Liste->selectionModel()->selectedRows();
    // Takes the selected row, not the current one that the detail text follows. Without a
    // selection e is null and the first message is shown.
    const ProtokollEintrag* e = rows.isEmpty() ? nullptr : modell_->EintragIn(rows.front().row());
    if (e == nullptr || e->freigabe != kMitZaehlung) {
        GetPrompter().ShowMessage(
            "Ein Grund lässt sich zu einem Eintrag einer Freigabe mit Zählung nachtragen: "
            "bitte einen solchen Eintrag wählen.");
        return;
    }
    // AddReason works on the open journal by entry number alone, so an entry from an older file
    // must be turned away before it is called.
    if (const std::string vorgaenger = modell_->VorgaengerIn(rows.front().row());
        !vorgaenger.empty()) {
        GetPrompter().ShowMessage("Ein Grund lässt sich nur zu einem Eintrag des Protokolls „" +
                                  ExtractFileName(pfad_) +
                                  "“ nachtragen; dieser steht im "
                                  "älteren Protokoll „" +
                                  vorgaenger + "“.");
        return;
    }
    // Copied before the prompt opens: if the timer fires meanwhile, Aktualisieren can append to
    // the history and move the entries, after which e must not be used.
    const long nr = e->nr;
    std::string grund;
    if (!GetPrompter().InputQuery(
            "Grund nachtragen",
            "Grund zu Eintrag Nr. " + IntToStrZero(nr, 6) + " (" + e->befehl + "):", grund)) {
        return;
    }
    // A reason of blanks alone ends the action without a message, just like a cancelled prompt.
    // The trimming serves this test only; the text is passed on as it was typed.
    if (QString::fromStdString(grund).trimmed().isEmpty()) {
        return;
    }
    // The answer is empty on success and otherwise holds the cause for the message.
    const std::string why = journal_->AddReason(nr, grund);
    if (!why.empty()) {
        GetPrompter().ShowMessage("Der Grund wurde nicht eingetragen: " + why);
        return;
    }
    // Brings the new reason into the list at once instead of with the next tick. The row is looked
    // up again by number afterwards, because rows may have shifted, and a negative one leaves the
    // selection as it is.
    Aktualisieren();
    const int row = modell_->ZeileVon(nr);
    if (row >= 0) {
        Liste->selectRow(row);
    }
}

// Fills lines word by word and starts a new one where the next word would pass the width. With a
// width of ten equal characters, abc defghijklmnop becomes abc, defghijklm and nop. A line break
// in the text always ends a line, and an empty text still gives one empty line, so the result is
// never an empty list.
QStringList TfProtokoll::Umbrechen(const QString& text, const QFontMetrics& fm, int breite) {
    QStringList zeilen;
    for (const QString& absatz : text.split('\n')) {
        QString zeile;
        for (QString wort : absatz.split(' ')) {
            const QString mit = zeile.isEmpty() ? wort : zeile + ' ' + wort;
            if (fm.horizontalAdvance(mit) <= breite) {
                zeile = mit;
                continue;
            }
            if (!zeile.isEmpty()) {
                zeilen << zeile;
            }
            // A word wider than the column: broken where the column ends.
            while (wort.size() > 1 && fm.horizontalAdvance(wort) > breite) {
                // At least one character goes onto each line even if it is wider than the column;
                // otherwise the outer loop would never come to an end.
                qsizetype n = 1;
                while (n < wort.size() && fm.horizontalAdvance(wort.left(n + 1)) <= breite) {
                    ++n;
                }
                zeilen << wort.left(n);
                wort = wort.mid(n);
            }
            zeile = wort;
        }
        zeilen << zeile;
    }
    return zeilen;
}

// Builds the whole document in memory in three steps: column edges from the page width, cells
// broken into lines, and lines spread over pages. Only then is it drawn, because the head of each
// page already names the total number of pages.
std::string TfProtokoll::PdfBytes() const {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                  QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter));
    // Must come before the painter and the font metrics, since both the page size in pixels and
    // the text widths depend on the resolution.
    pdf.setResolution(150);
    pdf.setTitle(QString::fromStdString("Betriebsprotokoll " + ExtractFileName(pfad_)));
    pdf.setCreator("Varex-Rudova");
    QPainter p(&pdf);
    QFont font("DejaVu Sans");
    font.setPointSizeF(7);
    p.setFont(font);
    // Measured for the PDF device and not for the screen; otherwise the lines would be broken at
    // widths that do not match the page.
    const QFontMetrics fm(font, &pdf);
    const int zeile = fm.height() + 4;
    const QRect seite = p.viewport();
    const int breite = seite.width();
    int teile = 0;
    for (const int t : kPapier) {
        teile += t;
    }
    // Holds the edges of the columns, one more than there are columns. On a width of 1600 the
    // first parts, 6 and 12 of 100, give the edges 0, 96 and 288. Integer division rounds down, so
    // the last edge may lie a few pixels inside the page.
    std::array<int, TProtokollModell::kSpalten + 1> x{};
    for (int c = 0; c < TProtokollModell::kSpalten; ++c) {
        x[static_cast<std::size_t>(c) + 1] =
            x[static_cast<std::size_t>(c)] + breite * kPapier[static_cast<std::size_t>(c)] / teile;
    }
    // The text gets 6 pixels less than its column. As zelle starts 2 pixels in, 4 remain free on
    // the right.
    const auto spalte = [&x](int c) {
        return x[static_cast<std::size_t>(c) + 1] - x[static_cast<std::size_t>(c)] - 6;
    };

    // Every cell as its lines; then the lines of the rows onto the pages, a row going on on the
    // next page where it does not fit.
    using Reihe = std::array<QStringList, TProtokollModell::kSpalten>;
    const std::vector<const ProtokollEintrag*> eintraege = modell_->AngezeigteEintraege();
    // Runs parallel to eintraege: the reasons at index i belong to the entry at index i.
    const std::vector<std::string> gruende = modell_->AngezeigteGruende();
    std::vector<Reihe> reihen;
    reihen.reserve(eintraege.size());
    for (std::size_t i = 0; i < eintraege.size(); ++i) {
        const ProtokollEintrag& e = *eintraege[i];
        // The order must match the model's columns, as the titles, the widths and these texts are
        // all found by the same column number.
        const std::array<std::string, TProtokollModell::kSpalten> text{IntToStrZero(e.nr, 6),
                                                                       e.zeit,
                                                                       e.art,
                                                                       e.freigabe,
                                                                       e.quelle,
                                                                       e.befehl,
                                                                       e.antwort,
                                                                       e.zw,
                                                                       gruende[i]};
        Reihe r;
        for (int c = 0; c < TProtokollModell::kSpalten; ++c) {
            r[static_cast<std::size_t>(c)] =
                Umbrechen(QString::fromStdString(text[static_cast<std::size_t>(c)]), fm, spalte(c));
        }
        reihen.push_back(std::move(r));
    }
    // Three lines are kept back for the head, which takes two and a half. With a page height of
    // 1000 and lines of 20 this gives 47 lines, from 50 down to 990.
    const int proSeite = std::max(1, (seite.height() - 3 * zeile) / zeile);
    // Each page is a list of pairs of row and line within the row. Starting with one page keeps
    // back() valid and prints a page with its head even when there are no rows.
    std::vector<std::vector<std::pair<std::size_t, int>>> seiten(1);
    for (std::size_t r = 0; r < reihen.size(); ++r) {
        // The tallest cell decides how many lines a row takes: cells of one and three lines make
        // the pairs k = 0, 1 and 2 for that row.
        qsizetype n = 1;
        for (const QStringList& z : reihen[r]) {
            n = std::max(n, z.size());
        }
        for (int k = 0; k < n; ++k) {
            if (static_cast<int>(seiten.back().size()) == proSeite) {
                seiten.emplace_back();
            }
            seiten.back().emplace_back(r, k);
        }
    }

    // Names the filters in force, so that the printed page tells which part of the journal it
    // shows.
    const QString titel =
        QString::fromStdString("Betriebsprotokoll „" + ExtractFileName(pfad_) + "“ – ") +
        cbAuswahl->currentText() +
        (cbTag->isChecked() ? ", " + edTag->date().toString("dd.MM.yyyy") : QString()) +
        (edSuche->text().trimmed().isEmpty() ? QString()
                                             : ", Suche „" + edSuche->text().trimmed() + "“");
    auto zelle = [&](int c, int y, const QString& text) {
        p.drawText(QRect(x[static_cast<std::size_t>(c)] + 2, y, spalte(c), zeile), Qt::AlignVCenter,
                   text);
    };
    const int oben = 2 * zeile + zeile / 2;
    for (std::size_t s = 0; s < seiten.size(); ++s) {
        // The painter has already opened the first page; asking for one here as well would leave a
        // blank sheet in front.
        if (s > 0) {
            pdf.newPage();
        }
        QFont fettFont = font;
        fettFont.setBold(true);
        p.setFont(fettFont);
        p.drawText(QRect(0, 0, breite, zeile), Qt::AlignVCenter, titel);
        p.drawText(QRect(0, 0, breite, zeile), Qt::AlignVCenter | Qt::AlignRight,
                   QString("Seite %1 von %2").arg(s + 1).arg(seiten.size()));
        for (int c = 0; c < TProtokollModell::kSpalten; ++c) {
            zelle(c, zeile + zeile / 2, QString::fromUtf8(TProtokollModell::Titel(c)));
        }
        p.drawLine(0, oben, breite, oben);
        // Back to the regular font, with which the cells were measured and broken into lines.
        p.setFont(font);
        for (std::size_t j = 0; j < seiten[s].size(); ++j) {
            const auto [r, k] = seiten[s][j];
            const int y = oben + static_cast<int>(j) * zeile;
            // Drawn only above the first line of an entry. At the top of a page the line of the
            // head already stands there, and an entry going on from the page before gets none.
            if (k == 0 && j > 0) {
                // A thin line between two entries.
                p.save();
                p.setPen(QColor(200, 200, 200));
                p.drawLine(0, y, breite, y);
                p.restore();
            }
            for (int c = 0; c < TProtokollModell::kSpalten; ++c) {
                const QStringList& z = reihen[r][static_cast<std::size_t>(c)];
                // Cells with fewer lines than the tallest one stay blank in the rest of the row.
                if (k < z.size()) {
                    zelle(c, y, z[k]);
                }
            }
        }
    }
    // The PDF is completed only when the painter ends, so the bytes must not be taken earlier.
    p.end();
    return bytes.toStdString();
}

void TfProtokoll::btnPdfClick() {
    std::string path;
    if (!GetPrompter().SaveFileName(
            AtLayoutFile({"Protokoll als PDF", "PDF-Dateien (*.pdf)|*.pdf", "pdf", "", ""}),
            path)) {
        return;
    }
    // The document is complete in memory before ReplaceFile is called, so an error while drawing
    // it leaves an existing file untouched.
    ReplaceFile(path, PdfBytes());
}

void TfProtokoll::btnCsvClick() {
    std::string path;
    if (!GetPrompter().SaveFileName(
            AtLayoutFile({"Protokoll als CSV", "CSV-Dateien (*.csv)|*.csv", "csv", "", ""}),
            path)) {
        return;
    }
    // Takes the same entries and reasons, in the same order, as the PDF, so both exports follow
    // the filters set in the window.
    ReplaceFile(path, ProtokollCsv(modell_->AngezeigteEintraege(), modell_->AngezeigteGruende()));
}

} // namespace varex
