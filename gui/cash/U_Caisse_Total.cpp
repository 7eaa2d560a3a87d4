/*
 * Shows the cash journal of a period. The two date boxes, tied by a PeriodBar, open on today.
 * "Filter" reads the journal for the chosen dates and writes each total into its box, and shows
 * the balance only when the period is a single valid day. Sums that may be absent leave their box
 * empty, while the counts, the after-discount amount and the balance always show a number.
 * "Imprimer" prints a picture of the window, and "Journal d'Encaissement" opens the collections by
 * user as a modal window.
 */
#include "gui/cash/U_Caisse_Total.h"
#include "ui_U_Caisse_Total.h"

#include "core/base/display_format.h"
#include "gui/cash/U_Caisse_Total_Caisse.h"
#include "gui/cash/period_bar.h"
#include "gui/report/report_output.h"
#include "gui/widgets/error_report.h"
#include "gui/widgets/placement.h"
#include "gui/widgets/translator.h"

#include <QShowEvent>

namespace {

const QString amountFormat = QStringLiteral(",0.00");
const QString countFormat = QStringLiteral("0");

// An absent sum empties the box rather than showing 0.00, so a sum with no data is not taken for a
// zero total.
void showSum(QLineEdit *box, const std::optional<double> &sum)
{
    box->setText(sum ? formatNumber(*sum, amountFormat) : QString());
}

} // namespace

TF_Caisse_Total::TF_Caisse_Total(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowCloseButtonHint)
    , ui(std::make_unique<Ui::TF_Caisse_Total>())
{
    ui->setupUi(this);
    setLayoutDirection(Qt::LeftToRight);
    setFixedSize(880, 511);
    ui->Label4->setEnabled(false);
    // The balance in red bold; the two computed boxes start at 0.00.
    ui->cxCurrencyEdit2->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    ui->Label15->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    ui->cxCurrencyEdit1->setText(formatNumber(0, amountFormat));
    ui->cxCurrencyEdit2->setText(formatNumber(0, amountFormat));
    // The caption, "cxButton1.Caption" to "cxButton4.Caption" and "Label1.Caption" to
    // "Label15.Caption" go to the translator, which is fixed to French.
    QStringList paths { QStringLiteral(".Caption") };
    for (int button = 1; button <= 4; ++button)
        paths.append(QStringLiteral("cxButton%1.Caption").arg(button));
    for (int label = 1; label <= 15; ++label)
        paths.append(QStringLiteral("Label%1.Caption").arg(label));
    Translator1 = new Translator(this, Localizer::fixedFrench(), paths);

    connect(ui->cxButton2, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->cxButton4, &QPushButton::clicked, this, guard(this, &TF_Caisse_Total::cxButton4Click));
    connect(ui->cxButton1, &QPushButton::clicked, this, guard(this, &TF_Caisse_Total::cxButton1Click));
    connect(ui->cxButton3, &QPushButton::clicked, this, guard(this, &TF_Caisse_Total::cxButton3Click));
    // The bar is the first date box's QObject child, so it goes with the dialog; Enter in that box
    // moves to the second one.
    m_period = new PeriodBar(ui->cxDateEdit2, ui->cxDateEdit3);
}

TF_Caisse_Total::~TF_Caisse_Total() = default;

void TF_Caisse_Total::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only a show the program asks for, not one the window system sends, centres the window and
    // resets the period to today, so the dates survive a restore from minimised.
    if (!event->spontaneous()) {
        centreOver(this, parentWidget());
        guarded([this] { FormShow(); });
    }
}

void TF_Caisse_Total::FormShow()
{
    m_period->startToday();
}

void TF_Caisse_Total::cxButton4Click()
{
    const QDate from = ui->cxDateEdit2->date();
    const QDate to = ui->cxDateEdit3->date();
    // The balance is shown for a single day.
    ui->Label15->setVisible(from.isValid() && from == to);
    ui->cxCurrencyEdit2->setVisible(from.isValid() && from == to);
    ui->cxDateEdit2->setFocus();
    // Example: from and to on the same valid day show the balance; a longer period, or an invalid
    // start date, hides it, although showTotals still writes it.
    showTotals(readCashJournal(from, to));
}

void TF_Caisse_Total::showTotals(const CashJournal &journal)
{
    showSum(ui->cxDBCurrencyEdit9, journal.feedings);
    ui->cxDBCurrencyEdit1->setText(formatNumber(journal.sales, countFormat));
    ui->cxDBCurrencyEdit2->setText(formatNumber(journal.validated, countFormat));
    ui->cxDBCurrencyEdit3->setText(formatNumber(journal.notValidated, countFormat));
    showSum(ui->cxDBCurrencyEdit4, journal.salesAmount);
    showSum(ui->cxDBCurrencyEdit5, journal.validatedAmount);
    showSum(ui->cxDBCurrencyEdit6, journal.notValidatedAmount);
    showSum(ui->cxDBCurrencyEdit7, journal.discounts);
    ui->cxCurrencyEdit1->setText(formatNumber(journal.afterDiscount, amountFormat));
    showSum(ui->cxDBCurrencyEdit11, journal.withdrawals);
    ui->cxCurrencyEdit2->setText(formatNumber(journal.cashBalance(), amountFormat));
}

void TF_Caisse_Total::cxButton1Click()
{
    printWindowPicture(this, windowTitle());
}

void TF_Caisse_Total::cxButton3Click()
{
    TF_Caisse_Total_Caisse window(this);
    window.exec();
}
