#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class Database;

// A thread with a database connection of its own, on which the checkout runs
// its validations (and the sales list its un-validations): the window stays
// alive while one waits for another
// station, and the wait can be cut short from the window's thread. Made once
// per checkout and kept, so that its connection is opened once.
class ValidationThread
{
public:
    ValidationThread();
    // Cancels the work under way (its transaction rolled back) and waits for it
    // to end, then closes the connection.
    ~ValidationThread();

    // Runs the work there; returns at once.
    void post(std::function<void()> work);
    // The statement the thread is running fails at once; its transaction is
    // rolled back.
    void cancelRunningStatement();

private:
    void run();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::function<void()> m_work;
    bool m_stop = false;
    std::atomic<bool> m_busy = false;
    std::atomic<Database *> m_database = nullptr;
    std::thread m_thread; // last: it starts with the members above made
};
