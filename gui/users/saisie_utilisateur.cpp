/*
 * Builds the user entry dialog in two forms: the plain constructor sets up the boxes, the Enter
 * chain, the captions and the buttons, and the record constructor delegates to it before filling
 * the boxes from a users-list row and keeping its key. Each activation puts the focus in the first
 * enabled box. "Valider" accepts only with a name, and entry() then packs the boxes into a
 * UserEntry for the caller to save, leaving the password out when a known user's box is empty.
 */
#include "gui/users/saisie_utilisateur.h"
#include "ui_saisie_utilisateur.h"

#include "gui/widgets/error_report.h"
#include "gui/widgets/keys.h"
#include "gui/widgets/placement.h"
#include "gui/widgets/translator.h"
#include "gui/widgets/upper_case_validator.h"

TF_sasis_utilisateur::TF_sasis_utilisateur(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowCloseButtonHint)
    , ui(std::make_unique<Ui::TF_sasis_utilisateur>())
{
    ui->setupUi(this);
    setLayoutDirection(Qt::LeftToRight); // left to right in both languages
    // The size is fixed to what the layout asks, so the dialog cannot be resized.
    setFixedSize(sizeHint());
    centreOver(this, parent); // over the users window, not at the screen's corner
    // Every box but the name box takes an upper-case validator.
    for (QLineEdit *box : { ui->MaskEdit2, ui->MaskEdit3, ui->MaskEdit4 })
        box->setValidator(new UpperCaseValidator(box));
    // Enter moves to the next box; in the last one it saves.
    (new EnterMovesOn(this))
        ->moves(ui->MaskEdit1, ui->MaskEdit2)
        .moves(ui->MaskEdit2, ui->MaskEdit3)
        .moves(ui->MaskEdit3, ui->MaskEdit4)
        .runs(ui->MaskEdit4, [this] { ui->cxButton1->click(); });
    Translator1 = new Translator(this, Localizer::fixedFrench(),
        { QStringLiteral(".Caption"), QStringLiteral("cxButton1.Caption"), QStringLiteral("cxButton5.Caption"),
            QStringLiteral("Label1.Caption"), QStringLiteral("Label2.Caption"), QStringLiteral("Label3.Caption"),
            QStringLiteral("Label4.Caption") });
    connect(ui->cxButton1, &QPushButton::clicked, this, guard(this, &TF_sasis_utilisateur::cxButton1Click));
    connect(ui->cxButton5, &QPushButton::clicked, this, &QDialog::reject);
}

TF_sasis_utilisateur::TF_sasis_utilisateur(const QSqlRecord &user, QWidget *parent)
    : TF_sasis_utilisateur(parent)
{
    m_userKey = user.value(QStringLiteral("CLE_USER")).toInt();
    const QString name = user.value(QStringLiteral("NAME")).toString();
    // A protected user's name cannot be changed; FormActivate then starts at the password box.
    ui->MaskEdit1->setEnabled(!isProtectedUser(name));
    ui->MaskEdit1->setText(name);
    ui->MaskEdit3->setText(user.value(QStringLiteral("POSTE")).toString());
    ui->MaskEdit4->setText(user.value(QStringLiteral("INFO")).toString());
}

TF_sasis_utilisateur::~TF_sasis_utilisateur() = default;

bool TF_sasis_utilisateur::event(QEvent *event)
{
    // Runs on each activation, including when exec() shows the dialog again after a refused save.
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return QDialog::event(event);
}

void TF_sasis_utilisateur::FormActivate()
{
    (ui->MaskEdit1->isEnabled() ? ui->MaskEdit1 : ui->MaskEdit2)->setFocus();
}

UserEntry TF_sasis_utilisateur::entry() const
{
    // A user changed with the password box left empty keeps his password,
    // which the station cannot read to show.
    std::optional<QString> password = ui->MaskEdit2->text();
    // m_userKey is an optional, so this tests that a user is being changed, whatever his key; a
    // new user's empty password stays an empty string.
    if (m_userKey && password->isEmpty())
        password.reset();
    return { m_userKey, ui->MaskEdit1->text(), password, ui->MaskEdit4->text(), ui->MaskEdit3->text() };
}

void TF_sasis_utilisateur::cxButton1Click()
{
    // With an empty name the dialog stays open and nothing is said.
    if (!ui->MaskEdit1->text().isEmpty())
        accept();
}
