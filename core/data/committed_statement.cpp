// Statements run through the client library itself, on the attachment Qt's
// driver opened: a transaction with options the driver cannot give (it starts
// every transaction as a snapshot).

#include "core/data/database.h"

#include <QDateTime>
#include <QSqlField>
#include <ibase.h>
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

// Each ":NAME" of the text (outside its quoted texts) becomes a "?" marker;
// returns the names in the markers' order.
QStringList toMarkers(QString &sql)
{
    QStringList names;
    QString marked;
    bool quoted = false;
    for (qsizetype at = 0; at < sql.size(); ++at) {
        const QChar c = sql.at(at);
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (!quoted && c == QLatin1Char(':') && at + 1 < sql.size()
            && (sql.at(at + 1).isLetter() || sql.at(at + 1) == QLatin1Char('_'))) {
            qsizetype end = at + 1;
            while (end < sql.size() && (sql.at(end).isLetterOrNumber() || sql.at(end) == QLatin1Char('_')))
                ++end;
            names.append(sql.mid(at + 1, end - at - 1));
            marked += QLatin1Char('?');
            at = end - 1;
            continue;
        }
        marked += c;
    }
    sql = marked;
    return names;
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
    // Every column read as text (VARCHAR), the server converting.
    void readAsText()
    {
        buffers.assign(size_t(area()->sqld), {});
        indicators.assign(size_t(area()->sqld), 0);
        for (short i = 0; i < area()->sqld; ++i) {
            XSQLVAR &var = area()->sqlvar[i];
            const int type = var.sqltype & ~1;
            const bool text = type == SQL_VARYING || type == SQL_TEXT;
            if (!text)
                var.sqlsubtype = 0;
            var.sqltype = SQL_VARYING + 1;
            var.sqlscale = 0;
            var.sqllen = text ? var.sqllen : 64;
            buffers[size_t(i)].resize(size_t(var.sqllen) + 2);
            var.sqldata = buffers[size_t(i)].data();
            var.sqlind = &indicators[size_t(i)];
        }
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
    short inputs = 0;
    short outputs = 0;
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
    ISC_STATUS_ARRAY status;
    isc_tr_handle transaction = 0;
    isc_db_handle attachment = 0;
    // A link found dead as the transaction starts (the server was restarted
    // since the last statement): nothing was sent; once more on a new
    // connection.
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
    const auto rollBack = [&] {
        ISC_STATUS_ARRAY ignored;
        if (isc_rollback_transaction(ignored, &transaction))
            m_lost = true;
    };

    std::shared_ptr<NativeStatement> &statement = m_nativeStatements[sql];
    if (!statement) {
        auto prepared = std::make_shared<NativeStatement>();
        QString marked = sql;
        prepared->names = toMarkers(marked);
        const QByteArray text = marked.toUtf8();
        Descriptor probe(1);
        if (isc_dsql_allocate_statement(status, &attachment, &prepared->handle)
            || isc_dsql_prepare(status, &transaction, &prepared->handle, 0, text.constData(), dialect, probe.area())) {
            const QSqlError error = errorOf(status);
            isc_dsql_free_statement(status, &prepared->handle, DSQL_drop);
            m_nativeStatements.remove(sql);
            rollBack();
            fail(error);
        }
        prepared->outputs = probe.area()->sqld;
        prepared->inputs = short(prepared->names.size());
        statement = prepared;
    }
    const std::shared_ptr<NativeStatement> running = statement;

    Descriptor input(running->inputs);
    Descriptor output(running->outputs);
    if (isc_dsql_describe_bind(status, &running->handle, dialect, input.area())
        || isc_dsql_describe(status, &running->handle, dialect, output.area())) {
        rollBack();
        fail(errorOf(status));
    }
    input.buffers.assign(size_t(input.area()->sqld), {});
    input.indicators.assign(size_t(input.area()->sqld), 0);
    for (short i = 0; i < input.area()->sqld; ++i) {
        const QString &name = running->names.at(i);
        QVariant value;
        for (const Param &param : params)
            value = QLatin1String(param.name) == name ? param.value : value;
        XSQLVAR &var = input.area()->sqlvar[i];
        const int type = var.sqltype & ~1;
        if (type != SQL_VARYING && type != SQL_TEXT)
            var.sqlsubtype = 0;
        const QByteArray text = value.isNull() ? QByteArray() : textOf(value);
        var.sqltype = SQL_VARYING + 1;
        var.sqlscale = 0;
        var.sqllen = short(std::max<qsizetype>(text.size(), 1));
        std::vector<char> &buffer = input.buffers[size_t(i)];
        buffer.resize(size_t(var.sqllen) + 2);
        const auto length = short(text.size());
        memcpy(buffer.data(), &length, sizeof length);
        memcpy(buffer.data() + 2, text.constData(), size_t(text.size()));
        var.sqldata = buffer.data();
        input.indicators[size_t(i)] = value.isNull() ? -1 : 0;
        var.sqlind = &input.indicators[size_t(i)];
    }
    output.readAsText();

    ++m_usage.statements;
    m_running = true;
    const ISC_STATUS ran
        = isc_dsql_execute2(status, &transaction, &running->handle, dialect, input.area(), output.area());
    m_running = false;
    if (ran) {
        const QSqlError error = errorOf(status);
        rollBack();
        fail(error);
    }
    QSqlRecord row;
    for (short i = 0; i < output.area()->sqld; ++i) {
        const XSQLVAR &var = output.area()->sqlvar[i];
        QSqlField field(QString::fromUtf8(var.aliasname, var.aliasname_length), QMetaType(QMetaType::QString));
        if (output.indicators[size_t(i)] >= 0) {
            short length = 0;
            memcpy(&length, var.sqldata, sizeof length);
            field.setValue(QString::fromUtf8(var.sqldata + 2, length));
        }
        row.append(field);
    }
    try {
        accept(row);
    } catch (...) {
        rollBack();
        throw;
    }

    if (beforeCommit())
        beforeCommit()();
    if (isc_commit_transaction(status, &transaction)) {
        DbError failure(errorOf(status));
        rollBack();
        failure.setAtCommit();
        m_lost = m_lost || failure.isConnectionLost();
        throw failure;
    }
    ++m_usage.commits;
}
