/*
 * Connects the main window's basket widgets to the Checkout object, and its receipt buttons to
 * ReceiptReport. setUpCheckout and setUpReceipt expect m_checkout, m_receipt and Translator1 to
 * exist already, since the handlers and lambdas use them without checks. Data goes one way: scans
 * and buttons call into Checkout, which changes its state and emits basketChanged, linesChanged,
 * validated or validationFailed, and the show methods then redraw the grids from that state.
 * Between startValidation and one of validated or validationFailed, the central widget is
 * disabled. The session's last ticket number drives the print, preview and design buttons.
 */
#include "gui/main/UFliste_vent_comptoir_codebarre.h"
#include "ui_UFliste_vent_comptoir_codebarre.h"

// The main window's checkout: the basket, its validation and the receipt.

#include "core/base/display_format.h"
#include "core/checkout/checkout.h"
#include "core/checkout/validation.h"
#include "gui/checkout/basket_grids.h"
#include "gui/checkout/clacul_comptoir.h"
#include "gui/checkout/uF_remise_comptoir_codebarre.h"
#include "gui/report/receipt_report.h"
#include "gui/widgets/error_report.h"
#include "gui/widgets/message_box.h"
#include "gui/widgets/translator.h"
#include "gui/widgets/upper_case_validator.h"

#include <QGuiApplication>
#include <QMenu>
#include <QRegularExpressionValidator>
#include <QTime>

// The basket and its validation

void TFliste_vent_comptoir_codebarre::setUpCheckout()
{
    // The line edit is the validator's parent, so Qt deletes the validator with the box.
    ui->cxTextEdit1->setValidator(new UpperCaseValidator(ui->cxTextEdit1));
    // Format "0" shows the sale number without decimals, matching the whole-number validator
    // below.
    ui->cxCurrencyEdit2->setDisplayFormat(QStringLiteral("0"));
    // Whole sale numbers only, as N_VENT holds them.
    ui->cxCurrencyEdit2->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), ui->cxCurrencyEdit2));
    ui->cxCurrencyEdit2->setAlignment(Qt::AlignCenter);
    ui->cxCurrencyEdit8->setReadOnly(true);
    ui->cxCurrencyEdit8->setDisplayFormat(QStringLiteral(",0.00;,0.00"));

    DataGrid *grid = ui->cxGridDBTableView3;
    // Both basket grids are configured in one call: the basket rows in cxGridDBTableView3 and the
    // lines in cxGridDBTableView5.
    setUpBasketGrids(*grid, *ui->cxGridDBTableView5);

    // basketChanged has two receivers, this one and the label-clearing lambda below, and Qt calls
    // them in the order they were connected.
    connect(m_checkout, &Checkout::basketChanged, this, &TFliste_vent_comptoir_codebarre::showBasket);
    connect(m_checkout, &Checkout::linesChanged, this, &TFliste_vent_comptoir_codebarre::showLines);
    // The ticket just validated stays in view until the next scan fills the basket.
    connect(m_checkout, &Checkout::validated, this, [this](int ticketNumber, double net) {
        // The label is filled first, then input is released and the session view refreshed, so the
        // receipt action runs last, inside guarded, with the window already back in its normal
        // state.
        ui->LabelTicket->setText(Translator1->GetText(QStringLiteral("Ticket n° %1 validé : %2"))
                                     .arg(ticketNumber)
                                     .arg(formatNumber(net, QStringLiteral(",0.00"))));
        holdInput(false);
        ui->cxTextEdit1->clear();
        showSession();
        guarded([this, ticketNumber] { showReceipt(m_session.options.afterValidation(), ticketNumber); });
    });
    connect(m_checkout, &Checkout::validationFailed, this, [this](const Outcome &reason) {
        // Input is released before the error is reported, so the window is usable again whatever
        // the report does.
        holdInput(false);
        reportError(reason, this);
    });
    // Timer1 is the timer that leads to the login, so a cashier who loses the right is sent back
    // through it.
    connect(m_checkout, &Checkout::cashierNoLongerAllowed, this, [this] { Timer1.start(); });
    connect(m_checkout, &Checkout::basketChanged, this, [this] {
        // After a clear or a validation the basket is empty and the label is left as it is; only a
        // basket that has rows again clears it.
        if (!m_checkout->basket().isEmpty())
            ui->LabelTicket->clear();
    });
    // A validation that waits for another station says so, the window alive.
    connect(m_checkout, &Checkout::waitingForOthers, this, [this](bool waiting) {
        if (waiting) {
            // Qt stacks override cursors, so each waiting=true must be followed by exactly one
            // waiting=false, or the wait cursor stays.
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
            ui->LabelTicket->setText(Translator1->GetText(QStringLiteral("Validation en attente d'un autre poste…")));
        } else {
            QGuiApplication::restoreOverrideCursor();
            ui->LabelTicket->clear();
        }
    });
    // Enter in the barcode box and in the sale number box, the grid's row change and the buttons
    // all reach their handlers through guard.
    connect(ui->cxTextEdit1, &QLineEdit::returnPressed, this,
        guard(this, &TFliste_vent_comptoir_codebarre::cxTextEdit1KeyPress));
    connect(ui->cxCurrencyEdit2, &QLineEdit::returnPressed, this,
        guard(this, &TFliste_vent_comptoir_codebarre::cxCurrencyEdit2KeyPress));
    connect(grid, &DataGrid::focusedRowChanged, this,
        guard(this, &TFliste_vent_comptoir_codebarre::cxGridDBTableView3FocusedRecordChanged));
    connect(ui->reche_taille, &QToolButton::clicked, this,
        guard(this, &TFliste_vent_comptoir_codebarre::reche_tailleClick));
    connect(
        ui->cxButton14, &QToolButton::clicked, this, guard(this, &TFliste_vent_comptoir_codebarre::cxButton14Click));
    connect(ui->cxButton1, &QPushButton::clicked, this, guard(this, &TFliste_vent_comptoir_codebarre::cxButton1Click));
    connect(
        ui->cxButton23, &QToolButton::clicked, this, guard(this, &TFliste_vent_comptoir_codebarre::cxButton23Click));

    // The clock under the basket.
    const auto showTime = [this] { ui->ElClock1->setText(QTime::currentTime().toString(QStringLiteral("HH:mm:ss"))); };
    // Shown once right away, so the clock is not blank during the first second before the timer
    // fires.
    showTime();
    connect(&m_clockTick, &QTimer::timeout, this, showTime);
    m_clockTick.start(1000);
    // Fills the grid, total and validate button before Checkout has emitted anything.
    showBasket();
}

void TFliste_vent_comptoir_codebarre::showBasket()
{
    DataGrid *grid = ui->cxGridDBTableView3;
    // Without the blocker, replacing rows and refocusing would emit focusedRowChanged and call
    // m_checkout->focus with the row being drawn, feeding the redraw back into the checkout.
    const QSignalBlocker quiet(grid);
    grid->setRows(m_checkout->basket().records());
    grid->focusRow(m_checkout->focusedRow());
    ui->cxCurrencyEdit8->setValue(m_checkout->total());
    // The validate button is only visible while the checkout offers validation.
    ui->cxButton1->setVisible(m_checkout->validationOffered());
}

void TFliste_vent_comptoir_codebarre::showLines()
{
    ui->cxGridDBTableView5->setRows(m_checkout->lines());
}

void TFliste_vent_comptoir_codebarre::cxTextEdit1KeyPress()
{
    const QString code = ui->cxTextEdit1->text();
    // Enter on an empty box is ignored; nothing is looked up and the focus stays.
    if (code.isEmpty())
        return;
    // Only NotFound is handled here; other results show through the checkout's signals. The box is
    // cleared and focused either way, so the next scan starts empty.
    if (m_checkout->addByBarcode(code) == Checkout::Lookup::NotFound)
        MessageBoxes::warning(this, windowTitle(), Translator1->GetText(QStringLiteral("Ce code barre  n'existe pas")));
    ui->cxTextEdit1->clear();
    ui->cxTextEdit1->setFocus();
}

void TFliste_vent_comptoir_codebarre::cxCurrencyEdit2KeyPress()
{
    const double number = ui->cxCurrencyEdit2->value();
    // Zero is also the value after a reset, so Enter on the reset box looks nothing up.
    if (number == 0)
        return;
    // The validator allows at most 9 digits, so the largest value, 999999999, fits in the int that
    // qRound returns.
    switch (m_checkout->addBySaleNumber(qRound(number))) {
    case Checkout::Lookup::NotFound:
        MessageBoxes::warning(
            this, windowTitle(), Translator1->GetText(QStringLiteral("Cette code barre  n'existe pas")));
        break;
    case Checkout::Lookup::Added:
        break;
    // These return before the reset, so the number stays in the box and the focus does not move.
    case Checkout::Lookup::AlreadyInBasket:
    case Checkout::Lookup::Ambiguous:
        return; // the number stays
    }
    ui->cxCurrencyEdit2->setValue(0);
    ui->cxCurrencyEdit2->setFocus();
}

void TFliste_vent_comptoir_codebarre::cxGridDBTableView3FocusedRecordChanged()
{
    // Only moves made by the user arrive here, since showBasket blocks this signal while it
    // redraws.
    m_checkout->focus(ui->cxGridDBTableView3->focusedRow());
}

void TFliste_vent_comptoir_codebarre::reche_tailleClick()
{
    // With an empty basket nothing is asked; otherwise the focused row is removed only after the
    // user confirms.
    if (m_checkout->basket().isEmpty())
        return;
    if (!MessageBoxes::question(
            this, QMessageBox::Warning, windowTitle(), Translator1->GetText(QStringLiteral("supprimer cette vente"))))
        return;
    m_checkout->removeAt(ui->cxGridDBTableView3->focusedRow());
}

void TFliste_vent_comptoir_codebarre::cxButton14Click()
{
    // Empties the basket without a question, unlike the single-row removal above.
    m_checkout->clear();
}

void TFliste_vent_comptoir_codebarre::cxButton1Click()
{
    // An empty basket validates nothing: no number is drawn, and it is said.
    if (m_checkout->isValidating())
        return;
    // The isValidating check above drops clicks that arrive while a validation is still running.
    if (m_checkout->basket().isEmpty()) {
        showNotice(Translator1->GetText(QStringLiteral("Le panier est vide : rien à valider.")));
        return;
    }
    // Without the discount window, the discount is 0 and the net is the basket total; with it,
    // both come from the dialog.
    double discount = 0;
    double net = m_checkout->total();
    if (m_session.options.discountWindow) {
        TF_remise_comptoir_codebarre window(m_checkout->total(), this);
        if (window.exec() != QDialog::Accepted)
            return; // closed without validating: nothing written, nothing printed
        discount = window.discount();
        net = window.net();
    }
    // The basket stays as it is until the validation ends (validated or
    // validationFailed): the window takes no input meanwhile.
    holdInput(true);
    // Input is held before startValidation, because validated or validationFailed may arrive
    // inside the call and release it; held after, the window would stay disabled.
    m_checkout->startValidation(discount, net);
}

void TFliste_vent_comptoir_codebarre::holdInput(bool held)
{
    // Disabling the central widget also disables every grid, box and button inside it.
    ui->centralwidget->setEnabled(!held);
    // On release, the focus goes back to the barcode box so the next scan lands there.
    if (!held)
        ui->cxTextEdit1->setFocus();
}

void TFliste_vent_comptoir_codebarre::cxButton23Click()
{
    // The change calculator is given the current basket total; its result is not read back.
    TF_Calcul_comptoir change(m_checkout->total(), this);
    change.exec();
}

// The receipt of the last ticket number

void TFliste_vent_comptoir_codebarre::setUpReceipt()
{
    connect(m_receipt, &ReceiptReport::notice, this, [this](const QString &notice) { showNotice(notice); });
    connect(ui->cxButton8, &QPushButton::clicked, this, guard(this, &TFliste_vent_comptoir_codebarre::cxButton8Click));
    connect(
        ui->cxButton13, &QPushButton::clicked, this, guard(this, &TFliste_vent_comptoir_codebarre::cxButton13Click));
    connect(
        ui->cxButton12, &QPushButton::clicked, this, guard(this, &TFliste_vent_comptoir_codebarre::cxButton12Click));
    // The menu's parent is cxButton8, so the menu is deleted with the button. A right-click pops
    // it up at the click point, mapped from button to screen coordinates.
    auto *menu = new QMenu(ui->cxButton8);
    QAction *preview = menu->addAction(QStringLiteral("Apercu l'impression"));
    preview->setObjectName(QStringLiteral("Aperculimpression1"));
    connect(preview, &QAction::triggered, this, guard(this, &TFliste_vent_comptoir_codebarre::Aperculimpression1Click));
    ui->cxButton8->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui->cxButton8, &QWidget::customContextMenuRequested, menu,
        [this, menu](const QPoint &at) { menu->popup(ui->cxButton8->mapToGlobal(at)); });
}

void TFliste_vent_comptoir_codebarre::showReceipt(ReceiptAction action, int ticketNumber)
{
    // ReceiptAction::None does nothing, so the options can turn off the receipt after a validation
    // or on the print key.
    switch (action) {
    case ReceiptAction::Print:
        m_receipt->print(ticketNumber);
        break;
    case ReceiptAction::Preview:
        m_receipt->preview(ticketNumber);
        break;
    case ReceiptAction::None:
        break;
    }
}

void TFliste_vent_comptoir_codebarre::cxButton8Click()
{
    // The print key does what the options set (print, preview or nothing), while the two preview
    // paths below always preview.
    showReceipt(m_session.options.onPrintKey(), m_session.lastTicketNumber);
}

void TFliste_vent_comptoir_codebarre::cxButton13Click()
{
    m_receipt->preview(m_session.lastTicketNumber);
}

void TFliste_vent_comptoir_codebarre::Aperculimpression1Click()
{
    m_receipt->preview(m_session.lastTicketNumber);
}

// Before any validation in this run, lastTicketNumber is 0, so the design sample comes from
// largestTicketNumber; after ticket 57 it uses 57.
void TFliste_vent_comptoir_codebarre::cxButton12Click()
{
    // Sample lines: the last ticket of this run, else the last one of the shop.
    m_receipt->design(m_session.lastTicketNumber > 0 ? m_session.lastTicketNumber : largestTicketNumber());
}
