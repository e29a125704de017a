// The order of POI names in the search list: alphabetical as a reader expects it, the same on
// every machine and in every locale (the list must not change with the user's settings).
//
// Levels, each deciding only when every earlier one ties over the whole names:
//   1. Characters without case or accent: blanks, punctuation and symbols < digits < letters
//      ("a" to "z"; a Latin-1 letter with an accent counts as its base letter, "é" as "e",
//      "ß" as "s", "æ" as "a", "ø" as "o") < every other character, in code-unit order. A
//      name that is the beginning of another comes first.
//   2. Accents: a letter without accent before the same letter with one; accents among
//      themselves in code-unit order.
//   3. Case: at the first difference, the lower-case letter comes first ("abc" < "Abc").
//   4. Code units: two different names never compare equal.
#pragma once

#include <string_view>

// < 0, 0 or > 0 as a sorts before, with or after b.
int HhCompareNames(std::u16string_view a, std::u16string_view b);
