#pragma once
// The name of the calling thread as the system shows it (in a process list, a debugger or a
// profiler); at most 15 bytes are kept.
#include <string>

namespace varex {

void NameThisThread(const std::string& name);

} // namespace varex
