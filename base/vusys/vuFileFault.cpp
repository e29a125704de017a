#include "base/vusys/vuFileFault.h"

#include <cerrno>

namespace {
vuFileFault_F& handler() {
    static vuFileFault_F h;
    return h;
}
}  // namespace

bool vuFileFaultDetail::installed = false;

void vuSetFileFault(vuFileFault_F h) {
    handler() = std::move(h);
    vuFileFaultDetail::installed = static_cast<bool>(handler());
}

bool vuFileFaultDetail::Ask(vuFileOp_E op, std::u16string_view path) {
    const vuFileFault_F& h = handler();
    const int before = errno;
    errno = 0;
    if (!h || !h(op, path)) {
        errno = before;
        return false;
    }
    if (errno == 0) errno = EIO;  // a handler may set its own (ENOSPC for a full disk)
    return true;
}
