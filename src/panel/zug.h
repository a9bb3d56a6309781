#pragma once
// The train-placing dialog.
// Caption "Zug einsetzten"; created once at start and kept for the whole run.
#include <QDialog>

namespace varex {

class TfZug : public QDialog {
    Q_OBJECT

public:
    explicit TfZug(QWidget* parent = nullptr);
    ~TfZug() override;
};

inline TfZug* fZug = nullptr;

} // namespace varex
