// Keys that a web view's engine would swallow. Once the user taps into a page, WebKitGTK takes
// every key press for the page (scrolling, caret moves) before the window's own key events see
// it; a program that gives a key a meaning of its own (Left: back) asks for it here, at the
// engine's widget, ahead of the engine.
#pragma once

#include <functional>

class wxWebView;

// onKey gets the wx key code of each arrow, Return and Escape press (the keypad's too) while the
// page has the focus; true: handled, the engine never sees it. Other keys go on to the engine.
// No effect on a web view that is not WebKitGTK's.
void wxOnWebViewKey(wxWebView* web, std::function<bool(int keyCode)> onKey);
