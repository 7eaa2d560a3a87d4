#pragma once

#include <QDate>

// The server's today: the date the windows propose, the same clock as the
// record's and the Zs' (a station whose own clock is wrong proposes the
// shop's date). The station's own date when the database does not answer.
QDate serverToday();
