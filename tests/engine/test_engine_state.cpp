// The declaration of the control thread's state (engine/engine_state.h): every writable variable
// of the engine library (namespace scope, static, thread local) has its row, read from the
// library's object files as the build made them; and every recorded row's value goes into its
// group of the recording and comes back from it.
#include "engine/engine_state.h"

#include "platform/byte_codec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace varex {
namespace {

// A symbol's name as the rows spell it: without "varex::", anonymous namespaces, ABI tags,
// parameter lists and "const" ("flight::Tables()::tables").
std::string Normalized(std::string name) {
    for (const std::string cut : {"(anonymous namespace)::", "[abi:cxx11]", " const"}) {
        for (std::size_t at; (at = name.find(cut)) != std::string::npos;) {
            name.erase(at, cut.size());
        }
    }
    std::string out;
    int depth = 0;
    for (char c : name) {
        if (c == '(') {
            if (depth++ == 0) {
                out += "()";
            }
        } else if (c == ')') {
            --depth;
        } else if (depth == 0) {
            out += c;
        }
    }
    if (out.rfind("varex::", 0) == 0) {
        out.erase(0, 7);
    }
    return out;
}

// The writable variables an archive defines (data, bss and thread-local sections; constants and
// the tables the compiler makes for classes, exceptions and the sanitizers left out), normalized.
std::set<std::string> WritableVariables(const std::string& archive) {
    std::set<std::string> names;
    const std::string command = "objdump -tC '" + archive + "' 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) {
        return names;
    }
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe.get()) != nullptr) {
        std::string line(buffer.data());
        if (!line.empty() && line.back() == '\n') {
            line.pop_back();
        }
        // "<address> <flags> <section>\t<size> <name>"
        // (A thread-local variable's type is not marked as an object's.)
        const std::size_t tab = line.find('\t');
        if (tab == std::string::npos) {
            continue;
        }
        std::istringstream head(line.substr(0, tab));
        std::string address, section;
        head >> address;
        while (head >> section) {
        }
        const bool local = section.rfind(".tbss", 0) == 0 || section.rfind(".tdata", 0) == 0;
        if (!local && line.substr(0, tab).find(" O ") == std::string::npos) {
            continue;
        }
        const bool writable = (section.rfind(".data", 0) == 0 || section.rfind(".bss", 0) == 0 ||
                               section.rfind(".tbss", 0) == 0 || section.rfind(".tdata", 0) == 0) &&
                              section.rfind(".data.rel.ro", 0) != 0;
        const std::size_t space = line.find(' ', tab);
        if (!writable || space == std::string::npos) {
            continue;
        }
        const std::string name = line.substr(space + 1);
        const bool machinery = name.rfind("guard variable", 0) == 0 ||
                               name.rfind("DW.ref", 0) == 0 || name.rfind("__", 0) == 0 ||
                               name.rfind("vtable", 0) == 0 || name.rfind("typeinfo", 0) == 0 ||
                               name.rfind(".", 0) == 0;
        if (!machinery) {
            names.insert(Normalized(name));
        }
    }
    return names;
}

TEST(EngineState, EveryWritableVariableOfTheEngineHasItsRow) {
    const std::set<std::string> engine = WritableVariables(VAREX_ENGINE_LIBRARY);
    ASSERT_GT(engine.size(), 20u) << "objdump read nothing of " << VAREX_ENGINE_LIBRARY;
    ASSERT_TRUE(engine.count("CurrentRoute") == 1) << "the scan misses a plain global";
    // Variables of the layers below, defined again where the engine uses them (inline
    // variables of their headers), are theirs.
    std::set<std::string> below;
    for (const char* archive : {VAREX_LOWER_LIBRARIES}) {
        const std::set<std::string> theirs = WritableVariables(archive);
        below.insert(theirs.begin(), theirs.end());
    }
    std::set<std::string> declared;
    for (const TStateRow& row : StateRows()) {
        EXPECT_TRUE(declared.insert(row.name).second) << "two rows for " << row.name;
        EXPECT_NE(std::string(row.reset), "") << row.name;
        const bool recorded = row.kind == TStateKind::Cycle || row.kind == TStateKind::Window ||
                              row.kind == TStateKind::Setting;
        EXPECT_EQ(recorded, row.save != nullptr && row.load != nullptr) << row.name;
    }
    std::string missing;
    for (const std::string& name : engine) {
        if (below.count(name) == 0 && declared.count(name) == 0) {
            missing += "  " + name + "\n";
        }
    }
    EXPECT_EQ(missing, "") << "writable variables of the engine without a row in StateRows() "
                              "(engine/engine_state.cpp):\n"
                           << missing;
}

// Each recorded value changed alone changes its group's bytes, which name it, and the group
// loaded back gives it its value again: no row is left out of its group or read from another's
// bytes.
TEST(EngineState, EachRecordedValueGoesIntoItsGroupAndBack) {
    for (const TStateRow& row : StateRows()) {
        if (row.save == nullptr) {
            continue;
        }
        std::string before;
        SaveState(row.kind, before);
        // The row's own bytes changed a little: its first or last byte turned, or a text or
        // list one element longer (an element of one, two or four bytes); the first change that
        // reads back as a whole value.
        std::string own;
        row.save(own);
        std::vector<std::string> changes{own, own};
        changes[0].front() = static_cast<char>(own.front() ^ 1);
        changes[1].back() = static_cast<char>(own.back() ^ 1);
        for (std::size_t longer : {1, 2, 4}) {
            changes.push_back(own + std::string(longer, '\0'));
            changes.back().front() = static_cast<char>(own.front() + 1);
        }
        bool loaded = false;
        for (const std::string& change : changes) {
            std::string_view read = change;
            try {
                row.load(read, false);
            } catch (const ByteCodecError&) {
                continue;
            }
            if (read.empty()) {
                read = change;
                row.load(read, true);
                loaded = true;
                break;
            }
        }
        ASSERT_TRUE(loaded) << row.name << ": no change of its bytes reads back";
        if (row.size != 0) {
            // A value the group copies as it lies: the copy is what its codec writes.
            std::string coded;
            row.save(coded);
            EXPECT_EQ(std::string(static_cast<const char*>(row.bytes), row.size), coded)
                << row.name;
        }
        std::string after;
        SaveState(row.kind, after);
        EXPECT_NE(after, before) << row.name << " is not in its group";
        std::size_t first = 0;
        while (first < before.size() && first < after.size() && before[first] == after[first]) {
            ++first;
        }
        EXPECT_EQ(StateNameAt(row.kind, after, first), row.name);
        LoadState(row.kind, before);
        std::string back;
        SaveState(row.kind, back);
        EXPECT_EQ(back, before) << row.name << " does not come back from its group";
    }
}

TEST(EngineState, AGroupOfTheWrongLengthChangesNothing) {
    std::string before;
    SaveState(TStateKind::Cycle, before);
    const std::string longer = before + "x";
    const std::string shorter = before.substr(0, before.size() - 1);
    for (const std::string* bytes : {&longer, &shorter}) {
        EXPECT_THROW(LoadState(TStateKind::Cycle, *bytes), ByteCodecError);
        std::string after;
        SaveState(TStateKind::Cycle, after);
        EXPECT_EQ(after, before);
    }
}

} // namespace
} // namespace varex
