#pragma once
// The info dialog: fixed information on the program and its version.
// Caption "Info"; created once at start and kept for the whole run.
#include <QDialog>

namespace varex {

class TfInfo : public QDialog {
    Q_OBJECT

public:
    explicit TfInfo(QWidget* parent = nullptr);
    ~TfInfo() override;
};

inline TfInfo* fInfo = nullptr;

} // namespace varex
