/*
 * Compares a backup with the database a restore would replace, then keeps ticket numbers rising on
 * the restored one. readMoneyEnd reads where a database's money ends in one single-row query: the
 * highest ticket, feeding, withdrawal and closing keys, plus the last register link's number and
 * hash. moneyBeyond takes a backup's end and lists, one French line each, what the current
 * database holds past those keys. carryNumberingPast raises the numbering floor. All three work on
 * whatever connection Database::instance() has open, so the caller must switch databases between
 * calls.
 */
#include "tools/talvo-db/restore_losses.h"

#include "core/data/database.h"
#include "core/data/money_column.h"

#include <QDateTime>

namespace {
// The coalesce turns an empty table into 0, so the later "> :N" queries take all of its rows. The
// register columns use first 1 instead: an empty register gives null, which reads as 0 and an
// empty hash. The one-row system table makes the query return exactly one row.
const QString ends = QStringLiteral("select (select coalesce(max(NUM_GLOBAL), 0) from VENT_COMTPOI_CODEBARRE),\n"
                                    "  (select coalesce(max(CLE_ALMIANTATION), 0) from ALIMONTATION_CASEE),\n"
                                    "  (select coalesce(max(CLE_RETRAIE), 0) from RETRIAE_CASSE),\n"
                                    "  (select coalesce(max(NUMERO), 0) from TALVO_CLOTURE),\n"
                                    "  (select first 1 NUMERO from TALVO_REGISTRE order by NUMERO desc),\n"
                                    "  (select first 1 EMPREINTE from TALVO_REGISTRE order by NUMERO desc)\n"
                                    "from RDB$DATABASE");
// One row per validated ticket number, its sales joined as "key (amount)" pairs separated by ", ".
const QString ticketsAfter = QStringLiteral(
    "select NUM_GLOBAL, list(CLE_AUTO_VENT || ' (' || cast(MONTANT as varchar(24)) || ')', ', ')\n"
    "from VENT_COMTPOI_CODEBARRE where NUM_GLOBAL > :N and VALIDE = 'True' group by NUM_GLOBAL order by 1");
// The amount is cast to text so that it can be formatted with amount() below.
const QString feedingsAfter = QStringLiteral(
    "select CLE_ALMIANTATION, DATE_ALIMONTATION, cast(MONTANT_ALIMONTATION as varchar(24)) from ALIMONTATION_CASEE\n"
    "where CLE_ALMIANTATION > :N order by 1");
const QString withdrawalsAfter
    = QStringLiteral("select CLE_RETRAIE, DATE_RETRIAE, cast(MONTANT_RETARIAE as varchar(24)) from RETRIAE_CASSE\n"
                     "where CLE_RETRAIE > :N order by 1");
const QString closingsAfter
    = QStringLiteral("select NUMERO, ID_POSTE, MOMENT from TALVO_CLOTURE where NUMERO > :N order by 1");
// A count of 0 means TALVO_NUMEROTATION has no PLANCHER column, as in an older schema.
const QString floorColumn = QStringLiteral("select count(*) from RDB$RELATION_FIELDS where RDB$RELATION_NAME = "
                                           "'TALVO_NUMEROTATION' and RDB$FIELD_NAME = 'PLANCHER'");
// maxvalue never lowers the floor, and a null floor counts as 0. Example: a floor of 500 with N
// 420 stays 500; with N 800 it becomes 800.
const QString carryFloor
    = QStringLiteral("update TALVO_NUMEROTATION set PLANCHER = maxvalue(coalesce(PLANCHER, 0), :N) where CLE = 1");

QString amount(const QVariant &value)
{
    return Amount::fromColumn(value).text();
}
} // namespace

MoneyEnd readMoneyEnd()
{
    const QSqlRecord row = Database::instance().select(ends).first();
    // The values are read in MoneyEnd's field order; the hash is trimmed of surrounding spaces.
    return { row.value(0).toLongLong(), row.value(1).toLongLong(), row.value(2).toLongLong(), row.value(3).toLongLong(),
        row.value(4).toLongLong(), row.value(5).toString().trimmed() };
}

QStringList moneyBeyond(const MoneyEnd &backup)
{
    Database &db = Database::instance();
    QStringList lost;
    for (const QSqlRecord &row : db.select(ticketsAfter, { { "N", backup.lastTicket } }))
        lost << QStringLiteral("ticket n° %1, payé : ventes %2").arg(row.value(0).toString(), row.value(1).toString());
    for (const QSqlRecord &row : db.select(feedingsAfter, { { "N", backup.lastFeeding } }))
        lost << QStringLiteral("alimentation n° %1 du %2 : %3")
                    .arg(row.value(0).toString(), row.value(1).toDate().toString(QStringLiteral("dd/MM/yyyy")),
                        amount(row.value(2)));
    for (const QSqlRecord &row : db.select(withdrawalsAfter, { { "N", backup.lastWithdrawal } }))
        lost << QStringLiteral("retrait n° %1 du %2 : %3")
                    .arg(row.value(0).toString(), row.value(1).toDate().toString(QStringLiteral("dd/MM/yyyy")),
                        amount(row.value(2)));
    for (const QSqlRecord &row : db.select(closingsAfter, { { "N", backup.lastClosing } }))
        lost << QStringLiteral("clôture Z n° %1, poste %2, du %3")
                    .arg(row.value(0).toString(), row.value(1).toString(),
                        row.value(2).toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm")));
    // The register's end is read from this database, not from the backup. The lost links are
    // reported as one range, showing the first 16 characters of the last hash.
    const MoneyEnd here = readMoneyEnd();
    // When this register is no longer than the backup's, no register line is added.
    if (here.lastLink > backup.lastLink)
        lost << QStringLiteral("registre : événements n° %1 à %2 (le dernier, d'empreinte %3)")
                    .arg(backup.lastLink + 1)
                    .arg(here.lastLink)
                    .arg(here.lastHash.left(16));
    return lost;
}

bool carryNumberingPast(qint64 lastTicket)
{
    Database &db = Database::instance();
    // Without the column, nothing is written and false is returned.
    if (db.select(floorColumn).first().value(0).toInt() == 0)
        return false;
    db.execute(carryFloor, { { "N", lastTicket } });
    return true;
}
