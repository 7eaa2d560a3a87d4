#pragma once

#include "core/base/outcome.h"

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class Translator;

// A station's first start: TALVO started where there is no "Ch.txt" (the
// desktop entry starts it in the home folder) asks for its database, this
// station's (served by its own Firebird server, as root made it with
// "talvo-db create", or made here when root runs the window; a plain path is
// a file of the embedded engine, made here, for the demonstration and the
// tests) or one on a server ("host:path", which "Tester" tries), and the
// working folder's name; "Enregistrer" writes "Ch.txt" and the start-up goes
// on to the login. "Annuler" writes nothing.
inline constexpr const char *stationDatabase = "localhost:/var/lib/firebird/3.0/data/talvo/talvo.fdb";
class StationSetup : public QDialog
{
    Q_OBJECT

public:
    explicit StationSetup(QWidget *parent = nullptr);

    void testClick();
    void saveClick();

private:
    // See the .cpp.
    class Busy
    {
    public:
        Busy(StationSetup &setup, const char *text);
        ~Busy();

    private:
        StationSetup &m_setup;
    };

    void choiceChanged();
    QString database() const;
    QLineEdit *firstBoxToType() const;
    void refusalsSaid(const std::function<void()> &action);
    QLineEdit *boxNamedBy(Said::Kind kind) const;
    [[noreturn]] void refuse(QLineEdit *box, const char *text);
    void saveSettings(const QString &name);

    QRadioButton *m_local;
    QLineEdit *m_localPath;
    QLabel *m_passwordLabel;
    QLineEdit *m_password;
    QLineEdit *m_passwordAgain;
    QRadioButton *m_server;
    QLineEdit *m_serverName;
    QPushButton *m_test;
    QLineEdit *m_folderName;
    QLabel *m_busy;
    QLineEdit *m_refused = nullptr; // the box the last refusal names
    Translator *m_texts;
};
