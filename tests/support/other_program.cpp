#include "support/other_program.h"

#include <csignal>
#include <cstdlib>

#include <sys/wait.h>
#include <unistd.h>

namespace varex::test {

OtherProgram::OtherProgram(const std::function<bool()>& take) {
    int keep[2];
    int told[2];
    if (::pipe(keep) != 0 || ::pipe(told) != 0) {
        return;
    }
    pid_ = ::fork();
    if (pid_ == 0) {
        ::close(keep[1]);
        ::close(told[0]);
        const char took = take() ? '1' : '0';
        [[maybe_unused]] const ssize_t n = ::write(told[1], &took, 1);
        char end = 0;
        while (::read(keep[0], &end, 1) > 0) {
        }
        std::_Exit(0); // what it holds goes with the process
    }
    ::close(keep[0]);
    ::close(told[1]);
    keep_ = keep[1];
    char took = '0';
    took_ = pid_ > 0 && ::read(told[0], &took, 1) == 1 && took == '1';
    ::close(told[0]);
}

OtherProgram::~OtherProgram() {
    Wait();
}

void OtherProgram::Crash() {
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
    }
    Wait();
}

void OtherProgram::Wait() {
    if (keep_ >= 0) {
        ::close(keep_);
        keep_ = -1;
    }
    if (pid_ > 0) {
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }
}

} // namespace varex::test
