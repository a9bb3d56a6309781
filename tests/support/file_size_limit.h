#pragma once
// A file-size limit for the life of the object, to make writes fail in tests (as a full disk
// would; it holds for root too). SIGXFSZ is at its default while the limit holds, as in a
// program started from a shell, so a writer that does not ignore it ends the test program.
#include <csignal>
#include <sys/resource.h>

namespace varex::test {

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        struct sigaction def {};
        def.sa_handler = SIG_DFL;
        ::sigemptyset(&def.sa_mask);
        ::sigaction(SIGXFSZ, &def, &oldAction_);
        ::getrlimit(RLIMIT_FSIZE, &old_);
        rlimit small = old_;
        small.rlim_cur = bytes;
        ok_ = ::setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        ::sigaction(SIGXFSZ, &oldAction_, nullptr);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    // The limit is in force.
    bool Ok() const { return ok_; }

private:
    rlimit old_{};
    struct sigaction oldAction_ {};
    bool ok_ = false;
};

} // namespace varex::test
