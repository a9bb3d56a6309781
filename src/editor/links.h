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

    // Cross references of one element. Mode 0 shows the report (or "Keine Verbindungen
    // vorhanden"); mode 1 only tests. The result tells whether any reference exists.
    bool BlockLinks(int mode, int n);
    bool MelderLinks(int mode, int n);
    bool SignalLinks(int mode, int n);
    bool WeicheLinks(int mode, int n);
    bool StrasseLinks(int mode, int n);
    bool GleisLinks(int mode, int n);
    bool BahnUGLinks(int mode, int n);
    bool StreckeLinks(int mode, int n);
};

inline TfLinks* fLinks = nullptr;

} // namespace varex
