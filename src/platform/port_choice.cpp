/*
 * Recognises and normalises the port setting; both functions share one comparison, so whatever
 * counts as direct is also what gets rewritten.
 */
#include "platform/port_choice.h"

#include "platform/ppdev_port.h"

#include <algorithm>
#include <cctype>

namespace varex {

namespace {

bool IsDirect(const std::string& text) {
    const std::string direct = kPortzugriffDirekt;
    return text.size() == direct.size() &&
           std::equal(text.begin(), text.end(), direct.begin(), [](char a, char b) {
               // Only the text is lowered, so the constant must stay in lower case.
               return std::tolower(static_cast<unsigned char>(a)) == b;
           });
}

} // namespace

bool IsPortAccessSetting(const std::string& text) {
    return IsDirect(text) || PpdevPortIo::IsDevicePath(text);
}

std::string PortAccessSetting(const std::string& text) {
    return IsDirect(text) ? std::string(kPortzugriffDirekt) : text;
}

} // namespace varex
