#include "base/vusys/vuFd.h"

#include <cstring>

#include "base/vusys/vuText.h"
#include "base/vusys/vuWString.h"

std::u16string vuErrnoText(int err) { return vuUtf8ToUtf16(std::strerror(err)); }

std::u16string vuCannotText(std::string_view operation, std::u16string_view path, int err) {
    return vuFormat(u"Cannot %s \"%s\": %s.", std::string(operation), path, vuErrnoText(err));
}
