/*
 * Shows a prepared report as an image rendered at scale 5, in a scroll area, with buttons to print
 * it, save it as a PDF or close. Button captions and the window title come from the designTexts
 * table, applied by object name through a Translator in the interface language. Print sends the
 * page to the report's own printer through printReport, and the PDF goes through writeReportPdf to
 * a path the user picks.
 */
#include "gui/report/report_preview.h"
#include "gui/widgets/placement.h"

#include "gui/report/report_output.h"
#include "gui/widgets/error_report.h"
#include "gui/widgets/translator.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
// The window's design texts, by object name ("" for its caption): the
// translator takes them from here.
const Translator::DesignTexts designTexts {
    { "", "Aperçu du ticket" },
    { "printButton", "Imprimer" },
    { "pdfButton", "Enregistrer en PDF…" },
    { "closeButton", "Fermer" },
};
} // namespace

ReportPreview::ReportPreview(const PreparedReport &report, QWidget *parent)
    : QDialog(parent)
    , m_report(report)
{
    auto *page = new QLabel(this);
    page->setObjectName(QStringLiteral("page"));
    page->setPixmap(QPixmap::fromImage(renderReportImage(report, 5)));
    page->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    auto *scroll = new QScrollArea(this);
    scroll->setWidget(page);
    scroll->setWidgetResizable(true);
    scroll->setBackgroundRole(QPalette::Dark);

    auto *buttons = new QDialogButtonBox(this);
    // The buttons start with empty text; the translator fills each from designTexts by object
    // name, so the names must match the table's keys.
    QPushButton *print = buttons->addButton(QString(), QDialogButtonBox::ActionRole);
    print->setObjectName(QStringLiteral("printButton"));
    QPushButton *pdf = buttons->addButton(QString(), QDialogButtonBox::ActionRole);
    pdf->setObjectName(QStringLiteral("pdfButton"));
    buttons->addButton(QString(), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("closeButton"));
    // Created after every object name is set, so each button gets its caption.
    m_texts = Translator::forDesignTexts(this, Localizer::interfaceLanguage(), designTexts);
    connect(print, &QPushButton::clicked, this, guard(this, &ReportPreview::printClick));
    connect(pdf, &QPushButton::clicked, this, guard(this, &ReportPreview::savePdfClick));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(scroll);
    layout->addWidget(buttons);
    // The width fits the rendered page plus 60 pixels for the frame and scroll bar; the height is
    // fixed at 700.
    resize(page->pixmap().width() + 60, 700);
    centreOver(this, parent);
}

void ReportPreview::printClick()
{
    // Unlike ReceiptReport::print, the returned job is not kept or watched here.
    printReport(m_report, m_report.printer);
}

void ReportPreview::savePdfClick()
{
    const QString path = QFileDialog::getSaveFileName(this, m_texts->GetText(QStringLiteral("Enregistrer le ticket")),
        QStringLiteral("ticket.pdf"), QStringLiteral("PDF (*.pdf)"));
    // An empty path means the file dialog was cancelled, and nothing is written.
    if (!path.isEmpty())
        writeReportPdf(m_report, path);
}
