#pragma once
// A bare window without controls of its own: it parents the view shown on the second monitor.
// Caption "Varex-Rudova"; created once at start and kept for the whole run.
#include <QWidget>

class QGridLayout;
class QScreen;

namespace varex {

class TfMonitor2 : public QWidget {
    Q_OBJECT

public:
    explicit TfMonitor2(QWidget* parent = nullptr);
    ~TfMonitor2() override;

    // Makes view the window's child, filling its client area (the main window shows it).
    void Aufnehmen(QWidget* view);

    // Shows the window full screen on `screen` (null: where it is): it is given that screen
    // first, as every window system allows (Wayland places windows itself and takes no
    // position), and put at the screen's corner where the window system takes positions.
    void VollbildAuf(QScreen* screen);

private:
    QGridLayout* layout_ = nullptr;
};

inline TfMonitor2* fMonitor2 = nullptr;

} // namespace varex
