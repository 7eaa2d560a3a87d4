#pragma once

#include "gui/report/print_job_watch.h"
#include "gui/report/report_render.h"

// Writes the prepared page to a PDF file of the page's own size. Throws AppError.
void writeReportPdf(const PreparedReport &report, const QString &path);

// Prints the prepared page without a dialog, on the named printer (the system's
// default one when the name is empty). A printer the system does not list, or no
// printer at all, is an AppError: nothing is sent elsewhere in silence. Returns
// the job as CUPS took it, to be followed.
PrintJob printReport(const PreparedReport &report, const QString &printerName);

class QWidget;

// Prints a picture of the window's client area, as it shows on screen and at
// its on-screen size, on the system's default printer, under the job name
// given. Its failures are AppErrors, as above.
void printWindowPicture(QWidget *window, const QString &documentName);
