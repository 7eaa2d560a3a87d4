#include "core/data/database.h"

#include "core/data/database_password.h"

#include <QMutex>
#include <QSet>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QThread>
#include <ibase.h>
#include <memory>

namespace {
const QString mainConnectionName = QStringLiteral("UniConnection1");
// SQLCODE of a lost or refused network link: the connection is closed so that
// the next statement opens it again.
const QString networkErrorCode = QStringLiteral("-902");
} // namespace

QList<Placeholder> placeholdersIn(const QString &sql)
{
    QList<Placeholder> found;
    bool quoted = false;
    for (qsizetype at = 0; at < sql.size(); ++at) {
        const QChar c = sql.at(at);
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (quoted)
            continue;
        if (c == QLatin1Char('?')) {
            found.append({ at, 1, QStringLiteral("?") });
        } else if (c == QLatin1Char(':') && at + 1 < sql.size()
            && (sql.at(at + 1).isLetter() || sql.at(at + 1) == QLatin1Char('_'))) {
            qsizetype end = at + 1;
            while (end < sql.size() && (sql.at(end).isLetterOrNumber() || sql.at(end) == QLatin1Char('_')))
                ++end;
            found.append({ at, end - at, sql.mid(at + 1, end - at - 1) });
            at = end - 1;
        }
    }
    return found;
}

bool DbError::isConnectionLost() const
{
    return m_sqlCode == networkErrorCode;
}

Outcome explainServerText(const QString &serverText)
{
    const auto says = [&](const char *words) { return serverText.contains(QLatin1String(words), Qt::CaseInsensitive); };
    using K = Said::Kind;
    if (serverText.trimmed().isEmpty())
        return { K::DbNoMessage };
    if (says("operating system directive access failed") && says("Permission denied"))
        return { K::DbLockFolderClosed, { accountName() } };
    if (says("Unable to complete network request"))
        return { K::DbUnreachable };
    if (says("connection shutdown"))
        return { K::DbShutdownByServer };
    if (says("Error reading data from the connection") || says("Error writing data to the connection")
        || says("connection lost") || says("connection rejected"))
        return { K::DbLinkLost };
    if (says("Database already opened with engine instance") || says("\"lock\" operation"))
        return { K::DbOpenedByAnotherProgram };
    if (says("No space left on device"))
        return { K::DbDiskFull };
    if (says("read-only database") || says("read only database"))
        return { K::DbReadOnly };
    if (says("No such file or directory") || says("\"open\" operation"))
        return { K::DbFileMissing };
    if (says("user name and password are not defined"))
        return { K::DbPasswordRefused };
    if (says("TALVO: no login on this connection"))
        return { K::NotLoggedIn };
    if (says("deadlock") || says("update conflicts") || says("lock conflict"))
        return { K::DbConflict };
    if (says("string right truncation") || says("numeric overflow") || says("string truncation"))
        return { K::DbValueTooLong };
    return { K::DbRefused };
}

namespace {

Outcome withDetail(Outcome explanation, const QString &serverText)
{
    explanation.detail = serverText.trimmed().isEmpty() ? QString() : serverText;
    return explanation;
}

QString serverTextOf(const QSqlError &error)
{
    return error.databaseText().isEmpty() ? error.text() : error.databaseText();
}

} // namespace

DbError::DbError(const Outcome &explanation, const QString &serverText, const QString &sqlCode)
    : AppError(withDetail(explanation, serverText))
    , m_explanation(explanation)
    , m_serverText(serverText)
    , m_sqlCode(sqlCode)
{
}

DbError::DbError(const QSqlError &error)
    : DbError(explainServerText(serverTextOf(error)), serverTextOf(error), error.nativeErrorCode())
{
}

DbError::DbError(const Outcome &outcome)
    : DbError(outcome, QString(), QString())
{
}

Database &Database::instance()
{
    static Database main(mainConnectionName);
    static QThread *const mainThread = QThread::currentThread();
    if (QThread::currentThread() == mainThread)
        return main;
    // Another connection, with the settings of the main one. Read while the
    // main thread waits for this one.
    thread_local std::unique_ptr<Database> connection;
    if (!connection)
        connection.reset(
            new Database(mainConnectionName + QStringLiteral("-thread-%1").arg(quintptr(QThread::currentThreadId()))));
    if (connection->m_name != main.m_name || connection->m_user != main.m_user
        || connection->m_password != main.m_password) {
        connection->close();
        connection->setDatabaseName(main.m_name);
        connection->setUserName(main.m_user);
        connection->setPassword(main.m_password);
    }
    return *connection;
}

Database::Database(const QString &connectionName)
    : m_connectionName(connectionName)
{
    addConnection();
}

Database::~Database()
{
    if (m_connectionName == mainConnectionName)
        return; // the program's own: closed on the way out, before the client library's exit
    close();
    QSqlDatabase::removeDatabase(m_connectionName);
}

void Database::cancelRunningStatement()
{
    isc_db_handle attachment = m_attachment;
    ISC_STATUS_ARRAY status;
    // Only a statement under way: a cancel sent to an idle connection could
    // fall on the next one.
    if (attachment && m_running)
        fb_cancel_operation(status, &attachment, fb_cancel_raise);
}

void Database::addConnection()
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), m_connectionName);
    // Always named: Firebird takes the operating system's user otherwise.
    db.setUserName(m_user);
    db.setDatabaseName(m_name);
    db.setPassword(m_password);
}

void Database::close()
{
    dropNativeStatements();
    QSqlDatabase::database(m_connectionName, false).close();
}

// After a lost connection the driver keeps the handle of the transaction that
// died with it, and every later statement fails on it: the connection is
// dropped whole, and the next statement opens a new one.
void Database::discardConnection()
{
    close();
    QSqlDatabase::removeDatabase(m_connectionName);
    addConnection();
}

void Database::setDatabaseName(const QString &name)
{
    // A login is of one database: the program's ends with its main connection's.
    if (m_connectionName == mainConnectionName && name != m_name)
        setLoginToken({});
    m_name = name;
    m_refusal.reset();
    QSqlDatabase::database(m_connectionName, false).setDatabaseName(name);
}

QString Database::databaseName() const
{
    return m_name;
}

void Database::setUserName(const QString &user)
{
    m_user = user;
    QSqlDatabase::database(m_connectionName, false).setUserName(user);
}

void Database::setCredentials(const DatabaseCredentials &credentials)
{
    setUserName(credentials.user);
    setPassword(credentials.password);
}

void Database::setPassword(const QString &password)
{
    m_password = password;
    QSqlDatabase::database(m_connectionName, false).setPassword(password);
}

void Database::refuseOpening(const Outcome &why)
{
    close();
    m_refusal = why;
}

void Database::open()
{
    if (m_refusal)
        throw DbError(*m_refusal);
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QIBASE")))
        throw DbError(Outcome { Said::Kind::DbDriverMissing });
    if (m_name.isEmpty())
        throw DbError(Outcome { Said::Kind::DbNotNamed });
    dropNativeStatements(); // of a connection opened before
    m_boundLogin = 0;
    if (!db.open())
        throw DbError(db.lastError());
    const QVariant handle = db.driver()->handle();
    m_attachment = handle.isValid() ? *static_cast<const unsigned int *>(handle.constData()) : 0;
}

bool Database::isOpen() const
{
    return QSqlDatabase::database(m_connectionName, false).isOpen();
}

namespace {

// The program's login: its token, and a number that changes with it.
struct Login
{
    QMutex mutex;
    QByteArray token;
    quint64 number = 1;
};
Login &programLogin()
{
    static Login login;
    return login;
}

} // namespace

void Database::setLoginToken(const QByteArray &token)
{
    Login &login = programLogin();
    const QMutexLocker lock(&login.mutex);
    login.token = token;
    ++login.number;
}

QSqlDatabase Database::openedConnection()
{
    if (m_lost && !m_inTransaction) {
        m_lost = false;
        discardConnection();
    }
    if (!isOpen())
        open();
    if (!m_inTransaction)
        bindLogin();
    return QSqlDatabase::database(m_connectionName, false);
}

void Database::bindLogin()
{
    QByteArray token;
    {
        Login &login = programLogin();
        const QMutexLocker lock(&login.mutex);
        if (m_boundLogin == login.number)
            return;
        m_boundLogin = login.number; // before the statement below, which opens no further binding
        token = login.token;
    }
    if (token.isEmpty())
        return;
    // A login the server no longer knows leaves the connection unbound: it
    // reads, and TALVO's procedures refuse it (NotLoggedIn).
    try {
        select(QStringLiteral("execute procedure TALVO_REPRENDRE(:P_JETON)"),
            { { "P_JETON", QString::fromLatin1(token) } });
    } catch (...) {
        m_boundLogin = 0;
        throw;
    }
}

void Database::fail(const QSqlError &error)
{
    if (error.nativeErrorCode() == networkErrorCode)
        m_lost = true;
    throw DbError(error);
}

void Database::inTransaction(const std::function<void()> &work)
{
    // Within a transaction already: the work is part of it.
    if (m_inTransaction) {
        work();
        return;
    }
    QSqlDatabase db = openedConnection();
    if (!db.transaction())
        fail(db.lastError());
    // A transaction that cannot be rolled back died with its connection.
    const auto rollBack = [this](QSqlDatabase &db) {
        m_inTransaction = false;
        if (!db.rollback())
            m_lost = true;
    };
    m_inTransaction = true;
    try {
        work();
    } catch (...) {
        rollBack(db);
        throw;
    }
    m_inTransaction = false;
    if (beforeCommit())
        beforeCommit()();
    if (!db.commit()) {
        const QSqlError error = db.lastError();
        rollBack(db);
        DbError failure(error);
        failure.setAtCommit();
        m_lost = m_lost || failure.isConnectionLost();
        throw failure;
    }
    ++m_usage.commits;
}

std::function<void()> &Database::beforeCommit()
{
    static std::function<void()> hook;
    return hook;
}

namespace {

// The parameters a statement's text asks for: each ":NAME" once, and "?" for
// each marker.
QStringList placeholdersOf(const QString &sql)
{
    QStringList names;
    for (const Placeholder &placeholder : placeholdersIn(sql))
        if (placeholder.name == QLatin1String("?") || !names.contains(placeholder.name))
            names.append(placeholder.name);
    return names;
}

QString nameOf(const Param &param)
{
    return *param.name ? QString::fromLatin1(param.name) : QStringLiteral("?");
}

} // namespace

// A value missing or given to no parameter is the program's own fault: said
// before anything runs, rather than a NULL written.
void Database::requireParams(const QString &sql, const Params &params)
{
    auto expected = m_placeholders.find(sql);
    if (expected == m_placeholders.end())
        expected = m_placeholders.insert(sql, placeholdersOf(sql));
    QStringList given;
    for (const Param &param : params)
        given.append(nameOf(param));
    // Names in any order, each once; markers in order.
    const bool matches = expected->contains(QStringLiteral("?")) ? given == *expected
                                                                 : given.size() == expected->size()
            && QSet<QString>(given.cbegin(), given.cend()) == QSet<QString>(expected->cbegin(), expected->cend());
    if (!matches)
        throw DbError(Outcome { Said::Kind::DbParametersMismatch,
            { expected->join(QStringLiteral(", ")), given.join(QStringLiteral(", ")), sql } });
}

void Database::run(QSqlQuery &query, const QString &sql, const Params &params)
{
    requireParams(sql, params);
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        fail(query.lastError());
    for (const Param &param : params) {
        if (*param.name)
            query.bindValue(QLatin1Char(':') + QLatin1String(param.name), param.value);
        else
            query.addBindValue(param.value);
    }
    ++m_usage.statements;
    m_running = true;
    const bool ran = query.exec();
    m_running = false;
    if (!ran)
        fail(query.lastError());
}

Rows Database::select(const QString &sql, const Params &params)
{
    // A connection found lost by a read is replaced, and the read made once more
    // on the new one: a read changes nothing, whatever became of the first try.
    try {
        return selectOnce(sql, params);
    } catch (const DbError &error) {
        if (!error.isConnectionLost() || m_inTransaction)
            throw;
    }
    return selectOnce(sql, params);
}

Rows Database::selectOnce(const QString &sql, const Params &params)
{
    Rows rows;
    forEachRow(sql, params, [&](const QSqlRecord &row) { rows.append(row); });
    return rows;
}

void Database::forEachRow(const QString &sql, const Params &params, const std::function<void(const QSqlRecord &)> &each)
{
    QSqlQuery query(openedConnection());
    run(query, sql, params);
    // Qt's Firebird driver reads the catalogue for every column each time it is
    // asked for a record: the shape of a statement's rows is taken once.
    auto shape = m_rowShapes.find(sql);
    if (shape == m_rowShapes.end()) {
        QSqlRecord empty = query.record();
        empty.clearValues();
        shape = m_rowShapes.insert(sql, empty);
    }
    // An EXECUTE PROCEDURE gives one row, which the driver would give again
    // and again.
    const bool oneRow = sql.trimmed().startsWith(QLatin1String("execute procedure"), Qt::CaseInsensitive);
    QSqlRecord row = *shape;
    bool any = false;
    // A selectable block runs as its rows are fetched: a cancel reaches it there.
    const auto fetch = [&] {
        m_running = true;
        const bool fetched = query.next();
        m_running = false;
        return fetched;
    };
    while ((!oneRow || !any) && fetch()) {
        for (int i = 0; i < row.count(); ++i)
            row.setValue(i, query.value(i));
        each(row);
        any = true;
    }
    if (query.lastError().isValid())
        fail(query.lastError());
}

int Database::execute(const QString &sql, const Params &params)
{
    QSqlQuery query(openedConnection());
    run(query, sql, params);
    return query.numRowsAffected();
}

void Database::define(const QString &ddl)
{
    // Run as written: a procedure's ":NAME" are its own variables, which
    // preparing would take for parameters. In a transaction of its own: some
    // refusals (a user the server will not make) come only at the commit,
    // which the driver's automatic commit does not report.
    inTransaction([&] {
        QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
        ++m_usage.statements;
        if (!query.exec(ddl))
            fail(query.lastError());
    });
}
