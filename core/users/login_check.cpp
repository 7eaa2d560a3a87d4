#include "core/users/login_check.h"

#include "core/data/database.h"
#include "core/data/fixed_width.h"
#include "core/users/users_sql.h"

QStringList activeUserNames()
{
    QStringList names;
    for (const QSqlRecord &row : Database::instance().select(UsersSql::liste_utilsa))
        names.append(withoutPadding(row.value(QStringLiteral("NAME")).toString()));
    return names;
}

std::optional<int> findActiveUser(const QString &name, const QString &password)
{
    // The server compares the password (exactly as typed): the stations never read it.
    const Rows rows = Database::instance().select(UsersSql::UTILISAT, { { "N", name }, { "p", password } });
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first().value(QStringLiteral("CLE_USER")).toInt();
}

LoginAttempts::Result LoginAttempts::attempt(const QString &name, const QString &password)
{
    if (const std::optional<int> key = findActiveUser(name.trimmed(), password))
        return { Outcome::LoggedIn, *key };
    ++m_failed;
    return { m_failed >= allowed ? Outcome::NoMoreAttempts : Outcome::Refused };
}
