// How the store reports a failure. Every module of base/ keeps these rules; headers that report
// failures point here instead of restating them.
//
//  1. Outside, a code or a bool: true, 0 (prjErrOk, ArchiveErr_E::None, ...) or a record is
//     success; false, another code, null or -1 is failure. Enums of results are codes, and
//     their values and the texts shown for them (prjErrText) never change.
//  2. The detail is one text, a std::u16string, in one of two places:
//     a. a function takes it as an out-parameter `std::u16string& error` and sets it on every
//        failure (callers read it only after a failure; an optional text is never a pointer);
//     b. an object that keeps state between calls (a database, a writer, a settings key, the
//        workspace manager) keeps the last failure's text in a member. Each public operation
//        that can fail clears it first, so after a success it is empty and after a failure it
//        is that failure's text, never an older one.
//  3. Every failure path sets a non-empty text: what was being done, to which file or object,
//     and why ("Cannot delete \"/w/p\": Permission denied."). A failure with no text is a bug.
//  4. No text lives in a global: two threads or two callers never see each other's failures.
//  5. A caller that reports a failure further passes the callee's text on unchanged, or puts
//     it after its own words; a caller that only cleans up may drop it.
#pragma once

#include <string>
