#pragma once
// The one QApplication of a Qt test program, created on first use (offscreen platform when
// QT_QPA_PLATFORM is not set; offscreen, its one screen is a desktop of 1920 x 1080).
class QApplication;

namespace testing {
class Environment;
} // namespace testing

namespace varex::test {

QApplication& EnsureQApplication();

// Registers a GoogleTest environment that creates the QApplication before the first test runs,
// for test programs whose tests all expect it to exist. A test program calls it once, at
// namespace scope:
//   [[maybe_unused]] const auto* const kEnvironment = varex::test::AddQtAppEnvironment();
::testing::Environment* AddQtAppEnvironment();

} // namespace varex::test
