/*
 * Holds the basket's counter sales in memory as BasketRow copies, and turns them into records for
 * the grid. Rows are appended at the end and located by number, date and barcode or by number
 * alone. Indexes handed out shift when an earlier row is removed.
 */
#include "core/checkout/basket.h"

#include <QSqlField>
#include <cmath>

// Matches exactly on number, sale date and barcode, so the same sale scanned under another barcode
// gets a row of its own.
int Basket::find(int nVent, const QDateTime &dateVente, const QString &codeBarre) const
{
    for (int i = 0; i < m_rows.size(); ++i) {
        const BasketRow &row = m_rows[i];
        if (row.N_vent == nVent && row.Date_Vente == dateVente && row.code_barre == codeBarre)
            return i;
    }
    return -1;
}

int Basket::findNumber(int nVent) const
{
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].N_vent == nVent)
            return i;
    }
    return -1;
}

int Basket::add(const QSqlRecord &sale, const QString &codeBarre)
{
    BasketRow row;
    // Truncated to the field limits: 30 characters for the user, 20 for the barcode below.
    row.Utilsa = sale.value(QStringLiteral("CLE_UTILSA")).toString().left(30);
    row.ID_POSTE = sale.value(QStringLiteral("POSTE_ID")).toString();
    row.N_vent = sale.value(QStringLiteral("N_VENT")).toInt();
    row.Montant = sale.value(QStringLiteral("MONTANT")).toDouble();
    row.Date_Vente = sale.value(QStringLiteral("DATE_VENTE")).toDateTime();
    row.code_barre = codeBarre.left(20);
    row.saleKey = sale.value(QStringLiteral("CLE_AUTO_VENT")).toInt();
    m_rows.append(row);
    // The new row is always last, so its index is the size minus one.
    return int(m_rows.size()) - 1;
}

void Basket::removeAt(int row)
{
    m_rows.removeAt(row);
}

void Basket::clear()
{
    m_rows.clear();
}

// Added in whole cents: a sum of doubles (0.10 + 0.20) is not one.
double Basket::total() const
{
    // Each amount is rounded to cents before summing: 0.1 and 0.2 give 10 + 20 = 30 cents,
    // returned as 0.30.
    qint64 cents = 0;
    for (const BasketRow &row : m_rows)
        cents += std::llround(row.Montant * 100);
    return double(cents) / 100;
}

QList<QSqlRecord> Basket::records() const
{
    // The order of these fields fixes the indexes setValue uses below, so adding or moving a field
    // means renumbering them. Client stays empty and saleKey is not exported.
    QSqlRecord shape;
    shape.append(QSqlField(QStringLiteral("Utilsa"), QMetaType(QMetaType::QString)));
    shape.append(QSqlField(QStringLiteral("ID_POSTE"), QMetaType(QMetaType::QString)));
    shape.append(QSqlField(QStringLiteral("N_vent"), QMetaType(QMetaType::Int)));
    shape.append(QSqlField(QStringLiteral("Client"), QMetaType(QMetaType::QString)));
    shape.append(QSqlField(QStringLiteral("Montant"), QMetaType(QMetaType::Double)));
    shape.append(QSqlField(QStringLiteral("Date_Vente"), QMetaType(QMetaType::QDateTime)));
    shape.append(QSqlField(QStringLiteral("code_barre"), QMetaType(QMetaType::QString)));
    QList<QSqlRecord> records;
    for (const BasketRow &row : m_rows) {
        QSqlRecord record = shape;
        record.setValue(0, row.Utilsa);
        record.setValue(1, row.ID_POSTE);
        record.setValue(2, row.N_vent);
        record.setValue(3, row.Client);
        record.setValue(4, row.Montant);
        record.setValue(5, row.Date_Vente);
        record.setValue(6, row.code_barre);
        records.append(record);
    }
    return records;
}
