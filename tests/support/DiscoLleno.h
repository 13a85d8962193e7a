#pragma once
// A disk that fills up: files of this process cannot grow past `bytes` while
// the object lives (a write past it comes short, as on a full disk).
#include <csignal>
#include <sys/resource.h>

class DiscoLleno {
public:
    explicit DiscoLleno(rlim_t bytes) {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &antes_);
        rlimit r = antes_;
        r.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &r);
    }
    ~DiscoLleno() { setrlimit(RLIMIT_FSIZE, &antes_); }
    DiscoLleno(const DiscoLleno&) = delete;
    DiscoLleno& operator=(const DiscoLleno&) = delete;

private:
    rlimit antes_{};
};
