// A program killed while it records loses at most the last second: a child program
// (tests/crash/flight_recording_child.cpp: the sample's control thread in simulation at the
// program's own pace, its clock jumping so that a minute's picture comes about every second, and
// kills fall among pictures, events and the minutes' marks alike) is killed (SIGKILL) at random
// moments, some at once, most within a second and a half of its first cycle. Each time its folder
// holds a run left behind, which saves and replays "gleich" with as many cycles as its summary
// counts, and every cycle the child had ended a second before the kill is among them. Ten children
// run side by side, fifty in all.
#include "commands/flight_link.h"
#include "engine/flight_store.h"
#include "engine/flight_tape.h"
#include "platform/errors.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace varex {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kKills = 50;
constexpr int kSideBySide = 10;
constexpr std::size_t kMostCycles = 1 << 14;
// The child runs at the program's own pace (20 ms of its clock a cycle, 20 ms of real time
// apart), its clock jumping 29 s ahead every 25th cycle (a minute's picture about every second).
constexpr const char* kChildArgs[] = {"20", "20000", "29000", "25"};

std::int64_t Ns(Clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
}

// One child: its folder, its progress (the end of each cycle, steady clock ns), its kill.
class Child {
public:
    Child(const std::string& dir, std::chrono::milliseconds after) : dir_(dir), after_(after) {
        std::filesystem::create_directories(dir_);
        const std::string progress = dir_ + "/fortschritt";
        fd_ = ::open(progress.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        EXPECT_EQ(::ftruncate(fd_, kMostCycles * sizeof(std::int64_t)), 0);
        map_ = static_cast<const std::int64_t*>(
            ::mmap(nullptr, kMostCycles * sizeof(std::int64_t), PROT_READ, MAP_SHARED, fd_, 0));
        const std::string folder = dir_ + "/minuten/";
        const std::string err = dir_ + "/fehler";
        std::vector<std::string> args{VAREX_FLIGHT_CHILD, folder, progress};
        args.insert(args.end(), std::begin(kChildArgs), std::end(kChildArgs));
        std::vector<char*> argv;
        for (std::string& a : args) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        EXPECT_EQ(posix_spawn(&pid_, VAREX_FLIGHT_CHILD, &actions, nullptr, argv.data(), environ),
                  0);
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Child() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        ::munmap(const_cast<std::int64_t*>(map_), kMostCycles * sizeof(std::int64_t));
        ::close(fd_);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    // Its first cycle has ended (its recording runs): the kill is set from now on.
    bool Started() {
        if (!started_ && map_[1] != 0) {
            started_ = true;
            killAt_ = Clock::now() + after_;
        }
        return started_;
    }
    bool Due() const { return started_ && Clock::now() >= killAt_; }
    // Killed now; the moment noted.
    void Kill() {
        killed_ = Clock::now();
        ASSERT_EQ(::kill(pid_, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(pid_, &status, 0), pid_);
        pid_ = 0;
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the child ended on its own: " << ReadText(dir_ + "/fehler");
    }
    // The cycles it had ended, and those it had ended a second before the kill.
    std::size_t Ended() const {
        std::size_t n = 0;
        while (n + 1 < kMostCycles && map_[n + 1] != 0) {
            ++n;
        }
        return n;
    }
    std::size_t EndedASecondBefore() const {
        const std::int64_t limit = Ns(killed_ - std::chrono::seconds(1));
        std::size_t n = 0;
        while (n + 1 < kMostCycles && map_[n + 1] != 0 && map_[n + 1] <= limit) {
            ++n;
        }
        return n;
    }
    const std::string& Dir() const { return dir_; }
    std::chrono::milliseconds After() const { return after_; }

    static std::string ReadText(const std::string& path) {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

private:
    std::string dir_;
    std::chrono::milliseconds after_;
    int fd_ = -1;
    const std::int64_t* map_ = nullptr;
    pid_t pid_ = 0;
    bool started_ = false;
    Clock::time_point killAt_;
    Clock::time_point killed_;
};

// What the folder a killed child left holds: a run left behind, saved and replayed equal, as many
// cycles as its summary says, none of those ended a second before the kill missing.
void CheckLeft(const Child& child) {
    SCOPED_TRACE("killed " + std::to_string(child.After().count()) + " ms after its first cycle");
    const std::string folder = child.Dir() + "/minuten/";
    const std::size_t ended = child.Ended();
    const std::size_t bound = child.EndedASecondBefore();
    // (Killed before its writer's first look, it left no minute.)
    EXPECT_EQ(LeftSessions(folder).size(), LatestSession(folder).empty() ? 0u : 1u);
    const std::string file = child.Dir() + "/gesichert.vaz";
    std::string summary;
    try {
        summary = SaveRecordingFile(folder, file, "Test");
    } catch (const flight::TapeError& e) {
        EXPECT_EQ(bound, 0u) << e.what() << " (" << ended << " cycles ended)";
        return;
    }
    std::ostringstream out, err;
    EXPECT_EQ(ReplayHeadless(file, out, err), 0) << out.str() << err.str();
    const std::string counted = summary.substr(summary.rfind(", ") + 2);
    const std::string replayed = out.str().substr(out.str().find("gleich: ") + 8);
    EXPECT_EQ(replayed.substr(0, replayed.find('\n')), counted) << out.str();
    const std::size_t cycles = std::stoul(counted);
    EXPECT_GE(cycles, bound) << summary << "; " << ended << " cycles ended by the kill";
    EXPECT_LE(cycles, ended + 1) << summary;
}

TEST(FlightCrash, AKilledProgramLosesAtMostItsLastSecond) {
    test::TempFolder dir("flight_crash");
    // The children are started and killed on a thread of their own, each at its moment, while
    // this one checks what the killed ones left.
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::unique_ptr<Child>> killed;
    std::thread killer([&] {
        std::mt19937 random(20260105);
        // Kills at random moments up to a second and a half after the first cycle; one in ten
        // at once.
        std::uniform_int_distribution<int> moment(0, 1500);
        std::vector<std::unique_ptr<Child>> running;
        const Clock::time_point giveUp = Clock::now() + std::chrono::minutes(2);
        int started = 0;
        while ((started < kKills || !running.empty()) && Clock::now() < giveUp) {
            while (started < kKills && running.size() < kSideBySide) {
                const int after = started % 10 == 0 ? 0 : moment(random);
                running.push_back(
                    std::make_unique<Child>(dir.Dir().string() + "/kind" + std::to_string(started),
                                            std::chrono::milliseconds(after)));
                ++started;
            }
            for (auto it = running.begin(); it != running.end();) {
                if ((*it)->Started() && (*it)->Due()) {
                    (*it)->Kill();
                    std::lock_guard lock(mutex);
                    killed.push_back(std::move(*it));
                    changed.notify_one();
                    it = running.erase(it);
                } else {
                    ++it;
                }
            }
            // The next moment of a kill, or a child's first cycle.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(running.empty()) << "the children did not start";
        std::lock_guard lock(mutex);
        killed.push_back(nullptr); // the end
        changed.notify_one();
    });
    int checked = 0;
    for (;;) {
        std::unique_ptr<Child> child;
        {
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return !killed.empty(); });
            child = std::move(killed.front());
            killed.pop_front();
        }
        if (!child) {
            break;
        }
        CheckLeft(*child);
        ++checked;
    }
    killer.join();
    EXPECT_EQ(checked, kKills);
}

} // namespace
} // namespace varex
