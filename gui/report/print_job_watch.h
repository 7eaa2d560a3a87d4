#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

// A job handed to CUPS: its queue and its number (0 when CUPS did not say).
struct PrintJob
{
    QString printer;
    int id = 0;
};

// Follows a print job for a few seconds without blocking the till. A job that
// stops, is aborted, or has not come out by then (a queue whose printer cannot
// be reached keeps it, retrying) is reported with the printer's own message,
// and cancelled, so that it does not come out later unexpectedly.
class PrintJobWatch : public QObject
{
    Q_OBJECT

public:
    PrintJobWatch(const PrintJob &job, int seconds, QObject *parent);

signals:
    void completed();
    void failed(const QString &printerMessage);

private:
    void look();
    void fail(const QString &reason);

    PrintJob m_job;
    int m_looksLeft;
    QTimer m_timer;
};
