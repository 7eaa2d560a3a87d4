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
// program carries (file empty). Throws AppError when the file does not read.
struct ReceiptLayout
{
    ReportLayout layout;
    QString file;
};
ReceiptLayout loadReceiptLayout();

// The receipts the program carries: the checkout's and the sales list's.
ReportLayout builtInReceiptLayout();
ReportLayout builtInSalesListReceiptLayout();
