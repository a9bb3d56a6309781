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

#include <array>

namespace varex {

namespace {

// The widest text each column shows as a rule (measured with the font the list gets; the
// answer takes what is left, a longer text shows whole in its tooltip), and the columns' parts
// of the width on paper.
const std::array<const char*, TProtokollModell::kSpalten> kMuster{
    "00000", "00.00.00 00:00:00", "Zugläufe geladen", "ohne Zählung", "Tastenpaar", "FHAE,10W3",
    "",      "0000>0000",         "Achszähler"};
constexpr std::array<int, TProtokollModell::kSpalten> kPapier{6, 12, 11, 8, 7, 11, 29, 7, 9};

const char* const kAuswahl[] = {"Alle Einträge", "Freigaben mit Zählung", "Störungen"};

QString Zahl(std::size_t n) {
    return QLocale(QLocale::German).toString(static_cast<qulonglong>(n));
}

} // namespace

TfProtokoll::TfProtokoll(TBetriebsprotokoll* journal, QWidget* parent)
    : QWidget(parent, Qt::Window), journal_(journal), leser_(std::make_unique<ProtokollLeser>()) {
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

    cbAuswahl = new QComboBox(this);
    cbAuswahl->setObjectName("cbAuswahl");
    for (const char* a : kAuswahl) {
        cbAuswahl->addItem(QString::fromUtf8(a));
    }
    cbTag = new QCheckBox("Tag:", this);
    cbTag->setObjectName("cbTag");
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
    Liste->setModel(modell_);
    Liste->setSelectionBehavior(QAbstractItemView::SelectRows);
    Liste->setSelectionMode(QAbstractItemView::SingleSelection);
    Liste->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Liste->setAlternatingRowColors(true);
    Liste->setWordWrap(false);
    Liste->verticalHeader()->hide();
    Liste->verticalHeader()->setDefaultSectionSize(Liste->fontMetrics().height() + 6);
    Liste->horizontalHeader()->setHighlightSections(false);
    const QFontMetrics fm = Liste->fontMetrics();
    for (int c = 0; c < TProtokollModell::kSpalten; ++c) {
        const QString muster = QString::fromUtf8(kMuster[static_cast<std::size_t>(c)]);
        const QString titel = QString::fromUtf8(TProtokollModell::Titel(c));
        Liste->setColumnWidth(
            c, std::max(fm.horizontalAdvance(muster), fm.horizontalAdvance(titel)) + 12);
    }
    // The answer takes the room the others leave.
    Liste->horizontalHeader()->setSectionResizeMode(TProtokollModell::Antwort,
                                                    QHeaderView::Stretch);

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
    alles->addLayout(unten);

    connect(cbAuswahl, &QComboBox::currentIndexChanged, this, [this](int i) {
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

    // The journal grows while the window is open: looked at once a second.
    timer_ = new QTimer(this);
    timer_->setInterval(1000);
    connect(timer_, &QTimer::timeout, this, [this] {
        if (isVisible()) {
            Aktualisieren();
        }
    });
    Aktualisieren();
}

TfProtokoll::~TfProtokoll() {
    if (fProtokoll == this) {
        fProtokoll = nullptr;
    }
}

void TfProtokoll::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    Aktualisieren();
    timer_->start();
}

void TfProtokoll::Neu() {
    leser_ = std::make_unique<ProtokollLeser>();
    pfad_ = journal_ != nullptr ? journal_->Path() : std::string();
    generation_ = journal_ != nullptr ? journal_->Generation() : 0;
    geschrieben_ = 0;
    std::string bytes;
    int error = 0;
    if (!pfad_.empty() && ReadFileFrom(pfad_, 0, bytes, error)) {
        leser_->Weiter(bytes);
    }
    modell_->Setzen(&leser_->Eintraege());
    // The day of the newest entry is the one the filter proposes.
    if (!leser_->Eintraege().empty()) {
        const QDate tag = QDate::fromString(
            QString::fromStdString(leser_->Eintraege().back().Tag()), "dd.MM.yyyy");
        if (tag.isValid() && !cbTag->isChecked()) {
            const QSignalBlocker block(edTag);
            edTag->setDate(tag);
        }
    }
}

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
        const std::size_t vorher = leser_->Eintraege().size();
        if (ReadFileFrom(pfad_, leser_->Gelesen(), tail, error)) {
            leser_->Weiter(tail);
            modell_->Angehaengt(vorher);
        }
    }
    geschrieben_ = journal_->Written();
    StandZeigen();
}

void TfProtokoll::TagSetzen() {
    modell_->SetTag(cbTag->isChecked() ? edTag->date().toString("dd.MM.yyyy").toStdString()
                                       : std::string());
    StandZeigen();
}

void TfProtokoll::StandZeigen() {
    if (pfad_.empty()) {
        lbTitel->setText("Kein Betriebsprotokoll: keine Anlage geladen");
    } else {
        lbTitel->setText(QString::fromStdString("Betriebsprotokoll „" + ExtractFileName(pfad_) +
                                                "“ der Anlage „" + journal_->LayoutName() + "“ (" +
                                                ExtractFilePath(pfad_) + ")"));
    }
    QString stand = Zahl(modell_->Gesamt()) + " Einträge, " +
                    Zahl(static_cast<std::size_t>(modell_->Angezeigt())) + " angezeigt";
    if (!leser_->Schaeden().empty()) {
        stand += ", " + Zahl(leser_->Schaeden().size()) + " beschädigte Zeilen";
    }
    lbStand->setText(stand);
    btnPdf->setEnabled(modell_->Angezeigt() > 0);
    btnCsv->setEnabled(modell_->Angezeigt() > 0);
}

void TfProtokoll::btnGrundClick() {
    const QModelIndexList rows = Liste->selectionModel()->selectedRows();
    const ProtokollEintrag* e = rows.isEmpty() ? nullptr : modell_->EintragIn(rows.front().row());
    if (e == nullptr || e->freigabe != kMitZaehlung) {
        GetPrompter().ShowMessage(
            "Ein Grund lässt sich zu einem Eintrag einer Freigabe mit Zählung nachtragen: "
            "bitte einen solchen Eintrag wählen.");
        return;
    }
    const long nr = e->nr;
    std::string grund;
    if (!GetPrompter().InputQuery(
            "Grund nachtragen",
            "Grund zu Eintrag Nr. " + IntToStrZero(nr, 6) + " (" + e->befehl + "):", grund)) {
        return;
    }
    if (QString::fromStdString(grund).trimmed().isEmpty()) {
        return;
    }
    const std::string why = journal_->AddReason(nr, grund);
    if (!why.empty()) {
        GetPrompter().ShowMessage("Der Grund wurde nicht eingetragen: " + why);
        return;
    }
    Aktualisieren();
    const int row = modell_->ZeileVon(nr);
    if (row >= 0) {
        Liste->selectRow(row);
    }
}

std::string TfProtokoll::PdfBytes() const {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                  QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter));
    pdf.setResolution(150);
    pdf.setTitle(QString::fromStdString("Betriebsprotokoll " + ExtractFileName(pfad_)));
    pdf.setCreator("Varex-Rudova");
    QPainter p(&pdf);
    QFont font("DejaVu Sans");
    font.setPointSizeF(7);
    p.setFont(font);
    const QFontMetrics fm(font, &pdf);
    const int zeile = fm.height() + 4;
    const QRect seite = p.viewport();
    const int breite = seite.width();
    int teile = 0;
    for (const int t : kPapier) {
        teile += t;
    }
    std::array<int, TProtokollModell::kSpalten + 1> x{};
    for (int c = 0; c < TProtokollModell::kSpalten; ++c) {
        x[static_cast<std::size_t>(c) + 1] =
            x[static_cast<std::size_t>(c)] + breite * kPapier[static_cast<std::size_t>(c)] / teile;
    }
    const std::vector<const ProtokollEintrag*> eintraege = modell_->AngezeigteEintraege();
    const int proSeite = std::max(1, (seite.height() - 3 * zeile) / zeile);
    const int seiten =
        std::max<int>(1, (static_cast<int>(eintraege.size()) + proSeite - 1) / proSeite);
    const QString titel =
        QString::fromStdString("Betriebsprotokoll „" + ExtractFileName(pfad_) + "“ – ") +
        cbAuswahl->currentText() +
        (cbTag->isChecked() ? ", " + edTag->date().toString("dd.MM.yyyy") : QString()) +
        (edSuche->text().trimmed().isEmpty() ? QString()
                                             : ", Suche „" + edSuche->text().trimmed() + "“");
    auto zelle = [&](int c, int y, const QString& text) {
        const int w = x[static_cast<std::size_t>(c) + 1] - x[static_cast<std::size_t>(c)] - 6;
        p.drawText(QRect(x[static_cast<std::size_t>(c)] + 2, y, w, zeile), Qt::AlignVCenter,
                   fm.elidedText(text, Qt::ElideRight, w));
    };
    for (int s = 0; s < seiten; ++s) {
        if (s > 0) {
            pdf.newPage();
        }
        QFont fettFont = font;
        fettFont.setBold(true);
        p.setFont(fettFont);
        p.drawText(QRect(0, 0, breite, zeile), Qt::AlignVCenter, titel);
        p.drawText(QRect(0, 0, breite, zeile), Qt::AlignVCenter | Qt::AlignRight,
                   QString("Seite %1 von %2").arg(s + 1).arg(seiten));
        for (int c = 0; c < TProtokollModell::kSpalten; ++c) {
            zelle(c, zeile + zeile / 2, QString::fromUtf8(TProtokollModell::Titel(c)));
        }
        p.drawLine(0, 2 * zeile + zeile / 2, breite, 2 * zeile + zeile / 2);
        p.setFont(font);
        const int von = s * proSeite;
        const int bis = std::min<int>(static_cast<int>(eintraege.size()), von + proSeite);
        for (int i = von; i < bis; ++i) {
            const int y = 2 * zeile + zeile / 2 + (i - von) * zeile;
            const ProtokollEintrag& e = *eintraege[static_cast<std::size_t>(i)];
            const std::array<std::string, TProtokollModell::kSpalten> text{
                IntToStrZero(e.nr, 6),
                e.zeit,
                e.art,
                e.freigabe,
                e.quelle,
                e.befehl,
                e.antwort,
                e.zw,
                modell_->GruendeZu(e.nr)};
            for (int c = 0; c < TProtokollModell::kSpalten; ++c) {
                zelle(c, y,
                      QString::fromStdString(text[static_cast<std::size_t>(c)]).replace('\n', ' '));
            }
        }
    }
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
    ReplaceFile(path, PdfBytes());
}

void TfProtokoll::btnCsvClick() {
    std::string path;
    if (!GetPrompter().SaveFileName(
            AtLayoutFile({"Protokoll als CSV", "CSV-Dateien (*.csv)|*.csv", "csv", "", ""}),
            path)) {
        return;
    }
    const std::vector<const ProtokollEintrag*> eintraege = modell_->AngezeigteEintraege();
    std::vector<std::string> gruende;
    gruende.reserve(eintraege.size());
    for (const ProtokollEintrag* e : eintraege) {
        gruende.push_back(modell_->GruendeZu(e->nr));
    }
    ReplaceFile(path, ProtokollCsv(eintraege, gruende));
}

} // namespace varex
