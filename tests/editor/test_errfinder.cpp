// The window "Fehler suchen": the buttons, the clearing of the list and the coloured lines.
#include "data/block_tab.h"
#include "data/gleis_tab.h"
#include "data/layoutdefaults.h"
#include "data/varexhard.h"
#include "editor/errfinder.h"
#include "platform/portio.h"
#include "support/fixture_layout.h"
#include "support/recording_port.h"
#include "support/scripted_prompter.h"

#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace varex {
namespace {

class ErrFinderTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::EmptyLayout();
        SetVarex(&hard_);
        // These limits decide what counts as a valid number in the checks. With 24 detectors,
        // detector 25 is the first one out of range.
        hard_.BlockAnzahl = 20;
        hard_.MelderAnzahl = 24;
    }
    void TearDown() override {
        // Takes the global pointer back before the fixture destroys the object it points to.
        SetVarex(nullptr);
        test::EmptyLayout();
    }

    // The list's lines: text, colour name and bold.
    struct Shown {
        std::string text;
        std::string colour;
        bool bold;
        // Lets a whole list of lines be compared at once, so text, colour and weight have to agree
        // together.
        bool operator==(const Shown&) const = default;
    };
    std::vector<Shown> Lines() const {
        std::vector<Shown> lines;
        const QTextDocument* doc = window_.Liste->document();
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
            // An empty text document still has one empty block. Without this test a cleared list
            // would come back as one empty line. An empty line among others is kept.
            if (b.text().isEmpty() && lines.empty() && !b.next().isValid()) {
                break; // an empty list
            }
            // The format of the first piece of text stands for the whole line, which holds as long
            // as a line has one colour and weight.
            const QTextCharFormat f = b.begin().fragment().charFormat();
            lines.push_back({b.text().toStdString(), f.foreground().color().name().toStdString(),
                             f.fontWeight() == QFont::Bold});
        }
        return lines;
    }
    static std::vector<std::string> Texts(const std::vector<Shown>& lines) {
        std::vector<std::string> texts;
        for (const Shown& l : lines) {
            texts.push_back(l.text);
        }
        return texts;
    }

    // The order matters: the port and the hardware object use sim_, so it is made first and
    // destroyed last, and the window goes before the things it may still use.
    SimulatedPortIo sim_;
    test::ScopedPortIo scopedIo_{sim_};
    TvarexHard hard_{&sim_};
    test::ScriptedPrompter prompter_;
    TfErrFinder window_;
};

TEST_F(ErrFinderTest, EachButtonReportsItsSectionInColour) {
    TvarexGleis& g = GleisTab.Append();
    InitGleisNew(g, 0);
    AnzGleise = 1;
    // One above the 24 detectors set up, so the track check has exactly one thing to report.
    g.Melder = 25;
    BlockTab[12].Index = 1;
    BlockTab[12].Num = 12;
    // Block 12 is within the 20 main blocks and names another main block, which gives the single
    // finding of the block check.
    BlockTab[12].HBlock = 3;
    window_.show();

    QTest::mouseClick(window_.btnGleis, Qt::LeftButton);
    EXPECT_EQ(Lines(), (std::vector<Shown>{
                           {"Prüfung der Gleise", "#000080", true},
                           {"Gleis 0 enthält einen ungültigen Melder in  Melder", "#800000", false},
                           {"Prüfung der Gleise abgeschlossen", "#000080", false},
                       }));

    // "Alles prüfen" clears the list once and writes all nine sections.
    QTest::mouseClick(window_.btnAlle, Qt::LeftButton);
    const std::vector<Shown> all = Lines();
    // Nine sections with a heading and a closing line make 18 lines, and the two prepared errors
    // make 20.
    ASSERT_EQ(all.size(), 20u);
    EXPECT_EQ(all[0], (Shown{"Prüfung der Blöcke", "#000080", true}));
    EXPECT_EQ(all[1], (Shown{"In Hauptblock 12 darf kein Hauptblock stehen", "#000000", false}));
    EXPECT_EQ(all[4],
              (Shown{"Gleis 0 enthält einen ungültigen Melder in  Melder", "#800000", false}));
    EXPECT_EQ(all[19], (Shown{"Prüfung der Trennstellen abgeschlossen", "#000080", false}));

    // Each other button clears the list first.
    QTest::mouseClick(window_.btnStrecke, Qt::LeftButton);
    EXPECT_EQ(Texts(Lines()),
              (std::vector<std::string>{"Prüfung der Eingleisige Strecken",
                                        "Prüfung der Eingleisigen Strecken abgeschlossen"}));
    EXPECT_TRUE(window_.Liste->isReadOnly());
}

TEST_F(ErrFinderTest, TheReportStaysWhileTheWindowIsClosed) {
    window_.show();
    QTest::mouseClick(window_.btnTrenn, Qt::LeftButton);
    // Closing only hides the window. The text stays in the list and is there when the window is
    // shown again, without another check being run.
    QTest::mouseClick(window_.btnFertig, Qt::LeftButton);
    EXPECT_FALSE(window_.isVisible());
    window_.show();
    EXPECT_EQ(Texts(Lines()), (std::vector<std::string>{"Prüfung der Trennstellen",
                                                        "Prüfung der Trennstellen abgeschlossen"}));
    EXPECT_EQ(window_.windowTitle(), "Fehler suchen");
    EXPECT_TRUE(window_.btnFertig->font().bold());
}

} // namespace
} // namespace varex
