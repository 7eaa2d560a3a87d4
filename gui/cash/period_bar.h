#pragma once

#include <QObject>

class DateBox;

// The period bar of the journal windows: Enter in "Du" moves to "Au"; the
// window opens on today.
class PeriodBar : public QObject
{
public:
    PeriodBar(DateBox *from, DateBox *to);

    // Both boxes on today, the focus in "Du".
    void startToday();

private:
    DateBox *m_from;
    DateBox *m_to;
};
