#pragma once

#include "core/data/database.h"
#include "core/receipt/receipt_sql.h"
#include "core/receipt/report_layout.h"

// The receipt of a global ticket number: every line of every counter sale
// validated under it, with the counter sale's columns (the dataset "Ticet"),
// in the checkout's order or the sales list's.
Rows receiptRows(int ticketNumber, ReceiptOrder order = ReceiptOrder::LineTime);

// The receipt layout file of the working folder, "Etat/Ticket_FR.fr3"; the folder
// name is matched without regard to case. Empty when there is none.
QString receiptLayoutPath();

// Where the receipt layout file goes when it is saved for the first time.
QString defaultReceiptLayoutPath();

// The checkout's receipt layout: the file's when there is one, else the one the
// program carries (file empty). A file that does not read gives the one the
// program carries, with the file's name, its text and what is wrong. Throws
// AppError when the file cannot be read at all.
struct ReceiptLayout
{
    ReportLayout layout;
    QString file;
    // The shop's file does not read: `layout` is then the built-in one, `text`
    // the file's own text (to mend it in the designer) and `damage` what is wrong.
    std::optional<Outcome> damage;
    QString text;
};
ReceiptLayout loadReceiptLayout();

// The receipts the program carries: the checkout's and the sales list's.
ReportLayout builtInReceiptLayout();
ReportLayout builtInSalesListReceiptLayout();
