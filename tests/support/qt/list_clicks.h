#pragma once
// Clicks on a list's entries as the operator's mouse makes them.
#include <QPoint>

class QListWidget;

namespace varex::test {

// The middle of entry k, scrolled into view first.
QPoint ItemCenter(QListWidget* list, int k);
// A click on entry k.
void ClickItem(QListWidget* list, int k);
// A double click on entry k (a click, then the second click of the pair, as a mouse sends them).
void DoubleClickItem(QListWidget* list, int k);

} // namespace varex::test
