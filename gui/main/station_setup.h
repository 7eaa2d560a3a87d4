#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class Translator;

// A station's first start: TALVO started where there is no "Ch.txt" (the
// desktop entry starts it in the home folder) asks for its database, a local
// one (made here with its administrator's password when the file is not
// there yet) or one on a server ("host:path", which "Tester" tries), and the
// working folder's name; "Enregistrer" writes "Ch.txt" and the start-up goes
// on to the login. "Annuler" writes nothing.
class StationSetup : public QDialog
{
    Q_OBJECT

public:
    explicit StationSetup(QWidget *parent = nullptr);

    void testClick();
    void saveClick();

private:
    void choiceChanged();
    QString database() const;

    QRadioButton *m_local;
    QLineEdit *m_localPath;
    QLabel *m_passwordLabel;
    QLineEdit *m_password;
    QLineEdit *m_passwordAgain;
    QRadioButton *m_server;
    QLineEdit *m_serverName;
    QPushButton *m_test;
    QLineEdit *m_folderName;
    Translator *m_texts;
};
