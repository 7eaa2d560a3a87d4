#pragma once

// From now on, Enter presses the focused push or tool button in every window
// of the program, as Space does. Idempotent.
void pressFocusedButtonsOnEnter();
