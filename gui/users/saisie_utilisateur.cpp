#include "gui/users/saisie_utilisateur.h"
#include "ui_saisie_utilisateur.h"

#include "core/users/user_admin.h"
#include "gui/widgets/error_report.h"
#include "gui/widgets/translator.h"
#include "gui/widgets/upper_case_validator.h"

#include <QKeyEvent>

TF_sasis_utilisateur::TF_sasis_utilisateur(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowCloseButtonHint)
    , ui(std::make_unique<Ui::TF_sasis_utilisateur>())
{
    ui->setupUi(this);
    setLayoutDirection(Qt::LeftToRight); // left to right in both languages
    setFixedSize(sizeHint());
    for (QLineEdit *box : { ui->MaskEdit2, ui->MaskEdit3, ui->MaskEdit4 })
        box->setValidator(new UpperCaseValidator(box));
    for (QLineEdit *box : { ui->MaskEdit1, ui->MaskEdit2, ui->MaskEdit3, ui->MaskEdit4 })
        box->installEventFilter(this);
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
    m_tag = 2;
    const QString name = user.value(QStringLiteral("NAME")).toString();
    ui->MaskEdit1->setEnabled(name != protectedUserName);
    ui->MaskEdit1->setText(name);
    ui->MaskEdit2->setText(user.value(QStringLiteral("PASS")).toString());
    ui->MaskEdit3->setText(user.value(QStringLiteral("POSTE")).toString());
    ui->MaskEdit4->setText(user.value(QStringLiteral("INFO")).toString());
    ui->Label5->setText(user.value(QStringLiteral("CLE_USER")).toString());
}

TF_sasis_utilisateur::~TF_sasis_utilisateur() = default;

bool TF_sasis_utilisateur::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return QDialog::event(event);
}

void TF_sasis_utilisateur::FormActivate()
{
    (ui->MaskEdit1->isEnabled() ? ui->MaskEdit1 : ui->MaskEdit2)->setFocus();
}

bool TF_sasis_utilisateur::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    // Enter moves to the next box; in the last one it saves.
    if (watched == ui->MaskEdit1)
        ui->MaskEdit2->setFocus();
    else if (watched == ui->MaskEdit2)
        ui->MaskEdit3->setFocus();
    else if (watched == ui->MaskEdit3)
        ui->MaskEdit4->setFocus();
    else if (watched == ui->MaskEdit4)
        ui->cxButton1->click();
    return true;
}

void TF_sasis_utilisateur::cxButton1Click()
{
    if (ui->MaskEdit1->text().isEmpty())
        return;
    UserEntry user;
    if (m_tag == 2)
        user.key = ui->Label5->text().toInt();
    user.name = ui->MaskEdit1->text();
    user.password = ui->MaskEdit2->text();
    user.info = ui->MaskEdit4->text();
    user.poste = ui->MaskEdit3->text();
    saveUser(user); // a failure is reported and the dialog stays open
    accept();
}
