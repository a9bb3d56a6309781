#pragma once
// The train-run editor.
// Caption "Zuglauf"; created once at start and kept for the whole run.
#include <QWidget>

namespace varex {

class TfZugLauf : public QWidget {
    Q_OBJECT

public:
    explicit TfZugLauf(QWidget* parent = nullptr);
    ~TfZugLauf() override;
};

inline TfZugLauf* fZugLauf = nullptr;

} // namespace varex
