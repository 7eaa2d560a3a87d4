#pragma once

#include "core/base/app_error.h"
#include "core/data/database_password.h"

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

// A database failure: what happened, with the server's or the driver's own
// text as the detail.
class DbError : public AppError
{
public:
    explicit DbError(const QSqlError &error);
    explicit DbError(const Outcome &outcome);
    // What happened, without the detail.
    const Outcome &explanation() const { return m_explanation; }
    // The server's own text.
    const QString &serverText() const { return m_serverText; }
    const QString &sqlCode() const { return m_sqlCode; }
    // Another transaction changed the row meanwhile: the work may be run again.
    bool isUpdateConflict() const { return m_sqlCode == QLatin1String("-913"); }
    // The link to the server is gone (stopped, unreachable, connection shut down).
    bool isConnectionLost() const;
    // The link was lost while the transaction was being committed: whether the
    // server committed it is not known until it is looked up.
    bool isCommitOutcomeUnknown() const { return m_atCommit && isConnectionLost(); }
    void setAtCommit() { m_atCommit = true; }

private:
    DbError(const Outcome &explanation, const QString &serverText, const QString &sqlCode);

    Outcome m_explanation;
    QString m_serverText;
    QString m_sqlCode;
    bool m_atCommit = false;
};

// What a server's (or the engine's) text means for the cashier.
Outcome explainServerText(const QString &serverText);

// Rows copied out of a query: no query, and so no transaction, stays open.
using Rows = QList<QSqlRecord>;

// A value of a statement, bound to the ":NAME" of its text by that name
// (without the colon). An EXECUTE BLOCK takes its inputs as "?" markers, which
// have no name: their values come in order, each with an empty name.
struct Param
{
    const char *name;
    QVariant value;
};
using Params = QList<Param>;

// A parameter in a statement's text, outside its quoted texts: a ":NAME"
// (name without the colon) or a "?" marker (name "?"), where it stands.
struct Placeholder
{
    qsizetype at;
    qsizetype length;
    QString name;
};
QList<Placeholder> placeholdersIn(const QString &sql); // in the text's order

// The connection of the program to the shared Firebird database: one for the
// user-interface thread, and one of its own for any other thread (the
// validation's, see Checkout), opened with the same settings.
// Every statement runs in its own transaction, committed as soon as it has run.
// When the connection is not open, the next statement opens it again with the
// last settings.
class Database
{
public:
    // The connection of the calling thread.
    static Database &instance();
    ~Database();

    // From another thread: the statement this connection is running fails
    // at once ("operation was cancelled"), its transaction is rolled back.
    void cancelRunningStatement();

    void close();
    void setDatabaseName(const QString &name);
    QString databaseName() const;
    // The database user, SYSDBA unless told (the embedded engine takes any).
    void setUserName(const QString &user);
    void setPassword(const QString &password);
    void setCredentials(const DatabaseCredentials &credentials);

    // The login this program acts under (see TALVO_SESSION): each connection
    // binds itself with its token before its next statement, after each
    // opening and after each new login; one the server no longer knows (a
    // database restored meanwhile) leaves it unbound, and TALVO's procedures
    // then refuse it (NotLoggedIn). Empty: connections are left unbound; so it
    // is again once the program's connection is given another database.
    static void setLoginToken(const QByteArray &token);
    // This connection binds itself again before its next statement (its
    // binding was found gone on the server).
    void forgetBinding() { m_boundLogin = 0; }

    // Opens the connection with the current settings; throws DbError.
    void open();
    // Until the next setDatabaseName, opening says this instead of trying (a
    // connection that cannot have its password would be refused by the server
    // with another, misleading, reason).
    void refuseOpening(const Outcome &why);
    bool isOpen() const;

    // Runs the work in one transaction: every statement it runs commits together
    // at its end, or none does if it throws (the error goes on). Within a
    // transaction already, the work is part of that one.
    void inTransaction(const std::function<void()> &work);
    // Run just before each commit of inTransaction: the tests end the link
    // there, as a server going away at that moment would.
    static std::function<void()> &beforeCommit();

    // Statements: every ":NAME" of the text gets the value of that name, and
    // nothing else is given (else DbError, before anything runs).
    Rows select(const QString &sql, const Params &params = {});
    int execute(const QString &sql, const Params &params = {}); // rows changed
    // A reading too long to be copied out: each row in turn, on this connection.
    void forEachRow(const QString &sql, const Params &params, const std::function<void(const QSqlRecord &)> &each);
    // One statement, an EXECUTE PROCEDURE, in a transaction of its own that
    // reads what is committed (READ COMMITTED) and waits on locks. Its answer,
    // every value as text, goes to `accept` before the commit: if that
    // throws, the transaction is rolled back and the error goes on. Where
    // another transaction changes a row meanwhile, a snapshot can only start
    // again once that one commits; here the statement's procedure may take
    // the row then (see TALVO_VALIDER_PANIER). Not within inTransaction.
    void runReadingCommitted(
        const QString &sql, const Params &params, const std::function<void(const QSqlRecord &)> &accept);
    // A statement that defines the database (CREATE …): it changes no rows and
    // takes no parameters; a procedure's ":NAME" in it are its own variables.
    void define(const QString &ddl);

    // What this connection has done since it was made: statements run and
    // transactions committed by inTransaction (the benchmarks' breakdown).
    struct Usage
    {
        qint64 statements = 0;
        qint64 commits = 0;
    };
    const Usage &usage() const { return m_usage; }

private:
    struct NativeStatement;
    explicit Database(const QString &connectionName);
    void dropNativeStatements();
    [[noreturn]] void failStatement(const QString &sql, const QSqlError &error);
    void addConnection();
    void discardConnection();
    QSqlDatabase openedConnection();
    void bindLogin();
    Rows selectOnce(const QString &sql, const Params &params);
    void run(QSqlQuery &query, const QString &sql, const Params &params);
    void requireParams(const QString &sql, const Params &params);
    [[noreturn]] void fail(const QSqlError &error);

    QString m_connectionName;
    QString m_name;
    QString m_user = QStringLiteral("SYSDBA");
    QString m_password;
    std::optional<Outcome> m_refusal; // see refuseOpening
    std::atomic<unsigned int> m_attachment = 0; // the client library's handle, for a cancel
    std::atomic<bool> m_running = false; // a statement is under way (for a cancel)
    bool m_inTransaction = false;
    bool m_lost = false; // the connection is replaced before the next statement
    quint64 m_boundLogin = 0; // the login this connection is bound to (see setLoginToken); 0: none
    Usage m_usage;
    QHash<QString, QSqlRecord> m_rowShapes; // by statement text
    QHash<QString, QStringList> m_placeholders; // by statement text: its ":NAME"s, and "?" for each marker
    QHash<QString, std::shared_ptr<NativeStatement>> m_nativeStatements; // by text, see runReadingCommitted
};
