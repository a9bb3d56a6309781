// One QApplication for every window test, made before the first test runs.
#include "support/qt/qt_app.h"

namespace {

[[maybe_unused]] const auto* const kEnvironment = varex::test::AddQtAppEnvironment();

} // namespace
