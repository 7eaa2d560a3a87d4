#pragma once

#include <QDialog>
#include <QSqlRecord>
#include <memory>

namespace Ui {
class TF_sasis_utilisateur;
}
class Translator;

// The user entry dialog: a new user, or the change of one (name, password,
// "Poste", "Info"). exec() gives Accepted once the user is saved; a save that
// fails leaves the dialog open with what was typed.
class TF_sasis_utilisateur : public QDialog
{
    Q_OBJECT

public:
    // A new user.
    explicit TF_sasis_utilisateur(QWidget *parent = nullptr);
    // A change of this user (a row of the users list).
    explicit TF_sasis_utilisateur(const QSqlRecord &user, QWidget *parent = nullptr);
    ~TF_sasis_utilisateur() override;

    int tag() const { return m_tag; } // 2 in change mode, 0 for a new user

    void FormActivate();
    void cxButton1Click();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::unique_ptr<Ui::TF_sasis_utilisateur> ui;
    Translator *Translator1;
    int m_tag = 0;
};
