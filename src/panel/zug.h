#pragma once
// The train-placing dialog "Zug einsetzten": puts a train of the train table onto a block,
// giving it a train number text, or takes it off the layout again. The cab's "Zug" prepares it
// and shows it modally; placing adds the train to the main window's train list and shows it in
// the cab, removing takes it out of the list (and into the train storage list when shown).
// Created once at start and kept for the whole run.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace varex {

class TNumEdit;

class TfZug : public QDialog {
    Q_OBJECT

public:
    explicit TfZug(QWidget* parent = nullptr);
    ~TfZug() override;

    // The cab's preparation: train and block "0", the block field, "Zug zuordnen" and "Zug
    // entfernen" disabled, no train number text.
    void Prepare();

    // The focus to the train number.
    void FormActivate();
    // A train number 1 .. 400 typed: the check of the train (created, placed) and what may be
    // done with it.
    void LokNrChange();
    // A block number typed: the check of the block; "Zug zuordnen" only for a block 1 .. 600
    // that can take the train.
    void BlockChange();
    // "Zug zuordnen": the train placed in the block.
    void btnSetClick();
    // "Zug entfernen": the train taken off the layout.
    void btnDelClick();
    void btnEscClick();

    TNumEdit* LokNr = nullptr;
    TNumEdit* Block = nullptr;
    QLineEdit* LokName = nullptr;
    QLineEdit* ZugNr = nullptr;
    QLabel* Check = nullptr;
    QLabel* ErrMes = nullptr;
    QPushButton* btnSet = nullptr;
    QPushButton* btnDel = nullptr;
    QPushButton* btnEsc = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};

inline TfZug* fZug = nullptr;

} // namespace varex
