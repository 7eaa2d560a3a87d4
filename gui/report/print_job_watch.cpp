#include "gui/report/print_job_watch.h"

#include <cups/cups.h>

namespace {

const int lookEveryMs = 250;

// One request to the scheduler about a job, asking only for `attribute`:
// every attribute made the scheduler read the kept job from disk.
ipp_t *jobRequest(ipp_op_t operation, const char *uriName, const QString &uri, const char *attribute)
{
    ipp_t *request = ippNewRequest(operation);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, uriName, nullptr, uri.toUtf8().constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, attribute);
    return request;
}

// The state of one job (0 when the scheduler does not know it).
int jobState(const PrintJob &job)
{
    ipp_t *response = cupsDoRequest(CUPS_HTTP_DEFAULT,
        jobRequest(
            IPP_OP_GET_JOB_ATTRIBUTES, "job-uri", QStringLiteral("ipp://localhost/jobs/%1").arg(job.id), "job-state"),
        "/");
    ipp_attribute_t *state = ippFindAttribute(response, "job-state", IPP_TAG_ENUM);
    const int value = state ? ippGetInteger(state, 0) : 0;
    ippDelete(response);
    return value;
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
    const QString message = printerMessage(m_job.printer);
    cupsCancelJob2(CUPS_HTTP_DEFAULT, m_job.printer.toUtf8().constData(), m_job.id, 0);
    emit failed(message.isEmpty() ? reason : message);
    deleteLater();
}
