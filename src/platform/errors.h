#pragma once
// The error kinds that the program reports to the user. Their texts are the German messages
// the user sees.
#include <stdexcept>
#include <string>

namespace varex {

// Base of every error the program raises itself.
class VarexError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An index outside a table, or a value that does not fit its field.
class RangeError : public VarexError {
public:
    RangeError() : VarexError("Fehler bei Bereichsprüfung") {}
    explicit RangeError(const std::string& msg) : VarexError(msg) {}
};

// A text that does not read as the number it should be.
class EConvertError : public VarexError {
public:
    using VarexError::VarexError;
};

// An integer division or remainder by zero.
class EDivByZero : public VarexError {
public:
    EDivByZero() : VarexError("Division durch Null") {}
};

// An integer result that does not fit its type.
class EIntOverflow : public VarexError {
public:
    EIntOverflow() : VarexError("Integer-Überlauf") {}
};

// A file that cannot be read, written or replaced; the text says which and why.
class FileError : public VarexError {
public:
    using VarexError::VarexError;
    FileError(const std::string& msg, int systemError)
        : VarexError(msg), systemError_(systemError) {}
    // The system's error number behind it (ELOOP: a symbolic link stands at the file's place);
    // 0 when the text alone tells it.
    int SystemError() const { return systemError_; }

private:
    int systemError_ = 0;
};

} // namespace varex
