/*
 * A dialog that binds reports to printers for the session's user. The grid lists that user's
 * assignments from printerAssignments. The report box offers printableReports, and the printer box
 * is refilled from the system's printer list each time the window becomes active. Saving hands the
 * grid's rows, in the order shown, to savePrinterAssignment with the chosen report and printer,
 * then reloads the grid and focuses the saved report. Deleting asks first, removes the focused
 * row's record and reloads with the focus one row higher.
 */
#include "gui/printing/choix_etat_impriment.h"
#include "gui/widgets/error_report.h"

#include "core/data/fixed_width.h"
#include "ui_choix_etat_impriment.h"

#include "core/data/session.h"
#include "core/receipt/printer_assignments.h"
#include "gui/widgets/keys.h"
#include "gui/widgets/message_box.h"

#include <QCompleter>
#include <QPrinterInfo>

TETAT_IMPRIMENT::TETAT_IMPRIMENT(Session &session, QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TETAT_IMPRIMENT>())
    , m_session(session)
{
    ui->setupUi(this);
    setLayoutDirection(Qt::LeftToRight); // French in both languages: read left to right
    setAttribute(Qt::WA_DeleteOnClose);
    // cxComboBox2 holds the reports and cxComboBox1 the printers; NoInsert stops typed text from
    // becoming an item, so the findText checks in SpeedButton2Click decide whether a typed name
    // counts.
    for (QComboBox *box : { ui->cxComboBox2, ui->cxComboBox1 }) {
        // Typing is allowed, but only of a listed entry.
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        box->completer()->setCompletionMode(QCompleter::InlineCompletion);
        box->completer()->setFilterMode(Qt::MatchStartsWith);
    }
    ui->cxComboBox2->addItems(printableReports());
    // Index -1 leaves the report box empty until a report is picked.
    ui->cxComboBox2->setCurrentIndex(-1);
    // ETAT and IMPRITION are the record fields shown; ETAT is read back when the saved row is
    // searched for.
    ui->CRDBGrid1->setColumns(
        { { QStringLiteral("CRDBGrid1ETAT"), QStringLiteral("Etat de Sortie"), QStringLiteral("ETAT") },
            { QStringLiteral("CRDBGrid1IMPRITION"), QStringLiteral("Imprimante"), QStringLiteral("IMPRITION") } });
    ui->CRDBGrid1->setSummaries(
        { { GridSummary::Count, QString(), QStringLiteral("0"), QStringLiteral("CRDBGrid1ETAT") } }, true);

    connect(ui->SpeedButton2, &QPushButton::clicked, this, guard(this, &TETAT_IMPRIMENT::SpeedButton2Click));
    connect(ui->cxButton5, &QPushButton::clicked, this, &QDialog::close);
    connect(
        ui->DBNavigator1Delete, &QToolButton::clicked, this, guard(this, &TETAT_IMPRIMENT::DBNavigator1DeleteClick));
    // Each navigator button moves the grid's focus; the grid is the connection's context, so the
    // connection goes with it.
    const auto navigate = [this](QToolButton *button, DataGrid::Move move) {
        connect(button, &QToolButton::clicked, ui->CRDBGrid1, [this, move] { ui->CRDBGrid1->moveFocus(move); });
    };
    navigate(ui->DBNavigator1First, DataGrid::Move::First);
    navigate(ui->DBNavigator1Prior, DataGrid::Move::Prior);
    navigate(ui->DBNavigator1Next, DataGrid::Move::Next);
    navigate(ui->DBNavigator1Last, DataGrid::Move::Last);
    // Enter in the report's list moves on to the printer's; in the printer's
    // it saves: never the dialog's default button, which closed it unsaved.
    (new EnterMovesOn(this))->moves(ui->cxComboBox2, ui->cxComboBox1).runs(ui->cxComboBox1, [this] {
        SpeedButton2Click();
    });
    // Runs only after every connection is made, so the first load happens with the dialog fully
    // wired.
    guarded([this] { FormCreate(); });
}

TETAT_IMPRIMENT::~TETAT_IMPRIMENT() = default;

void TETAT_IMPRIMENT::FormCreate()
{
    showRows(0);
}

void TETAT_IMPRIMENT::showRows(int focus)
{
    // Rows are read anew from the database for the session's userKey, so a save or a delete shows
    // at once.
    ui->CRDBGrid1->setRows(printerAssignments(m_session.userKey));
    ui->CRDBGrid1->focusRow(focus);
}

bool TETAT_IMPRIMENT::event(QEvent *event)
{
    // Fires on each activation, not only the first, so a printer installed while the dialog was in
    // the background appears; the event still goes on to QDialog.
    if (event->type() == QEvent::WindowActivate)
        guarded([this] { FormActivate(); });
    return QDialog::event(event);
}

void TETAT_IMPRIMENT::FormActivate()
{
    const QString chosen = ui->cxComboBox1->currentText();
    ui->cxComboBox1->clear();
    ui->cxComboBox1->addItems(QPrinterInfo::availablePrinterNames());
    // A printer that has vanished gives findText -1, which leaves the box empty rather than
    // holding a stale name.
    ui->cxComboBox1->setCurrentIndex(ui->cxComboBox1->findText(chosen));
}

void TETAT_IMPRIMENT::SpeedButton2Click()
{
    // Only a listed entry counts.
    const QString report
        = ui->cxComboBox2->findText(ui->cxComboBox2->currentText()) >= 0 ? ui->cxComboBox2->currentText() : QString();
    const QString printer
        = ui->cxComboBox1->findText(ui->cxComboBox1->currentText()) >= 0 ? ui->cxComboBox1->currentText() : QString();
    // The first row of the report in the order shown (after a sort by a column title) is the one changed.
    savePrinterAssignment(ui->CRDBGrid1->rowsAsShown(), report, printer);
    showRows(0);
    // The saved row takes the focus.
    const QList<QSqlRecord> &rows = ui->CRDBGrid1->rows();
    for (int row = 0; row < rows.size(); ++row) {
        // Both sides lose their padding before comparing, so a stored ETAT with fill still
        // matches; the loop does not stop, so with several matches the last one keeps the focus.
        if (withoutPadding(rows[row].value(QStringLiteral("ETAT")).toString()) == withoutPadding(report))
            ui->CRDBGrid1->focusRow(row);
    }
}

void TETAT_IMPRIMENT::DBNavigator1DeleteClick()
{
    const int row = ui->CRDBGrid1->focusedRow();
    // -1 means no row is focused, and then nothing is asked or deleted.
    if (row < 0)
        return;
    if (!MessageBoxes::question(
            this, QMessageBox::Question, windowTitle(), QStringLiteral("Supprimer l'enregistrement ?")))
        return;
    deletePrinterAssignment(ui->CRDBGrid1->rows().at(row));
    // The focus goes one row up: deleting row 3 focuses row 2, and deleting row 0 keeps row 0
    // because of std::max.
    showRows(std::max(0, row - 1));
}
