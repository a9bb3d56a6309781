#pragma once
// A bare window without controls of its own: it parents the view shown on the second monitor.
// Caption "Varex-Rudova"; created once at start and kept for the whole run.
#include <QWidget>

class QGridLayout;

namespace varex {

class TfMonitor2 : public QWidget {
    Q_OBJECT

public:
    explicit TfMonitor2(QWidget* parent = nullptr);
    ~TfMonitor2() override;

    // Makes view the window's child, filling its client area (the main window shows it).
    void Aufnehmen(QWidget* view);

private:
    QGridLayout* layout_ = nullptr;
};

inline TfMonitor2* fMonitor2 = nullptr;

} // namespace varex
