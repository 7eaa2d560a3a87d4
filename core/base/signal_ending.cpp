/*
 * Turns the ending signals into a call on the event loop. They are blocked in the calling thread
 * before other threads exist, so new threads inherit the mask. They are then read from a signalfd,
 * which a socket notifier watches, and that read calls the ending function with the signal number.
 */
#include "core/base/signal_ending.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <csignal>
#include <pthread.h>
#include <sys/signalfd.h>
#include <unistd.h>

namespace {

sigset_t endingSignals()
{
    sigset_t endSet;
    sigemptyset(&endSet);
    for (const int signal : { SIGTERM, SIGINT, SIGHUP })
        sigaddset(&endSet, signal);
    return endSet;
}

} // namespace

void SignalEnding::blockInEveryThread()
{
    const sigset_t endSet = endingSignals();
    pthread_sigmask(SIG_BLOCK, &endSet, nullptr);
}

// The application object is the parent and owns the instance.
SignalEnding::SignalEnding(int descriptor, std::function<void(int)> end)
    : QObject(QCoreApplication::instance())
    , m_descriptor(descriptor)
    , m_end(std::move(end))
    , m_notifier(new QSocketNotifier(descriptor, QSocketNotifier::Read, this))
{
    connect(m_notifier, &QSocketNotifier::activated, this, &SignalEnding::readSignal);
}

void SignalEnding::install(std::function<void(int)> end)
{
    const sigset_t endSet = endingSignals();
    const int descriptor = signalfd(-1, &endSet, SFD_NONBLOCK | SFD_CLOEXEC);
    // If signalfd fails, nothing is installed and the signals stay blocked.
    if (descriptor >= 0)
        new SignalEnding(descriptor, std::move(end));
}

void SignalEnding::readSignal()
{
    signalfd_siginfo info {};
    // A short or failed read calls nothing.
    if (::read(m_descriptor, &info, sizeof info) == ssize_t(sizeof info) && m_end)
        m_end(int(info.ssi_signo));
}
