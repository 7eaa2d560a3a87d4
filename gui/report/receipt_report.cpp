/*
 * Builds a global ticket's receipt for a window and prints, previews or designs it. Rows come from
 * receiptRows, ordered by line time for the checkout and by sale time for the sales list. prepare
 * reads the layout file anew on every call and falls back to the built-in layout when the file is
 * missing or damaged. Fallbacks and missing pictures are reported through notice, each once for
 * the object's lifetime. A printed job is followed by a PrintJobWatch, whose failure also becomes
 * a notice.
 */
#include "gui/report/receipt_report.h"

#include "gui/report/report_designer.h"
#include "gui/report/report_output.h"
#include "gui/report/report_preview.h"
#include "gui/widgets/error_report.h"
#include "gui/widgets/translator.h"

#include <QFileInfo>

ReceiptReport::ReceiptReport(Source source, QWidget *window)
    : QObject(window)
    , m_source(source)
    , m_window(window)
    , m_layout { source == Source::Checkout ? builtInReceiptLayout() : builtInSalesListReceiptLayout(), QString() }
{
}

Rows ReceiptReport::rows(int ticketNumber) const
{
    return receiptRows(ticketNumber, m_source == Source::Checkout ? ReceiptOrder::LineTime : ReceiptOrder::SaleTime);
}

namespace {
// How long a printed ticket is followed.
const int followSeconds = 8;
} // namespace

PreparedReport ReceiptReport::prepare(int ticketNumber)
{
    const Rows ticket = rows(ticketNumber);
    m_layout = loadReceiptLayout();
    // When the file is missing or damaged, only the sales list swaps in its own built-in layout;
    // the checkout keeps the layout as loadReceiptLayout returned it.
    if (m_layout.file.isEmpty() || m_layout.damage) {
        if (m_source == Source::SalesList)
            m_layout.layout = builtInSalesListReceiptLayout();
        // The flag lives as long as this object, so the notice is said once per window, not once
        // per ticket.
        if (!m_builtInSaid) {
            m_builtInSaid = true;
            emit notice(!m_layout.damage
                    ? QStringLiteral("Pas de modèle « Etat/Ticket_FR.fr3 » : le ticket intégré au programme est "
                                     "utilisé.")
                    : QStringLiteral("Le modèle « %1 » est illisible (%2) : le ticket intégré au programme est "
                                     "utilisé jusqu'à ce qu'il soit réparé (« Modifier Etat »).")
                          .arg(m_layout.file, Localizer::interfaceLanguage().phrase(*m_layout.damage)));
        }
    }
    for (const ReportBand &band : std::as_const(m_layout.layout.bands)) {
        for (const ReportObject &object : band.objects) {
            // Only pictures whose file does not exist and that are not yet in the set raise a
            // notice, so each missing path is said once.
            if (object.kind != ReportObject::Picture || QFileInfo::exists(object.text)
                || m_missingPicturesSaid.contains(object.text))
                continue;
            m_missingPicturesSaid.insert(object.text);
            emit notice(QStringLiteral("L'image « %1 » du modèle de ticket est introuvable : le ticket est "
                                       "imprimé sans elle.")
                            .arg(object.text));
        }
    }
    return prepareReport(m_layout.layout, ticket);
}

void ReceiptReport::print(int ticketNumber)
{
    const PreparedReport report = prepare(ticketNumber);
    const PrintJob job = printReport(report, report.printer);
    // A job with id 0 cannot be followed, so no watch is made.
    if (job.id == 0)
        return;
    // The watch is parented to this object and deletes itself after completing or failing; the
    // lambda copies ticketNumber and job, because print has returned long before a failure
    // arrives.
    auto *watch = new PrintJobWatch(job, followSeconds, this);
    connect(watch, &PrintJobWatch::failed, this, [this, ticketNumber, job](const QString &printerMessage) {
        emit notice(
            phrase({ Said::Kind::TicketJobCancelled, { ticketNumber, job.printer, printerMessage } }, m_window));
    });
}

void ReceiptReport::preview(int ticketNumber)
{
    // Runs modally on a freshly prepared report, so the preview shows the layout file as it is
    // now.
    ReportPreview window(prepare(ticketNumber), m_window);
    window.exec();
}

void ReceiptReport::design(int sampleTicketNumber)
{
    // The shop's layout file when there is one, read anew; the built-in layout only without it.
    const ReportLayout builtIn
        = m_source == Source::Checkout ? builtInReceiptLayout() : builtInSalesListReceiptLayout();
    // Read anew here too, so the designer opens on the file's current content.
    m_layout = loadReceiptLayout();
    if (m_layout.file.isEmpty() || m_layout.damage)
        m_layout.layout = builtIn;
    // Without a layout file, the save goes to defaultReceiptLayoutPath, which creates the file on
    // the first save.
    const QString file = m_layout.file.isEmpty() ? defaultReceiptLayoutPath() : m_layout.file;
    // A damaged file opens as it is, its fault shown under it, to be mended
    // or replaced by the program's layout ("Modèle d'origine").
    ReportDesigner designer(
        { m_layout.layout, file, rows(sampleTicketNumber), QStringLiteral("Ticet"), builtIn, m_layout.text }, m_window);
    designer.exec();
}
