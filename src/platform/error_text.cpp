#include "platform/error_text.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace varex {

std::string ErrorCause(int error, FileAccess access) {
    const bool write = access == FileAccess::Write;
    switch (error) {
    case 0:
        return "Ursache unbekannt";
    case ENOSPC:
    case EDQUOT:
        return "Datenträger voll";
    case EACCES:
    case EPERM:
        return write ? "keine Schreibberechtigung" : "keine Leseberechtigung";
    case EROFS:
        return "Datenträger schreibgeschützt";
    case ENOENT:
        // Written, a file that is gone or a folder that is not there; read, the file.
        return write ? "Datei oder Ordner nicht vorhanden" : "Datei nicht vorhanden";
    case EISDIR:
        return "an ihrer Stelle steht ein Ordner";
    case ENOTDIR:
        return "Ordner nicht vorhanden";
    case ELOOP:
        // A file opened without following a symbolic link (O_NOFOLLOW) that is one.
        return "an ihrer Stelle steht ein symbolischer Verweis, dem das Programm nicht folgt";
    case EMLINK:
        // A file that must have one name only (the journal) found with another name as well.
        return "die Datei hat noch einen anderen Namen (harter Verweis)";
    case EBUSY:
        // A file of a layout that another program has open (platform/held_files.h).
        return "die Anlage ist in einem anderen Programm geöffnet";
    case EEXIST:
        return "Datei ist schon vorhanden";
    case EFBIG:
        return "Datei zu groß";
    case ENAMETOOLONG:
        return "Name zu lang";
    case EMFILE:
    case ENFILE:
        return "zu viele Dateien offen";
    case EIO:
        return "Ein-/Ausgabefehler des Datenträgers";
    default:
        return "Systemfehler " + std::to_string(error);
    }
}

std::string FolderOf(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path absolute = fs::absolute(fs::path(path), ec);
    if (ec) {
        absolute = fs::path(path);
    }
    fs::path folder = absolute.lexically_normal().parent_path();
    std::string text = folder.string();
    while (text.size() > 1 && text.back() == '/') {
        text.pop_back();
    }
    return text.empty() ? "." : text;
}

std::string PathAndCause(const std::string& path, int error, FileAccess access) {
    return path + " (" + ErrorCause(error, access) + ", Ordner " + FolderOf(path) + ")";
}

std::string FileErrorText(std::string_view what, const std::string& path, int error,
                          FileAccess access) {
    return std::string(what) + ": " + PathAndCause(path, error, access);
}

std::string CannotWriteText(const std::string& path, int error) {
    return FileErrorText("Datei kann nicht geschrieben werden", path, error, FileAccess::Write);
}

} // namespace varex
