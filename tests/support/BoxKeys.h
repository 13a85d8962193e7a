#pragma once
// Real keys for a real box: once a message box, question, input or file box
// is up (shown by the program, not answered by script), each key is pressed
// in the box's focused control, as a user types it. A box closed by a key's
// press gets no release: the release lands where the focus goes back to
// (`under`, a control of the window under the box), as it does on a
// keyboard. A box still open once the keys are spent is closed so that no
// test hangs, and the test learns it from Answered().
#include <QList>
#include <QWidget>

namespace BoxKeys {

// A program ended by an earlier test (the login closed: the application
// asked to exit) makes every later wait, a real box's too, return at once:
// a test that shows real boxes starts here.
void ResetLoops();
// Schedules the keys for the next box that comes up (within a few seconds).
void Press(const QList<int>& keys, QWidget* under);
// Holds `key` down on the next box that comes up (or a window of the
// program's own that asks, modal over `under`), as a keyboard does on an X
// server: the press in the box, then `repeats` repeats (each a release and a
// press at one moment, which the toolkit marks as repeats only when `marked`:
// it often misses them), then the release. Each goes where the focus is at
// its moment (the box while it is up, then the window under it, `under`
// when the focus is nowhere).
void Hold(int key, int repeats, bool marked, QWidget* under);
// Waits for the hold to end with the key's release.
void WaitForRelease();
// Whether the last box driven closed by its keys alone.
bool Answered();
// The text of the last box driven (its prompt), for the record.
QString LastText();

}  // namespace BoxKeys
