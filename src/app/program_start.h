#pragma once
// The program's start and run, as main runs it: the application object (errors that escape a
// window's handler are shown and the program carries on), the application title, Qt's texts
// in German, message boxes and sounds, the port access (direct where the system allows it, or
// through a parallel port's device as the configuration chooses), the
// program's windows (app/program_windows.h), the main window shown, the message loop until the main
// window closes.
#include <functional>
#include <string>

namespace varex {

// The program's own arguments (Qt's are left to Qt): "--wiedergabe FILE" replays a saved
// recording in the windows, with "--pruefen" headless as a check. error: a German message for
// arguments that cannot be taken.
struct ProgramArgs {
    std::string replay;
    bool check = false;
    std::string error;
};
ProgramArgs ReadProgramArgs(int argc, char* argv[]);

// Returns the message loop's exit code. windowsAhead, when given, runs once the application
// object exists and before the first window is created (the start-up benchmark watches the
// windows through it).
int RunProgram(int argc, char* argv[], const std::function<void()>& windowsAhead = {});

} // namespace varex
