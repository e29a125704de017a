// A failed wx check fails the running test at once. wx's own handler shows a box that waits for
// a click, and under a virtual display nobody clicks: the test would only end at its time-out.
#pragma once

#include <gtest/gtest.h>

#include <wx/debug.h>
#include <wx/string.h>

inline void FailTestsOnWxAsserts() {
    wxSetAssertHandler([](const wxString& file, int line, const wxString& func, const wxString& cond,
                          const wxString& msg) {
        ADD_FAILURE() << "wx assert " << cond.utf8_string() << " in " << func.utf8_string() << " ("
                      << file.utf8_string() << ":" << line << "): " << msg.utf8_string();
    });
}
