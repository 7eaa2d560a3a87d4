/*
 * Follows one CUPS print job by polling the queue on a timer until the job completes, stops, or
 * runs out of time. newestJobOf gives the highest job id the current user has on a printer. A
 * PrintJobWatch starts polling as soon as it is built and asks about its job every 250 ms. At the
 * end it stops the timer, emits completed or failed, and deletes itself. On failure it first
 * cancels the job and reports the printer's own state message, falling back to its own reason when
 * the printer gives none.
 */
#include "platform/report/print_job_watch.h"

#include <cups/cups.h>

namespace {

const int lookEveryMs = 250;

// The state of one job of the queue (0 when it is not listed).
int jobState(const PrintJob &job)
{
    cups_job_t *jobs = nullptr;
    // Asks for jobs in every state and from every user (myjobs 0), so a job that is already
    // completed is still listed and found.
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, job.printer.toUtf8().constData(), 0, CUPS_WHICHJOBS_ALL);
    int state = 0;
    for (int i = 0; i < count; ++i) {
        if (jobs[i].id == job.id)
            state = jobs[i].state;
    }
    cupsFreeJobs(count, jobs);
    return state;
}

// What the queue says of its printer ("The printer may not exist or is unavailable").
QString printerMessage(const QString &printer)
{
    cups_dest_t *dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, printer.toUtf8().constData(), nullptr);
    if (!dest)
        return QString();
    const char *message = cupsGetOption("printer-state-message", dest->num_options, dest->options);
    const QString text = message ? QString::fromUtf8(message) : QString();
    cupsFreeDests(1, dest);
    return text;
}

} // namespace

int newestJobOf(const QString &printer)
{
    cups_job_t *jobs = nullptr;
    // Here myjobs is 1, so only the current user's jobs count. The result is 0 when none are
    // listed.
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, printer.toUtf8().constData(), 1, CUPS_WHICHJOBS_ALL);
    int newest = 0;
    for (int i = 0; i < count; ++i)
        newest = std::max(newest, jobs[i].id);
    cupsFreeJobs(count, jobs);
    return newest;
}

PrintJobWatch::PrintJobWatch(const PrintJob &job, int seconds, QObject *parent)
    : QObject(parent)
    , m_job(job)
    , m_looksLeft(seconds * 1000 / lookEveryMs)
{
    m_timer.setInterval(lookEveryMs);
    connect(&m_timer, &QTimer::timeout, this, &PrintJobWatch::look);
    m_timer.start();
}

void PrintJobWatch::look()
{
    const int state = jobState(m_job);
    if (state == IPP_JSTATE_COMPLETED) {
        m_timer.stop();
        emit completed();
        deleteLater();
    } else if (state == IPP_JSTATE_STOPPED || state == IPP_JSTATE_ABORTED || state == IPP_JSTATE_CANCELED) {
        fail(QStringLiteral("le travail a été arrêté"));
    } else if (--m_looksLeft <= 0) {
        fail(QStringLiteral("il n'est pas sorti"));
    }
}

void PrintJobWatch::fail(const QString &reason)
{
    m_timer.stop();
    // Read before the cancel request, so the message is the queue's view at the moment of failure.
    const QString message = printerMessage(m_job.printer);
    cupsCancelJob2(CUPS_HTTP_DEFAULT, m_job.printer.toUtf8().constData(), m_job.id, 0);
    emit failed(message.isEmpty() ? reason : message);
    deleteLater();
}
