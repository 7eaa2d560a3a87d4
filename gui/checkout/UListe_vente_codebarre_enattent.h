#pragma once

#include "core/checkout/bounded_work.h"
#include "core/checkout/sales_list.h"

#include <QDialog>
#include <memory>
#include <optional>

namespace Ui {
class TF_liste_vente_codearre_enattent;
}
class QKeyEvent;
class QLabel;
class ValidationThread;
class ReceiptReport;
class Session;
class Translator;

// The sales list: the counter sales of a period, of a sale barcode or of a
// sale number, the lines of the one in focus, its un-validation and the
// receipt of its ticket shown again. Both actions are traced.
class TF_liste_vente_codearre_enattent : public QDialog
{
    Q_OBJECT

public:
    TF_liste_vente_codearre_enattent(const Session &session, QWidget *parent = nullptr);
    ~TF_liste_vente_codearre_enattent() override;

    // Handlers
    void FormShow();
    void cxButton9Click();
    void cxTextEdit1KeyPress();
    void cxCurrencyEdit2KeyPress();
    void cxGridDBTableView3FocusedRecordChanged();
    void cxButton1Click();
    void cxButton12Click();

    // An un-validation waiting for another station is said after the first
    // bound and abandoned past the second.
    void setWaitBounds(const WaitBounds &bounds) { m_waitBounds = bounds; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void setUpGrids();
    // Reads the listing and shows it, the sale of key `inFocus` in focus if it
    // is listed, else its last row. False when it found nothing.
    bool list(const SalesListing &listing, std::optional<qint64> inFocus = std::nullopt);
    std::optional<QSqlRecord> focusedSale() const;

    std::unique_ptr<Ui::TF_liste_vente_codearre_enattent> ui;
    const Session &m_session;
    ReceiptReport *m_receipt;
    Translator *Translator1;
    std::optional<SalesListing> m_listing; // what the list shows
    WaitBounds m_waitBounds;
    std::unique_ptr<ValidationThread> m_unvalidationThread; // made at the first un-validation
    QLabel *m_waitNotice;
};
