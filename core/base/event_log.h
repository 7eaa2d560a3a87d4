#pragma once

#include <QLoggingCategory>

// What the program did, for a support person: its start and end, every message
// shown to the user, every validation, un-validation and receipt shown again.
// Written through Qt's logging, to standard error and to the system log, which
// the journal keeps on systemd machines ("journalctl -t TALVO").
Q_DECLARE_LOGGING_CATEGORY(talvoEvents)

// From now on Qt's messages also go to the system log, under the name given.
void startEventLog(const char *programName);

// One line to the system log under the name TALVO, whatever the program's
// own log: what an auditor lists with "journalctl -t TALVO".
void writeAnchorToSystemLog(const QString &line);
