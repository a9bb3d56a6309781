#include "support/golden.h"

#include "data/varexallg.h"
#include "platform/filereplace.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>

namespace varex::test {

std::string Digest(std::string_view bytes) {
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (char c : bytes) {
        h ^= static_cast<std::uint8_t>(c);
        h *= 0x100000001b3ULL;
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text(16, '0');
    for (int i = 15; i >= 0; --i) {
        text[static_cast<std::size_t>(i)] = kHex[h & 0xF];
        h >>= 4;
    }
    return text;
}

void ExpectDigest(std::string_view name, std::string_view bytes, std::string_view digest) {
    const std::string actual = Digest(bytes);
    EXPECT_EQ(actual, digest) << name << " (" << bytes.size() << " bytes) differs";
    if (actual == digest) {
        return;
    }
    if (const char* dir = std::getenv("VAREX_GOLDEN_DUMP"); dir != nullptr && *dir != '\0') {
        ReplaceFile(std::string(dir) + "/" + std::string(name), bytes);
    }
}

namespace {

// The noise: the generator's raw output only (no standard distribution, whose results differ
// between libraries).
class Noise {
public:
    explicit Noise(unsigned seed) : gen_(seed) {}
    void Fill(void* data, std::size_t size) {
        auto* bytes = static_cast<unsigned char*>(data);
        for (std::size_t i = 0; i < size; i += 2) {
            const std::uint32_t r = gen_();
            std::uint16_t word = 0;
            if (r % 4 != 0) {
                word = static_cast<std::uint16_t>(static_cast<int>((r >> 2) % 43) - 2);
            } else {
                word = static_cast<std::uint16_t>(r >> 16);
            }
            bytes[i] = static_cast<unsigned char>(word & 0xFF);
            if (i + 1 < size) {
                bytes[i + 1] = static_cast<unsigned char>(word >> 8);
            }
        }
    }

private:
    std::mt19937 gen_;
};

template <typename Table> void FillTable(Noise& noise, Table& table) {
    for (auto& record : table) {
        noise.Fill(&record, sizeof record);
    }
}

} // namespace

void ScrambleBytes(void* record, std::size_t size, unsigned seed) {
    Noise noise(seed);
    noise.Fill(record, size);
}

void ScrambleLayout(unsigned seed) {
    Noise noise(seed);
    FillTable(noise, BlockTab);
    FillTable(noise, MelderTab);
    FillTable(noise, WeichenTab);
    FillTable(noise, StreckenTab);
    FillTable(noise, ZugTab);
    FillTable(noise, SignalTab);
    FillTable(noise, StrassenTab);
    FillTable(noise, SonstTab);
    FillTable(noise, BahnUGTab);
    FillTable(noise, GleisTab);
    FillTable(noise, TrennTab);
    FillTable(noise, TastenBefehlTab);
    FillTable(noise, SondertastenTab);
    noise.Fill(&Stellpult, sizeof Stellpult);
    noise.Fill(&ZugSpeicherPos, sizeof ZugSpeicherPos);
    FillTable(noise, SchalterTab);
}

} // namespace varex::test
