/*
 * Measures the process's resident memory in KiB from Linux's /proc/self files, with getrusage as
 * the fallback. Start picks the source and takes the base, and PeakKiB reads that same source
 * afterwards, so the two figures stay comparable.
 */
#include "bench/decode/PeakMemory.h"

#include <sys/resource.h>

#include <cstdio>
#include <cstring>

namespace benchdecode {

namespace {

// A "Name:   123 kB" line of /proc/self/status, in KiB; -1 when absent.
int64_t StatusKiB(const char* name) {
    std::FILE* f = std::fopen("/proc/self/status", "rb");
    if (f == nullptr) return -1;
    char line[256];
    int64_t value = -1;
    const size_t n = std::strlen(name);
    while (std::fgets(line, sizeof line, f) != nullptr) {
        // The colon makes the whole name match rather than a prefix; after n equal characters
        // line[n] is at worst the terminator.
        if (std::strncmp(line, name, n) == 0 && line[n] == ':') {
            long long v = 0;
            if (std::sscanf(line + n + 1, "%lld", &v) == 1) value = v;
            break;
        }
    }
    std::fclose(f);
    return value;
}

int64_t MaxRssKiB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return int64_t(u.ru_maxrss);
}

bool ResetHighWater() {
    std::FILE* f = std::fopen("/proc/self/clear_refs", "wb");
    if (f == nullptr) return false;
    const bool ok = std::fputs("5", f) >= 0;
    return std::fclose(f) == 0 && ok;
}

}  // namespace

void PeakMemory::Start() {
    // PeakKiB will depend on VmHWM, so a reset without a readable mark falls back too.
    exact_ = ResetHighWater() && StatusKiB("VmHWM") >= 0;
    base_ = exact_ ? StatusKiB("VmRSS") : MaxRssKiB();
}

int64_t PeakMemory::PeakKiB() const { return exact_ ? StatusKiB("VmHWM") : MaxRssKiB(); }

}  // namespace benchdecode
