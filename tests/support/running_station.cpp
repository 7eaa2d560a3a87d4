/*
 * Builds a checkout station on a fresh test database, optionally seeded with demo data. It writes
 * the settings file Ch.txt into a temporary folder made current, then creates and shows the main
 * window. The helpers drive the login window and the barcode box through widgets found by object
 * name. They wait on the checkout's validation flag before returning, so each call leaves the
 * station idle.
 */
#include "tests/support/running_station.h"

#include "gui/users/password.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

RunningStation::RunningStation(bool demoData, const std::function<void()> &prepareFolder)
    : m_database(std::make_unique<TestDatabase>())
{
    if (demoData)
        m_database->seedDemo();
    // CRLF-separated lines, the fourth being the test database's path. The file is written before
    // the window is created.
    QFile settings(m_folder.filePath(QStringLiteral("Ch.txt")));
    settings.open(QIODevice::WriteOnly);
    settings.write("TALVO\r\nMagasin test\r\n\r\n" + m_database->path().toUtf8() + "\r\n");
    settings.close();
    QDir::setCurrent(m_folder.path());
    // Runs after the folder is current and before the window is created.
    if (prepareFolder)
        prepareFolder();
    m_window = std::make_unique<TFliste_vent_comptoir_codebarre>();
    m_window->FormCreate({ 0, QStringLiteral("DISK-TEST") });
    m_window->show();
}

RunningStation::~RunningStation()
{
    // Any login window still showing is deleted before the main window.
    delete loginWindow();
    m_window.reset();
}

// Only a visible login window counts; returns null when there is none.
TPassw *RunningStation::loginWindow()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *login = qobject_cast<TPassw *>(widget); login && login->isVisible())
            return login;
    }
    return nullptr;
}

bool RunningStation::logIn(const QString &name, const QString &password)
{
    // Returns false if no login window shows up within QTest's default wait.
    if (!QTest::qWaitFor([] { return loginWindow() != nullptr; }))
        return false;
    TPassw *login = loginWindow();
    login->findChild<QComboBox *>(QStringLiteral("cxTextEdit1"))->setEditText(name);
    login->findChild<QLineEdit *>(QStringLiteral("cxTextEdit2"))->setText(password);
    login->findChild<QPushButton *>(QStringLiteral("cButton1"))->click();
    // The login window closing is taken as success; false if it stays.
    if (!QTest::qWaitFor([] { return loginWindow() == nullptr; }))
        return false;
    m_window->activateWindow();
    return QTest::qWaitForWindowActive(m_window.get());
}

void RunningStation::scanAndValidate(const QString &barcode)
{
    child<QCheckBox>("cxCheckBox1")->setChecked(false);
    child<QCheckBox>("cxCheckBox3")->setChecked(false);
    auto *box = child<QLineEdit>("cxTextEdit1");
    QTest::keyClicks(box, barcode);
    QTest::keyClick(box, Qt::Key_Return);
    pressF5();
}

void RunningStation::pressF5()
{
    // F5 goes to the focused widget, or to the window itself when nothing has focus.
    QTest::keyClick(m_window->focusWidget() ? m_window->focusWidget() : m_window.get(), Qt::Key_F5);
    waitForValidation();
}

void RunningStation::waitForValidation()
{
    // Waits up to 60 s; a validation still running after that aborts the whole test program.
    if (!QTest::qWaitFor([this] { return !m_window->checkout().isValidating(); }, 60000))
        qFatal("the validation did not end");
}
