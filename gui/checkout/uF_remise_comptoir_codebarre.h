#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class TF_remise_comptoir_codebarre;
}
class Checkout;

// The discount window: one discount for the whole basket, the net amount to pay,
// and the checkout's validation with them. exec() gives Accepted once the basket
// is validated; closed otherwise, nothing was written.
class TF_remise_comptoir_codebarre : public QDialog
{
    Q_OBJECT

public:
    TF_remise_comptoir_codebarre(Checkout &checkout, QWidget *parent = nullptr);
    ~TF_remise_comptoir_codebarre() override;

    void cxCurrencyEdit1PropertiesChange();
    void cxButton1Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::unique_ptr<Ui::TF_remise_comptoir_codebarre> ui;
    Checkout &m_checkout;
};
