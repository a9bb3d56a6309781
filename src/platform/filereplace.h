#pragma once
// Whole-file reading and replacement. A data file is never overwritten in place: the new
// content goes to a temporary file beside the target and is checked; then the old file is
// moved to its backup; then the temporary file takes the target's name. Every failure throws
// FileError with a German message and leaves the previous file (or its backup) intact.
#include <string>
#include <string_view>

namespace varex {

// The whole content of a file; FileError when it cannot be read.
std::string ReadWholeFile(const std::string& path);

// The backup name of a data file: its file name with the backup extension (".BAK"), in the
// current folder.
std::string BackupPath(const std::string& path, const std::string& backupExt);

// Replaces the file at path with content. With a backup extension, an existing file is first
// moved to BackupPath (an older backup of that name is deleted first); a failed move raises
// FileError("Sicherungsdatei kann nicht angelegt werden.") and replaces nothing.
void ReplaceFile(const std::string& path, std::string_view content,
                 const std::string& backupExt = "");

bool FileExists(const std::string& path);

// The name with its extension replaced (ext with its dot, ".old"); the folder is kept.
std::string ChangeFileExt(const std::string& path, const std::string& ext);
// The name without its folder.
std::string ExtractFileName(const std::string& path);
// The folder with a trailing slash ("" for a bare name).
std::string ExtractFilePath(const std::string& path);

} // namespace varex
