#include "gui/users/GestionUtils.h"
#include "ui_GestionUtils.h"

#include "core/base/app_title.h"
#include "core/data/truth_text.h"
#include "gui/users/saisie_utilisateur.h"
#include "gui/widgets/error_report.h"
#include "gui/widgets/message_box.h"
#include "gui/widgets/placement.h"
#include "gui/widgets/translator.h"

#include <QKeyEvent>
#include <QShowEvent>

TGUtils::TGUtils(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , ui(std::make_unique<Ui::TGUtils>())
{
    ui->setupUi(this);
    setLayoutDirection(Qt::LeftToRight); // left to right in both languages
    DataGrid *grid = ui->cxGridDBTableView3;
    grid->setColumns({
        { QStringLiteral("cxGridDBTableView3UTIL"), QStringLiteral("Utilisateur"), QStringLiteral("NAME") },
        { QStringLiteral("cxGridDBTableView3Column1"), QStringLiteral("Poste"), QStringLiteral("POSTE") },
        { QStringLiteral("cxGridDBTableView3Column2"), QStringLiteral("Bloque"), QStringLiteral("BLOQUE"), QString(),
            false, false, true, true },
    });
    Translator1 = new Translator(this, Localizer::fixedFrench(),
        { QStringLiteral(".Caption"), QStringLiteral("cxButton1.Caption"), QStringLiteral("cxButton2.Caption"),
            QStringLiteral("cxButton4.Caption"), QStringLiteral("cxButton8.Caption"),
            QStringLiteral("cxButton7.Caption"), QStringLiteral("cxGridDBTableView3UTIL.Caption"),
            QStringLiteral("cxGridDBTableView3Column1.Caption"), QStringLiteral("cxGridDBTableView3Column2.Caption"),
            QStringLiteral("Label1.Caption") });

    connect(ui->cxButton1, &QPushButton::clicked, this, guard(this, &TGUtils::cxButton1Click));
    connect(ui->cxButton2, &QPushButton::clicked, this, guard(this, &TGUtils::cxButton2Click));
    connect(ui->cxButton4, &QPushButton::clicked, this, guard(this, &TGUtils::cxButton4Click));
    connect(ui->cxButton8, &QPushButton::clicked, this, guard(this, &TGUtils::cxButton8Click));
    connect(ui->cxButton7, &QPushButton::clicked, this, &QDialog::accept);
    connect(grid, &DataGrid::checkEdited, this, [this](int row, const QString &, bool ticked) {
        guarded([&] { liste_utilisateurBLOQUEChange(row, ticked); });
    });
    // A change of "Bloque" is written when its row is left.
    connect(grid, &DataGrid::focusedRowChanged, this, [this](int row) {
        if (m_pending && m_pending->row != row)
            guarded([this] { postPendingChange(); });
    });
}

TGUtils::~TGUtils() = default;

void TGUtils::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous()) {
        centreOver(this);
        guarded([this] { FormShow(); });
    }
}

void TGUtils::keyPressEvent(QKeyEvent *event)
{
    // Closed by "Retour" only.
    if (event->key() != Qt::Key_Escape)
        QDialog::keyPressEvent(event);
}

void TGUtils::FormShow()
{
    readList();
}

// Read again, a row stays current so that "Changer" and "Supprimer" act
// without a click first: the user named (the one just added or changed),
// else the row at the place of the one that was (the next, after a
// deletion), else the first. Never another user the list's order brought there.
void TGUtils::readList(const QString &focusedName)
{
    postPendingChange();
    DataGrid *grid = ui->cxGridDBTableView3;
    const int focused = std::max(grid->focusedRow(), 0);
    grid->setRows(listUsers());
    if (grid->rowCount() == 0)
        return;
    for (int row = 0; row < grid->rowCount() && !focusedName.isEmpty(); ++row) {
        if (grid->rows().at(row).value(QStringLiteral("NAME")).toString() == focusedName) {
            grid->focusRow(row);
            return;
        }
    }
    grid->focusRow(std::min(focused, grid->rowCount() - 1));
}

void TGUtils::postPendingChange()
{
    if (!m_pending)
        return;
    const PendingBlock change = *m_pending;
    m_pending.reset();
    refused(setUserBlocked(change.key, change.blocked));
}

// A write the server refused (the administrator is not the one logged in) is said; the
// list shows again what is stored.
void TGUtils::refused(UserWrite outcome)
{
    if (outcome != UserWrite::AdministratorRefused)
        return;
    MessageBoxes::error(this, applicationTitle(),
        Translator1->GetText(QStringLiteral("La base refuse : seul l'administrateur connecté à ce poste modifie les "
                                            "utilisateurs ; rien n'a été enregistré.")));
}

void TGUtils::liste_utilisateurBLOQUEChange(int row, bool ticked)
{
    // A click on a box does not move the focus: the row edited takes it, so that
    // leaving it writes the change (and a change left on another row is written now).
    ui->cxGridDBTableView3->focusRow(row);
    postPendingChange();
    const QSqlRecord &user = ui->cxGridDBTableView3->rows().at(row);
    // "admin" is never blocked: the edit is cancelled silently.
    if (ticked && isProtectedUser(user.value(QStringLiteral("NAME")).toString()))
        return;
    m_pending = PendingBlock { row, user.value(QStringLiteral("CLE_USER")).toInt(), ticked };
    ui->cxGridDBTableView3->setValue(row, QStringLiteral("BLOQUE"), truthText(ticked));
}

void TGUtils::done(int result)
{
    guarded([this] { postPendingChange(); }); // nothing ticked is lost on "Retour"
    QDialog::done(result);
}

// The entry dialog until what it holds is saved or it is closed: a refused
// save is said, and the dialog comes back with what was typed.
void TGUtils::enterUser(TF_sasis_utilisateur &dialog)
{
    QString saved;
    while (dialog.exec() == QDialog::Accepted) {
        try {
            const UserWrite outcome = saveUser(dialog.entry());
            refused(outcome);
            if (outcome == UserWrite::Done)
                saved = dialog.entry().name;
            break;
        } catch (const AppError &error) {
            reportError(error.outcome(), this);
        }
    }
    readList(saved);
}

void TGUtils::cxButton1Click()
{
    TF_sasis_utilisateur dialog(this);
    enterUser(dialog);
}

void TGUtils::cxButton4Click()
{
    const int row = ui->cxGridDBTableView3->focusedRow();
    if (row < 0)
        return;
    TF_sasis_utilisateur dialog(ui->cxGridDBTableView3->rows().at(row), this);
    enterUser(dialog);
}

void TGUtils::cxButton2Click()
{
    const int row = ui->cxGridDBTableView3->focusedRow();
    if (row < 0)
        return;
    const QSqlRecord user = ui->cxGridDBTableView3->rows().at(row);
    const auto refuseProtected = [this] {
        MessageBoxes::error(this, applicationTitle(),
            Translator1->GetText(QStringLiteral("L'Utilisateur Selectionné ne peut pas être Supprimé")));
    };
    if (isProtectedUser(user.value(QStringLiteral("NAME")).toString())) {
        refuseProtected();
        return;
    }
    // The question names the user, so that a wrong row is seen before it is too late.
    if (!MessageBoxes::question(this, QMessageBox::Question, applicationTitle(),
            Translator1->GetText(QStringLiteral("Voulez-vous supprimer l'utilisateur « %1 » ?"))
                .arg(user.value(QStringLiteral("NAME")).toString())))
        return;
    postPendingChange();
    switch (deleteUser(user.value(QStringLiteral("CLE_USER")).toInt())) {
    case UserDeletion::AdministratorRefused:
        refused(UserWrite::AdministratorRefused);
        return;
    case UserDeletion::Protected:
        refuseProtected();
        return;
    case UserDeletion::HasValidatedSales:
        MessageBoxes::error(this, applicationTitle(),
            Translator1->GetText(
                QStringLiteral("Vous ne pouvez pas supprimer cet utilisateur parce qu'il est entré dans "
                               "le processus d'achat et de vente")));
        return;
    case UserDeletion::NotFound:
        MessageBoxes::warning(this, applicationTitle(),
            QStringLiteral("Cet utilisateur n'existe plus dans la base : rien n'a été supprimé."));
        break;
    case UserDeletion::Deleted:
        break;
    }
    readList();
    ui->cxGridDBTableView3->setFocus();
}

void TGUtils::cxButton8Click()
{
    postPendingChange();
    MessageBoxes::tell(this, QMessageBox::Question, applicationTitle(),
        Translator1->GetText(QStringLiteral("L'enregistrement des données est terminé")));
}
