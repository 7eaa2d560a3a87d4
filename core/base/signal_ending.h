#pragma once

#include <QObject>
#include <functional>

class QSocketNotifier;

// SIGTERM, SIGINT and SIGHUP (a shutdown or a logout, Ctrl+C, a closed
// terminal) end the program through its event loop: the ending runs there,
// between two actions, never inside a signal handler, so that a validation
// under way finishes first.
// The signals are blocked in every thread from the start of main() and read
// from a descriptor by the event loop: no thread is interrupted by them. (The
// database client library puts handlers of its own on SIGINT and SIGTERM, which
// shut its connections down and leave the program running; a signal landing in
// one of its threads left its engine unable to detach.)
class SignalEnding : public QObject
{
    Q_OBJECT

public:
    // First thing in main(), before any thread is made.
    static void blockInEveryThread();
    // Once the application object exists.
    static void install(std::function<void(int signal)> end);

private:
    SignalEnding(int descriptor, std::function<void(int)> end);
    void readSignal();

    int m_descriptor;
    std::function<void(int)> m_end;
    QSocketNotifier *m_notifier;
};
