#pragma once
// The cross-reference window "Aktuelle Verbindungen": the references of one element, the users
// of an LED, button, coil, turnout or detector number, and the numbers nothing uses. The lines
// come from link_report.h; the window shows them in its memo, one line per entry. Created once
// at start and kept for the whole run.
//
// The reports of one element and the free lists are shown modally; the LED and button reports
// stay open beside the editor and step through the numbers with the arrow buttons of Panel1.
#include "editor/link_report.h"

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

class QLabel;
class QPlainTextEdit;
class QToolButton;

namespace varex {

class TfLinks : public QDialog {
    Q_OBJECT

public:
    explicit TfLinks(QWidget* parent = nullptr);
    ~TfLinks() override;

    // Cross references of one element. Mode 0 shows the report (or "Keine Verbindungen
    // vorhanden"); mode 1 only tests. The result tells whether any reference exists.
    bool BlockLinks(int mode, int n);
    bool MelderLinks(int mode, int n);
    bool SignalLinks(int mode, int n);
    bool WeicheLinks(int mode, int n);
    bool StrasseLinks(int mode, int n);
    bool GleisLinks(int mode, int n);
    bool BahnUGLinks(int mode, int n);
    bool StreckeLinks(int mode, int n);

    // The browsable reports: the users of LED or button n, the window shown without waiting.
    void ZeigeLed(int n);
    void ZeigeTaster(int n);
    // The users of LED or button n in the memo (the tag set to n); the window is not shown.
    void LedEintraege(int n);
    void TasterEintraege(int n);
    // The users of a coil, turnout or detector number, shown modally.
    void SpuleEintraege(int n);
    void WeicheEintraege(int n);
    void MelderEintraege(int n);
    // The unused numbers of the configured hardware, shown modally.
    void FreieLeds();
    void FreieTaster();
    void FreieMelder();
    // The arrow buttons of a browse report: the next or the previous number.
    void bVorClick();
    void bRetClick();
    // The window closes: the arrow buttons go, so that the next modal report has none.
    void FormClose();

    // The number whose users the browse report shows.
    int Tag() const { return tag_; }
    // The memo's lines as shown.
    std::vector<std::string> MemoLines() const;

    // How a report is shown modally. Tests replace it: the hook gets the window with its
    // report filled and returns as the operator's closing would. Empty: the window's own.
    using ModalShow = std::function<void(TfLinks&)>;
    static void SetModalShow(ModalShow show);

    QPlainTextEdit* Memo = nullptr;
    QWidget* Panel1 = nullptr;
    QToolButton* bRet = nullptr;
    QToolButton* bVor = nullptr;
    QLabel* Art = nullptr;
    QLabel* Nummer = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // One cross-reference operation: the report, shown modally when it found something.
    bool Links(LinkKind kind, int mode, int n, const std::string& designation);
    void ShowLines(const std::vector<std::string>& lines);
    // Shows the window modally and returns when it is closed.
    void ShowModal();
    void Browse(const char* kind, int n);

    int tag_ = 0;
};

inline TfLinks* fLinks = nullptr;

} // namespace varex
