#pragma once

class QWidget;

// Height kept free over a window for the window manager's title bar.
constexpr int titleBarAllowance = 32;

// Places a window in the middle of another window, or of the screen's free
// area when there is none. Before it is shown, so that the window manager
// takes the place as asked.
void centreOver(QWidget *window, const QWidget *over = nullptr);

// Gives a window the size it asks for, as far as the screen's free area
// allows, room left for the window manager's title bar.
void resizeWithinScreen(QWidget *window, int width, int height);
