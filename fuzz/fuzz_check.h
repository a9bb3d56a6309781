#pragma once
// What every fuzz target does with an input: the reader's check of tests/support/reader_checks.h
// (the same as the mutation tests'); a fault it finds, or an exception that leaves it, is
// printed and ends the run, so that libFuzzer keeps the input.
//
// With VAREX_FUZZ_SEEDS=<folder> in the environment, a target writes the valid files of its
// check (made by the program's writers) into that folder instead, one file each, and ends: the
// starting corpus (scripts/fuzz.sh).
#include "support/reader_checks.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace varex::fuzz {

inline int Initialize(test::ReaderCheck& check) {
    const char* folder = std::getenv("VAREX_FUZZ_SEEDS");
    if (folder == nullptr) {
        return 0;
    }
    std::filesystem::create_directories(folder);
    int n = 0;
    for (const test::MutSeed& seed : check.Seeds()) {
        const std::string path = std::string(folder) + "/seed_" + std::to_string(n++);
        std::ofstream(path, std::ios::binary)
            .write(seed.bytes.data(), static_cast<std::streamsize>(seed.bytes.size()));
    }
    std::printf("%d Vorlagen nach %s geschrieben\n", n, folder);
    std::exit(0);
}

inline int Run(test::ReaderCheck& check, const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string fault;
    try {
        fault = check.Check(input).fault;
    } catch (const std::exception& e) {
        fault = std::string("Ausnahme aus der Prüfung: ") + e.what();
    }
    if (!fault.empty()) {
        std::fprintf(stderr, "\nVAREX-FEHLER: %s\n", fault.c_str());
        std::abort();
    }
    return 0;
}

} // namespace varex::fuzz

// The two entry points of a target whose check make() returns.
#define VAREX_FUZZ_TARGET(make)                                                                    \
    namespace {                                                                                    \
    varex::test::ReaderCheck& TheCheck() {                                                         \
        static const auto check = make;                                                            \
        return *check;                                                                             \
    }                                                                                              \
    }                                                                                              \
    extern "C" int LLVMFuzzerInitialize(int*, char***) {                                           \
        return varex::fuzz::Initialize(TheCheck());                                                \
    }                                                                                              \
    extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {            \
        return varex::fuzz::Run(TheCheck(), data, size);                                           \
    }
