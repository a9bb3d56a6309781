// The colour dialog: working colours, "Reset", "Übernehmen" on the panel colours and views.
#include "cab_window_test.h"

#include "data/config.h"
#include "panel/farbdef.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <deque>
#include <optional>

namespace varex {
namespace {

class FarbDef : public test::CabWindowTest {
protected:
    FarbDef() : dlg(w.get()) {
        FarbeGelb = 0x00AAAA;
        FarbeHintergrund = 0x202020;
        dlg.colDlg = [this](QColor& colour) {
            asked.push_back(colour);
            if (choices.empty() || !choices.front()) {
                if (!choices.empty()) {
                    choices.pop_front();
                }
                return false;
            }
            colour = *choices.front();
            choices.pop_front();
            return true;
        };
        dlg.OnApplied = [this] { ++applied; };
    }
    ~FarbDef() override { SetDefaultColours(); }
    static QColor Back(const QWidget* w) { return w->palette().color(QPalette::Window); }

    TfFarbDef dlg;
    std::deque<std::optional<QColor>> choices; // nullopt: the colour dialog cancelled
    std::vector<QColor> asked;
    int applied = 0;
};

TEST_F(FarbDef, OpeningTakesThePanelColours) {
    dlg.show();
    EXPECT_EQ(dlg.Gelb, 0x00AAAA);
    EXPECT_EQ(dlg.Hintergrund, 0x202020);
    EXPECT_EQ(dlg.Text, kDefaultText);
    EXPECT_EQ(Back(dlg.Panel1), QColor(0xAA, 0xAA, 0));
    EXPECT_EQ(Back(&dlg), QColor(0x20, 0x20, 0x20));
}

TEST_F(FarbDef, PanelsPickTheirWorkingColours) {
    dlg.show();
    choices = {QColor(1, 2, 3), std::nullopt, QColor(9, 8, 7), QColor(4, 5, 6)};
    QTest::mouseClick(dlg.Panel1, Qt::LeftButton);
    QTest::mouseClick(dlg.Panel4, Qt::LeftButton); // cancelled
    QTest::mouseClick(dlg.Panel5, Qt::LeftButton);
    QTest::mouseClick(dlg.Panel6, Qt::LeftButton);
    // Each dialog starts with the working colour.
    ASSERT_EQ(asked.size(), 4u);
    EXPECT_EQ(asked[0], QColor(0xAA, 0xAA, 0));
    EXPECT_EQ(asked[1], QColor(255, 0, 0));
    EXPECT_EQ(dlg.Gelb, 0x030201);
    EXPECT_EQ(Back(dlg.Panel1), QColor(1, 2, 3));
    EXPECT_EQ(dlg.Rot, kDefaultRot);
    EXPECT_EQ(dlg.Hintergrund, 0x070809);
    EXPECT_EQ(Back(&dlg), QColor(9, 8, 7));
    EXPECT_EQ(dlg.Text, 0x060504);
    EXPECT_EQ(dlg.Panel6->palette().color(QPalette::WindowText), QColor(4, 5, 6));
    // Nothing applied yet.
    EXPECT_EQ(FarbeGelb, 0x00AAAA);
}

TEST_F(FarbDef, ResetWithoutUebernehmenChangesNoPanelColour) {
    dlg.show();
    QTest::mouseClick(dlg.Button2, Qt::LeftButton);
    EXPECT_EQ(dlg.Gelb, kDefaultGelb);
    EXPECT_EQ(dlg.Hintergrund, kDefaultHintergrund);
    EXPECT_EQ(Back(dlg.Panel1), QColor(255, 255, 0));
    EXPECT_EQ(Back(&dlg), QColor(0, 0, 0));
    dlg.reject();
    EXPECT_EQ(FarbeGelb, 0x00AAAA);
    EXPECT_EQ(FarbeHintergrund, 0x202020);
    EXPECT_EQ(applied, 0);
}

TEST_F(FarbDef, UebernehmenAppliesRepaintsTheViewsAndCloses) {
    dlg.show();
    choices = {QColor(0x10, 0x20, 0x30)};
    QTest::mouseClick(dlg.Panel5, Qt::LeftButton);
    QTest::mouseClick(dlg.Button2, Qt::LeftButton); // reset, then applied
    choices = {QColor(0x10, 0x20, 0x30)};
    QTest::mouseClick(dlg.Panel5, Qt::LeftButton);
    QTest::mouseClick(dlg.Button1, Qt::LeftButton);
    EXPECT_EQ(FarbeHintergrund, 0x302010);
    EXPECT_EQ(FarbeGelb, kDefaultGelb);
    EXPECT_EQ(FarbeText, kDefaultText);
    for (int i = 0; i <= 8; ++i) {
        EXPECT_EQ(Back(w->LupenFlaechen[i]), QColor(0x10, 0x20, 0x30)) << i;
    }
    for (int i = 0; i <= 5; ++i) {
        EXPECT_EQ(Back(w->BeruFlaechen[i]), QColor(0x10, 0x20, 0x30)) << i;
    }
    EXPECT_EQ(applied, 1);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

} // namespace
} // namespace varex
