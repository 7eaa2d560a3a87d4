#include "gui/checkout/uF_remise_comptoir_codebarre.h"
#include "ui_uF_remise_comptoir_codebarre.h"

#include "gui/widgets/error_report.h"

#include <QShowEvent>

TF_remise_comptoir_codebarre::TF_remise_comptoir_codebarre(double basketTotal, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowCloseButtonHint)
    , ui(std::make_unique<Ui::TF_remise_comptoir_codebarre>())
{
    ui->setupUi(this);
    ui->cxCurrencyEdit2->setDisplayFormat(QStringLiteral(",0.00"));
    ui->cxCurrencyEdit3->setDisplayFormat(QStringLiteral(",0.00"));
    ui->cxCurrencyEdit2->setValue(basketTotal);
    ui->cxCurrencyEdit3->setValue(basketTotal);
    connect(ui->cxCurrencyEdit1, &MoneyBox::valueChanged, this,
        guard(this, &TF_remise_comptoir_codebarre::cxCurrencyEdit1PropertiesChange));
    connect(ui->cxCurrencyEdit1, &QLineEdit::returnPressed, ui->cxButton1, &QPushButton::click);
    connect(ui->cxButton1, &QPushButton::clicked, this, &QDialog::accept);
}

TF_remise_comptoir_codebarre::~TF_remise_comptoir_codebarre() = default;

double TF_remise_comptoir_codebarre::discount() const
{
    return ui->cxCurrencyEdit1->value();
}

double TF_remise_comptoir_codebarre::net() const
{
    return ui->cxCurrencyEdit3->value();
}

void TF_remise_comptoir_codebarre::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    ui->cxCurrencyEdit1->setFocus(); // the box selects its whole content
}

void TF_remise_comptoir_codebarre::cxCurrencyEdit1PropertiesChange()
{
    ui->cxCurrencyEdit3->setValue(ui->cxCurrencyEdit2->value() - ui->cxCurrencyEdit1->value());
}
