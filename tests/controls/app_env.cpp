// One QApplication for every control test, made before the first test runs.
#include <QApplication>

#include <gtest/gtest.h>

namespace {

class QtAppEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        if (QApplication::instance() == nullptr) {
            static int argc = 1;
            static char name[] = "test_controls";
            static char* argv[] = {name, nullptr};
            app_ = new QApplication(argc, argv);
        }
    }

private:
    QApplication* app_ = nullptr;
};

[[maybe_unused]] const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtAppEnvironment);

} // namespace

#include "controls/events.h"
#include "fake_prompter.h"

namespace varex::test {

BeepCounter::BeepCounter() {
    SetBeepHandler([this] { ++count; });
}

BeepCounter::~BeepCounter() {
    SetBeepHandler(nullptr);
}

} // namespace varex::test
