#pragma once
// The timetable start: trains of the timetable and the station view.
// Caption "Züge im Fahrplan initialisieren"; created once at start and kept for the whole run.
#include <QWidget>

namespace varex {

class TfFplZuege : public QWidget {
    Q_OBJECT

public:
    explicit TfFplZuege(QWidget* parent = nullptr);
    ~TfFplZuege() override;
};

inline TfFplZuege* fFplZuege = nullptr;

} // namespace varex
