// The WAV player: its playback module is loaded on the first sound whose file exists; a missing
// file or a missing module plays nothing and fails nothing.
#include "gui/qt_sound.h"
#include "support/qt/qt_app.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace varex {
namespace {

namespace fs = std::filesystem;

class QtSound : public ::testing::Test {
protected:
    void SetUp() override {
        test::EnsureQApplication();
        dir_ = fs::temp_directory_path() /
               ("varex_sound_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        old_ = fs::current_path();
        fs::current_path(dir_);
    }
    void TearDown() override {
        fs::current_path(old_);
        fs::remove_all(dir_);
    }
    // A WAV file of a few milliseconds of silence (8 kHz, 8 bit, mono) in the current folder.
    static void WriteWav(const char* name) {
        const std::uint32_t samples = 80;
        std::ofstream out(name, std::ios::binary);
        auto u32 = [&out](std::uint32_t v) {
            for (int i = 0; i < 4; ++i) {
                out.put(static_cast<char>((v >> (8 * i)) & 0xff));
            }
        };
        auto u16 = [&out](std::uint16_t v) {
            out.put(static_cast<char>(v & 0xff));
            out.put(static_cast<char>(v >> 8));
        };
        out << "RIFF";
        u32(36 + samples);
        out << "WAVEfmt ";
        u32(16);
        u16(1);    // PCM
        u16(1);    // mono
        u32(8000); // samples per second
        u32(8000); // bytes per second
        u16(1);    // block align
        u16(8);    // bits per sample
        out << "data";
        u32(samples);
        for (std::uint32_t i = 0; i < samples; ++i) {
            out.put(static_cast<char>(0x80));
        }
    }

    fs::path dir_;
    fs::path old_;
};

TEST_F(QtSound, TheFirstSoundWithAFileLoadsTheModule) {
    WriteWav("ding.wav");
    QtSoundPlayer player(VAREX_WAV_MODULE);
    EXPECT_FALSE(player.ModuleLoaded());
    player.Play("fehlt.wav"); // no such file: nothing to play, nothing loaded
    EXPECT_FALSE(player.ModuleLoaded());
    player.Play("ding.wav");
    EXPECT_TRUE(player.ModuleLoaded());
    player.Play("ding.wav"); // the same file again
    player.Play("fehlt.wav");
    EXPECT_TRUE(player.ModuleLoaded());
}

TEST_F(QtSound, WithoutTheModuleNothingPlays) {
    WriteWav("ding.wav");
    QtSoundPlayer player((dir_ / "libvarex_wav.so").string());
    player.Play("ding.wav");
    player.Play("ding.wav");
    EXPECT_FALSE(player.ModuleLoaded());
    // The default looks beside the program, where no test program has it.
    QtSoundPlayer beside;
    beside.Play("ding.wav");
    EXPECT_FALSE(beside.ModuleLoaded());
}

TEST_F(QtSound, ASoundFromAnotherThreadStartsOnTheGuiThread) {
    WriteWav("ping.wav");
    QtSoundPlayer player(VAREX_WAV_MODULE);
    std::thread([&player] { player.Play("ping.wav"); }).join();
    EXPECT_FALSE(player.ModuleLoaded());
    QCoreApplication::processEvents();
    EXPECT_TRUE(player.ModuleLoaded());
}

} // namespace
} // namespace varex
