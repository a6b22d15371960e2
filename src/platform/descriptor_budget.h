// How many more file descriptors the process may open: the soft RLIMIT_NOFILE less the
// descriptors open now, less a margin kept for the files, the loop and the look-ups.
#pragma once

namespace platform {

int DescriptorsLeft(int margin);

}  // namespace platform
