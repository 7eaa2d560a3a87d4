/*
 * Ties a journal's two date boxes: Enter in the first moves to the second, and startToday sets
 * both to the server's date.
 */
#include "gui/cash/period_bar.h"

#include "core/data/server_clock.h"
#include "gui/widgets/date_box.h"
#include "gui/widgets/keys.h"

PeriodBar::PeriodBar(DateBox *from, DateBox *to)
    : QObject(from)
    , m_from(from)
    , m_to(to)
{
    (new EnterMovesOn(from))->moves(from, to);
}

void PeriodBar::startToday()
{
    m_from->setDate(serverToday());
    m_to->setDate(serverToday());
    m_from->setFocus();
}
