// The one name check for every name that becomes a folder or file name of the project store:
// new projects, save as, templates, renames, imports and icon names.
//
// A name passes only when it travels unchanged to the Windows side and cannot leave the folder
// it is made in. Refused:
//   1. the empty name, "." and "..", and any name that starts with "." (hidden, and the store's
//      own staging folders start with one);
//   2. "/" and "\" (a second folder level, or one on the Windows side);
//   3. control characters (U+0000 to U+001F and U+007F) and any of : * ? " < > |
//   4. a final "." or blank (Windows drops them, so two names would meet);
//   5. the Windows device names CON, PRN, AUX, NUL, COM1 to COM9 and LPT1 to LPT9, in any case
//      and also with an extension ("con.txt" is the device too);
//   6. a lone surrogate (the name would not survive the trip to a file system name);
//   7. names longer than 255 bytes in UTF-8 (the Linux limit for one name).
#pragma once

#include <string_view>

bool prjIsSafeName(std::u16string_view name);
