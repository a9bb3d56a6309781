#include "panel/panel_sink_qt.h"

#include "platform/prompter.h"
#include "support/qt/qt_app.h"
#include "support/recording_player.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace varex {
namespace {

using test::RecordingPlayer;

class QtPanelSinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::EnsureQApplication();
        window = std::make_unique<QWidget>();
        info = new QLabel(window.get());
        quit = new QPushButton(QStringLiteral("Quittieren"), window.get());
        red = new QWidget(window.get());
        sink = std::make_unique<QtPanelSink>(window.get());
        sink->Register(PanelControl::lbInfo, info);
        sink->Register(PanelControl::btnQuit, quit);
        sink->Register(PanelControl::pRed, red);
        sink->SetStatusBar([this](int panel, const QString& text) {
            status.push_back(std::to_string(panel) + ":" + text.toStdString());
        });
        SetSoundPlayer(&player);
    }
    void TearDown() override { SetSoundPlayer(nullptr); }

    std::unique_ptr<QWidget> window;
    QLabel* info = nullptr;
    QPushButton* quit = nullptr;
    QWidget* red = nullptr;
    std::unique_ptr<QtPanelSink> sink;
    std::vector<std::string> status;
    RecordingPlayer player;
};

TEST_F(QtPanelSinkTest, GuiThreadCallsApplyAtOnce) {
    sink->SetText(PanelControl::lbInfo, "Liste: (1)  Weiche 5 rechts");
    EXPECT_EQ(info->text().toStdString(), "Liste: (1)  Weiche 5 rechts");
    sink->SetEnabled(PanelControl::btnQuit, false);
    EXPECT_FALSE(quit->isEnabled());
    sink->SetFontColor(PanelControl::lbInfo, PanelColor::Red);
    EXPECT_EQ(info->palette().color(QPalette::WindowText), QColor(Qt::red));
    sink->SetHeight(PanelControl::pRed, 14);
    EXPECT_EQ(red->height(), 14);
    sink->SetStatusPanel(5, "2013");
    EXPECT_EQ(status, (std::vector<std::string>{"5:2013"}));
    // a control that no widget stands for is skipped
    sink->SetText(PanelControl::lbZeit, "10:00:00");
}

TEST_F(QtPanelSinkTest, ControlThreadCallsArePostedInOrder) {
    std::vector<std::string> order;
    sink->RegisterHandler(PanelHandler::btnNotHaltClick, [&order, this] {
        order.push_back("handler after " + info->text().toStdString());
    });
    std::thread control([this] {
        sink->SetText(PanelControl::lbInfo, "eins");
        sink->RunHandler(PanelHandler::btnNotHaltClick);
        sink->SetText(PanelControl::lbInfo, "Thread ok");
        sink->SetEnabled(PanelControl::btnQuit, false);
        sink->PlaySound("abgw.wav");
    });
    control.join();
    // nothing reaches the widgets before the GUI thread runs its events
    EXPECT_EQ(info->text().toStdString(), "");
    EXPECT_TRUE(quit->isEnabled());
    QApplication::processEvents();
    EXPECT_EQ(order, (std::vector<std::string>{"handler after eins"}));
    EXPECT_EQ(info->text().toStdString(), "Thread ok");
    EXPECT_FALSE(quit->isEnabled());
    EXPECT_EQ(player.played, (std::vector<std::string>{"abgw.wav"}));
}

TEST_F(QtPanelSinkTest, ThreadErrorDoesNotBlock) {
    std::thread control([this] { sink->ShowError("Threadfehler: Tasten"); });
    control.join(); // returns without anyone closing a box
    QApplication::processEvents();
    auto boxes = window->findChildren<QMessageBox*>();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0]->text().toStdString(), "Threadfehler: Tasten");
    boxes[0]->close();
}

} // namespace
} // namespace varex
