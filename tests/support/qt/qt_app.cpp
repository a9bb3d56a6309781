#include "support/qt/qt_app.h"

#include <QApplication>
#include <QString>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

namespace varex::test {

namespace {

QtMessageHandler qtHandler = nullptr;

// The offscreen platform's notices that it has no window manager ("This plugin does not support
// raise()"), thousands in a run, are dropped, so that a failing test's own output stands out;
// every other message goes on as before.
void PassOnMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (text.startsWith(QStringLiteral("This plugin does not support"))) {
        return;
    }
    qtHandler(type, context, text);
}

} // namespace

QApplication& EnsureQApplication() {
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        return *app;
    }
    // Offscreen (the default), the screen is a desktop of 1920 x 1080 rather than Qt's own
    // 800 x 800, which would cut the main window to fit.
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform == nullptr || std::string_view(platform) == "offscreen") {
        setenv("QT_QPA_PLATFORM", "offscreen:configfile=" VAREX_OFFSCREEN_CONFIG, 1);
    }
    if (qtHandler == nullptr) {
        qtHandler = qInstallMessageHandler(PassOnMessage);
    }
    static int argc = 1;
    static char name[] = "varex-test";
    static char* argv[] = {name, nullptr};
    // Never destroyed: Qt's own objects must outlive it at exit.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

namespace {

class QtAppEnvironment : public ::testing::Environment {
public:
    void SetUp() override { EnsureQApplication(); }
};

} // namespace

::testing::Environment* AddQtAppEnvironment() {
    return ::testing::AddGlobalTestEnvironment(new QtAppEnvironment);
}

} // namespace varex::test
