#include "panel/reply_line.h"

#include "commands/befehle.h"

#include <QEvent>
#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

#include <string_view>

namespace varex {

namespace {

// Where the command and its verdict end in a reply (-1: no verdict in it): after the first of
// "  abgewiesen", "  Zustand bereits vorhanden" and "  KF abgebrochen".
qsizetype VerdictEnd(const QString& text) {
    qsizetype end = -1;
    qsizetype first = text.size();
    for (std::string_view verdict : {kAbgewiesen, kZustandVorhanden, kKfAbgebrochen}) {
        // With the blanks before it, without the ": " after it.
        QString words = QString::fromUtf8(verdict.data(), static_cast<qsizetype>(verdict.size()));
        while (words.endsWith(' ') || words.endsWith(':')) {
            words.chop(1);
        }
        const qsizetype at = text.indexOf(words);
        if (at >= 0 && at < first) {
            first = at;
            end = at + words.size();
        }
    }
    return end;
}

} // namespace

QString TReplyLine::ShownText() const {
    const QString whole = text();
    const QFontMetrics metrics = fontMetrics();
    const int room = contentsRect().width();
    if (metrics.horizontalAdvance(whole) <= room) {
        return whole;
    }
    const qsizetype end = VerdictEnd(whole);
    const QString head = end >= 0 ? whole.left(end) : QString();
    const int headWidth = metrics.horizontalAdvance(head);
    if (headWidth > room) {
        // The command alone is too long: its end and the verdict.
        return metrics.elidedText(head, Qt::ElideLeft, room);
    }
    // The command and its verdict whole, what follows cut at its end (a pixel spared for the
    // glyphs that meet at the joint).
    const QString rest =
        metrics.elidedText(whole.mid(head.size()), Qt::ElideRight, room - headWidth - 2);
    return head + rest;
}

bool TReplyLine::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const QString shown = ShownText();
        if (shown != text()) {
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text(), this);
        } else {
            QToolTip::hideText();
        }
        return true;
    }
    return QLabel::event(event);
}

void TReplyLine::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    style()->drawItemText(&painter, contentsRect(), static_cast<int>(alignment()), palette(),
                          isEnabled(), ShownText(), foregroundRole());
}

} // namespace varex
