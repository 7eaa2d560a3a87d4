/*
 * Finds talvo-db beside the running test program and runs a program to completion, feeding it
 * input and collecting its exit code and both output streams.
 */
#include "tests/support/program_run.h"

#include <QCoreApplication>
#include <QProcess>

QString talvoDbProgram()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/talvo-db");
}

ProgramRun runProgram(const QString &program, const QStringList &args, const QByteArray &input, int timeoutMs)
{
    QProcess process;
    process.start(program, args);
    process.write(input);
    // Closing standard input lets a program that reads it see the end.
    process.closeWriteChannel();
    // On timeout the program is killed and reported with code −1.
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return { -1, QString(), program + QStringLiteral(" did not end") };
    }
    // A crash also gives −1.
    return { process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
        QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError()) };
}
