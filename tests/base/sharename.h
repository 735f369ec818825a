#pragma once

#include <atomic>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

// A shared-memory object name of this test run alone, unlinked when the
// test is done (the library itself never unlinks).
class ScopedShareName
{
public:
    explicit ScopedShareName(const char* tag)
    {
        static std::atomic<int> counter{0};
        mName = std::string("vyr-test-") + tag + "-" + std::to_string(getpid()) + "-" +
                std::to_string(counter++);
        shm_unlink(mName.c_str());
    }
    ~ScopedShareName() { shm_unlink(mName.c_str()); }

    ScopedShareName(const ScopedShareName&) = delete;
    ScopedShareName& operator=(const ScopedShareName&) = delete;

    const char* c_str() const { return mName.c_str(); }
    const std::string& str() const { return mName; }

private:
    std::string mName;
};
