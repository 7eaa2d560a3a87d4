#include "gui/widgets/placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

void centreOver(QWidget *window, const QWidget *over)
{
    QRect area;
    if (over)
        area = over->window()->geometry();
    else if (const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    window->move(area.center() - window->rect().center());
}
