// The file descriptors of the process. DescriptorsLeft: how many more it may open, the soft
// RLIMIT_NOFILE less the descriptors open now, less a margin kept for the files, the loop and
// the look-ups.
#pragma once

namespace platform {

int DescriptorsLeft(int margin);

// Raises the soft RLIMIT_NOFILE toward the hard one (to at most kRaisedDescriptorLimit), as
// scanners do at their start: many probes at once need a descriptor each, and a low soft
// limit would leave them one at a time. A limit already that high stays.
inline constexpr unsigned long kRaisedDescriptorLimit = 65536;
void RaiseDescriptorLimit();

}  // namespace platform
