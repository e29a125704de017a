// The DTD table: the static list of the tags a document may hold, which tags each may sit in,
// which attributes each declares and whether it may hold text. The checking parser builds its
// DTD object from a table and refuses every element or attribute the table does not allow.
//
// A row: tag; parent count and parent list (tag names separated by ":"; none for a root tag);
// attribute count and attribute list (entries separated by ";"); text allowed. An
// attribute entry is the name, ":" and one type letter, and for "F" and "O" further
// ":"-separated values. The table ends with a row whose tag is null.
#pragma once

#include <cstdint>

// Attribute type codes of the type letters ("S" 1, "F" 2, "O" 3, "A" 4, "P" 5, "T" 7, "N" 8;
// no letter gives 6). Types 2 and 3 carry a list of values.
enum : uint8_t {
    vuXmlAttrS = 1, vuXmlAttrF = 2, vuXmlAttrO = 3, vuXmlAttrA = 4,
    vuXmlAttrP = 5, vuXmlAttrT = 7, vuXmlAttrN = 8,
};

struct vuXmlDtdRow_S {
    const char16_t* tag;          // null ends the table
    int parentCount;              // pieces expected in parents
    const char16_t* parents;      // "a:b"; null when parentCount is 0
    int attributeCount;           // pieces expected in attributes
    const char16_t* attributes;   // "name:S;kind:F:x:y"; null when attributeCount is 0
    uint8_t textAllowed;          // 1: the element may hold character data
};

// The program's table: one row, the project header's root element "bwPROJECT".
extern const vuXmlDtdRow_S vuXmlDtdTable[];
