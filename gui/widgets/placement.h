#pragma once

class QWidget;

// Places a window in the middle of another window, or of the screen's free
// area when there is none. Before it is shown, so that the window manager
// takes the place as asked.
void centreOver(QWidget *window, const QWidget *over = nullptr);
