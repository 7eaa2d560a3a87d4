#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class TPassw;
}
class QKeyEvent;
class Session;
class Translator;

// The login window: picks an active user, checks the password, and fills the
// session (user, options). It says how it ended by a signal: loggedIn, or
// closedWithoutLogin, which ends the program.
class TPassw : public QDialog
{
    Q_OBJECT

public:
    // serverCaption: the main window's fourth status-bar panel, shown on top.
    TPassw(Session &session, const QString &serverCaption, QWidget *parent = nullptr);
    ~TPassw() override;

    // Handlers
    void FormShow();
    void cButton1Click();
    void cxButton4Click();
    void SpeedButton8Click();
    void FormKeyUp(QKeyEvent *event);
    void FormKeyDown(QKeyEvent *event);

    void done(int result) override;

signals:
    void loggedIn(const QString &userKey, const QString &userName);
    void closedWithoutLogin();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void nameEntered();
    std::unique_ptr<Ui::TPassw> ui;
    Session &m_session;
    Translator *Translator1;
    int m_tag = 0;
    int m_failedAttempts = 0;
};
