#include "base/vuxml/vuXmlDtd.h"

// The project header "bwuser.bwx": a root tag with three text attributes and no text.
const vuXmlDtdRow_S vuXmlDtdTable[] = {
    {u"bwPROJECT", 0, nullptr, 3, u"name:S;language:S;poi:S", 0},
    {nullptr, 0, nullptr, 0, nullptr, 0},
};
