#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// A program the tests run as a user would (talvo-db, runuser, isql-fb): its
// exit code (-1 when it crashed or did not end in time) and what it said.
struct ProgramRun
{
    int code = -1;
    QString out;
    QString err;
    QString said() const { return out + err; }
};

// talvo-db, built beside the test programs.
QString talvoDbProgram();
// Runs `program` with `input` on its standard input, waiting at most `timeoutMs`.
ProgramRun runProgram(
    const QString &program, const QStringList &args, const QByteArray &input = {}, int timeoutMs = 600000);
