/*
 * Change calculator dialog: the basket total is shown in one box and the amount handed over is
 * typed into another. Each change to the handed amount recomputes the change box as handed minus
 * total. Enter in the handed box or the button accepts the dialog. Activating the window puts the
 * cursor back in the handed box.
 */
#include "gui/checkout/clacul_comptoir.h"
#include "ui_clacul_comptoir.h"

#include "gui/widgets/label_sides.h"
#include "gui/widgets/placement.h"
#include "gui/widgets/translator.h"

TF_Calcul_comptoir::TF_Calcul_comptoir(double total, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowCloseButtonHint)
    , ui(std::make_unique<Ui::TF_Calcul_comptoir>())
{
    ui->setupUi(this);
    setLayoutDirection(Qt::LeftToRight); // left to right in both languages
    setFixedSize(358, 240);
    centreOver(this, parent);
    ui->cxCurrencyEdit2->setDisplayFormat(QStringLiteral(",0.00"));
    ui->cxCurrencyEdit3->setDisplayFormat(QStringLiteral(",0.00"));
    ui->cxCurrencyEdit2->setValue(total);
    Translator1 = new Translator(this, Localizer::interfaceLanguage(),
        { QStringLiteral(".Caption"), QStringLiteral("Label1.Caption"), QStringLiteral("Label2.Caption"),
            QStringLiteral("Label3.Caption"), QStringLiteral("cxButton1.Caption") });
    keepLabelsBesideBoxes(this,
        { { ui->cxCurrencyEdit2, { ui->Label1 } }, { ui->cxCurrencyEdit1, { ui->Label2 } },
            { ui->cxCurrencyEdit3, { ui->Label3 } } });
    connect(ui->cxCurrencyEdit1, &MoneyBox::valueChanged, this, &TF_Calcul_comptoir::cxCurrencyEdit1PropertiesChange);
    // Enter in the handed box closes the dialog just as the button does.
    connect(ui->cxCurrencyEdit1, &QLineEdit::returnPressed, this, &QDialog::accept);
    connect(ui->cxButton1, &QPushButton::clicked, this, &QDialog::accept);
}

TF_Calcul_comptoir::~TF_Calcul_comptoir() = default;

bool TF_Calcul_comptoir::event(QEvent *event)
{
    // This runs on every activation, not only the first, so returning to the window always lands
    // in the handed box.
    if (event->type() == QEvent::WindowActivate)
        ui->cxCurrencyEdit1->setFocus(); // FormActivate
    return QDialog::event(event);
}

void TF_Calcul_comptoir::cxCurrencyEdit1PropertiesChange()
{
    // For example, a total of 750.00 and 1000.00 handed over gives 250.00. If less is handed over
    // than the total, the change comes out negative.
    ui->cxCurrencyEdit3->setValue(ui->cxCurrencyEdit1->value() - ui->cxCurrencyEdit2->value());
}
