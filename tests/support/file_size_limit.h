#pragma once
// A full disk without a mount: while a FileSizeLimit lives, no file of this
// process grows beyond the given size, and a write that would grow it fails
// (with the signal the system raises for it ignored). Everything is put back
// when it ends, so the tests after it write as usual.
#include <csignal>
#include <sys/resource.h>

namespace pelmora::testing {

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        ::sigaction(SIGXFSZ, &ignore, &oldAction_);
        ::getrlimit(RLIMIT_FSIZE, &oldLimit_);
        rlimit limit = oldLimit_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &oldLimit_);
        ::sigaction(SIGXFSZ, &oldAction_, nullptr);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    struct sigaction oldAction_ {};
    rlimit oldLimit_{};
};

} // namespace pelmora::testing
