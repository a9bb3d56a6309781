#pragma once
// The main window's reply line lbVQ: a label of fixed width whose text can be longer than the
// line (a long command followed by "  abgewiesen"). A text that does not fit is shown by its end,
// after an ellipsis, so that the verdict at its end stays readable; text() keeps the whole text.
#include <QLabel>
#include <QString>

class QPaintEvent;

namespace varex {

class TReplyLine : public QLabel {
public:
    using QLabel::QLabel;
    // The text as the line shows it: the whole text when it fits, else "…" and its end.
    QString ShownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace varex
