/*
 * Reads and writes the project header. ReadPrjHeader walks the parsed root's attribute list and
 * refuses a header at the first attribute it does not know. WritePrjHeader builds the fixed text
 * in a buffer and writes it through Utf16File_C, removing the file when anything fails.
 * prjLanguageText serves the writer and keeps every unknown code as "EN".
 */
#include "base/project/PrjHeader.h"

#include <cstdio>
#include <string_view>

#include "base/vusys/vuPath.h"
#include "base/vuxml/Utf16File.h"
#include "base/vuxml/vuXParser.h"
#include "base/vusys/WideTextBuffer.h"

namespace {

bool isText(const char16_t* text, std::u16string_view expected) {
    // A null name or value never matches, so a missing text counts as different from every
    // expected one.
    return text && std::u16string_view(text) == expected;
}

}  // namespace

const char16_t* prjLanguageText(int language) {
    switch (language) {
        case prjLanguageCHT: return u"CHT";
        case prjLanguageCHS: return u"CHS";
        default: return u"EN";
    }
}

PrjHeader_S ReadPrjHeader(const vuXElement_S* element) {
    // The result starts not valid and in English, so a missing language attribute leaves "EN", and
    // root is recorded even for a refused header.
    PrjHeader_S header{0, element, nullptr, nullptr, prjLanguageEN};
    if (!element || !isText(element->name, u"bwPROJECT")) return header;
    for (const vuXNode_S* node = element->attributeHead; node; node = node->next) {
        const auto* attribute = static_cast<const vuXAttribute_S*>(node);
        // An attribute without name or value is skipped rather than refused.
        if (!attribute->name || !attribute->value) continue;
        if (isText(attribute->name, u"name")) {
            header.name = attribute->value;
        } else if (isText(attribute->name, u"poi")) {
            header.poi = attribute->value;
        } else if (isText(attribute->name, u"language") && isText(attribute->value, u"EN")) {
            header.language = prjLanguageEN;
        } else if (isText(attribute->name, u"language") && isText(attribute->value, u"CHT")) {
            header.language = prjLanguageCHT;
        } else if (isText(attribute->name, u"language") && isText(attribute->value, u"CHS")) {
            header.language = prjLanguageCHS;
        } else {
            // Returns with valid still 0; name or poi may already be filled from earlier
            // attributes.
            return header;  // another language text or another attribute: not a project header
        }
    }
    // Example: name, poi and language "CHS" give valid 1 and language 3. A header with only name
    // and language gives valid 0.
    header.valid = header.name && header.poi ? 1 : 0;
    return header;
}

bool WritePrjHeader(const char16_t* path, int language) {
    WideTextBuffer text(WideTextBuffer::growStep);
    text.Append(u"<bwPROJECT\n");
    text.Append(u"    name=\"bwuser\"\n");
    text.Append(u"    language=\"");
    text.Append(prjLanguageText(language));
    text.Append(u"\"\n");
    text.Append(u"    poi=\"bwuser.poi\"\n");
    text.Append(u"    >\n");
    text.Append(u"\n");
    text.Append(u"</bwPROJECT>\n");

    Utf16File_C file;
    if (!file.Open(Utf16File_C::modeWrite, path)) return false;
    // The length is counted in char16_t units, the unit Write's result is compared in.
    const int count = static_cast<int>(text.GetLength());
    const bool written = file.Write(text.GetText(), count) == count;
    // Close runs before written is tested, so the file is closed even after a short write.
    if (file.Close() && written) return true;
    // Removes the file that was begun, through its native path, so no partial header is left to be
    // parsed later.
    std::remove(vuNativePath(path).c_str());
    return false;
}
