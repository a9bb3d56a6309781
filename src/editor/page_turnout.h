#pragma once
// The turnout page (tab "Weiche"): every field of one TvarexWeiche record of WeichenTab, the
// list liWeiche of the turnouts that exist ("001".."256"), "Neu" (which stores at once) and
// "Übernehmen"; the labels "Lage rechts" and "Lage links" that throw the turnout shown through
// the control thread's command list; and the coil pulse times of the turnout cards (group
// "Zeit (ms)" and the panel of card pulse times), which its own "Übernehmen" puts into effect
// and writes to section "Weichen" of the ini file.
#include "editor/page_fields.h"

#include "platform/checked.h"

#include <functional>

class QLabel;
class QPushButton;
class QToolButton;
class QWidget;

namespace varex::vedit {

class TTurnoutPage : public TElementPage {
public:
    TTurnoutPage(TfVedit& editor, QWidget* sheet);

    // Showing the tab: the fill.
    void SheetShown() override { wNumExit(); }
    void NameTablesShown() override;
    bool StorePage() override { return btnWeicheEditClick(); }

    // The page reset (keeps wNum, wIndex, wLupe, wBeru, wWeiche, wVrMa and wShMa).
    void wLeerSet();
    // "Neu": asks for the turnout number, creates its symbols and list row and stores the page
    // at once.
    void btnWeicheCreateClick();
    // "Übernehmen": the page into the record of the turnout shown; false when nothing was
    // stored.
    bool btnWeicheEditClick();
    // The fill: the record of the number in wNum, whose Num becomes that number.
    void wNumExit();
    // A row of liWeiche chosen (after the question): its turnout shown.
    void liWeicheClick(int row);
    // "Lage rechts" and "Lage links": throw the turnout shown (queued for the control thread
    // while operation runs) and show the new position.
    void lbWreClick();
    void lbWliClick();

    // The coil pulse times.
    // "Details": the panel of card pulse times is visible exactly while it is down.
    void btnWeiImpClick();
    // "Impuls übernehmen": every card's pulse time in memory := "Impuls"; the card fields show
    // them. Nothing is written to the ini file.
    void btnWeiImpUClick();
    // "Übernehmen" of the group: the 34 times into effect and into section "Weichen".
    void btnWzeitClick();
    // A time field changed: the group's "Übernehmen" enabled.
    void wImpulsChange();

    QPushButton* btnWeicheCreate = nullptr;
    QPushButton* btnWeicheEdit = nullptr;
    QLabel* lbWre = nullptr;
    QLabel* lbWli = nullptr;
    TNumEdit* wImpuls = nullptr;
    TNumEdit* wPause = nullptr;
    CheckedArray<TNumEdit*, 1, 32> wWeiImp{};
    QToolButton* btnWeiImp = nullptr;
    QPushButton* btnWzeit = nullptr;
    QWidget* pnlWeiImp = nullptr; // the panel of card pulse times
    QLabel* lbWeiImp = nullptr;   // its heading
    QToolButton* btnWeiImpU = nullptr;
    // Regenerates the push-button rows of a turnout after it was stored (set by the push-button
    // table); runs under the layout lock.
    std::function<void(int turnout)> wTasterTab;

private:
    void Throw(int lage);
    void BuildPulseTimes(QWidget* sheet);
    TListGuard* guard_ = nullptr;
};

} // namespace varex::vedit
