#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class TF_Caisse_Total_Caisse;
}
class PeriodBar;
class Translator;

// The collections of a period by validating user, computed on "Filter".
class TF_Caisse_Total_Caisse : public QDialog
{
    Q_OBJECT

public:
    explicit TF_Caisse_Total_Caisse(QWidget *parent = nullptr);
    ~TF_Caisse_Total_Caisse() override;

    // Handlers
    void FormShow();
    void cxButton4Click(); // "Filter"
    void cxButton1Click(); // "Imprimer"

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::unique_ptr<Ui::TF_Caisse_Total_Caisse> ui;
    Translator *Translator1;
    PeriodBar *m_period;
};
