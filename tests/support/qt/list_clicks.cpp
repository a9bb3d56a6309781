#include "support/qt/list_clicks.h"

#include <QListWidget>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QTest>

namespace varex::test {

QPoint ItemCenter(QListWidget* list, int k) {
    list->scrollToItem(list->item(k));
    return list->visualItemRect(list->item(k)).center();
}

void ClickItem(QListWidget* list, int k) {
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, ItemCenter(list, k));
}

void DoubleClickItem(QListWidget* list, int k) {
    const QPoint p = ItemCenter(list, k);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, p);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, p);
}

void ClickUpArrow(QSpinBox* spin) {
    QStyleOptionSpinBox option;
    option.initFrom(spin);
    option.subControls = QStyle::SC_SpinBoxUp;
    const QRect up =
        spin->style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxUp, spin);
    QTest::mouseClick(spin, Qt::LeftButton, {}, up.center());
}

} // namespace varex::test
