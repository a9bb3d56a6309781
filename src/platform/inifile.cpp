#include "platform/inifile.h"

#include "platform/convert.h"
#include "platform/errors.h"
#include "platform/filereplace.h"
#include "platform/win1252.h"

#include <algorithm>
#include <cstddef>

namespace varex {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Trimmed(std::string_view t) {
    while (!t.empty() && IsBlank(t.front())) {
        t.remove_prefix(1);
    }
    while (!t.empty() && IsBlank(t.back())) {
        t.remove_suffix(1);
    }
    return t;
}

// Names compare without regard to the case of ASCII letters (bytes of Windows-1252).
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

} // namespace

// The file as its lines, each kept with its bytes and its line end; what a line means is
// read from its bytes when asked. A NUL is a byte like any other.
struct TIniFile::Impl {
    struct Line {
        std::string text; // without the line end
        // "\r\n", "\n", a lone "\r", or "" (the last line without one); so no value holds a
        // line end, and every value written reads back as it was
        std::string eol;
    };
    enum class Kind { Header, Key, Other };

    std::vector<Line> lines;
    std::string eol = "\n"; // for new lines: the file's own first line end

    void Parse(const std::string& bytes) {
        std::size_t at = 0;
        while (at < bytes.size()) {
            const std::size_t end = bytes.find_first_of("\r\n", at);
            Line line;
            if (end == std::string::npos) {
                line.text = bytes.substr(at);
                at = bytes.size();
            } else {
                line.text = bytes.substr(at, end - at);
                const bool crlf =
                    bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n';
                line.eol = bytes.substr(end, crlf ? 2 : 1);
                at = end + line.eol.size();
            }
            lines.push_back(std::move(line));
        }
        for (const Line& l : lines) {
            if (!l.eol.empty()) {
                eol = l.eol;
                break;
            }
        }
    }

    // A header "[name]" (blanks around allowed), a key line "key=value" (not a comment), or
    // anything else, which is kept as it stands and belongs to no key.
    static Kind KindOf(const Line& l, std::string_view& name, std::string_view& value) {
        const std::string_view t = Trimmed(l.text);
        if (!t.empty() && t.front() == '[') {
            const std::size_t close = t.find(']');
            if (close != std::string_view::npos) {
                name = Trimmed(t.substr(1, close - 1));
                return Kind::Header;
            }
            return Kind::Other;
        }
        if (t.empty() || t.front() == ';') {
            return Kind::Other;
        }
        const std::size_t eq = t.find('=');
        if (eq == std::string_view::npos || Trimmed(t.substr(0, eq)).empty()) {
            return Kind::Other;
        }
        name = Trimmed(t.substr(0, eq));
        value = Trimmed(t.substr(eq + 1));
        return Kind::Key;
    }

    // Calls f(index, section, key, value) for every key line and f(index, section, "", "")
    // for every other line of a section (headers included), in file order. Lines before the
    // first header belong to no section ("" with inSection false).
    template <typename F> void ForEach(F f) const {
        std::string_view section;
        bool inSection = false;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            std::string_view name, value;
            switch (KindOf(lines[i], name, value)) {
            case Kind::Header:
                section = name;
                inSection = true;
                f(i, inSection, section, std::string_view(), std::string_view(), true);
                break;
            case Kind::Key:
                f(i, inSection, section, name, value, false);
                break;
            case Kind::Other:
                f(i, inSection, section, std::string_view(), std::string_view(), false);
                break;
            }
        }
    }

    // The line of the first key of that name in the section; -1 when there is none.
    long FindKey(std::string_view section, std::string_view key) const {
        long found = -1;
        ForEach([&](std::size_t i, bool in, std::string_view s, std::string_view k,
                    std::string_view, bool) {
            if (found < 0 && in && !k.empty() && SameName(s, section) && SameName(k, key)) {
                found = static_cast<long>(i);
            }
        });
        return found;
    }

    bool HasSection(std::string_view section) const {
        bool found = false;
        ForEach([&](std::size_t, bool in, std::string_view s, std::string_view, std::string_view,
                    bool header) { found = found || (in && header && SameName(s, section)); });
        return found;
    }

    void Set(std::string_view section, std::string_view key, std::string_view value) {
        const long at = FindKey(section, key);
        if (at >= 0) {
            // The key keeps its own spelling and its place.
            Line& l = lines[static_cast<std::size_t>(at)];
            std::string_view name, ignored;
            KindOf(l, name, ignored);
            l.text = std::string(name) + "=" + std::string(value);
            return;
        }
        Line line{std::string(key) + "=" + std::string(value), eol};
        // After the section's last key line (its header when it has none), so that blank
        // lines and comments before the next section stay there.
        long after = -1;
        ForEach([&](std::size_t i, bool in, std::string_view s, std::string_view k,
                    std::string_view, bool header) {
            if (in && SameName(s, section) && (header || !k.empty())) {
                after = static_cast<long>(i);
            }
        });
        if (after >= 0) {
            Line& prev = lines[static_cast<std::size_t>(after)];
            if (prev.eol.empty()) {
                prev.eol = eol;
            }
            lines.insert(lines.begin() + after + 1, std::move(line));
            return;
        }
        // A new section at the end, after a blank line.
        if (!lines.empty()) {
            if (lines.back().eol.empty()) {
                lines.back().eol = eol;
            }
            lines.push_back(Line{"", eol});
        }
        std::string header(1, '[');
        header += section;
        header += ']';
        lines.push_back(Line{std::move(header), eol});
        lines.push_back(std::move(line));
    }

    // Removes the lines for which remove(inSection, section, key, header) is true.
    template <typename P> void RemoveIf(P remove) {
        std::vector<bool> gone(lines.size(), false);
        ForEach([&](std::size_t i, bool in, std::string_view s, std::string_view k,
                    std::string_view, bool header) { gone[i] = remove(in, s, k, header); });
        std::vector<Line> kept;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (!gone[i]) {
                kept.push_back(std::move(lines[i]));
            }
        }
        lines = std::move(kept);
    }

    std::string Text() const {
        std::string out;
        for (const Line& l : lines) {
            out += l.text;
            out += l.eol;
        }
        return out;
    }
};

TIniFile::TIniFile(std::string path) : path_(std::move(path)), impl_(std::make_unique<Impl>()) {
    if (FileExists(path_)) {
        impl_->Parse(ReadWholeFile(path_));
    }
}

TIniFile::~TIniFile() = default;

std::string TIniFile::ReadString(const std::string& section, const std::string& key,
                                 const std::string& def) const {
    const long at = impl_->FindKey(Utf8ToWin1252(section), Utf8ToWin1252(key));
    if (at < 0) {
        return def;
    }
    std::string_view name, value;
    Impl::KindOf(impl_->lines[static_cast<std::size_t>(at)], name, value);
    return Win1252ToUtf8(value);
}

int TIniFile::ReadInteger(const std::string& section, const std::string& key, int def) const {
    return StrToIntDef(ReadString(section, key, ""), def);
}

bool TIniFile::ReadBool(const std::string& section, const std::string& key, bool def) const {
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void TIniFile::WriteString(const std::string& section, const std::string& key,
                           const std::string& value) {
    impl_->Set(Utf8ToWin1252(section), Utf8ToWin1252(key), Utf8ToWin1252(value));
}

void TIniFile::WriteInteger(const std::string& section, const std::string& key, int value) {
    WriteString(section, key, IntToStr(value));
}

void TIniFile::WriteBool(const std::string& section, const std::string& key, bool value) {
    WriteString(section, key, value ? "1" : "0");
}

bool TIniFile::SectionExists(const std::string& section) const {
    return impl_->HasSection(Utf8ToWin1252(section));
}

bool TIniFile::ValueExists(const std::string& section, const std::string& key) const {
    return impl_->FindKey(Utf8ToWin1252(section), Utf8ToWin1252(key)) >= 0;
}

std::vector<std::string> TIniFile::ReadSections() const {
    std::vector<std::string> names;
    impl_->ForEach([&](std::size_t, bool in, std::string_view s, std::string_view, std::string_view,
                       bool header) {
        if (in && header && std::none_of(names.begin(), names.end(), [&](const std::string& n) {
                return SameName(n, s);
            })) {
            names.emplace_back(s);
        }
    });
    for (std::string& n : names) {
        n = Win1252ToUtf8(n);
    }
    return names;
}

std::vector<std::string> TIniFile::ReadSection(const std::string& section) const {
    const std::string wanted = Utf8ToWin1252(section);
    std::vector<std::string> keys;
    impl_->ForEach(
        [&](std::size_t, bool in, std::string_view s, std::string_view k, std::string_view, bool) {
            if (in && !k.empty() && SameName(s, wanted) &&
                std::none_of(keys.begin(), keys.end(),
                             [&](const std::string& n) { return SameName(n, k); })) {
                keys.emplace_back(k);
            }
        });
    for (std::string& k : keys) {
        k = Win1252ToUtf8(k);
    }
    return keys;
}

void TIniFile::EraseSection(const std::string& section) {
    const std::string wanted = Utf8ToWin1252(section);
    impl_->RemoveIf([&](bool in, std::string_view s, std::string_view, bool) {
        return in && SameName(s, wanted);
    });
}

void TIniFile::DeleteKey(const std::string& section, const std::string& key) {
    const std::string s1 = Utf8ToWin1252(section);
    const std::string k1 = Utf8ToWin1252(key);
    impl_->RemoveIf([&](bool in, std::string_view s, std::string_view k, bool) {
        return in && !k.empty() && SameName(s, s1) && SameName(k, k1);
    });
}

std::string TIniFile::Text() const {
    return impl_->Text();
}

void TIniFile::UpdateFile() const {
    ReplaceFile(path_, Text());
}

} // namespace varex
