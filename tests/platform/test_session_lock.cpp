// A run's lock file: two runs begun in the same second take names of their own, also past a name
// whose files an earlier run left, and never take or follow what stands at a name (a link, a
// folder); its state is told as the kernel's lock says (locked while it lives, gone after an
// orderly end, left when it is there unlocked, as a killed program leaves it); a link or a folder
// at its place is no lock file. Files are read only as plain files, never through a link.
#include "platform/session_lock.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

namespace varex {
namespace {

namespace fs = std::filesystem;

class SessionLock : public ::testing::Test {
protected:
    std::string Folder() const { return dir_.Dir().string() + "/"; }
    std::unique_ptr<TSessionLock> Take(const std::string& base,
                                       const std::function<bool(const std::string&)>& used = {}) {
        return TSessionLock::Take(Folder(), base, ".lock", "mark\n", used);
    }
    TSessionLock::State Probe(const std::string& name) const {
        return TSessionLock::Probe(Folder() + name + ".lock");
    }
    void Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(Folder() + name, std::ios::binary) << bytes;
    }

    test::TempFolder dir_{"session_lock"};
};

TEST_F(SessionLock, RunsOfTheSameSecondTakeNamesOfTheirOwn) {
    using State = TSessionLock::State;
    const auto first = Take("20260105-100000");
    const auto second = Take("20260105-100000");
    EXPECT_EQ(first->Name(), "20260105-100000");
    EXPECT_EQ(second->Name(), "20260105-100000-2");
    EXPECT_EQ(Probe(first->Name()), State::Running);
    // A name whose files an earlier run left (its lock file gone with its orderly end), a link
    // and a folder at a name: each is passed over, and neither the link's target nor the folder
    // is touched.
    Write("ziel", "fremd");
    fs::create_symlink(Folder() + "ziel", Folder() + "20260105-100000-4.lock");
    fs::create_directory(Folder() + "20260105-100000-5.lock");
    const auto third = Take("20260105-100000",
                            [](const std::string& name) { return name == "20260105-100000-3"; });
    EXPECT_EQ(third->Name(), "20260105-100000-6");
    std::string target;
    ASSERT_TRUE(ReadOwnFile(Folder() + "ziel", 100, target));
    EXPECT_EQ(target, "fremd");
    // No file of a name of its own is left beside them.
    int files = 0;
    for (const auto& entry : fs::directory_iterator(dir_.Dir())) {
        files += entry.path().filename().string().starts_with(".") ? 100 : 1;
    }
    EXPECT_EQ(files, 6) << "three lock files, the link, its target and the folder";
}

TEST_F(SessionLock, ItsStateIsWhatTheKernelsLockSays) {
    using State = TSessionLock::State;
    auto lock = Take("20260105-100000");
    std::string mark;
    ASSERT_TRUE(ReadOwnFile(Folder() + lock->Name() + ".lock", 100, mark));
    EXPECT_EQ(mark, "mark\n");
    EXPECT_EQ(Probe("20260105-100000"), State::Running);
    lock.reset();
    EXPECT_EQ(Probe("20260105-100000"), State::Gone) << "an orderly end removes it";
    EXPECT_FALSE(fs::exists(Folder() + "20260105-100000.lock"));
    // What a killed program leaves: the file, and no lock on it.
    Write("20260105-110000.lock", "mark\n");
    EXPECT_EQ(Probe("20260105-110000"), State::Left);
    // A link to a held lock file, and a folder, are no lock files.
    const auto held = Take("20260105-120000");
    fs::create_symlink(Folder() + "20260105-120000.lock", Folder() + "20260105-130000.lock");
    EXPECT_EQ(Probe("20260105-130000"), State::Gone);
    fs::create_directory(Folder() + "20260105-140000.lock");
    EXPECT_EQ(Probe("20260105-140000"), State::Gone);
    EXPECT_EQ(Probe("20260105-150000"), State::Gone);
}

TEST_F(SessionLock, OwnFilesAreReadOnlyAsPlainFiles) {
    Write("eigen", "0123456789");
    std::string out;
    ASSERT_TRUE(ReadOwnFile(Folder() + "eigen", 4, out));
    EXPECT_EQ(out, "0123");
    ASSERT_TRUE(ReadOwnFile(Folder() + "eigen", 100, out));
    EXPECT_EQ(out, "0123456789");
    fs::create_symlink(Folder() + "eigen", Folder() + "verweis");
    EXPECT_FALSE(ReadOwnFile(Folder() + "verweis", 100, out));
    EXPECT_FALSE(ReadOwnFile(Folder(), 100, out));
    EXPECT_FALSE(ReadOwnFile(Folder() + "fehlt", 100, out));
}

} // namespace
} // namespace varex
