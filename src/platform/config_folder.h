#pragma once
// The folder into which the program writes what it keeps beside itself (its ini file): the
// program's own folder when it may write there (a build tree, a folder of its own), otherwise
// the user's configuration folder after the XDG rule, $XDG_CONFIG_HOME/<name>/ or, when that
// is not set (or not an absolute path), ~/.config/<name>/.
#include <string>

namespace varex {

// The user's configuration folder of the program `name`, with its trailing separator; empty
// when neither XDG_CONFIG_HOME nor HOME says where it is.
std::string UserConfigFolder(const std::string& name);

// Whether the program may create and replace files in the folder ("" is the current folder).
bool FolderWritable(const std::string& folder);
// Puts a check in FolderWritable's place (nullptr: the system's own), for tests that run with
// rights to write everywhere.
void SetFolderWritableCheck(bool (*check)(const std::string& folder));

// The folder to write into: programFolder (with its trailing separator, or "" for the current
// folder) when it may be written, else the user's configuration folder, created (for the user
// alone) when it does not exist yet. When it cannot be made, it is still the folder to write
// into (a write then fails naming it); programFolder only when the user has no such folder
// (neither XDG_CONFIG_HOME nor HOME says where).
std::string WritableFolder(const std::string& programFolder, const std::string& name);

} // namespace varex
