// One QApplication for every control test, made before the first test runs.
#include "support/qt/qt_app.h"

namespace {

[[maybe_unused]] const auto* const kEnvironment = varex::test::AddQtAppEnvironment();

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
