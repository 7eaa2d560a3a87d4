/*
 * Positions and sizes top-level windows against another window's frame or the free area of the
 * window's own screen, falling back to the primary screen.
 */
#include "gui/widgets/placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

void centreOver(QWidget *window, const QWidget *over)
{
    QRect area;
    if (over)
        area = over->window()->geometry();
    else if (const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    // Moving by the difference of the two centres puts the window's middle on the area's middle.
    window->move(area.center() - window->rect().center());
}

void resizeWithinScreen(QWidget *window, int width, int height)
{
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    // Without any screen the asked size is kept; with a free area 1080 pixels high, a height of
    // 1200 is cut to 1048.
    const QSize free = screen ? screen->availableGeometry().size() - QSize(0, titleBarAllowance) : QSize(width, height);
    window->resize(std::min(width, free.width()), std::min(height, free.height()));
}
