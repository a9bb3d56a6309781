#include "support/qt/qt_app.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

namespace varex::test {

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
