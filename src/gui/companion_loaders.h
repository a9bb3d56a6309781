#pragma once
// The readers of a layout's companion files that windows own (the graphical timetable's
// ".fpl", the automatic route table's ".aur"). Each window installs its reader when it is
// created and removes it when it goes; the main window's load commands call what is installed
// for an extension, so that the windows need not know each other. GUI thread only.
//
// The save dialogs of the layout and its companions start where the layout came from.
#include "platform/prompter.h"

#include <functional>
#include <string>

namespace varex {

using CompanionLoader = std::function<void(const std::string& path)>;

// Installs the reader for an extension with its dot (".fpl"); an empty one removes it.
void SetCompanionLoader(const std::string& ext, CompanionLoader loader);
// The reader installed for the extension; empty when none is.
CompanionLoader GetCompanionLoader(const std::string& ext);

// A save dialog of the current layout's files, started at the layout file (DatenDatei): in
// its folder, proposing its name with the dialog's default extension ("Beispiel.bda" for the
// operating state of Beispiel.dat). Without a current layout file the options stay as they are
// (the current folder, no name).
FileDialogOptions AtLayoutFile(FileDialogOptions options);

} // namespace varex
