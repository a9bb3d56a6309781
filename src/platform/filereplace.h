#pragma once
// Whole-file reading and replacement. A data file is never overwritten in place: the new
// content goes to a temporary file beside the target and is checked; then the old file is
// copied whole under a temporary name beside its backup; then the temporary file takes the
// target's name, and only then the copy replaces the older backup. Every failure throws
// FileError with a German message that names the file, the cause and the folder (error_text.h),
// leaves the previous file and the older backup intact and removes the temporary files.
//
// A name at which a symbolic link stands (the target's or its backup's) is neither written
// through nor replaced: FileError with the cause and SystemError() ELOOP. So nobody who may
// write into a layout's folder can make a save copy another file of the user into a backup or
// put a link of the user's out of place. Nor is a file of a layout that another program has open
// written (platform/held_files.h): FileError with the cause and SystemError() EBUSY.
#include <string>
#include <string_view>

namespace varex {

// The whole content of a file; FileError when it cannot be read ("Datei kann nicht geöffnet
// werden: <path> (<cause>, Ordner <folder>)", or "... gelesen werden: ...").
std::string ReadWholeFile(const std::string& path);

// The backup name of a data file: its file name with the backup extension (".BAK"), in the
// current folder.
std::string BackupPath(const std::string& path, const std::string& backupExt);

// Replaces the file at path with content. With a backup extension, the previous content of an
// existing file becomes BackupPath (replacing an older backup of that name once the new one is
// complete); a backup that cannot be made raises FileError("Sicherungsdatei kann nicht angelegt
// werden.", and on a line of its own the backup with the cause and the folder) and replaces
// nothing. A target that is itself its backup file gets no backup. A symbolic link at the
// target's or the backup's name raises FileError (ELOOP) and replaces nothing. Any other failure
// raises FileError("Datei kann nicht geschrieben werden: <path> (<cause>, Ordner <folder>)").
void ReplaceFile(const std::string& path, std::string_view content,
                 const std::string& backupExt = "");

// Sets SIGXFSZ to be ignored, so that a write beyond the file-size limit fails (EFBIG) and is
// reported instead of ending the program. ReplaceFile does it before every write.
void IgnoreFileSizeLimitSignal();

bool FileExists(const std::string& path);

// The name with its extension replaced (ext with its dot, ".old"); the folder is kept.
std::string ChangeFileExt(const std::string& path, const std::string& ext);
// The name without its folder.
std::string ExtractFileName(const std::string& path);
// The folder with a trailing slash ("" for a bare name).
std::string ExtractFilePath(const std::string& path);

} // namespace varex
