#pragma once
// The consistency checks of the layout.
// Caption "Fehler suchen"; created once at start and kept for the whole run.
#include <QWidget>

namespace varex {

class TfErrFinder : public QWidget {
    Q_OBJECT

public:
    explicit TfErrFinder(QWidget* parent = nullptr);
    ~TfErrFinder() override;
};

inline TfErrFinder* fErrFinder = nullptr;

} // namespace varex
