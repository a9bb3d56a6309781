#pragma once
// The cross-reference window: references of elements, unused numbers and the deletes.
// Caption "Aktuelle Verbindungen"; created once at start and kept for the whole run.
#include <QWidget>

namespace varex {

class TfLinks : public QWidget {
    Q_OBJECT

public:
    explicit TfLinks(QWidget* parent = nullptr);
    ~TfLinks() override;
};

inline TfLinks* fLinks = nullptr;

} // namespace varex
