#include "gui/report/report_output.h"

#include "gui/widgets/error_report.h"

#include <QDir>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPixmap>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryFile>
#include <QWidget>
#include <cups/cups.h>

namespace {

QPageSize pageSizeOf(const PreparedReport &report)
{
    return QPageSize(
        QSizeF(report.width, report.height), QPageSize::Millimeter, QStringLiteral("Ticket"), QPageSize::ExactMatch);
}

// Qt does not tell whether a queue takes jobs: one that refuses them would
// swallow the receipt without a word.
bool acceptsJobs(const QString &printer)
{
    cups_dest_t *dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, printer.toUtf8().constData(), nullptr);
    if (!dest)
        return true; // not a queue CUPS knows by that name: Qt's own checks apply
    const char *accepting = cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
    const bool accepts = !accepting || qstrcmp(accepting, "false") != 0;
    cupsFreeDests(1, dest);
    return accepts;
}

} // namespace

void writeReportPdf(const PreparedReport &report, const QString &path)
{
    QPdfWriter pdf(path);
    pdf.setResolution(600);
    pdf.setPageSize(pageSizeOf(report));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    QPainter painter;
    if (!painter.begin(&pdf))
        throw AppError(Said::Kind::PdfNotWritten, { path });
    paintReport(painter, pdf, report);
    painter.end();
}

namespace {

// The printer a job goes to, checked first: a printer the system does not list,
// no printer at all, a queue that refuses jobs or one in error is an AppError
// that ends with `notPrinted` (TicketNotPrinted, WindowNotPrinted).
QPrinterInfo readyPrinter(const QString &printerName, Said::Kind notPrinted)
{
    const QStringList printers = QPrinterInfo::availablePrinterNames();
    QString name = printerName;
    if (name.isEmpty()) {
        name = QPrinterInfo::defaultPrinterName();
        if (name.isEmpty())
            throw AppError(printers.isEmpty() ? Said::Kind::NoPrinterInstalled : Said::Kind::NoDefaultPrinter,
                { QVariant::fromValue(notPrinted) });
    } else if (!printers.contains(name)) {
        throw AppError(Said::Kind::PrinterNotFound, { name, QVariant::fromValue(notPrinted) });
    }
    if (!acceptsJobs(name))
        throw AppError(Said::Kind::PrinterRefusesJobs, { name, QVariant::fromValue(notPrinted) });
    const QPrinterInfo info = QPrinterInfo::printerInfo(name);
    if (info.state() == QPrinter::Error)
        throw AppError(Said::Kind::PrinterInError, { name, QVariant::fromValue(notPrinted) });
    return info;
}

} // namespace

PrintJob printReport(const PreparedReport &report, const QString &printerName)
{
    const QPrinterInfo info = readyPrinter(printerName, Said::Kind::TicketNotPrinted);
    const QString name = info.printerName();
    // The ticket goes to the queue as a PDF of its own size, as Qt would send
    // it; handed over by us, the queue gives its job's id back, the id that
    // the job watch then follows.
    QTemporaryFile pdf(QDir::temp().filePath(QStringLiteral("talvo-ticket-XXXXXX.pdf")));
    if (!pdf.open())
        throw AppError(Said::Kind::TicketNotPrepared, { name, pdf.errorString() });
    pdf.close();
    writeReportPdf(report, pdf.fileName());
    const int job = cupsPrintFile2(CUPS_HTTP_DEFAULT, name.toUtf8().constData(),
        QFile::encodeName(pdf.fileName()).constData(), "Ticket", 0, nullptr);
    if (job == 0)
        throw AppError(Said::Kind::TicketNotHandedOver, { name }, QString::fromUtf8(cupsLastErrorString()));
    return { name, job };
}

void printWindowPicture(QWidget *window, const QString &documentName)
{
    const QPrinterInfo info = readyPrinter(QString(), Said::Kind::WindowNotPrinted);
    const QString name = info.printerName();
    const QPixmap picture = window->grab();
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setDocName(documentName);
    QPainter painter;
    if (!painter.begin(&printer))
        throw AppError(Said::Kind::PrinterRefusesWindow, { name });
    // The picture keeps its size on screen: one pixel of the window's screen
    // takes as many printer dots as the two resolutions say.
    const double scale = double(printer.resolution()) / window->logicalDpiX();
    const QSizeF pictureSize = picture.deviceIndependentSize();
    painter.drawPixmap(QRectF(QPointF(0, 0), pictureSize * scale), picture, QRectF(picture.rect()));
    if (!painter.end() || printer.printerState() == QPrinter::Error)
        throw AppError(Said::Kind::WindowPrintFailed, { name });
}
