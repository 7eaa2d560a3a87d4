#include "gui/cash/period_bar.h"

#include "gui/widgets/date_box.h"

#include <QKeyEvent>

PeriodBar::PeriodBar(DateBox *from, DateBox *to)
    : QObject(from)
    , m_from(from)
    , m_to(to)
{
    from->installEventFilter(this);
}

void PeriodBar::startToday()
{
    m_from->setDate(QDate::currentDate());
    m_to->setDate(QDate::currentDate());
    m_from->setFocus();
}

bool PeriodBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_from && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            m_to->setFocus();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void centreOnParentWindow(QWidget *window)
{
    if (QWidget *parent = window->parentWidget())
        window->move(parent->window()->geometry().center() - window->rect().center());
}
