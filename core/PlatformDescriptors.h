// SPDX-License-Identifier: GPL-3.0-or-later
// The three calls on an open file that differ between the systems by name only; NewFile's loop
// around them is shared (Platform.cpp).
#pragma once

#include <cstddef>

namespace TourData::platform::detail {

// Bytes written, or -1 with errno set.
long WriteSome(int fd, const char* bytes, std::size_t count);
// 0, or -1 with errno set.
int SyncDescriptor(int fd);
int CloseDescriptor(int fd);

}  // namespace TourData::platform::detail
