#include "core/data/turn_lease.h"

#include "core/base/event_log.h"
#include "core/data/database.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

namespace {

// Who holds the turn or the head of the queue, since when (marked by
// TALVO_VALIDER_PANIER, the record's turn and TALVO_PRENDRE_PLACE).
const QString holders = QStringLiteral(
    "select t.MON$ATTACHMENT_ID as ATTACHEMENT, trim(v.MON$VARIABLE_NAME) as MARQUE,\n"
    "  datediff(millisecond from cast(v.MON$VARIABLE_VALUE as timestamp) to cast('NOW' as timestamp)) as DUREE,\n"
    "  a.MON$REMOTE_ADDRESS as ADRESSE, a.MON$REMOTE_PID as PID, a.MON$REMOTE_PROCESS as PROGRAMME\n"
    "from MON$CONTEXT_VARIABLES v\n"
    "join MON$TRANSACTIONS t on t.MON$TRANSACTION_ID = v.MON$TRANSACTION_ID\n"
    "join MON$ATTACHMENTS a on a.MON$ATTACHMENT_ID = t.MON$ATTACHMENT_ID\n"
    "where v.MON$VARIABLE_NAME in ('TALVO_TOUR', 'TALVO_FILE') and t.MON$ATTACHMENT_ID <> current_connection");
const QString endAttachment = QStringLiteral("delete from MON$ATTACHMENTS where MON$ATTACHMENT_ID = :ID");

using Clock = std::chrono::steady_clock;

// The waits of this process, and the thread that ends the stale holders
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
        if (!m_thread.joinable())
            m_thread = std::thread([this] { run(); });
        const std::uint64_t id = ++m_lastId;
        m_waits.emplace(id, Clock::now());
        if (m_waits.size() == 1)
            m_wake.notify_one();
        return id;
    }

    void end(std::uint64_t id)
    {
        std::lock_guard lock(m_mutex);
        m_waits.erase(id);
    }

    ~Watch()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_one();
        if (m_thread.joinable())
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
            TurnLease::endStaleHolders();
        } catch (const AppError &error) {
            qCWarning(talvoEvents).noquote()
                << QStringLiteral("lease: the stale holders could not be looked for: %1").arg(error.message());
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

QStringList endStaleHolders(int bound)
{
    Database &db = Database::instance();
    Rows stale;
    bool turnHeld = false;
    for (const QSqlRecord &holder : db.select(holders)) {
        if (holder.value(QStringLiteral("DUREE")).toLongLong() <= bound)
            continue;
        turnHeld = turnHeld || holder.value(QStringLiteral("MARQUE")).toString() == QLatin1String("TALVO_TOUR");
        stale.append(holder);
    }
    // The head of the queue may itself be waiting for the turn's holder: it
    // is ended only when nobody holds the turn too long.
    QStringList ended;
    for (const QSqlRecord &holder : std::as_const(stale)) {
        const bool turn = holder.value(QStringLiteral("MARQUE")).toString() == QLatin1String("TALVO_TOUR");
        if (turnHeld && !turn)
            continue;
        const QVariant attachment = holder.value(QStringLiteral("ATTACHEMENT"));
        if (db.execute(endAttachment, { { "ID", attachment } }) == 0)
            continue; // gone meanwhile
        const QString line
            = QStringLiteral("lease: connection %1 (%2, %3, pid %4) had held %5 for %6 ms: ended, its transaction "
                             "rolled back")
                  .arg(attachment.toString(), holder.value(QStringLiteral("ADRESSE")).toString(),
                      holder.value(QStringLiteral("PROGRAMME")).toString(),
                      holder.value(QStringLiteral("PID")).toString(),
                      turn ? QStringLiteral("the ticket numbering") : QStringLiteral("the head of the queue"),
                      holder.value(QStringLiteral("DUREE")).toString());
        qCWarning(talvoEvents).noquote() << line;
        ended.append(line);
    }
    return ended;
}

} // namespace TurnLease
