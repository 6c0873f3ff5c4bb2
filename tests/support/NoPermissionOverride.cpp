/*
 * Saves the calling thread's effective capability words, clears three bits with raw capget and
 * capset calls, and puts the words back on destruction.
 */
#include "support/NoPermissionOverride.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace testsupport {
namespace {

bool GetCaps(__user_cap_data_struct (&data)[2]) {
    // Version 3 spreads each set over two 32-bit words; pid 0 means the calling thread.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return syscall(SYS_capget, &header, data) == 0;
}

bool SetCaps(__user_cap_data_struct (&data)[2]) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return syscall(SYS_capset, &header, data) == 0;
}

constexpr unsigned Bit(int cap) {
    return 1u << (cap % 32);
}

}  // namespace

NoPermissionOverride::NoPermissionOverride() {
    __user_cap_data_struct data[2]{};
    if (!GetCaps(data)) return;
    effective_[0] = data[0].effective;
    effective_[1] = data[1].effective;
    // All three live in the first word (capability numbers below 32).
    data[0].effective &= ~(Bit(CAP_DAC_OVERRIDE) | Bit(CAP_DAC_READ_SEARCH) | Bit(CAP_FOWNER));
    // The permitted set is left alone, so the destructor may raise these bits again.
    dropped_ = SetCaps(data);
}

NoPermissionOverride::~NoPermissionOverride() {
    if (!dropped_) return;
    __user_cap_data_struct data[2]{};
    // Read afresh so the permitted and inheritable sets are written back unchanged.
    if (!GetCaps(data)) return;
    data[0].effective = effective_[0];
    data[1].effective = effective_[1];
    SetCaps(data);
}

}  // namespace testsupport
