#include "support/qt/qt_app.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>

namespace varex::test {

QApplication& EnsureQApplication() {
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        return *app;
    }
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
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
