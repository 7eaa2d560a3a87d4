/*
 * Runs a CUPS scheduler of its own, whose configuration, spool, state and logs sit in a temporary
 * folder, and which listens on a socket in that folder. CUPS_SERVER points this process at that
 * socket. start must succeed before lpadmin can add queues, and stop (also run by the destructor)
 * ends the scheduler.
 */
#include "tests/support/private_cups.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

PrivateCups::PrivateCups() = default;

// Ends the scheduler so it does not outlive the object.
PrivateCups::~PrivateCups()
{
    stop();
}

namespace {
// True only when the file opens and every byte of the UTF-8 text is written.
bool writeFile(const QString &path, const QString &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) == text.toUtf8().size();
}
} // namespace

QString PrivateCups::start()
{
    const QString dir = m_dir.path();
    // cupsd runs its filters and backends as lp.
    QFile::setPermissions(dir, QFileDevice::Permissions(0x7777));
    // These are the folders the files configuration names below.
    for (const char *sub : { "spool", "cache", "state", "tmp", "log" }) {
        QDir(dir).mkdir(sub);
        QFile::setPermissions(dir + "/" + sub, QFileDevice::Permissions(0x7777));
    }
    // The scheduler listens only on the socket in the folder and lets every request through.
    if (!writeFile(dir + "/cupsd.conf",
            QStringLiteral("Listen %1/cups.sock\nLogLevel warn\n<Location />\n  Order allow,deny\n  Allow all\n"
                           "</Location>\n")
                .arg(dir))
        || !writeFile(dir + "/cups-files.conf",
            QStringLiteral("FileDevice Yes\nServerRoot %1\nRequestRoot %1/spool\nCacheDir %1/cache\nStateDir "
                           "%1/state\nTempDir %1/tmp\nErrorLog %1/log/error_log\nAccessLog %1/log/access_log\n"
                           "PageLog %1/log/page_log\nUser lp\nGroup lp\nSystemGroup root\n")
                .arg(dir)))
        return QStringLiteral("cannot write the scheduler's configuration in %1").arg(dir);
    // Set before cupsd starts, so this process's printing (and that of its children) goes to the
    // private scheduler.
    qputenv("CUPS_SERVER", (dir + "/cups.sock").toUtf8());
    // -f keeps cupsd in the foreground, so the QProcess holds it and can terminate it.
    m_scheduler.start("/usr/sbin/cupsd", { "-f", "-c", dir + "/cupsd.conf", "-s", dir + "/cups-files.conf" });
    if (!m_scheduler.waitForStarted())
        return QStringLiteral("cupsd did not start: %1").arg(m_scheduler.errorString());
    // Polls every 20 ms for up to 10 s for the socket to appear.
    const QDeadlineTimer deadline(10000);
    while (!QFile::exists(dir + "/cups.sock")) {
        if (deadline.hasExpired())
            return QStringLiteral("cupsd opened no socket within 10 s");
        QThread::msleep(20);
    }
    // An empty string means success.
    return {};
}

void PrivateCups::stop()
{
    // Does nothing when the scheduler is not running, so an explicit stop followed by the
    // destructor is harmless.
    if (m_scheduler.state() == QProcess::NotRunning)
        return;
    m_scheduler.terminate();
    m_scheduler.waitForFinished();
}

QString PrivateCups::lpadmin(const QStringList &arguments)
{
    QProcess admin;
    admin.start("lpadmin", arguments);
    if (!admin.waitForFinished())
        return QStringLiteral("lpadmin did not finish");
    // On a nonzero exit, the result is lpadmin's standard error text.
    return admin.exitCode() == 0 ? QString() : QString::fromLocal8Bit(admin.readAllStandardError());
}
