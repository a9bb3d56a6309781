// The reply line lbVQ: a reply too long for the line keeps the command and its verdict
// ("abgewiesen", "Zustand bereits vorhanden", "KF abgebrochen") readable, cutting what follows
// them; a command that alone is too long shows its end before the verdict; the line keeps the
// whole text and shows it as its tool tip.
#include "data/varexhard.h"
#include "panel/reply_line.h"
#include "panel/tolvane.h"
#include "platform/portio.h"
#include "support/manual_clock.h"
#include "support/qt/render_symbol.h"
#include "support/recording_port.h"
#include "support/scripted_prompter.h"
#include "support/simulated_program.h"

#include <QFontMetrics>
#include <QImage>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace varex {
namespace {

class ReplyLine : public ::testing::Test {
protected:
    void SetUp() override {
        SetVarex(&program_.hard);
        w_ = std::make_unique<TfTolvane>();
        line_ = dynamic_cast<TReplyLine*>(w_->lbVQ);
        ASSERT_NE(line_, nullptr);
    }
    void TearDown() override {
        w_.reset();
        SetVarex(nullptr);
    }
    // The rightmost column of the line in which a pixel differs from the background.
    int LastInkedColumn() const {
        const QImage image = line_->grab().toImage();
        return test::LastInkedColumn(image, test::PixelAt(image, 0, 0));
    }

    test::SimulatedProgram program_;
    std::unique_ptr<TfTolvane> w_;
    TReplyLine* line_ = nullptr;
};

TEST_F(ReplyLine, ALongRefusalShowsItsEnd) {
    const int room = line_->contentsRect().width();
    for (const char* verdict : {"  abgewiesen", "  Zustand bereits vorhanden"}) {
        SCOPED_TRACE(verdict);
        const QString text = "FHAE,10W12345678901234567890123456789012345678901234567890123456789" +
                             QString::fromUtf8(verdict);
        ASSERT_GT(line_->fontMetrics().horizontalAdvance(text), room);
        line_->setText(text);
        EXPECT_EQ(line_->text(), text);
        const QString shown = line_->ShownText();
        EXPECT_TRUE(shown.startsWith(QChar(0x2026))) << shown.toStdString();
        EXPECT_TRUE(shown.endsWith(QString::fromUtf8(verdict))) << shown.toStdString();
        EXPECT_LE(line_->fontMetrics().horizontalAdvance(shown), room);
        // drawn up to the end of the line
        EXPECT_GT(LastInkedColumn(), room - 20);
    }
    // A text that fits is shown whole, from the left.
    line_->setText("WU,10W1  abgewiesen");
    EXPECT_EQ(line_->ShownText(), "WU,10W1  abgewiesen");
    EXPECT_LT(LastInkedColumn(), room / 2);
}

// A refusal with its reason (the journal that cannot be written, a release ended by a change of
// state), too long for the line: the command stays whole at the front, the verdict after it,
// and the reason is cut at its end; a long reply of no command (a fault of the control thread)
// keeps its beginning.
TEST_F(ReplyLine, ARefusedCommandStaysWholeAndTheReasonIsCutAtItsEnd) {
    const int room = line_->contentsRect().width();
    const QString ordner = "/home/bahnverein/Dokumente/Anlagen/Hauptbahnhof/daten";
    struct Case {
        QString text;
        QString head; // what the line shows whole from its left edge
    };
    const Case cases[] = {
        {"FHA,20N1  abgewiesen: Betriebsprotokoll nicht schreibbar (Datenträger voll, Ordner " +
             ordner + ")",
         "FHA,20N1  abgewiesen: Betriebsprotokoll nicht schreibbar"},
        {"SBE,10N1  KF abgebrochen: Betriebsprotokoll nicht schreibbar (keine "
         "Schreibberechtigung, Ordner " +
             ordner + ")",
         "SBE,10N1  KF abgebrochen: "},
        {"Fehler: Fahrstrassen stellen Sub - Weiche umstellen Nummer 17 " + ordner + ordner,
         "Fehler: Fahrstrassen stellen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        ASSERT_GT(line_->fontMetrics().horizontalAdvance(c.text), room);
        line_->setText(c.text);
        EXPECT_EQ(line_->text(), c.text);
        const QString shown = line_->ShownText();
        EXPECT_TRUE(shown.startsWith(c.head)) << shown.toStdString();
        EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
        EXPECT_TRUE(c.text.startsWith(shown.chopped(1))) << "cut only at its end";
        EXPECT_LE(line_->fontMetrics().horizontalAdvance(shown), room);
        EXPECT_GT(LastInkedColumn(), room - 30) << "the line used to its end";
    }
}

} // namespace
} // namespace varex
