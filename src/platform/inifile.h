#pragma once
// The ini file of the installation: sections in brackets, one "key=value" line per key.
// Section and key names compare without regard to case; the order of sections and keys as the
// file holds them is kept, new ones are appended; sections and keys that the program does not
// know are kept as they are. Values are Windows-1252 bytes in the file and UTF-8 in the program.
// The file is read whole when the object is made and written whole by UpdateFile. Every line
// is kept as its bytes: lines that are neither a section header nor a key (comments, blank
// lines, damaged lines, NUL bytes) are written back as they were read; a written key changes
// only its own line, and a new key goes after the last key of its section. A line ends with
// CR LF, LF or a lone CR (as a file whose line ends were doubled to CR CR LF has them), so no
// value holds a line end.
#include <memory>
#include <string>
#include <vector>

namespace varex {

class TIniFile {
public:
    // Reads the file; a missing file gives an empty ini, which UpdateFile creates.
    explicit TIniFile(std::string path);
    ~TIniFile();
    TIniFile(const TIniFile&) = delete;
    TIniFile& operator=(const TIniFile&) = delete;

    const std::string& FileName() const { return path_; }

    // The value as it stands, or def when the section or key is missing.
    std::string ReadString(const std::string& section, const std::string& key,
                           const std::string& def) const;
    // The value read as a whole number (decimal, or "$" with hexadecimal digits); def when it
    // is missing or not a number.
    int ReadInteger(const std::string& section, const std::string& key, int def) const;
    // 0 reads as false, any other number as true; def when missing or not a number.
    bool ReadBool(const std::string& section, const std::string& key, bool def) const;

    void WriteString(const std::string& section, const std::string& key, const std::string& value);
    void WriteInteger(const std::string& section, const std::string& key, int value);
    void WriteBool(const std::string& section, const std::string& key, bool value);

    bool SectionExists(const std::string& section) const;
    bool ValueExists(const std::string& section, const std::string& key) const;
    // Section names in file order.
    std::vector<std::string> ReadSections() const;
    // Key names of a section in file order.
    std::vector<std::string> ReadSection(const std::string& section) const;
    void EraseSection(const std::string& section);
    void DeleteKey(const std::string& section, const std::string& key);

    // The whole ini text as it would be written (Windows-1252 bytes).
    std::string Text() const;
    // Writes the whole file through ReplaceFile; FileError when it cannot be written.
    void UpdateFile() const;

private:
    struct Impl;
    std::string path_;
    std::unique_ptr<Impl> impl_;
};

} // namespace varex
