#pragma once

#include "core/data/database.h"

#include <QDate>

class Session;

// What the sales list shows: the counter sales of a period (both days
// included, whatever their state), of one sale barcode, or of one sale number
// (every day). Read again as it stands after an un-validation.
class SalesListing
{
public:
    static SalesListing period(const QDate &from, const QDate &to);
    static SalesListing barcode(const QString &code);
    static SalesListing number(int saleNumber);

    Rows read() const; // throws DbError

private:
    SalesListing(const QString &sql, const Params &params);
    QString m_sql;
    Params m_params;
};

// The lines of a counter sale of the list, by its number, date-time and barcode.
Rows salesListLines(const QSqlRecord &sale);

// Is this counter sale validated? Its VALIDE read as a truth column is.
bool isValidatedSale(const QSqlRecord &sale);

// Puts one counter sale of the list back among the open ones (no discount, no
// amount paid; its ticket number and validating user stay), and keeps a trace
// of it with what it erased, in one transaction. Only while the sale still is
// as the list showed it (VALIDE, NUM_GLOBAL, REMIS, VERSMENT): another station
// may have validated or un-validated it meanwhile. Throws SaleChangedMeanwhile,
// AppError when the sale is no longer in the database, or DbError; nothing is
// changed then.
class SaleChangedMeanwhile : public AppError
{
public:
    using AppError::AppError;
};
void unvalidateSale(const QSqlRecord &shown, const Session &session);

// Keeps a trace of a ticket shown again. Throws DbError.
void recordTicketShown(int ticketNumber, const Session &session);
