// The reply line lbVQ: a refusal too long for the line shows its end, so that "abgewiesen" or
// "Zustand bereits vorhanden" stays readable; the line keeps the whole text.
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

} // namespace
} // namespace varex
