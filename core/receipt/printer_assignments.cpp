#include "core/receipt/printer_assignments.h"

#include "core/data/fixed_width.h"
#include "core/receipt/printer_sql.h"

namespace {
QVariantList valuesOf(const QSqlRecord &row)
{
    return { row.value(QStringLiteral("ETAT")), row.value(QStringLiteral("IMPRITION")),
        row.value(QStringLiteral("ID_POSTE")), row.value(QStringLiteral("CLS_UTILSATEUR")) };
}
} // namespace

Rows printerAssignments(const QString &userKey)
{
    if (userKey == QLatin1String("1"))
        return Database::instance().select(PrinterSql::everyRow);
    return Database::instance().select(PrinterSql::rowsOfUser, { userKey });
}

void savePrinterAssignment(const Rows &shown, const QString &report, const QString &printer,
    const QString &stationIdentifier, const QString &userKey)
{
    if (report.isEmpty() || printer.isEmpty())
        throw AppError(QStringLiteral("Choisissez un état de sortie et une imprimante avant de valider."));
    const QVariantList values { report, printer, stationIdentifier, userKey.toInt() };
    for (const QSqlRecord &row : shown) {
        if (withoutPadding(row.value(QStringLiteral("ETAT")).toString()) == withoutPadding(report)) {
            Database::instance().execute(PrinterSql::updateRow, values + valuesOf(row));
            return;
        }
    }
    Database::instance().execute(PrinterSql::insertRow, values);
}

void deletePrinterAssignment(const QSqlRecord &row)
{
    Database::instance().execute(PrinterSql::deleteRow, valuesOf(row));
}

QStringList printableReports()
{
    return { QStringLiteral("Format Ticket de Caisse Fr (8 cm)"),
        QStringLiteral("Format Ticket de Caisse Ar (8 cm) ") };
}
