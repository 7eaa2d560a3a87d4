/*
 * Runs posted jobs on one worker thread with its own connection; post hands a job over under the
 * mutex, and the destructor stops the thread.
 */
#include "core/checkout/validation_thread.h"

#include "core/data/database.h"

ValidationThread::ValidationThread()
    : m_thread([this] { run(); })
{
}

ValidationThread::~ValidationThread()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_one();
    // m_busy clears only when the job returns, so the statement is cancelled again every 10 ms
    // until it does.
    while (m_busy) {
        cancelRunningStatement();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    m_thread.join();
}

void ValidationThread::post(std::function<void()> work)
{
    {
        std::lock_guard lock(m_mutex);
        m_work = std::move(work);
        m_busy = true;
    }
    m_wake.notify_one();
}

void ValidationThread::cancelRunningStatement()
{
    if (Database *database = m_database.load())
        database->cancelRunningStatement();
}

void ValidationThread::run()
{
    m_database = &Database::instance(); // this thread's own connection
    for (;;) {
        std::function<void()> work;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stop || m_work; });
            // A stop with no job pending ends the loop; a pending job runs first.
            if (!m_work)
                return;
            work = std::move(m_work);
            m_work = nullptr;
        }
        work();
        m_busy = false;
    }
}
