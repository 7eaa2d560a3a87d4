#pragma once

#include "core/users/user_admin.h"

#include <QDialog>
#include <memory>
#include <optional>

namespace Ui {
class TGUtils;
}
class Translator;
class TF_sasis_utilisateur;

// The users window: every user, blocked or not; add, change, delete, and the
// "Bloque" box of each user, written when the row is left or on
// "Enregistrer  Modification".
class TGUtils : public QDialog
{
    Q_OBJECT

public:
    explicit TGUtils(QWidget *parent = nullptr);
    ~TGUtils() override;
    // What the server asks for on every write of users.

    // Handlers
    void FormShow();
    void cxButton1Click();
    void cxButton4Click();
    void cxButton2Click();
    void cxButton8Click();
    void liste_utilisateurBLOQUEChange(int row, bool ticked);
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void readList(const QString &focusedName = QString());
    void enterUser(TF_sasis_utilisateur &dialog);
    void postPendingChange();
    void refused(UserWrite outcome);

    struct PendingBlock
    {
        int row;
        int key;
        bool blocked;
    };
    std::unique_ptr<Ui::TGUtils> ui;
    Translator *Translator1;
    std::optional<PendingBlock> m_pending; // a "Bloque" box changed, not yet written
};
