#include "core/data/turn_lease.h"

#include "core/base/event_log.h"
#include "core/data/database.h"

#include <QCoreApplication>
#include <QSysInfo>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <map>
#include <mutex>
#include <thread>

namespace {

// The holders of the turn (marked TALVO_TOUR with the time it was taken, by
// TALVO_VALIDER_PANIER and the record's turn) that are idle: the connection
// runs no request and no statement. Connections of this process (same pid
// on the same host; the embedded engine's give none, and are all this
// process's) are left out. Each parameter appears once: the driver binds
// markers, not names.
const QString idleHolders = QStringLiteral(
    "from MON$CONTEXT_VARIABLES v\n"
    "join MON$TRANSACTIONS t on t.MON$TRANSACTION_ID = v.MON$TRANSACTION_ID\n"
    "join MON$ATTACHMENTS a on a.MON$ATTACHMENT_ID = t.MON$ATTACHMENT_ID\n"
    "where v.MON$VARIABLE_NAME = 'TALVO_TOUR' and a.MON$ATTACHMENT_ID <> current_connection\n"
    "  and a.MON$REMOTE_PID is not null and (a.MON$REMOTE_PID <> :PID or a.MON$REMOTE_HOST is distinct from :HOST)\n"
    "  and a.MON$STATE = 0\n"
    "  and not exists (select 1 from MON$STATEMENTS s where s.MON$ATTACHMENT_ID = a.MON$ATTACHMENT_ID\n"
    "    and s.MON$STATE = 1)\n"
    "  and datediff(millisecond from cast(v.MON$VARIABLE_VALUE as timestamp) to cast('NOW' as timestamp)) > :BOUND");

const QString readHolders
    = QStringLiteral(
          "select t.MON$ATTACHMENT_ID as ATTACHEMENT, t.MON$TRANSACTION_ID as TRANSACTION_ID,\n"
          "  datediff(millisecond from cast(v.MON$VARIABLE_VALUE as timestamp) to cast('NOW' as timestamp)) as DUREE,\n"
          "  a.MON$REMOTE_ADDRESS || ', ' || coalesce(a.MON$REMOTE_PROCESS, '?') || ', pid '\n"
          "    || coalesce(a.MON$REMOTE_PID, 0) as QUI\n")
    + idleHolders;

// The read again and the end, in one statement: its own snapshot of the
// monitoring tables, taken at that moment, and the end right after it.
const QString endHolder
    = QStringLiteral("delete from MON$ATTACHMENTS where MON$ATTACHMENT_ID = (select first 1 t.MON$ATTACHMENT_ID\n")
    + idleHolders + QStringLiteral(" and t.MON$TRANSACTION_ID = :TRANSACTION)");

Params selfParams(int bound)
{
    return { { "PID", QCoreApplication::applicationPid() }, { "HOST", QSysInfo::machineHostName() },
        { "BOUND", bound } };
}

using Clock = std::chrono::steady_clock;

// The waits of this process, and the thread that ends the frozen holders
// once one of them lasts past the bound.
class Watch
{
public:
    static Watch &instance()
    {
        static Watch watch;
        return watch;
    }

    std::uint64_t begin()
    {
        std::lock_guard lock(m_mutex);
        if (!m_thread.joinable() && !m_stop) {
            m_thread = std::thread([this] { run(); });
            // Stopped while Qt SQL still stands: with the application, or at
            // exit before the statics it uses are gone.
            if (QCoreApplication::instance())
                qAddPostRoutine(TurnLease::stopWatching);
            std::atexit(TurnLease::stopWatching);
        }
        const std::uint64_t id = ++m_lastId;
        m_waits.emplace(id, Clock::now());
        m_wake.notify_one();
        return id;
    }

    void end(std::uint64_t id)
    {
        std::lock_guard lock(m_mutex);
        m_waits.erase(id);
    }

    void stop()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_one();
        if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id())
            m_thread.join();
    }

private:
    Watch() = default;

    void run()
    {
        const auto bound = std::chrono::milliseconds(TurnLease::boundMs);
        std::unique_lock lock(m_mutex);
        while (!m_stop) {
            if (m_waits.empty()) {
                m_wake.wait(lock);
                continue;
            }
            Clock::time_point oldest = Clock::time_point::max();
            for (const auto &[id, since] : m_waits)
                oldest = std::min(oldest, since);
            if (Clock::now() < oldest + bound) {
                m_wake.wait_until(lock, oldest + bound);
                continue;
            }
            lock.unlock();
            sweep();
            lock.lock();
            m_wake.wait_for(lock, std::chrono::milliseconds(500), [this] { return m_stop; });
        }
    }

    // On this thread's own connection, closed after each sweep: sweeps are
    // rare, and no attachment of this thread outlives them.
    static void sweep()
    {
        Database &db = Database::instance();
        try {
            TurnLease::endFrozenHolders();
        } catch (const AppError &error) {
            qCWarning(talvoEvents).noquote()
                << QStringLiteral("lease: frozen holders could not be looked for: %1").arg(error.outcome().technical());
        }
        db.close();
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::map<std::uint64_t, Clock::time_point> m_waits;
    std::uint64_t m_lastId = 0;
    bool m_stop = false;
    std::thread m_thread;
};

} // namespace

namespace TurnLease {

Waiting::Waiting()
    : m_id(Watch::instance().begin())
{
}

Waiting::~Waiting()
{
    Watch::instance().end(m_id);
}

void stopWatching()
{
    Watch::instance().stop();
}

QList<FrozenHolder> frozenHolders(int bound)
{
    QList<FrozenHolder> holders;
    for (const QSqlRecord &row : Database::instance().select(readHolders, selfParams(bound))) {
        holders.append({ row.value(QStringLiteral("ATTACHEMENT")).toLongLong(),
            row.value(QStringLiteral("TRANSACTION_ID")).toLongLong(), row.value(QStringLiteral("DUREE")).toLongLong(),
            row.value(QStringLiteral("QUI")).toString() });
    }
    return holders;
}

QString endIfStillFrozen(const FrozenHolder &holder, int bound)
{
    if (Database::instance().execute(endHolder, selfParams(bound) << Param { "TRANSACTION", holder.transaction }) == 0)
        return QString();
    const QString line = QStringLiteral("lease: connection %1 (%2) had held the ticket numbering for %3 ms, idle: "
                                        "ended, its transaction rolled back")
                             .arg(holder.attachment)
                             .arg(holder.description)
                             .arg(holder.heldMs);
    qCWarning(talvoEvents).noquote() << line;
    return line;
}

QStringList endFrozenHolders(int bound)
{
    QStringList ended;
    for (const FrozenHolder &holder : frozenHolders(bound)) {
        if (const QString line = endIfStillFrozen(holder, bound); !line.isEmpty())
            ended.append(line);
    }
    return ended;
}

} // namespace TurnLease
