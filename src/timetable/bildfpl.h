#pragma once
// The graphical timetable.
// Caption "Bildfahrplan"; created once at start and kept for the whole run.
#include <QWidget>

namespace varex {

class TfBildfpl : public QWidget {
    Q_OBJECT

public:
    explicit TfBildfpl(QWidget* parent = nullptr);
    ~TfBildfpl() override;
};

inline TfBildfpl* fBildfpl = nullptr;

} // namespace varex
