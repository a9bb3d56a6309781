#pragma once
// The info dialog: fixed information on the program and its version.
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
    // "OK": closes the dialog.
    void OKBtnClick();

    QLabel* lbTitel = nullptr;
    QLabel* lbText = nullptr;
    QLabel* lbNtPort = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* lbVer = nullptr;
    QPushButton* OKBtn = nullptr;
};

inline TfInfo* fInfo = nullptr;

} // namespace varex
