#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class TF_remise_comptoir_codebarre;
}

// The discount window: one discount for the whole basket and the net amount to
// pay. exec() gives Accepted once "Valider" is pressed, with the discount and
// the net typed; the caller validates the basket with them. Closed otherwise:
// nothing is to be written.
class TF_remise_comptoir_codebarre : public QDialog
{
    Q_OBJECT

public:
    TF_remise_comptoir_codebarre(double basketTotal, QWidget *parent = nullptr);
    ~TF_remise_comptoir_codebarre() override;

    double discount() const;
    double net() const;

    void cxCurrencyEdit1PropertiesChange();

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::unique_ptr<Ui::TF_remise_comptoir_codebarre> ui;
};
