#include "gui/checkout/uF_remise_comptoir_codebarre.h"
#include "ui_uF_remise_comptoir_codebarre.h"

#include "core/data/money_column.h"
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
    // A discount that is no amount to the cent is said, the window kept.
    connect(ui->cxButton1, &QPushButton::clicked, this, [this] {
        guarded([this] {
            net(); // refuses what is no amount to the cent
            accept();
        });
    });
}

TF_remise_comptoir_codebarre::~TF_remise_comptoir_codebarre() = default;

// Read as typed, to the cent. The validation carries it as a double, which
// keeps it exactly up to 2^53 cents: beyond, it is refused here.
double TF_remise_comptoir_codebarre::discount() const
{
    const double typed = ui->cxCurrencyEdit1->amount(Said::Kind::TheDiscount).toDouble();
    Amount::fromDouble(typed, Said::Kind::TheDiscount);
    return typed;
}

// The basket's total less the discount, in whole cents.
double TF_remise_comptoir_codebarre::net() const
{
    const Amount total = Amount::fromDouble(ui->cxCurrencyEdit2->value(), Said::Kind::TheTotal);
    return Amount(total.cents() - Amount::fromDouble(discount(), Said::Kind::TheDiscount).cents()).toDouble();
}

void TF_remise_comptoir_codebarre::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    ui->cxCurrencyEdit1->setFocus(); // the box selects its whole content
}

void TF_remise_comptoir_codebarre::cxCurrencyEdit1PropertiesChange()
{
    // No net for a discount that is no amount to the cent: it would be
    // rounded from what is refused.
    try {
        ui->cxCurrencyEdit3->setValue(net());
    } catch (const AppError &) {
        ui->cxCurrencyEdit3->setText(QString());
    }
}
