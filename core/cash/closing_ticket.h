#pragma once

#include "core/cash/till_closing.h"
#include "core/receipt/report_layout.h"

// The language a Z ticket is printed in: the interface's.
enum class TicketLanguage { French, Arabic };

// The Z ticket of a closing: its rows (the dataset "Z": one per denomination
// counted, each with the closing's fields), and its layout, the working
// folder's "Etat/Cloture_FR.fr3" (in Arabic "Etat/Cloture_AR.fr3") when there
// is one (AppError when it does not read), else the one the program carries.
Rows closingTicketRows(const TillClosing &closing, const QString &shop, const QString &userName);
// The cashier a Z names: its own, also once deleted (by his key), never the
// cashier reprinting it.
QString closingCashierName(const TillClosing &closing, TicketLanguage language);
QString closingLayoutPath(TicketLanguage language); // in the current folder
ReportLayout loadClosingLayout(TicketLanguage language);
ReportLayout builtInClosingLayout(TicketLanguage language = TicketLanguage::French);

// A shop's day: every drawer's Zs of that day (server's clock), a row each,
// and their totals.
Rows daySummaryRows(const QList<TillClosing> &closings, const QString &shop, const QDate &day);
ReportLayout builtInDaySummaryLayout(TicketLanguage language);
