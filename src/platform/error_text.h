#pragma once
// What a failed file access tells the operator: the cause the system gives (errno) in his words,
// and the folder where it happened. Every message of a file that cannot be read or written takes
// its words from here, so that the same cause reads the same everywhere.
#include <string>
#include <string_view>

namespace varex {

// Whether the access that failed read or wrote (a missing right reads differently).
enum class FileAccess { Read, Write };

// The cause of a failed access: "Datenträger voll", "keine Schreibberechtigung", "an ihrer
// Stelle steht ein Ordner", "Ein-/Ausgabefehler des Datenträgers", ...; an error without words of
// its own as "Systemfehler" and its number.
std::string ErrorCause(int error, FileAccess access);

// The folder a file lies in, as the operator finds it on his disk: absolute (a relative path is
// taken from the current folder), without a trailing slash.
std::string FolderOf(const std::string& path);

// "<path> (<cause>, Ordner <folder>)", as "Anlage.BAK (keine Schreibberechtigung, Ordner
// /home/bahn)".
std::string PathAndCause(const std::string& path, int error, FileAccess access);

// "<what>: " and PathAndCause, as "Datei kann nicht geschrieben werden: /home/bahn/Anlage.dat
// (Datenträger voll, Ordner /home/bahn)".
std::string FileErrorText(std::string_view what, const std::string& path, int error,
                          FileAccess access);

// FileErrorText of a file that cannot be written ("Datei kann nicht geschrieben werden").
std::string CannotWriteText(const std::string& path, int error);

} // namespace varex
