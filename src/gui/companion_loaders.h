#pragma once
// The companion files of a layout that windows own (the train runs' ".zlf", the graphical
// timetable's ".fpl", the automatic route table's ".aur"): their readers, writers and emptiers.
// Each window installs them when it is created and removes them when it goes; the main window's
// load and save commands call what is installed for an extension, so that the windows need not
// know each other. GUI thread only.
//
// The layout file's dialogs and the commands that load and save the layout alone; the save
// dialogs of the layout and its companions, which
// start where the layout came from; the folder the exports of the editor write into.
#include "platform/prompter.h"

#include <functional>
#include <string>

namespace varex {

using CompanionLoader = std::function<void(const std::string& path)>;

// Installs the reader for an extension with its dot (".fpl"); an empty one removes it.
void SetCompanionLoader(const std::string& ext, CompanionLoader loader);
// The reader installed for the extension; empty when none is.
CompanionLoader GetCompanionLoader(const std::string& ext);

// A companion's writer: writes what its window holds to the file through the window's own
// writer (the previous file moved to its backup, the window's modified flag cleared as its own
// "Sichern" clears it) and returns true; returns false and writes nothing while the window
// holds nothing of its own (it read no file and nothing was entered since its start or the
// last "Alles schliessen"). A file that cannot be written raises the writer's error.
using CompanionSaver = std::function<bool(const std::string& path)>;

// Installs the writer for an extension with its dot; an empty one removes it.
void SetCompanionSaver(const std::string& ext, CompanionSaver saver);
// The writer installed for the extension; empty when none is.
CompanionSaver GetCompanionSaver(const std::string& ext);

// A companion's emptier, for a layout loaded without that companion file: the window drops
// what it holds, as "Alles schliessen" empties it, and holds nothing of its own (its writer
// then writes nothing); what the operator changed there and has not saved stays. So nothing
// another layout left in the window reaches the files of the one loaded.
using CompanionEmptier = std::function<void()>;

// Installs the emptier for an extension with its dot; an empty one removes it.
void SetCompanionEmptier(const std::string& ext, CompanionEmptier emptier);
// The emptier installed for the extension; empty when none is.
CompanionEmptier GetCompanionEmptier(const std::string& ext);

// The layout file's dialogs (the editor's dlgOpen and dlgSave).
FileDialogOptions LayoutOpenDialog();
FileDialogOptions LayoutSaveDialog();

// The layout alone: the editor's "Daten laden" (also the main window's "Daten &laden"): while
// no layout is loaded, the open dialog, then the layout with its run-time fields reset; and
// "Daten &speichern" (the main window's "Daten &sichern"): the save dialog, then the layout
// file. Nothing on a cancelled dialog; a file that cannot be written raises its error.
void DatenLaden();
void DatenSpeichern();

// A save dialog of the current layout's files, started at the layout file (DatenDatei): in
// its folder, proposing its name with the dialog's default extension ("Beispiel.bda" for the
// operating state of Beispiel.dat). Without a current layout file the options stay as they are
// (the current folder, no name).
FileDialogOptions AtLayoutFile(FileDialogOptions options);

// The folder, as a full path ending in a separator, that the editor's element lists and train
// data export write into: the folder of the layout file while a layout is loaded (AnzHGleise
// above 0 and DatenDatei known), otherwise the current folder.
std::string ExportFolder();

} // namespace varex
