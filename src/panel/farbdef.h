#pragma once
// The colour dialog: the six panel colours.
// Caption "Farben definieren"; created once at start and kept for the whole run.
#include <QDialog>

namespace varex {

class TfFarbDef : public QDialog {
    Q_OBJECT

public:
    explicit TfFarbDef(QWidget* parent = nullptr);
    ~TfFarbDef() override;
};

inline TfFarbDef* fFarbDef = nullptr;

} // namespace varex
