#pragma once

#include "core/receipt/receipt.h"

#include <QObject>
#include <QSet>

class QWidget;
struct PreparedReport;

// The receipt of a global ticket as a window prints it: the layout file read
// anew before every print or preview (the built-in layout without it, said
// once), printed without a dialog on the printer the layout names, previewed,
// or edited in the designer.
class ReceiptReport : public QObject
{
    Q_OBJECT

public:
    // The checkout's receipt, or the sales list's (its own query and built-in layout).
    enum class Source { Checkout, SalesList };
    ReceiptReport(Source source, QWidget *window);

    // Throw AppError or DbError. A printed ticket is followed for a few seconds:
    // one that does not come out is said by notice(), and its job cancelled.
    void print(int ticketNumber);
    void preview(int ticketNumber);
    // The designer on the layout held: the built-in one until the first print or
    // preview, the file's afterwards; the lines of a ticket as its sample.
    void design(int sampleTicketNumber);

signals:
    // For the window to say, without a box: the built-in layout used for want
    // of the file, a picture of the layout that cannot be found (each once per
    // run), a printed ticket that did not come out.
    void notice(const QString &notice);

private:
    PreparedReport prepare(int ticketNumber);
    Rows rows(int ticketNumber) const;

    Source m_source;
    QWidget *m_window;
    ReceiptLayout m_layout;
    bool m_builtInSaid = false;
    QSet<QString> m_missingPicturesSaid;
};
