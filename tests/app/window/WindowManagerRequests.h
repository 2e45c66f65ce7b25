#pragma once
// What a window manager sends a window on the player's behalf (Xlib, on DISPLAY). Kept apart
// from the tests because Xlib's header defines macros (Status, Bool, None) that clash with C++.
namespace kvtest {

// The close button: a WM_DELETE_WINDOW client message. False when the display cannot be opened.
bool RequestClose(unsigned long window);

}  // namespace kvtest
