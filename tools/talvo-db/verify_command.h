#pragma once

#include <QStringList>
#include <QTextStream>

// talvo-db verify DATABASE [--anchor N:HEX]...: prints the findings, returns
// the exit status (0 only when all is intact, 1 when not, 2 for a wrong
// command line).
int runVerify(const QStringList &args, QTextStream &out, QTextStream &err);
