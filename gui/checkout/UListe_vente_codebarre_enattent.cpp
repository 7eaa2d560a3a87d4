/*
 * Lists sales of a period, a barcode or a sale number in the upper grid, and the focused sale's
 * lines in the lower one. Every search goes through list(), which keeps the listing it read so
 * that un-validation can read it again and keep the same sale in focus. FormShow sets both dates
 * to the server's today and reads that day once per show. Un-validation runs on its own worker
 * thread within m_waitBounds, showing a wait cursor and notice while another station holds the
 * sale. A validated sale's ticket can be previewed through m_receipt.
 */
#include "gui/checkout/UListe_vente_codebarre_enattent.h"
#include "ui_UListe_vente_codebarre_enattent.h"

#include "core/checkout/validation_thread.h"
#include "core/data/server_clock.h"
#include "core/data/session.h"
#include "gui/report/receipt_report.h"
#include "gui/widgets/error_report.h"
#include "gui/widgets/keys.h"
#include "gui/widgets/label_sides.h"
#include "gui/widgets/message_box.h"
#include "gui/widgets/placement.h"
#include "gui/widgets/translator.h"
#include "gui/widgets/upper_case_validator.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QRegularExpressionValidator>
#include <QShowEvent>

namespace {

// What the language switch translates in this window; the title, "Remis",
// "Valide", "N° Gloable" and the journal button stay French.
QStringList translatedProperties()
{
    // Paths are an object name followed by a property; the filter row's prompt is translated along
    // with the captions.
    QStringList paths { QStringLiteral(".Caption"), QStringLiteral("cxGridDBTableView3.FilterRow.InfoText") };
    for (const char *name : { "cxButton1", "cxButton12", "cxButton9", "ViewUtilsateur", "cxGridDBTableView3NUM_VENT",
             "cxGridDBTableView3DAT_VENT", "cxGridDBTableView3Column3", "cxGridDBTableView3Column4",
             "cxGridDBTableView5Column1", "cxGridDBTableView5DESIGNATION", "cxGridDBTableView5QTT",
             "cxGridDBTableView5PRIX", "Label3", "Label6", "Label7", "Label2" })
        paths.append(QString::fromLatin1(name) + QStringLiteral(".Caption"));
    return paths;
}

} // namespace

// m_receipt is parented to the window, so it lives and dies with it.
TF_liste_vente_codearre_enattent::TF_liste_vente_codearre_enattent(const Session &session, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowCloseButtonHint)
    , ui(std::make_unique<Ui::TF_liste_vente_codearre_enattent>())
    , m_session(session)
    , m_receipt(new ReceiptReport(ReceiptReport::Source::SalesList, this))
{
    ui->setupUi(this);
    // Plain text, so a translated notice is never read as rich text.
    m_waitNotice = new QLabel(this);
    m_waitNotice->setObjectName(QStringLiteral("waitNotice"));
    m_waitNotice->setTextFormat(Qt::PlainText);
    ui->topBarLayout->addWidget(m_waitNotice);
    setLayoutDirection(Qt::LeftToRight); // left to right in both languages
    resizeWithinScreen(this, 1100, 640);
    QFont title = ui->Label5->font();
    title.setPointSize(16);
    title.setBold(true);
    ui->Label5->setFont(title);
    // Barcodes are typed in upper case.
    ui->cxTextEdit1->setValidator(new UpperCaseValidator(ui->cxTextEdit1));
    // Whole sale numbers only, as the column holds them.
    ui->cxCurrencyEdit2->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), ui->cxCurrencyEdit2));
    // The menu is owned by the journal button and only holds its three entries.
    auto *journal = new QMenu(ui->cxButton2);
    for (const char *entry : { "Bon  Valide", "Bon Non Valide", "Statistique vente" })
        journal->addAction(QString::fromUtf8(entry));
    ui->cxButton2->setMenu(journal);
    // Taken as shares until the window is laid out: the sales' eight columns whole.
    ui->cxSplitter1->setSizes({ 730, 270 });
    setUpGrids();
    // Created after setUpGrids, whose column names its paths list.
    Translator1 = new Translator(this, Localizer::interfaceLanguage(), translatedProperties());
    // Each box is given the labels placed on its sides.
    keepLabelsBesideBoxes(this,
        { { ui->cxTextEdit1, { ui->Label2 }, { ui->Label1 } }, { ui->cxCurrencyEdit2, { ui->Label3 }, { ui->Label4 } },
            { ui->cxDateEdit2, { ui->Label6 } }, { ui->cxDateEdit3, { ui->Label7 } } });

    // The handlers are connected through guard rather than directly.
    connect(ui->cxButton9, &QPushButton::clicked, this, guard(this, &TF_liste_vente_codearre_enattent::cxButton9Click));
    connect(ui->cxButton1, &QPushButton::clicked, this, guard(this, &TF_liste_vente_codearre_enattent::cxButton1Click));
    connect(
        ui->cxButton12, &QPushButton::clicked, this, guard(this, &TF_liste_vente_codearre_enattent::cxButton12Click));
    // Each change of the focused sale refills the lines grid.
    connect(ui->cxGridDBTableView3, &DataGrid::focusedRowChanged, this,
        guard(this, &TF_liste_vente_codearre_enattent::cxGridDBTableView3FocusedRecordChanged));
    // Enter in a box moves on or searches; it never reaches the dialog's buttons.
    (new EnterMovesOn(this))
        ->moves(ui->cxDateEdit2, ui->cxDateEdit3)
        .moves(ui->cxDateEdit3, ui->cxButton9)
        .runs(ui->cxTextEdit1, [this] { cxTextEdit1KeyPress(); })
        .runs(ui->cxCurrencyEdit2, [this] { cxCurrencyEdit2KeyPress(); });
    // In the sale number's box, F3 goes to the barcode's and F2 stays.
    addShortcut(
        ui->cxCurrencyEdit2, Qt::Key_F3, [this] { ui->cxTextEdit1->setFocus(); }, Qt::WidgetShortcut);
    addShortcut(
        ui->cxCurrencyEdit2, Qt::Key_F2, [this] { ui->cxCurrencyEdit2->setFocus(); }, Qt::WidgetShortcut);
}

TF_liste_vente_codearre_enattent::~TF_liste_vente_codearre_enattent() = default;

// Columns are given as object name, caption, field and, for amounts, the ",0.00" display format;
// the same format is used by the sums.
void TF_liste_vente_codearre_enattent::setUpGrids()
{
    const QString amount = QStringLiteral(",0.00");
    DataGrid *sales = ui->cxGridDBTableView3;
    sales->setColumns({
        { QStringLiteral("ViewUtilsateur"), QStringLiteral("Utilisateur"), QStringLiteral("CLE_UTILSA") },
        { QStringLiteral("cxGridDBTableView3NUM_VENT"), QStringLiteral("Vente n°"), QStringLiteral("N_VENT") },
        { QStringLiteral("cxGridDBTableView3DAT_VENT"), QStringLiteral("Date Vente"), QStringLiteral("DATE_VENTE") },
        { QStringLiteral("cxGridDBTableView3Column6"), QStringLiteral("Remis"), QStringLiteral("REMIS"), amount },
        { QStringLiteral("cxGridDBTableView3Column3"), QStringLiteral("Montant"), QStringLiteral("MONTANT"), amount },
        { QStringLiteral("cxGridDBTableView3Column4"), QStringLiteral("Code Barre Vente"),
            QStringLiteral("CODE_BRRE") },
        { QStringLiteral("cxGridDBTableView3Column1"), QStringLiteral("Valide"), QStringLiteral("VALIDE"), QString(),
            false, false, true },
        { QStringLiteral("cxGridDBTableView3Column2"), QStringLiteral("N° Gloable"), QStringLiteral("NUM_GLOBAL") },
    });
    // A row count under the sale number, and sums of MONTANT and REMIS under their own columns.
    sales->setSummaries(
        { { GridSummary::Count, QString(), QStringLiteral("00"), QStringLiteral("cxGridDBTableView3NUM_VENT") },
            { GridSummary::Sum, QStringLiteral("MONTANT"), amount, QStringLiteral("cxGridDBTableView3Column3") },
            { GridSummary::Sum, QStringLiteral("REMIS"), amount, QStringLiteral("cxGridDBTableView3Column6") } },
        true);
    sales->setFilterRowVisible(true);
    sales->setFilterRowPrompt(QStringLiteral("Recherche"));
    // The eight columns share the grid's width by what they show: all in view
    // at the window's opening size, headers and barcodes whole.
    sales->setColumnsShareWidth(true);
    // The highest sale number is shown first.
    sales->sortBy(QStringLiteral("cxGridDBTableView3NUM_VENT"), Qt::DescendingOrder);

    // The lines grid shows the focused sale's products; only its count is summed.
    ui->cxGridDBTableView5->setColumns({
        { QStringLiteral("cxGridDBTableView5Column1"), QStringLiteral("N°"), QStringLiteral("CLE_PRODUIT") },
        { QStringLiteral("cxGridDBTableView5DESIGNATION"), QStringLiteral("Désignation"), QStringLiteral("DES"),
            QString(), false, true },
        { QStringLiteral("cxGridDBTableView5QTT"), QStringLiteral("Qte"), QStringLiteral("QTT") },
        { QStringLiteral("cxGridDBTableView5PRIX"), QStringLiteral("Prix"), QStringLiteral("PRIX"), amount },
    });
    ui->cxGridDBTableView5->setSummaries(
        { { GridSummary::Count, QString(), QStringLiteral("00"), QStringLiteral("cxGridDBTableView5DESIGNATION") } },
        true);
}

void TF_liste_vente_codearre_enattent::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only a show asked for by the program, not one sent by the window system such as a restore,
    // centres the window and reads the list, so the list is read once per show().
    if (!event->spontaneous()) {
        centreOver(this); // centred on the desktop
        guarded([this] { FormShow(); });
    }
}

void TF_liste_vente_codearre_enattent::FormShow()
{
    // The server's date, not the station's, so every station lists the same day.
    ui->cxDateEdit2->setDate(serverToday());
    ui->cxDateEdit3->setDate(serverToday());
    cxButton9Click();
    ui->cxDateEdit2->setFocus();
}

// Replaces the upper grid with what the listing reads and focuses one row. Focus goes to the last
// row unless inFocus matches a row's CLE_AUTO_VENT; for example, with three rows and no match it
// is row 2, and with a match on the first row it is row 0. With no rows it is -1. Returns whether
// any row was read.
bool TF_liste_vente_codearre_enattent::list(const SalesListing &listing, std::optional<qint64> inFocus)
{
    // Kept before reading, so a later un-validation rereads this listing even when it found
    // nothing.
    m_listing = listing;
    DataGrid *grid = ui->cxGridDBTableView3;
    grid->setRows({}); // a listing that fails leaves the list empty
    const Rows rows = listing.read();
    grid->setRows(rows);
    int focus = int(rows.size()) - 1;
    for (int row = 0; inFocus && row < rows.size(); ++row) {
        if (rows[row].value(QStringLiteral("CLE_AUTO_VENT")).toLongLong() == *inFocus)
            focus = row;
    }
    grid->focusRow(focus);
    return !rows.isEmpty();
}

void TF_liste_vente_codearre_enattent::cxButton9Click()
{
    const QDate from = ui->cxDateEdit2->date();
    const QDate to = ui->cxDateEdit3->date();
    // A date to put right takes the focus, once said: not the button.
    if (!from.isValid() || !to.isValid()) {
        MessageBoxes::warning(this, windowTitle(),
            Translator1->GetText(QStringLiteral("Indiquez le premier et le dernier jour de la période (Du et Au) : "
                                                "la liste n'a pas été lue.")));
        (from.isValid() ? ui->cxDateEdit3 : ui->cxDateEdit2)->setFocus();
        return;
    }
    // Typed the wrong way round, a period lists nothing: said instead.
    if (from > to) {
        MessageBoxes::warning(this, windowTitle(),
            Translator1->GetText(QStringLiteral("Le premier jour (Du) est après le dernier (Au) : la liste n'a pas "
                                                "été lue.")));
        ui->cxDateEdit2->setFocus();
        return;
    }
    // The result is not checked: an empty period just shows an empty grid.
    list(SalesListing::period(from, to));
    ui->cxGridDBTableView3->setFocus();
}

void TF_liste_vente_codearre_enattent::cxTextEdit1KeyPress()
{
    const QString code = ui->cxTextEdit1->text();
    // An empty box searches nothing and leaves the list as it is.
    if (code.isEmpty())
        return;
    // A barcode that matches nothing has already emptied the grid; the box is cleared for the next
    // scan.
    if (!list(SalesListing::barcode(code))) {
        MessageBoxes::warning(
            this, windowTitle(), Translator1->GetText(QStringLiteral("Cette code barre  n'existe pas")));
        ui->cxTextEdit1->clear();
        ui->cxTextEdit1->setFocus();
    }
}

void TF_liste_vente_codearre_enattent::cxCurrencyEdit2KeyPress()
{
    const QString typed = ui->cxCurrencyEdit2->text();
    if (typed.isEmpty())
        return;
    // The validator allows at most nine digits, so toInt cannot overflow: 999999999 is below the
    // int maximum of 2147483647.
    if (!list(SalesListing::number(typed.toInt()))) {
        MessageBoxes::warning(
            this, windowTitle(), Translator1->GetText(QStringLiteral("Ce Numero vente n'existe pas")));
        ui->cxCurrencyEdit2->clear();
        ui->cxCurrencyEdit2->setFocus();
    }
}

// Returns a copy of the focused row's record, or nothing when no row is focused, as in an empty
// list.
std::optional<QSqlRecord> TF_liste_vente_codearre_enattent::focusedSale() const
{
    const int row = ui->cxGridDBTableView3->focusedRow();
    if (row < 0)
        return std::nullopt;
    return ui->cxGridDBTableView3->rows().at(row);
}

void TF_liste_vente_codearre_enattent::cxGridDBTableView3FocusedRecordChanged()
{
    // Emptied first, so a previous sale's lines never stay beside another sale when reading them
    // fails.
    ui->cxGridDBTableView5->setRows({});
    if (const std::optional<QSqlRecord> sale = focusedSale())
        ui->cxGridDBTableView5->setRows(salesListLines(*sale));
}

void TF_liste_vente_codearre_enattent::cxButton1Click()
{
    const std::optional<QSqlRecord> sale = focusedSale();
    // With no focused sale the click does nothing.
    if (!sale)
        return;
    // Un-validation erases the stored discount and amount paid: asked first.
    const QString number = sale->value(QStringLiteral("N_VENT")).toString();
    const QString when
        = sale->value(QStringLiteral("DATE_VENTE")).toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    // A validated sale's question names its ticket and what is lost; any other sale is asked about
    // with a note that it is not validated. No is the default answer.
    const QString question = isValidatedSale(*sale)
        ? Translator1
              ->GetText(QStringLiteral("Dévalider la vente n° %1 du %2, du ticket n° %3 ? Sa remise et son "
                                       "versement enregistrés seront effacés, et elle redeviendra une vente en "
                                       "attente."))
              .arg(number, when, sale->value(QStringLiteral("NUM_GLOBAL")).toString())
        : Translator1->GetText(QStringLiteral("Dévalider la vente n° %1 du %2 ? Elle n'est pas validée."))
              .arg(number, when);
    if (!MessageBoxes::question(
            this, QMessageBox::Question, windowTitle(), question, QMessageBox::No, QMessageBox::Yes | QMessageBox::No))
        return;
    // Made on the first un-validation and reused by every later one.
    if (!m_unvalidationThread)
        m_unvalidationThread = std::make_unique<ValidationThread>();
    // On a thread of its own: waiting for another station that holds the
    // sale, the window stays alive, says so, and gives up past the bound.
    const auto waiting = [this](bool waits) {
        // The override cursor is stacked, so each call with true has to be followed by one with
        // false to restore the cursor.
        if (waits) {
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
            m_waitNotice->setText(Translator1->GetText(QStringLiteral("Dévalidation en attente d'un autre poste…")));
        } else {
            QGuiApplication::restoreOverrideCursor();
            m_waitNotice->clear();
        }
    };
    // The bound is said in whole seconds: a cancelAfterMs of 30000 is given as 30.
    const Outcome abandoned { Said::Kind::UnvalidationAbandoned, { m_waitBounds.cancelAfterMs / 1000 } };
    // The record is copied and only the session is held by reference, so the worker never reads
    // the grid that list() refills.
    const QSqlRecord shown = *sale;
    const qint64 inFocus = shown.value(QStringLiteral("CLE_AUTO_VENT")).toLongLong();
    const Session &session = m_session;
    try {
        runWithinBounds(
            *m_unvalidationThread, [shown, &session] { unvalidateSale(shown, session); }, m_waitBounds, waiting,
            abandoned);
    } catch (const SaleChangedMeanwhile &) {
        // Any other exception leaves the list as it was.
        list(*m_listing, inFocus); // shown as it stands now, then said
        throw;
    }
    // The same sale stays in focus: the next click acts on what it shows.
    list(*m_listing, inFocus);
}

void TF_liste_vente_codearre_enattent::cxButton12Click()
{
    const std::optional<QSqlRecord> sale = focusedSale();
    // Only a validated sale has a ticket to show; otherwise the click does nothing.
    if (!sale || !isValidatedSale(*sale))
        return;
    const int ticket = sale->value(QStringLiteral("NUM_GLOBAL")).toInt();
    // Recorded before the preview opens: if recording throws, no preview is shown.
    recordTicketShown(ticket, m_session);
    m_receipt->preview(ticket);
}
