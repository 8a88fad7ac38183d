#pragma once

// A disk that is full after a few bytes, without root rights: the process's file size limit makes every
// write past it fail (EFBIG) the way a full disk fails a write (ENOSPC), through whatever code writes the
// file. The limit is lifted again when the object goes.

#include <csignal>
#include <cstddef>
#include <sys/resource.h>

namespace test_support {

class SmallDisk {
public:
    explicit SmallDisk(std::size_t bytes) {
        m_active = ::getrlimit(RLIMIT_FSIZE, &m_saved) == 0;
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN); // a refused write, not the end of the process
        if (m_active) {
            rlimit limit = m_saved;
            limit.rlim_cur = static_cast<rlim_t>(bytes);
            m_active = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
        }
    }
    ~SmallDisk() {
        if (m_active) {
            ::setrlimit(RLIMIT_FSIZE, &m_saved);
        }
        std::signal(SIGXFSZ, m_previousHandler);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool active() const { return m_active; }

private:
    rlimit m_saved{};
    bool m_active = false;
    void (*m_previousHandler)(int) = SIG_DFL;
};

} // namespace test_support
