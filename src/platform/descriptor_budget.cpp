#include "platform/descriptor_budget.h"

#include <dirent.h>
#include <sys/resource.h>

#include <algorithm>
#include <climits>

namespace platform {

namespace {

int OpenDescriptors() {
    DIR* folder = opendir("/proc/self/fd");
    if (!folder) return 0;
    int count = -1;  // the folder's own descriptor
    while (readdir(folder)) ++count;
    closedir(folder);
    return std::max(count - 2, 0);  // "." and ".."
}

}  // namespace

int DescriptorsLeft(int margin) {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return 0;
    const rlim_t soft = limit.rlim_cur == RLIM_INFINITY ? INT_MAX : limit.rlim_cur;
    const long left =
        static_cast<long>(std::min<rlim_t>(soft, INT_MAX)) - OpenDescriptors() - margin;
    return static_cast<int>(std::max(left, 0L));
}

void RaiseDescriptorLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return;
    const rlim_t wanted = std::min<rlim_t>(limit.rlim_max, kRaisedDescriptorLimit);
    if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < wanted) {
        limit.rlim_cur = wanted;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

}  // namespace platform
