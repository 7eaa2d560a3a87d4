#pragma once

#include "core/record/record_check.h"

#include <QString>
#include <QStringList>

// "talvo-db verify"'s findings in French, one line each, most serious first,
// then a line per anchor and the count.
QStringList verifyReport(const RecordCheck &check);
