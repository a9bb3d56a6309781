#pragma once
// The info dialog: fixed information on the program and its version, and what the program
// uses on this system to reach the interface card (or why it runs as a simulation).
// Caption "Info"; created once at start and kept for the whole run.
#include <QDialog>

#include <string>

class QLabel;
class QPushButton;

namespace varex {

// The editor's version label as the program shows it ("Ver. " and the compiled-in version).
std::string EditorVersionLabel();
// The info dialog's version text from the editor's version label: the part before its last
// ".", "     build " (five blanks) and the part after it; a label without "." gives an empty
// part before and the whole label after.
std::string InfoVersionText(const std::string& editorLabel);

class TfInfo : public QDialog {
    Q_OBJECT

public:
    explicit TfInfo(QWidget* parent = nullptr);
    ~TfInfo() override;

    // Creation: lbVer from the editor's version label.
    void FormCreate();
    // lbPorts: how the program reaches the ports of the interface card now (data/
    // simulation_cause.h); each time the dialog is shown, as the operator may have changed the
    // interface since.
    void ShowPortAccess();
    // "OK": closes the dialog.
    void OKBtnClick();

    QLabel* lbTitel = nullptr;
    QLabel* lbText = nullptr;
    QLabel* lbPorts = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* lbVer = nullptr;
    QPushButton* OKBtn = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};

inline TfInfo* fInfo = nullptr;

} // namespace varex
