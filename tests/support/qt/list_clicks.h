#pragma once
// Clicks on a list's entries and a spin field's arrow as the operator's mouse makes them.
#include <QPoint>

class QListWidget;
class QSpinBox;

namespace varex::test {

// The middle of entry k, scrolled into view first.
QPoint ItemCenter(QListWidget* list, int k);
// A click on entry k.
void ClickItem(QListWidget* list, int k);
// A double click on entry k (a click, then the second click of the pair, as a mouse sends them).
void DoubleClickItem(QListWidget* list, int k);
// A click on the up arrow beside a spin field.
void ClickUpArrow(QSpinBox* spin);

} // namespace varex::test
