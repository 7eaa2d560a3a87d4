#include "gui/cash/period_bar.h"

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
    m_from->setDate(QDate::currentDate());
    m_to->setDate(QDate::currentDate());
    m_from->setFocus();
}
