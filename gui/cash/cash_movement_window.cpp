/*
 * Runs the shared window of cash feedings and withdrawals. The constructor fills each caption from
 * the CashMovementTexts and builds the grid from the CashMovementTable's field names; the derived
 * window then calls translateTexts. On show, the entry date is set to the server's today and the
 * list page shows the table's movements, read through m_list. "Nouveau" switches to the entry
 * page, and "Valider" checks, asks and records a movement for this station's drawer, then rereads
 * the list. "Supprimer" deletes the focused row by its key, and "Filter" narrows m_list to the two
 * dates before rereading.
 */
#include "gui/cash/cash_movement_window.h"
#include "ui_cash_movement_window.h"

#include "core/base/app_title.h"
#include "core/data/server_clock.h"
#include "core/data/session.h"
#include "gui/widgets/error_report.h"
#include "gui/widgets/keys.h"
#include "gui/widgets/message_box.h"
#include "gui/widgets/placement.h"
#include "gui/widgets/translator.h"

#include <QShowEvent>

// m_session and m_table are held by reference, so what they name must outlive the window; m_texts
// is a copy, read later by setUpGrid and the deletion question.
CashMovementWindow::CashMovementWindow(
    const Session &session, const CashMovementTable &table, const CashMovementTexts &texts, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowCloseButtonHint)
    , ui(std::make_unique<Ui::CashMovementWindow>())
    , m_session(session)
    , m_table(table)
    , m_texts(texts)
    , m_list(table)
{
    ui->setupUi(this);
    setLayoutDirection(Qt::LeftToRight);
    setFixedSize(824, 516);
    setWindowTitle(texts.caption);
    ui->Label10->setText(texts.caption);
    ui->cxPageControl1->setTabText(ui->cxPageControl1->indexOf(ui->cxTabSheet1), texts.entryPage);
    ui->cxPageControl1->setTabText(ui->cxPageControl1->indexOf(ui->cxTabSheet2), texts.listPage);
    ui->Label1->setText(texts.registerLabel);
    ui->Label2->setText(texts.dateLabel);
    ui->Label3->setText(texts.amountLabel);
    // The entry box always shows ",0.00"; the table's amountFormat only shapes the grid's amount
    // cells.
    ui->cxCurrencyEdit1->setDisplayFormat(QStringLiteral(",0.00"));
    ui->cxCurrencyEdit1->setValue(0);
    ui->cxCurrencyEdit4->clear(); // nothing fills the drawer display
    ui->cxTextEdit2->setMaxLength(observationLength);
    ui->SpeedButton2->setDefault(texts.newIsDefault);
    setUpGrid();

    connect(ui->cxButton8, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->SpeedButton2, &QPushButton::clicked, this, guard(this, &CashMovementWindow::SpeedButton2Click));
    connect(ui->cxButton1, &QPushButton::clicked, this, guard(this, &CashMovementWindow::cxButton1Click));
    connect(ui->cxButton4, &QPushButton::clicked, this, guard(this, &CashMovementWindow::cxButton4Click));
    // The "Annuler" of each page runs the same handler, which goes back to a reread list.
    connect(ui->cxButton7, &QPushButton::clicked, this, guard(this, &CashMovementWindow::cxButton4Click));
    connect(ui->cxButton3, &QPushButton::clicked, this, guard(this, &CashMovementWindow::cxButton3Click));
    connect(ui->cxButton5, &QPushButton::clicked, this, guard(this, &CashMovementWindow::cxButton5Click));
    // "+" and "Imprimer" have no action. A movement goes into this station's
    // drawer, the one its Z counts: the register box offers no other.
    ui->cxLookupComboBox1->setEnabled(false);
    (new EnterMovesOn(this))
        ->moves(ui->cxDateEdit1, ui->cxCurrencyEdit1)
        .moves(ui->cxCurrencyEdit1, ui->cxTextEdit2)
        .moves(ui->cxDateEdit2, ui->cxDateEdit3)
        .runs(ui->cxDateEdit3, [this] { cxButton5Click(); });
}

CashMovementWindow::~CashMovementWindow() = default;

// Translator1 is null until this runs, and "Nouveau", "Valider" and "Supprimer" use it, so each
// derived constructor must call it; paths are object name plus ".Caption", for example
// "Label10.Caption".
void CashMovementWindow::translateTexts()
{
    QStringList paths { QStringLiteral(".Caption") };
    for (const char *name :
        { "cxButton1", "cxButton3", "cxButton4", "cxGridDBTableView1Column1", "cxGridDBTableView1Column2",
            "cxGridDBTableView1Column3", "cxGridDBTableView1Column4", "cxGridDBTableView1Column5", "cxTabSheet1",
            "cxTabSheet2", "Label1", "Label10", "Label2", "Label3", "Label7" })
        paths.append(QString::fromLatin1(name) + QStringLiteral(".Caption"));
    Translator1 = new Translator(this, Localizer::fixedFrench(), paths);
}

// The key, date and amount columns use the table's own fields, and OBSERVATION and CAISSE have the
// same name in both tables. The footer counts the rows under the key column and sums the amount;
// rows start sorted by key, ascending.
void CashMovementWindow::setUpGrid()
{
    DataGrid *grid = ui->cxGridDBTableView1;
    grid->setColumns({
        { QStringLiteral("cxGridDBTableView1Column5"), QStringLiteral("n° Opération"), m_table.keyField },
        { QStringLiteral("cxGridDBTableView1Column2"), m_texts.dateColumn, m_table.dateField },
        { QStringLiteral("cxGridDBTableView1Column3"), m_texts.amountColumn, m_table.amountField,
            m_texts.amountFormat },
        { QStringLiteral("cxGridDBTableView1Column4"), QStringLiteral("Observation"), QStringLiteral("OBSERVATION") },
        { QStringLiteral("cxGridDBTableView1Column1"), QStringLiteral("Caisse"), QStringLiteral("CAISSE") },
    });
    grid->setSummaries(
        { { GridSummary::Count, QString(), QStringLiteral("0"), QStringLiteral("cxGridDBTableView1Column5") },
            { GridSummary::Sum, m_table.amountField, QStringLiteral(",0.00"),
                QStringLiteral("cxGridDBTableView1Column3") } },
        true);
    grid->setFilterRowPrompt(QStringLiteral("Recherche ici ..."));
    grid->setFilterRowVisible(true);
    grid->setFixedRowHeight(28, 28);
    grid->setLines(DataGrid::Lines::BetweenRows);
    grid->setColumnsShareWidth(true);
    grid->sortBy(QStringLiteral("cxGridDBTableView1Column5"), Qt::AscendingOrder);
}

void CashMovementWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous()) {
        centreOver(this);
        guarded([this] { FormShow(); });
    }
}

void CashMovementWindow::readList()
{
    ui->cxGridDBTableView1->setRows(m_list.read());
    ui->cxGridDBTableView1->moveFocus(DataGrid::Move::First);
}

// Hides each tab but the given one, so the pages switch only through the buttons, never by a tab.
void CashMovementWindow::showPage(QWidget *page)
{
    QTabWidget *pages = ui->cxPageControl1;
    for (int index = 0; index < pages->count(); ++index)
        pages->setTabVisible(index, pages->widget(index) == page);
    pages->setCurrentWidget(page);
}

void CashMovementWindow::FormShow()
{
    ui->cxDateEdit1->setDate(serverToday());
    showPage(ui->cxTabSheet2);
    ui->cxDateEdit2->setFocus();
    readList();
}

// The box is cleared first, so each click leaves the one translated entry for this station's
// drawer and adds no duplicate.
void CashMovementWindow::SpeedButton2Click()
{
    ui->cxLookupComboBox1->clear();
    ui->cxLookupComboBox1->addItem(Translator1->GetText(QStringLiteral("Le tiroir de ce poste")));
    showPage(ui->cxTabSheet1);
    ui->cxCurrencyEdit1->setFocus();
}

void CashMovementWindow::cxButton1Click()
{
    // A movement that cannot be saved is said before the question.
    CashMovement movement;
    movement.date = ui->cxDateEdit1->date();
    movement.amount = ui->cxCurrencyEdit1->amount(Said::Kind::TheAmount);
    movement.observation = ui->cxTextEdit2->text();
    movement.registerKey = 0; // no register of the shop's table: this station's drawer
    requireRecordableMovement(movement);
    if (MessageBoxes::question(this, QMessageBox::Question, applicationTitle(),
            Translator1->GetText(QStringLiteral("Voulez vous Sauvgarder les données")), QMessageBox::Yes,
            QMessageBox::Yes | QMessageBox::No)) {
        try {
            recordCashMovement(m_table, movement);
        } catch (const AppError &) {
            // What was typed stays, to be put right; the list shows what is recorded.
            guarded([this] { readList(); });
            // The original AppError is rethrown after the reread, so readyForNextMovement below is
            // skipped; any other exception leaves the list unread.
            throw;
        }
        readList();
    }
    // Reached after a save and also after answering No, so declining clears the amount and the
    // observation too.
    readyForNextMovement();
}

void CashMovementWindow::readyForNextMovement()
{
    ui->cxCurrencyEdit1->setValue(0);
    ui->cxTextEdit2->clear();
    ui->cxDateEdit1->setDate(serverToday());
    ui->cxCurrencyEdit1->setFocus();
}

// The same steps as FormShow: the entry date back to today, the list page shown, and the list read
// again.
void CashMovementWindow::cxButton4Click()
{
    ui->cxDateEdit1->setDate(serverToday());
    showPage(ui->cxTabSheet2);
    ui->cxDateEdit2->setFocus();
    readList();
}

void CashMovementWindow::cxButton3Click()
{
    DataGrid *grid = ui->cxGridDBTableView1;
    // A focused row below 0 means no row has the focus: nothing is asked and nothing is deleted.
    const int row = grid->focusedRow();
    if (row < 0)
        return;
    if (!MessageBoxes::question(
            this, QMessageBox::Question, applicationTitle(), Translator1->GetText(m_texts.deletionQuestion)))
        return;
    // The key comes from the focused row's keyField; a false result means no movement had that key
    // any more, and the list is reread in either case.
    if (!deleteCashMovement(m_table, grid->rows().at(row).value(m_table.keyField).toInt()))
        MessageBoxes::warning(this, applicationTitle(),
            Translator1->GetText(QStringLiteral("Ce mouvement n'existe plus dans la base : rien n'a été supprimé.")));
    readList();
}

void CashMovementWindow::cxButton5Click()
{
    // The period is kept in m_list, not passed to read, so a reread after a save or a deletion
    // stays within it until the next "Filter".
    m_list.narrowTo(ui->cxDateEdit2->date(), ui->cxDateEdit3->date());
    readList();
}
