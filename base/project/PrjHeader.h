// The project header "bwuser.bwx": it marks a folder as a project and names the project's
// language and database file.
//
// Encoding: the byte-order mark FF FE, then UTF-16LE; every line ends with CR LF (0D 00 0A 00);
// no XML declaration. Written byte for byte as these seven lines:
//   <bwPROJECT
//       name="bwuser"            always the literal base name, not the project's name
//       language="EN"            "EN", "CHT" or "CHS"
//       poi="bwuser.poi"         always the folder's database file
//       >
//   (an empty line)
//   </bwPROJECT>
//
// Reading goes through the XML layer with the table row {bwPROJECT, root, attributes
// "name:S;language:S;poi:S", no text}; ReadPrjHeader then refuses a header whose root is not
// "bwPROJECT", whose language is not one of the three texts (case matters), that has another
// attribute, or that lacks name or poi. A missing language means "EN". The values of name and
// poi are not used: the database is always the folder's "bwuser.poi".
#pragma once

#include <cstdint>

struct vuXElement_S;

// Language codes of a project.
enum : int { prjLanguageEN = 1, prjLanguageCHT = 2, prjLanguageCHS = 3 };

struct PrjHeader_S {
    uint8_t valid;               // 1 when the header passed every check
    const vuXElement_S* root;    // the parsed root element the result was read from
    const char16_t* name;        // the name attribute's value; null when missing
    const char16_t* poi;         // the poi attribute's value; null when missing
    int language;                // prjLanguageEN (also when the attribute is missing) .. CHS
};

// Checks a parsed header's root element (null gives a header that is not valid).
PrjHeader_S ReadPrjHeader(const vuXElement_S* element);

// "CHT" for 2, "CHS" for 3, "EN" for every other value (0 included).
const char16_t* prjLanguageText(int language);

// Writes the header with the language's text at path, replacing any file. True only when the
// whole header was written; a failed write removes what it had begun.
bool WritePrjHeader(const char16_t* path, int language);
