#pragma once

#include "core/users/user_admin.h"

#include <QDialog>
#include <QSqlRecord>
#include <memory>

namespace Ui {
class TF_sasis_utilisateur;
}
class Translator;

// The user entry dialog: a new user, or the change of one (name, password,
// "Poste", "Info"). exec() gives Accepted once "Valider" is pressed with a name,
// and entry() then holds what was typed; the caller saves it. Shown again after
// a refused save, it still holds what was typed.
class TF_sasis_utilisateur : public QDialog
{
    Q_OBJECT

public:
    // A new user.
    explicit TF_sasis_utilisateur(QWidget *parent = nullptr);
    // A change of this user (a row of the users list).
    explicit TF_sasis_utilisateur(const QSqlRecord &user, QWidget *parent = nullptr);
    ~TF_sasis_utilisateur() override;

    UserEntry entry() const;

    void FormActivate();
    void cxButton1Click();

protected:
    bool event(QEvent *event) override;

private:
    std::unique_ptr<Ui::TF_sasis_utilisateur> ui;
    Translator *Translator1;
    std::optional<int> m_userKey; // the user changed; none for a new user
};
