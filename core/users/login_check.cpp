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
    // Firebird ignores trailing blanks when it compares texts; a password must
    // match exactly as typed, so the rows are checked once more here: as
    // stored, or without the padding of a fixed-width column ("1234 " typed
    // is still refused for "1234").
    for (const QSqlRecord &row :
        Database::instance().select(UsersSql::UTILISAT, { { "N", name }, { "p", password } })) {
        const QString stored = row.value(QStringLiteral("PASS")).toString();
        if (stored == password || withoutPadding(stored) == password)
            return row.value(QStringLiteral("CLE_USER")).toInt();
    }
    return std::nullopt;
}

LoginAttempts::Result LoginAttempts::attempt(const QString &name, const QString &password)
{
    if (const std::optional<int> key = findActiveUser(name.trimmed(), password))
        return { Outcome::LoggedIn, *key };
    ++m_failed;
    return { m_failed >= allowed ? Outcome::NoMoreAttempts : Outcome::Refused };
}
