#pragma once
// The automatic route table.
// Caption "Automatische Routenfindung"; created once at start and kept for the whole run.
#include <QWidget>

namespace varex {

class TfAutoRoute : public QWidget {
    Q_OBJECT

public:
    explicit TfAutoRoute(QWidget* parent = nullptr);
    ~TfAutoRoute() override;
};

inline TfAutoRoute* fAutoRoute = nullptr;

} // namespace varex
