#pragma once
// The window "Protokoll": the operator's journal of the loaded layout
// (commands/betriebsprotokoll.h), newest entry at the top. Filters: all entries, the releases with
// counting, the faults; a day; a search for an element's name or a word. "Grund nachtragen ..."
// adds a reason to an entry of a release with counting (a new entry; the line itself is never
// changed). "PDF ..." prints the entries shown, "CSV ..." exports them for a spreadsheet. Opened,
// not modally, by the main window's menu item "&Protokoll"; it follows the journal as it grows.
#include <QWidget>

#include <cstdint>
#include <memory>
#include <string>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTimer;

namespace varex {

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
    // The PDF of the entries shown (A4 landscape, a title line and the columns on every page).
    std::string PdfBytes() const;

    TProtokollModell& Modell() const { return *modell_; }

    QLabel* lbTitel = nullptr;
    QComboBox* cbAuswahl = nullptr;
    QCheckBox* cbTag = nullptr;
    QDateEdit* edTag = nullptr;
    QLineEdit* edSuche = nullptr;
    QTableView* Liste = nullptr;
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

    TBetriebsprotokoll* journal_;
    std::unique_ptr<ProtokollLeser> leser_;
    TProtokollModell* modell_ = nullptr;
    QTimer* timer_ = nullptr;
    std::string pfad_;
    std::uint64_t generation_ = ~std::uint64_t{0};
    std::uint64_t geschrieben_ = 0;
};

inline TfProtokoll* fProtokoll = nullptr;

} // namespace varex
