#pragma once
// The layout editor of the graphical timetable.
// Caption "Bildfahrplaneditor"; created once at start and kept for the whole run.
#include <QWidget>

namespace varex {

class TfBfpl : public QWidget {
    Q_OBJECT

public:
    explicit TfBfpl(QWidget* parent = nullptr);
    ~TfBfpl() override;
};

inline TfBfpl* fBfpl = nullptr;

} // namespace varex
