/*
 * Logs users in through server-side queries and counts failed attempts. logInOnServer and
 * logInAsOwner both send this program's station (MoneyRecord::station()). On success they store
 * the returned JETON with Database::setLoginToken, so later connections act as that user.
 * LoginAttempts::attempt wraps logInOnServer and turns its answer into an outcome.
 */
#include "core/users/login_check.h"

#include "core/data/database.h"
#include "core/data/fixed_width.h"
#include "core/record/money_record.h"
#include "core/users/users_sql.h"

QStringList activeUserNames()
{
    QStringList names;
    for (const QSqlRecord &row : Database::instance().select(UsersSql::liste_utilsa))
        names.append(withoutPadding(row.value(QStringLiteral("NAME")).toString()));
    return names;
}

ServerLogin logInOnServer(const QString &name, const QString &password)
{
    // The server compares the password (exactly as typed): the stations never read it.
    const QSqlRecord answer
        = Database::instance()
              .select(UsersSql::UTILISAT,
                  { { "P_NAME", name }, { "P_PASS", password }, { "P_ID_POSTE", MoneyRecord::station() } })
              .first();
    // A null CLE_USER means refusal; ATTENTE then carries the seconds to wait, and no token is
    // stored.
    if (answer.value(QStringLiteral("CLE_USER")).isNull())
        return { std::nullopt, answer.value(QStringLiteral("ATTENTE")).toInt() };
    Database::setLoginToken(answer.value(QStringLiteral("JETON")).toString().toLatin1());
    return { answer.value(QStringLiteral("CLE_USER")).toInt(), 0 };
}

void logInAsOwner(int userKey)
{
    const QSqlRecord answer
        = Database::instance()
              .select(UsersSql::ownerLogin, { { "P_CLE_USER", userKey }, { "P_ID_POSTE", MoneyRecord::station() } })
              .first();
    Database::setLoginToken(answer.value(QStringLiteral("JETON")).toString().toLatin1());
}

LoginAttempts::Result LoginAttempts::attempt(const QString &name, const QString &password)
{
    // Only the name is trimmed; the password goes through exactly as typed.
    const ServerLogin login = logInOnServer(name.trimmed(), password);
    if (login.userKey)
        return { Outcome::LoggedIn, *login.userKey };
    // The counter rises before the limit check, so with allowed = 3 the third refusal returns
    // NoMoreAttempts instead of Refused or Delayed. A DbError from the server leaves before this
    // line and is not counted.
    ++m_failed;
    if (m_failed >= allowed)
        return { Outcome::NoMoreAttempts };
    // Delayed is chosen only when the server gave a positive wait.
    return { login.waitSeconds > 0 ? Outcome::Delayed : Outcome::Refused, 0, login.waitSeconds };
}
