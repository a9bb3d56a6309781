#pragma once
// Another program on the same machine, for the tests of one program per layout and per card: a
// child process that runs `take` (it takes its locks as a program does and keeps what it took:
// it never returns from its own start), tells the test whether it got them, and keeps them until
// the object goes, or until Crash() ends it the hard way (SIGKILL), as a program that crashes.
// Made before the test starts a thread of its own (a child starts with the calling thread only).
#include <functional>

#include <sys/types.h>

namespace varex::test {

class OtherProgram {
public:
    explicit OtherProgram(const std::function<bool()>& take);
    ~OtherProgram();
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;

    pid_t Pid() const { return pid_; }
    // Whether `take` got what it took.
    bool Took() const { return took_; }
    // Ends the program without letting it tidy up, and waits until it has gone.
    void Crash();

private:
    void Wait();

    pid_t pid_ = -1;
    int keep_ = -1; // the program runs until this end is closed
    bool took_ = false;
};

} // namespace varex::test
