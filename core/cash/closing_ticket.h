#pragma once

#include "core/cash/till_closing.h"
#include "core/receipt/report_layout.h"

// The Z ticket of a closing: its rows (the dataset "Z": one per denomination
// counted, each with the closing's fields), and its layout, the working
// folder's "Etat/Cloture_FR.fr3" when there is one (AppError when it does not
// read), else the one the program carries.
Rows closingTicketRows(const TillClosing &closing, const QString &shop, const QString &userName);
QString closingLayoutPath(); // in the current folder
ReportLayout loadClosingLayout();
ReportLayout builtInClosingLayout();
