// Qt's own dialogs and buttons speak German once the translations are installed.
#include "gui/qt_translations.h"
#include "support/qt/qt_app.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QPushButton>

#include <gtest/gtest.h>

namespace varex {
namespace {

TEST(GermanQtTranslations, FileDialogsAndStandardButtonsInGerman) {
    test::EnsureQApplication();
    {
        GermanQtTranslations german;
        ASSERT_TRUE(german.Loaded()) << "Qt's German translations are missing (scripts/deps.sh)";
        QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel |
                             QDialogButtonBox::Yes | QDialogButtonBox::No);
        EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text(), "Abbrechen");
        EXPECT_EQ(box.button(QDialogButtonBox::Yes)->text(), "&Ja");
        EXPECT_EQ(box.button(QDialogButtonBox::No)->text(), "&Nein");
        EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), "Suchen in:");
        EXPECT_EQ(QCoreApplication::translate("QFileDialog", "&Open"), "&Öffnen");
    }
    // Removed again with the object.
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), "Look in:");
}

} // namespace
} // namespace varex
