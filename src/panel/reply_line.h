#pragma once
// The main window's reply line lbVQ: a label of fixed width whose text can be longer than the
// line (a refusal with its reason, "FHA,20N1  abgewiesen: Betriebsprotokoll nicht schreibbar
// (...)", or a long command followed by "  abgewiesen"). The command and its verdict stay
// readable: a text that does not fit is cut after them, at the end of what follows, after an
// ellipsis; a command that alone is too long shows its end before the verdict. text() keeps the
// whole text, and the line's tool tip shows it where it is cut.
#include <QLabel>
#include <QString>

class QEvent;
class QPaintEvent;

namespace varex {

class TReplyLine : public QLabel {
public:
    using QLabel::QLabel;
    // The text as the line shows it: the whole text when it fits, else shortened by an ellipsis
    // as said above.
    QString ShownText() const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

} // namespace varex
