#pragma once
// The window "Protokoll": the operator's journal of the loaded layout
// (commands/betriebsprotokoll.h), newest entry at the top, with the older journals it continues
// (the layout saved under a new name: data/protokoll_datei.h, Geschichte), so that the layout's
// whole story is in one list. Filters: all entries, the releases with counting, the faults; a
// day; a search for an element's name or a word. The entry chosen is shown whole below the list.
// "Grund nachtragen ..." adds a reason to an entry of a release with counting of the journal
// kept now (a new entry; the line itself is never changed). "PDF ..." prints the entries shown,
// every text whole, "CSV ..." exports them for a spreadsheet. Opened, not modally, by the main
// window's menu item "&Protokoll"; it follows the journal as it grows.
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <string>

class QCheckBox;
class QComboBox;
class QFontMetrics;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTimer;

namespace varex {

struct ProtokollGeschichte;
class ProtokollLeser;
class TBetriebsprotokoll;
class TProtokollModell;

class TfProtokoll : public QWidget {
    Q_OBJECT

public:
    // journal: the program's journal (null: the window shows none).
    explicit TfProtokoll(TBetriebsprotokoll* journal, QWidget* parent = nullptr);
    ~TfProtokoll() override;

    // Reads what the journal holds beyond what is shown (all of it anew after a load or
    // "Alles schliessen").
    void Aktualisieren();
    // "Grund nachtragen ...", "PDF ...", "CSV ...".
    void btnGrundClick();
    void btnPdfClick();
    void btnCsvClick();
    // The PDF of the entries shown (A4 landscape, a title line and the columns on every page;
    // a text wider than its column wrapped onto more lines).
    std::string PdfBytes() const;
    // A text as the lines it takes in a column `breite` wide: wrapped at blanks, a word wider
    // than the column broken where it must be.
    static QStringList Umbrechen(const QString& text, const QFontMetrics& fm, int breite);

    TProtokollModell& Modell() const { return *modell_; }

    QLabel* lbTitel = nullptr;
    QComboBox* cbAuswahl = nullptr;
    QCheckBox* cbTag = nullptr;
    QDateEdit* edTag = nullptr;
    QLineEdit* edSuche = nullptr;
    QTableView* Liste = nullptr;
    // The entry chosen, whole: every field, the answer and the reasons wrapped.
    QLabel* lbEintrag = nullptr;
    QLabel* lbStand = nullptr;
    QPushButton* btnGrund = nullptr;
    QPushButton* btnPdf = nullptr;
    QPushButton* btnCsv = nullptr;
    QPushButton* btnSchliessen = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Neu();
    void StandZeigen();
    void TagSetzen();
    void EintragZeigen();

    TBetriebsprotokoll* journal_;
    // The journal kept now, read to its end (its entries go to the story).
    std::unique_ptr<ProtokollLeser> leser_;
    std::unique_ptr<ProtokollGeschichte> geschichte_;
    TProtokollModell* modell_ = nullptr;
    QTimer* timer_ = nullptr;
    std::string pfad_;
    std::uint64_t generation_ = ~std::uint64_t{0};
    std::uint64_t geschrieben_ = 0;
};

inline TfProtokoll* fProtokoll = nullptr;

} // namespace varex
