/*
 * Shows the collections of a period grouped by user in a grid of four columns: the user's name,
 * the sales amount, the payments and a count. The footer sums the count and both amounts under
 * their own columns. The dates open on today through a PeriodBar; "Filter" empties the grid, then
 * fills it with what readCollections returns for the two dates, and "Imprimer" prints a picture of
 * the window.
 */
#include "gui/cash/U_Caisse_Total_Caisse.h"
#include "ui_U_Caisse_Total_Caisse.h"

#include "core/cash/cash_journal.h"
#include "gui/cash/period_bar.h"
#include "gui/report/report_output.h"
#include "gui/widgets/error_report.h"
#include "gui/widgets/placement.h"
#include "gui/widgets/translator.h"

#include <QShowEvent>

namespace {
// Two sections split by ";": the first, with leading blanks, for amounts of zero and above, and
// the second, with a minus and trailing blanks, for negative ones.
const QString amountFormat = QStringLiteral("  ,0.00;-,0.00  ");
// The main window's two highlight styles.
const QColor saleHighlight(0xc8, 0xe6, 0xc9);
const QColor paymentHighlight(0xbb, 0xde, 0xfb);
} // namespace

TF_Caisse_Total_Caisse::TF_Caisse_Total_Caisse(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowCloseButtonHint)
    , ui(std::make_unique<Ui::TF_Caisse_Total_Caisse>())
{
    ui->setupUi(this);
    setLayoutDirection(Qt::LeftToRight);
    DataGrid *grid = ui->cxGridDBTableView3;
    GridColumn sales { QStringLiteral("cxGridDBTableView3MONTANTS"), QStringLiteral("Montant Vente"),
        QStringLiteral("MONTANTS"), amountFormat };
    sales.highlight = saleHighlight;
    GridColumn payments { QStringLiteral("cxGridDBTableView3VERSMENT"), QStringLiteral("Versements"),
        QStringLiteral("VERSMENT"), amountFormat };
    payments.highlight = paymentHighlight;
    grid->setColumns({
        { QStringLiteral("cxGridDBTableView3NAME"), QStringLiteral("Utilisateurs"), QStringLiteral("NAME") },
        sales,
        payments,
        { QStringLiteral("cxGridDBTableView3NBR"), QStringLiteral("Nbr"), QStringLiteral("NBR") },
    });
    // Each summary names the field it adds, its display format and the column it sits under, so
    // each total lines up with the column it totals.
    grid->setSummaries(
        { { GridSummary::Sum, QStringLiteral("NBR"), QStringLiteral("0"), QStringLiteral("cxGridDBTableView3NBR") },
            { GridSummary::Sum, QStringLiteral("MONTANTS"), amountFormat,
                QStringLiteral("cxGridDBTableView3MONTANTS") },
            { GridSummary::Sum, QStringLiteral("VERSMENT"), amountFormat,
                QStringLiteral("cxGridDBTableView3VERSMENT") } },
        true);
    grid->setFixedRowHeight(40, 35);
    grid->setLines(DataGrid::Lines::RowGap);
    grid->setColumnsShareWidth(true);
    QStringList paths { QStringLiteral(".Caption") };
    // Each path is an object name plus ".Caption", for example "cxGridDBTableView3NBR.Caption",
    // the names given to the columns above, so the column headers follow the translation.
    for (const char *name : { "cxButton1", "cxButton2", "cxButton4", "cxGridDBTableView3NAME",
             "cxGridDBTableView3MONTANTS", "cxGridDBTableView3VERSMENT", "cxGridDBTableView3NBR" })
        paths.append(QString::fromLatin1(name) + QStringLiteral(".Caption"));
    Translator1 = new Translator(this, Localizer::fixedFrench(), paths);

    connect(ui->cxButton2, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->cxButton4, &QPushButton::clicked, this, guard(this, &TF_Caisse_Total_Caisse::cxButton4Click));
    connect(ui->cxButton1, &QPushButton::clicked, this, guard(this, &TF_Caisse_Total_Caisse::cxButton1Click));
    // Enter in "Du" moves to "Au"; the bar is the first date box's QObject child, so it goes with
    // the dialog.
    m_period = new PeriodBar(ui->cxDateEdit2, ui->cxDateEdit3);
}

TF_Caisse_Total_Caisse::~TF_Caisse_Total_Caisse() = default;

void TF_Caisse_Total_Caisse::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous()) {
        centreOver(this, parentWidget());
        guarded([this] { FormShow(); });
    }
}

void TF_Caisse_Total_Caisse::FormShow()
{
    m_period->startToday();
}

void TF_Caisse_Total_Caisse::cxButton4Click()
{
    ui->cxDateEdit2->setFocus();
    ui->cxGridDBTableView3->setRows({}); // a reading that fails leaves the grid empty
    ui->cxGridDBTableView3->setRows(readCollections(ui->cxDateEdit2->date(), ui->cxDateEdit3->date()));
}

void TF_Caisse_Total_Caisse::cxButton1Click()
{
    printWindowPicture(this, windowTitle());
}
