#include "panel/reply_line.h"

#include <QPainter>
#include <QStyle>

namespace varex {

QString TReplyLine::ShownText() const {
    return fontMetrics().elidedText(text(), Qt::ElideLeft, contentsRect().width());
}

void TReplyLine::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    style()->drawItemText(&painter, contentsRect(), static_cast<int>(alignment()), palette(),
                          isEnabled(), ShownText(), foregroundRole());
}

} // namespace varex
