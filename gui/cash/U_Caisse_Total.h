#pragma once

#include "core/cash/cash_journal.h"

#include <QDialog>
#include <memory>

namespace Ui {
class TF_Caisse_Total;
}
class QLineEdit;
class PeriodBar;
class Translator;

// The cash journal: the totals of a period, computed on "Filter" and shown in
// read-only boxes, with the cash balance for a single day.
class TF_Caisse_Total : public QDialog
{
    Q_OBJECT

public:
    explicit TF_Caisse_Total(QWidget *parent = nullptr);
    ~TF_Caisse_Total() override;

    // Handlers
    void FormShow();
    void cxButton4Click(); // "Filter"
    void cxButton1Click(); // "Imprimer"
    void cxButton3Click(); // "Journal d'Encaissement"

protected:
    void showEvent(QShowEvent *event) override;

private:
    void showTotals(const CashJournal &journal);

    std::unique_ptr<Ui::TF_Caisse_Total> ui;
    Translator *Translator1;
    PeriodBar *m_period;
};
