#pragma once
// Damaged files for the readers' mutation tests: a fixed-seed sequence of mutations of valid
// files that the program's own writers made. The same generator seed gives the same inputs on
// every machine (the Mersenne Twister's output is fixed by the standard, and no standard
// distribution, whose results differ between libraries, is used).
//
// Binary files: bit flips, truncations, random tails, inserted and removed bytes, copied
// records, and the numbers that say how much follows (counts, lengths) set to 0, -1, 1, 32767,
// 32768, -32768, 65535, the largest 32-bit values, one more or one less, twice as many, and
// just beyond what the rest of the file allows. Text files: the same, and in addition control
// characters, separators, line ends, brackets and signs put in, numbers replaced by edge values,
// lines doubled, dropped and made very long.
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace varex::test {

// A number of a valid file that the mutations aim at.
struct MutField {
    std::size_t offset = 0;
    int width = 2;         // 1, 2 or 4 bytes, little-endian, signed
    std::size_t unit = 0;  // bytes of one counted record behind it; 0: not a count
    std::size_t after = 0; // where the counted records begin (offset + width when 0)
};

// A file its writer made and the numbers in it worth aiming at; valid: the reader must take it
// (false for a text made to be refused, such as "abc" for a number).
struct MutSeed {
    std::string name;
    std::string bytes;
    std::vector<MutField> fields;
    bool valid = true;
};

class Mutator {
public:
    // text: the file is text (lines and cells); the text mutations are used too. manyLines:
    // now and then a line is repeated until the text has about that many lines (0: never).
    Mutator(std::uint32_t seed, bool text, std::size_t manyLines = 0)
        : rng_(seed), text_(text), manyLines_(manyLines) {}

    // A damaged copy of the seed into bytes; what says what was done (for a failure message).
    void Mutate(const MutSeed& seed, std::string& bytes, std::string& what);

    // 0 .. n-1 (0 for n 0).
    std::uint32_t Below(std::uint64_t n);

private:
    void Once(const MutSeed& seed, std::string& bytes, std::string& what);
    void SetField(const MutSeed& seed, std::string& bytes, std::string& what);
    void TextChange(std::string& bytes, std::string& what);
    std::size_t Position(const std::string& bytes, bool inclusiveEnd);

    std::mt19937 rng_;
    bool text_;
    std::size_t manyLines_;
};

// A value written little-endian into bytes (as far as they reach).
void PutLe(std::string& bytes, std::size_t offset, int width, long long value);

// A short printable picture of bytes for a failure message: printable ASCII as it is, every
// other byte as \xNN, cut after max bytes.
std::string Picture(const std::string& bytes, std::size_t max = 160);

} // namespace varex::test
