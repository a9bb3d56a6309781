#pragma once
// A bare window without controls of its own: it parents the view shown on the second monitor.
// Caption "Varex-Rudova"; created once at start and kept for the whole run.
#include <QWidget>

namespace varex {

class TfMonitor2 : public QWidget {
    Q_OBJECT

public:
    explicit TfMonitor2(QWidget* parent = nullptr);
    ~TfMonitor2() override;
};

inline TfMonitor2* fMonitor2 = nullptr;

} // namespace varex
