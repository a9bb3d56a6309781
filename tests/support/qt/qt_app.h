#pragma once
// The one QApplication of a Qt test program, created on first use (offscreen platform when
// QT_QPA_PLATFORM is not set).
class QApplication;

namespace varex::test {

QApplication& EnsureQApplication();

} // namespace varex::test
