#pragma once
// The operating-hours list of the trains.
// Caption "Betriebsstunden"; created once at start and kept for the whole run.
#include <QWidget>

namespace varex {

class TfBetrStd : public QWidget {
    Q_OBJECT

public:
    explicit TfBetrStd(QWidget* parent = nullptr);
    ~TfBetrStd() override;
};

inline TfBetrStd* fBetrStd = nullptr;

} // namespace varex
