// Statements run through the client library itself, on the attachment Qt's
// driver opened: a transaction with options the driver cannot give (it starts
// every transaction as a snapshot).

#include "core/data/database.h"

#include <QDateTime>
#include <QScopeGuard>
#include <QSqlField>
#include <ibase.h>
#include <optional>
#include <vector>

namespace {

// READ COMMITTED, the newest committed version read, waiting on locks.
const char committedTransaction[]
    = { isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version, isc_tpb_wait };

const unsigned short dialect = 3;

// The driver's way of saying a failure: the server's lines, and the SQLCODE.
QSqlError errorOf(const ISC_STATUS *status)
{
    QString text;
    char line[1024];
    const ISC_STATUS *at = status;
    while (fb_interpret(line, sizeof line, &at) > 0) {
        if (!text.isEmpty())
            text += QLatin1Char('\n');
        text += QString::fromUtf8(line);
    }
    return QSqlError(QString(), text, QSqlError::StatementError, QString::number(isc_sqlcode(status)));
}

// Each ":NAME" of the text becomes a "?" marker; returns the names in the
// markers' order.
QStringList toMarkers(QString &sql)
{
    QStringList names;
    const QList<Placeholder> placeholders = placeholdersIn(sql);
    for (auto placeholder = placeholders.crbegin(); placeholder != placeholders.crend(); ++placeholder) {
        sql.replace(placeholder->at, placeholder->length, QStringLiteral("?"));
        names.prepend(placeholder->name);
    }
    return names;
}

// The longest text a parameter takes.
constexpr qsizetype longestText = 32765;

// NULL as Qt's driver binds it: no value, or a null text, bytes or moment.
bool isNullValue(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString().isNull();
    case QMetaType::QByteArray:
        return value.toByteArray().isNull();
    case QMetaType::QDateTime:
        return value.toDateTime().isNull();
    default:
        return value.isNull();
    }
}

// A value as the text the server converts to its parameter's type.
QByteArray textOf(const QVariant &value)
{
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toLatin1();
    return value.toString().toUtf8();
}

// An XSQLDA of n variables, with their buffers.
struct Descriptor
{
    explicit Descriptor(short n)
        : memory(XSQLDA_LENGTH(std::max<short>(n, 1)))
    {
        area()->version = SQLDA_VERSION1;
        area()->sqln = std::max<short>(n, 1);
    }
    XSQLDA *area() { return reinterpret_cast<XSQLDA *>(memory.data()); }

    // Every variable as text (VARCHAR), the server converting.
    void makeText(short i, short length)
    {
        XSQLVAR &var = area()->sqlvar[i];
        const int type = var.sqltype & ~1;
        if (type != SQL_VARYING && type != SQL_TEXT)
            var.sqlsubtype = 0; // no character set: digits and signs
        var.sqltype = SQL_VARYING + 1;
        var.sqlscale = 0;
        var.sqllen = std::max<short>(length, 1);
        buffers[size_t(i)].assign(size_t(var.sqllen) + 2, 0);
        var.sqldata = buffers[size_t(i)].data();
        var.sqlind = &indicators[size_t(i)];
    }
    void sizeFor(short n)
    {
        buffers.assign(size_t(n), {});
        indicators.assign(size_t(n), 0);
    }

    // The inputs, in the markers' order, from the values by name.
    void writeAsText(const QStringList &names, const QHash<QString, std::optional<QByteArray>> &texts)
    {
        sizeFor(area()->sqld);
        for (short i = 0; i < area()->sqld; ++i) {
            const std::optional<QByteArray> text = texts.value(names.value(i));
            makeText(i, short(text ? text->size() : 0));
            indicators[size_t(i)] = text ? 0 : -1;
            if (!text)
                continue;
            const auto length = short(text->size());
            memcpy(buffers[size_t(i)].data(), &length, sizeof length);
            memcpy(buffers[size_t(i)].data() + 2, text->constData(), size_t(text->size()));
        }
    }

    // Every column read as text: its own length, or room for a number.
    void readAsText()
    {
        sizeFor(area()->sqld);
        for (short i = 0; i < area()->sqld; ++i) {
            const XSQLVAR &var = area()->sqlvar[i];
            const int type = var.sqltype & ~1;
            makeText(i, type == SQL_VARYING || type == SQL_TEXT ? var.sqllen : 64);
        }
    }

    // The columns read, by name: NULL or a text.
    QSqlRecord row()
    {
        QSqlRecord row;
        for (short i = 0; i < area()->sqld; ++i) {
            const XSQLVAR &var = area()->sqlvar[i];
            QSqlField field(QString::fromUtf8(var.aliasname, var.aliasname_length), QMetaType(QMetaType::QString));
            if (indicators[size_t(i)] >= 0) {
                short length = 0;
                memcpy(&length, var.sqldata, sizeof length);
                field.setValue(QString::fromUtf8(var.sqldata + 2, length));
            }
            row.append(field);
        }
        return row;
    }

    std::vector<char> memory;
    std::vector<std::vector<char>> buffers;
    std::vector<short> indicators;
};

} // namespace

// One statement prepared on the attachment: it outlives its transactions.
struct Database::NativeStatement
{
    isc_stmt_handle handle = 0;
    QStringList names; // of the markers, in order
};

void Database::dropNativeStatements()
{
    ISC_STATUS_ARRAY status;
    for (const std::shared_ptr<NativeStatement> &statement : std::as_const(m_nativeStatements))
        isc_dsql_free_statement(status, &statement->handle, DSQL_drop);
    m_nativeStatements.clear();
}

void Database::runReadingCommitted(
    const QString &sql, const Params &params, const std::function<void(const QSqlRecord &)> &accept)
{
    requireParams(sql, params);
    // Each value as text, NULL as none; a text longer than the server takes
    // is refused before anything is sent.
    QHash<QString, std::optional<QByteArray>> texts;
    for (const Param &param : params) {
        std::optional<QByteArray> &text = texts[QLatin1String(param.name)];
        if (!isNullValue(param.value))
            text = textOf(param.value);
        if (text && text->size() > longestText)
            throw DbError(Outcome { Said::Kind::DbValueTooLong });
    }

    ISC_STATUS_ARRAY status;
    isc_tr_handle transaction = 0;
    // Rolled back on every way out but its commit.
    const auto rollBack = qScopeGuard([&] {
        ISC_STATUS_ARRAY ignored;
        if (transaction && isc_rollback_transaction(ignored, &transaction))
            m_lost = true;
    });
    // A link found dead as the transaction starts (the server was restarted
    // since the last statement): nothing was sent; once more on a new
    // connection.
    isc_db_handle attachment = 0;
    for (int tries = 1;; ++tries) {
        openedConnection();
        attachment = m_attachment;
        if (!isc_start_transaction(
                status, &transaction, 1, &attachment, short(sizeof committedTransaction), committedTransaction))
            break;
        const QSqlError error = errorOf(status);
        if (tries == 2 || !DbError(error).isConnectionLost())
            fail(error);
        m_lost = true;
    }

    // Prepared once on this connection; one that failed is prepared anew
    // next time (a procedure changed meanwhile, a connection replaced).
    std::shared_ptr<NativeStatement> &cached = m_nativeStatements[sql];
    if (!cached) {
        cached = std::make_shared<NativeStatement>();
        QString marked = sql;
        cached->names = toMarkers(marked);
        const QByteArray text = marked.toUtf8();
        if (isc_dsql_allocate_statement(status, &attachment, &cached->handle)
            || isc_dsql_prepare(status, &transaction, &cached->handle, 0, text.constData(), dialect, nullptr))
            failStatement(sql, errorOf(status));
    }
    const std::shared_ptr<NativeStatement> statement = cached;
    Descriptor input(short(statement->names.size()));
    Descriptor output(1);
    if (isc_dsql_describe_bind(status, &statement->handle, dialect, input.area())
        || isc_dsql_describe(status, &statement->handle, dialect, output.area()))
        failStatement(sql, errorOf(status));
    if (output.area()->sqld > output.area()->sqln) {
        output = Descriptor(output.area()->sqld);
        if (isc_dsql_describe(status, &statement->handle, dialect, output.area()))
            failStatement(sql, errorOf(status));
    }
    input.writeAsText(statement->names, texts);
    output.readAsText();

    ++m_usage.statements;
    m_running = true;
    const ISC_STATUS ran
        = isc_dsql_execute2(status, &transaction, &statement->handle, dialect, input.area(), output.area());
    m_running = false;
    if (ran)
        failStatement(sql, errorOf(status));
    accept(output.row());

    if (beforeCommit())
        beforeCommit()();
    if (isc_commit_transaction(status, &transaction)) {
        DbError failure(errorOf(status));
        failure.setAtCommit();
        m_lost = m_lost || failure.isConnectionLost();
        throw failure;
    }
    ++m_usage.commits;
}

void Database::failStatement(const QString &sql, const QSqlError &error)
{
    if (const std::shared_ptr<NativeStatement> statement = m_nativeStatements.take(sql)) {
        ISC_STATUS_ARRAY ignored;
        if (statement->handle)
            isc_dsql_free_statement(ignored, &statement->handle, DSQL_drop);
    }
    fail(error);
}
