#include "panel/panel_sink_qt.h"

#include "platform/prompter.h"
#include "platform/wake_hold.h"
#include "support/qt/qt_app.h"
#include "support/recording_player.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QWidget>

#include <gtest/gtest.h>

#include <future>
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

// Counts the calls posted to the application object (queued invocations).
class PostCounter : public QObject {
public:
    int posts = 0;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MetaCall && watched == QCoreApplication::instance()) {
            ++posts;
        }
        return QObject::eventFilter(watched, event);
    }
};

TEST_F(QtPanelSinkTest, HeldEffectsWakeTheGuiOnceAfterTheHoldInOrderNoneLost) {
    PostCounter counter;
    QCoreApplication::instance()->installEventFilter(&counter);
    std::vector<std::string> order;
    sink->RegisterHandler(PanelHandler::btnNotHaltClick, [&order, this] {
        order.push_back("handler after " + info->text().toStdString());
    });
    std::promise<void> posted;
    std::promise<void> looked;
    std::thread control([&] {
        // One cycle: its effects are held while it holds the layout lock.
        HoldWakes();
        for (int i = 1; i <= 50; ++i) {
            sink->SetText(PanelControl::lbInfo, std::to_string(i));
        }
        sink->RunHandler(PanelHandler::btnNotHaltClick);
        sink->SetText(PanelControl::lbInfo, "Thread ok");
        posted.set_value();
        looked.get_future().wait();
        ReleaseWakes();
        // Effects after the hold come at once, each burst with one wake-up.
        sink->SetEnabled(PanelControl::btnQuit, false);
    });
    posted.get_future().wait();
    QApplication::processEvents();
    EXPECT_EQ(counter.posts, 0) << "woken while the cycle still held its wake-ups";
    EXPECT_EQ(info->text().toStdString(), "");
    looked.set_value();
    control.join();
    QApplication::processEvents();
    EXPECT_EQ(counter.posts, 1);
    EXPECT_EQ(order, (std::vector<std::string>{"handler after 50"}));
    EXPECT_EQ(info->text().toStdString(), "Thread ok");
    EXPECT_FALSE(quit->isEnabled());
    QCoreApplication::instance()->removeEventFilter(&counter);
}

TEST_F(QtPanelSinkTest, CabControlsTrainListAndPhoto) {
    auto* grid = new QTableWidget(4, 3, window.get());
    grid->setItem(1, 0, new QTableWidgetItem("007"));
    grid->setItem(2, 0, new QTableWidgetItem("012"));
    auto* bar = new QProgressBar(window.get());
    bar->setRange(0, 100);
    auto* stop = new QPushButton(window.get());
    stop->setCheckable(true);
    auto* photo = new QLabel(window.get());
    photo->setPixmap(QPixmap(4, 4));
    sink->Register(PanelControl::grdZug, grid);
    sink->Register(PanelControl::ZugTempoIst, bar);
    sink->Register(PanelControl::btnNotHalt, stop);
    sink->Register(PanelControl::iFoto, photo);
    int shown = -1;
    sink->RegisterPosition(PanelControl::ZugTempoSoll, [&shown](int v) { shown = v; });

    std::thread control([this] {
        sink->SetTrainCell(12, 1, "005");
        sink->SetTrainCell(12, 2, "x");
        sink->SetTrainCell(99, 1, "001"); // no row for the train: nothing
        sink->SetPosition(PanelControl::ZugTempoIst, 25);
        sink->SetPosition(PanelControl::ZugTempoSoll, 50);
        sink->SetDown(PanelControl::btnNotHalt, true);
        sink->SetColor(PanelControl::btnNotHalt, PanelColor::Lime);
        sink->ShowPhoto("/no/such/Z12.jpg");
    });
    control.join();
    // the list is sorted again before the writes reach it: the row is found when applied
    grid->item(1, 0)->setText("012");
    grid->item(2, 0)->setText("007");
    QApplication::processEvents();
    EXPECT_EQ(grid->item(1, 1)->text().toStdString(), "005");
    EXPECT_EQ(grid->item(1, 2)->text().toStdString(), "x");
    EXPECT_EQ(grid->item(2, 1), nullptr);
    EXPECT_EQ(bar->value(), 25);
    EXPECT_EQ(shown, 50);
    EXPECT_TRUE(stop->isChecked());
    EXPECT_EQ(stop->palette().color(QPalette::Button), QColor(0, 255, 0));
    EXPECT_TRUE(photo->pixmap().isNull()); // a file that cannot be read empties the box
}

TEST_F(QtPanelSinkTest, ThreadErrorDoesNotBlock) {
    std::thread control([this] { sink->ShowError("Threadfehler: Tasten"); });
    control.join(); // returns without anyone closing a box
    QApplication::processEvents();
    auto boxes = window->findChildren<QMessageBox*>();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0]->text().toStdString(), "Threadfehler: Tasten");
    // In front of every window of the program, and it takes their input until it is answered.
    EXPECT_EQ(boxes[0]->windowModality(), Qt::ApplicationModal);
    EXPECT_TRUE(boxes[0]->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    boxes[0]->close();
}

} // namespace
} // namespace varex
