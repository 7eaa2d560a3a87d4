#pragma once

#include "core/users/login_check.h"

#include <QDialog>
#include <memory>

namespace Ui {
class TPassw;
}
class QKeyEvent;
class QTimer;
class Translator;

// The login window: picks an active user and checks the password. It says how
// it ended by a signal: loggedIn with the user's key and the name as typed,
// for the caller to open the session; or closedWithoutLogin (closed, or three
// wrong attempts), which ends the program.
class TPassw : public QDialog
{
    Q_OBJECT

public:
    // serverCaption: the main window's fourth status-bar panel, shown on top;
    // workingFolder: line 2 of Ch.txt.
    TPassw(const QString &serverCaption, const QString &workingFolder, QWidget *parent = nullptr);
    ~TPassw() override;

    // Handlers
    void FormShow();
    void cButton1Click();
    void cxButton4Click();
    void SpeedButton8Click();

    void done(int result) override;

signals:
    void loggedIn(int userKey, const QString &userName);
    void closedWithoutLogin();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void nameEntered();
    void offerActiveUsers();
    std::unique_ptr<Ui::TPassw> ui;
    QTimer *m_usersAgain; // users added or blocked meanwhile, at another station
    Translator *Translator1;
    LoginAttempts m_attempts;
    int m_userKey = 0;
    QString m_userName;
};
