#pragma once
// A script of key presses played into the designer while DesignerShow runs, so that hosts
// which cannot send keys themselves (a C host, a host program run off screen) are tested
// as a user drives them. It is read from the file the environment variable
// KIVO_KEY_SCRIPT names, and does nothing without it. One step per line:
//
//   wait TEXT        until a window whose title (or, for a message, whose text) holds
//                    TEXT is shown and no other modal window is above it (a window that
//                    belongs to the modal one, as the help window does, is not below it;
//                    at most 20 seconds); the keys of the steps after it go to that window
//   key SEQUENCE     presses and releases a key with its modifiers: "Ctrl+S", "Return"
//   type TEXT        types the characters of TEXT
//   sleep MS         lets the designer run for MS milliseconds
//   close            closes the window the keys go to, as its title bar's button does
//
// Blank lines and lines starting with "#" are skipped. The keys travel as key events
// to the focused control of the window, through the window's own key routing, as typed
// keys do. A script that cannot be read, or a step that fails, ends the process with
// status 3 and a message on standard error naming the line: nobody else would answer
// the window the script stopped in.

// Starts playing the script, if there is one; the steps run once the event loop does.
void KideStartKeyScript();
