/*
 * Reads and writes the rows that give each report a printer, all of them written through the
 * server's procedures. The table has no key, so a row is named by all four of its shown values.
 */
#include "core/receipt/printer_assignments.h"

#include "core/data/fixed_width.h"
#include "core/receipt/printer_sql.h"

namespace {
// A row as it is shown, to find it again; its old values for an update.
Params valuesOf(const QSqlRecord &row, bool old)
{
    // With old set, the names take the OLD_ prefix that writeRow's parameters use; without it they
    // fit deleteRow's.
    return { { old ? "OLD_ETAT" : "ETAT", row.value(QStringLiteral("ETAT")) },
        { old ? "OLD_IMPRITION" : "IMPRITION", row.value(QStringLiteral("IMPRITION")) },
        { old ? "OLD_ID_POSTE" : "ID_POSTE", row.value(QStringLiteral("ID_POSTE")) },
        { old ? "OLD_CLS_UTILSATEUR" : "CLS_UTILSATEUR", row.value(QStringLiteral("CLS_UTILSATEUR")) } };
}

// The procedure's answer: written, or refused by the server (another
// cashier's row).
void requireWritten(const Rows &answer)
{
    // The procedure answers with one row: no row, or a negative first value, is turned into
    // DbRefused.
    if (answer.isEmpty() || answer.first().value(0).toInt() < 0)
        throw DbError(Outcome { Said::Kind::DbRefused });
}
} // namespace

Rows printerAssignments(const QString &userKey)
{
    // Only the exact text "1" sees every row; any other key gets only the rows carrying that key.
    if (userKey == QLatin1String("1"))
        return Database::instance().select(PrinterSql::everyRow);
    return Database::instance().select(PrinterSql::rowsOfUser, { { "CLS_UTILSATEUR", userKey } });
}

void savePrinterAssignment(const Rows &shown, const QString &report, const QString &printer)
{
    if (report.isEmpty() || printer.isEmpty())
        throw AppError(Said::Kind::PrinterAssignmentIncomplete);
    const Params values { { "ETAT", report }, { "IMPRITION", printer } };
    for (const QSqlRecord &row : shown) {
        // Both names are compared after withoutPadding, so a blank-padded stored name matches the
        // chosen one. Only the first match is updated.
        if (withoutPadding(row.value(QStringLiteral("ETAT")).toString()) == withoutPadding(report)) {
            requireWritten(Database::instance().select(PrinterSql::writeRow, values + valuesOf(row, true)));
            return;
        }
    }
    // When no shown row bears the report, the call gets empty old texts and an Int-typed old
    // cashier in place of a row's values.
    requireWritten(Database::instance().select(PrinterSql::writeRow,
        values
            + Params { { "OLD_ETAT", QString() }, { "OLD_IMPRITION", QString() }, { "OLD_ID_POSTE", QString() },
                { "OLD_CLS_UTILSATEUR", QVariant(QMetaType(QMetaType::Int)) } }));
}

void deletePrinterAssignment(const QSqlRecord &row)
{
    // The row is named by all four of its values, as shown.
    requireWritten(Database::instance().select(PrinterSql::deleteRow, valuesOf(row, false)));
}

QStringList printableReports()
{
    return { QStringLiteral("Format Ticket de Caisse Fr (8 cm)"),
        QStringLiteral("Format Ticket de Caisse Ar (8 cm) ") };
}
