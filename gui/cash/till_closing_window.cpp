/*
 * Builds the till closing (Z) window in code, lists past closings, and prints Z tickets and day
 * summaries. TF_Cloture_Caisse lays out read-only figure boxes, an observation box and one count
 * box per note or coin of the shop. prepare() computes this station's closing and fills the
 * figures, and each change of a count recomputes the counted total and its difference from the
 * expected amount. "Valider" asks, records the closing with the counts, logs it, prints its ticket
 * and closes the window. TF_Liste_Clotures lists past closings to reprint a ticket or print a
 * day's summary, and the widgets of both windows are found and translated by their object names.
 */
#include "gui/cash/till_closing_window.h"

#include "core/base/event_log.h"
#include "core/cash/closing_ticket.h"
#include "core/data/server_clock.h"
#include "core/data/session.h"
#include "core/receipt/receipt.h"
#include "core/record/money_record.h"
#include "gui/report/report_output.h"
#include "gui/widgets/data_grid.h"
#include "gui/widgets/error_report.h"
#include "gui/widgets/keys.h"
#include "gui/widgets/message_box.h"
#include "gui/widgets/placement.h"
#include "gui/widgets/translator.h"

#include "core/base/display_format.h"
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
// Amounts are held as Cents; fromCents turns them into the value that the ",0.00" format shows, so
// every figure box and log amount goes through here.
QString amountText(Cents amount)
{
    return formatNumber(fromCents(amount), QStringLiteral(",0.00"));
}

// The object name is what findChild and the translator look the label up by; plain text keeps a
// text holding "<" from being read as rich text.
QLabel *namedLabel(const char *name, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    return label;
}

// The title shown at the top of a window, "Label1", whose text is also the
// window's caption as designed (both then follow the language).
QLabel *titleLabel(const QString &text, QWidget *window)
{
    QLabel *title = namedLabel("Label1", text, window);
    QFont big = title->font();
    // The title is half as large again as the window's font, for example 9 points becomes 13.5
    // points.
    big.setPointSizeF(big.pointSizeF() * 1.5);
    big.setBold(true);
    title->setFont(big);
    window->setWindowTitle(title->text());
    return title;
}

QPushButton *namedButton(const char *name, const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

// The figures the window shows: the box's name, its label's name and text.
struct Figure
{
    const char *box;
    const char *label;
    // French text in UTF-8, turned into a QString with fromUtf8 when the label is made; the
    // label's name plus ".Caption" is also its translation path.
    const char *text;
};
// Ten figures, shown in this order, one grid row each; prepare and showCounted fill the boxes by
// these same names, so a box renamed here must be renamed there too.
const Figure figures[] = { { "cxEditTickets", "LabelTickets", "Tickets" }, { "cxEditVentes", "LabelVentes", "Ventes" },
    { "cxEditRemises", "LabelRemises", "Remises" }, { "cxEditDevalide", "LabelDevalide", "Dévalidé" },
    { "cxEditNet", "LabelNet", "Net" }, { "cxEditAlimentations", "LabelAlimentations", "Alimentations" },
    { "cxEditRetraits", "LabelRetraits", "Retraits" }, { "cxEditAttendu", "LabelAttendu", "Attendu en caisse" },
    { "cxEditCompte", "LabelCompte", "Compté" }, { "cxEditEcart", "LabelEcart", "Écart" } };

// Arabic when the interface language's culture is Localizer::arabic, and French for every other
// culture.
TicketLanguage ticketLanguage()
{
    return Localizer::interfaceLanguage().culture() == Localizer::arabic ? TicketLanguage::Arabic
                                                                         : TicketLanguage::French;
}

// On the receipt's printer, unless the layout names its own.
QString printerFor(const ReportLayout &layout)
{
    // The receipt layout is loaded again on each call, and only when the given layout names no
    // printer.
    return layout.printer.isEmpty() ? loadReceiptLayout().layout.printer : layout.printer;
}
} // namespace

// The closing layout is loaded for the ticket language on each print; the rows come from
// closingTicketRows with the session's working folder and the cashier's name chosen below.
void printClosingTicket(const TillClosing &closing, const Session &session)
{
    const ReportLayout layout = loadClosingLayout(ticketLanguage());
    // A Z not yet read back has no cashier of its own: the one closing now.
    const QString userName
        = closing.userKey.isNull() ? session.userName : closingCashierName(closing, ticketLanguage());
    printReport(prepareReport(layout, closingTicketRows(closing, session.workingFolder, userName)), printerFor(layout));
}

// Prints every closing of the given day, read by closingsOfDay, with builtInDaySummaryLayout in
// the ticket language, on the same printer choice as the Z ticket.
void printDaySummary(const QDate &day, const Session &session)
{
    const ReportLayout layout = builtInDaySummaryLayout(ticketLanguage());
    printReport(
        prepareReport(layout, daySummaryRows(closingsOfDay(day), session.workingFolder, day)), printerFor(layout));
}

// The window is laid out in code with no designer form: the figures on the left, the counts on the
// right, then the buttons; prepare() must fill it before it is used.
TF_Cloture_Caisse::TF_Cloture_Caisse(const Session &session, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowCloseButtonHint)
    , m_session(session)
{
    setObjectName(QStringLiteral("TF_Cloture_Caisse"));
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    // titleLabel also sets the window title from this text, so the two follow the language
    // together.
    QLabel *title = titleLabel(QStringLiteral("Clôture de caisse"), this);
    top->addWidget(title, 1);
    QPushButton *back = namedButton("cxButton2", QStringLiteral("Retour"), this);
    top->addWidget(back);
    layout->addLayout(top);
    // Left empty here; prepare() writes the Z number, the station and the span of events covered.
    m_period = new QLabel(this);
    m_period->setObjectName(QStringLiteral("LabelPeriode"));
    m_period->setTextFormat(Qt::PlainText);
    layout->addWidget(m_period);

    auto *columns = new QHBoxLayout;
    auto *figureGrid = new QGridLayout;
    int row = 0;
    for (const Figure &figure : figures) {
        figureGrid->addWidget(namedLabel(figure.label, QString::fromUtf8(figure.text), this), row, 0);
        auto *box = new QLineEdit(this);
        box->setObjectName(QLatin1String(figure.box));
        // Read-only and with no focus, so Tab and Enter only go through the counts and the
        // observation.
        box->setReadOnly(true);
        box->setAlignment(Qt::AlignRight);
        box->setFocusPolicy(Qt::NoFocus);
        figureGrid->addWidget(box, row++, 1);
    }
    figureGrid->addWidget(namedLabel("LabelObservation", QStringLiteral("Observation"), this), row, 0);
    m_observation = new QLineEdit(this);
    m_observation->setObjectName(QStringLiteral("cxEditObservation"));
    // The observation is capped at 200 characters before it reaches recordClosing.
    m_observation->setMaxLength(200);
    figureGrid->addWidget(m_observation, row, 1);
    // The stretch below the observation keeps the figure rows packed at the top.
    figureGrid->setRowStretch(row + 1, 1);
    columns->addLayout(figureGrid, 1);

    auto *countGrid = new QGridLayout;
    countGrid->addWidget(namedLabel("LabelComptage", QStringLiteral("Comptage de la caisse"), this), 0, 0, 1, 2);
    // The working folder is the program's current one (Ch.txt's second line
    // names the shop, not a folder).
    const DenominationList denominations = shopDenominations(QDir::currentPath());
    // Kept for the window's life: the denominations pair with the counts in showCounted and
    // recordClosing, and the refusal is shown by prepare().
    m_denominations = denominations.denominations;
    m_refusal = denominations.refusal;
    for (int i = 0; i < m_denominations.size(); ++i) {
        // The shop's own names of its notes and coins: data, not texts of the window.
        auto *label = new QLabel(m_denominations[i].label, this);
        label->setTextFormat(Qt::PlainText);
        countGrid->addWidget(label, i + 1, 0);
        auto *count = new QSpinBox(this);
        // Boxes are named cxSpinCoupure1, cxSpinCoupure2 and so on, in the order of the list.
        count->setObjectName(QStringLiteral("cxSpinCoupure%1").arg(i + 1));
        // A count runs from 0 to 1,000,000 pieces; showCounted multiplies it by the denomination's
        // value.
        count->setRange(0, 1000000);
        count->setAlignment(Qt::AlignRight);
        countGrid->addWidget(count, i + 1, 1);
        // Every change recomputes the Compté and Écart boxes at once.
        connect(count, &QSpinBox::valueChanged, this, [this] { showCounted(); });
        m_counts.append(count);
    }
    countGrid->setRowStretch(int(m_denominations.size()) + 1, 1);
    columns->addLayout(countGrid);
    layout->addLayout(columns, 1);

    auto *bottom = new QHBoxLayout;
    QPushButton *past = namedButton("cxButton3", QStringLiteral("Clôtures précédentes"), this);
    // Only the administrator sees the past closings button; hidden for others, its handler cannot
    // be reached by them.
    past->setVisible(session.isAdministrator());
    bottom->addWidget(past);
    bottom->addStretch(1);
    QPushButton *validate = namedButton("cxButton1", QStringLiteral("Valider la clôture"), this);
    bottom->addWidget(validate);
    layout->addLayout(bottom);
    resize(760, 520);
    centreOver(this, parent);
    // Enter in a count box neither closes nor validates: it moves to the
    // next count, and from the last to the observation.
    for (QPushButton *button : { back, past, validate })
        button->setAutoDefault(false);
    // Example with three counts: Enter moves from the first to the second, the second to the
    // third, the third to the observation; with an empty list no move is set.
    auto *enter = new EnterMovesOn(this);
    for (int i = 0; i < m_counts.size(); ++i)
        enter->moves(m_counts[i], i + 1 < m_counts.size() ? static_cast<QWidget *>(m_counts[i + 1]) : m_observation);

    // The caption, the fixed labels, the three buttons and the ten figure labels go to the
    // translator by object name; this window follows the interface language, not a fixed French
    // one.
    QStringList paths { QStringLiteral(".Caption") };
    for (const char *name : { "Label1", "LabelObservation", "LabelComptage", "cxButton1", "cxButton2", "cxButton3" })
        paths.append(QLatin1String(name) + QStringLiteral(".Caption"));
    for (const Figure &figure : figures)
        paths.append(QLatin1String(figure.label) + QStringLiteral(".Caption"));
    Translator1 = new Translator(this, Localizer::interfaceLanguage(), paths);

    connect(back, &QPushButton::clicked, this, &QDialog::reject);
    connect(validate, &QPushButton::clicked, this, guard(this, &TF_Cloture_Caisse::cxButton1Click));
    connect(past, &QPushButton::clicked, this, guard(this, &TF_Cloture_Caisse::cxButton3Click));
}

// Finds a figure box among the window's children by object name, for example "cxEditNet" or
// "cxEditEcart".
QLineEdit *TF_Cloture_Caisse::figureBox(const QString &name)
{
    return findChild<QLineEdit *>(name);
}

// An unreadable file gets its own message, with its cause phrased by the translator, or the
// refusal's text when there is no cause; any other reason names the refused line, its text and the
// reason.
QString TF_Cloture_Caisse::refusalText(const DenominationRefusal &refusal) const
{
    if (refusal.reason == DenominationRefusal::Unreadable)
        return Translator1
            ->GetText(QStringLiteral("Le fichier Coupures.txt ne se lit pas : %1 La liste des billets et pièces par "
                                     "défaut est utilisée."))
            .arg(refusal.cause ? Translator1->phrase(*refusal.cause) : refusal.text);
    const char *reason = "";
    switch (refusal.reason) {
    case DenominationRefusal::NotALine:
        reason = "elle n'est pas de la forme « Billet 2000;2000 »";
        break;
    case DenominationRefusal::NotAnAmount:
        reason = "sa valeur n'est pas un montant (des chiffres, puis « , » et les décimales)";
        break;
    case DenominationRefusal::TooManyDecimals:
        reason = "sa valeur a plus de deux décimales";
        break;
    case DenominationRefusal::NotPositive:
        reason = "sa valeur n'est pas supérieure à zéro";
        break;
    case DenominationRefusal::TooLarge:
        reason = "sa valeur dépasse 1 000 000,00";
        break;
    case DenominationRefusal::LabelTooLong:
        reason = "son nom dépasse 30 caractères";
        break;
    case DenominationRefusal::Duplicate:
        reason = "son nom est déjà celui d'une ligne précédente";
        break;
    case DenominationRefusal::TooManyLines:
        reason = "le fichier a plus de 50 coupures";
        break;
    case DenominationRefusal::ControlCharacter:
        reason = "son nom contient un caractère de contrôle";
        break;
    // Unreadable has already returned above; this case only completes the switch.
    case DenominationRefusal::Unreadable:
        break;
    }
    return Translator1
        ->GetText(QStringLiteral("Le fichier Coupures.txt est refusé, ligne %1 (« %2 ») : %3. La liste des billets "
                                 "et pièces par défaut est utilisée."))
        .arg(refusal.line)
        .arg(refusal.text, Translator1->GetText(QString::fromUtf8(reason)));
}

// Fills m_closing, which showCounted and cxButton1Click read; the refusal, if any, is told first,
// then the closing of this station is computed.
void TF_Cloture_Caisse::prepare()
{
    if (m_refusal)
        MessageBoxes::tell(this, QMessageBox::Warning, QString(), refusalText(*m_refusal));
    m_closing = prepareClosing(MoneyRecord::station());
    // A previousNumber above 0 means an earlier Z exists: the text names it and its moment as
    // dd/MM/yyyy HH:mm; otherwise the events run from the start of the register.
    m_period->setText((m_closing.previousNumber > 0
            ? Translator1->GetText(QStringLiteral("Z n° %1, poste %2 : les événements depuis le Z n° %3 du %4"))
                  .arg(m_closing.number)
                  .arg(m_closing.station)
                  .arg(m_closing.previousNumber)
                  .arg(m_closing.previousMoment.toString(QStringLiteral("dd/MM/yyyy HH:mm")))
            : Translator1->GetText(QStringLiteral("Z n° %1, poste %2 : les événements depuis le début du registre"))
                  .arg(m_closing.number)
                  .arg(m_closing.station)));
    figureBox(QStringLiteral("cxEditTickets"))->setText(QString::number(m_closing.tickets));
    figureBox(QStringLiteral("cxEditVentes"))->setText(amountText(m_closing.sales));
    figureBox(QStringLiteral("cxEditRemises"))->setText(amountText(m_closing.discounts));
    figureBox(QStringLiteral("cxEditDevalide"))->setText(amountText(m_closing.unvalidatedAmount));
    figureBox(QStringLiteral("cxEditNet"))->setText(amountText(m_closing.net));
    figureBox(QStringLiteral("cxEditAlimentations"))->setText(amountText(m_closing.feedings));
    figureBox(QStringLiteral("cxEditRetraits"))->setText(amountText(m_closing.withdrawals));
    figureBox(QStringLiteral("cxEditAttendu"))->setText(amountText(m_closing.expected));
    // The counts are still zero at this point, so Écart first shows minus the expected amount, for
    // example expected 150000 cents gives -150000 cents.
    showCounted();
    // With no denominations there is no count box, and the focus stays where it is.
    if (!m_counts.isEmpty())
        m_counts.first()->setFocus();
}

void TF_Cloture_Caisse::showCounted()
{
    // Sum of value times count; for example two notes of 200000 cents and three coins of 10000
    // cents give 430000 cents.
    Cents counted = 0;
    for (int i = 0; i < m_counts.size(); ++i)
        counted += m_denominations[i].value * m_counts[i]->value();
    figureBox(QStringLiteral("cxEditCompte"))->setText(amountText(counted));
    figureBox(QStringLiteral("cxEditEcart"))->setText(amountText(counted - m_closing.expected));
}

// Any count above zero means counting was done, so closing by Retour, Escape or the close box asks
// first; with every count at zero the window closes at once.
void TF_Cloture_Caisse::reject()
{
    const bool typed
        = std::any_of(m_counts.cbegin(), m_counts.cend(), [](const QSpinBox *count) { return count->value() > 0; });
    if (typed
        && !MessageBoxes::question(this, QMessageBox::Question, QString(),
            Translator1->GetText(QStringLiteral("Les nombres comptés seront perdus : la clôture n'est pas "
                                                "enregistrée. Fermer sans clôturer ?"))))
        return;
    QDialog::reject();
}

void TF_Cloture_Caisse::cxButton1Click()
{
    // Counts are taken in the order of m_denominations, the order recordClosing pairs them in.
    QList<int> counts;
    for (const QSpinBox *count : std::as_const(m_counts))
        counts.append(count->value());
    // A Z with no tickets, sales, net, feedings, withdrawals, unvalidations or reprints is
    // recorded only on Yes, and No is that question's default answer.
    const bool nothing = m_closing.tickets == 0 && m_closing.sales == 0 && m_closing.net == 0 && m_closing.feedings == 0
        && m_closing.withdrawals == 0 && m_closing.unvalidations == 0 && m_closing.reprints == 0;
    if (nothing
        && !MessageBoxes::question(this, QMessageBox::Question, QString(),
            Translator1->GetText(QStringLiteral("Ce Z ne compte rien : aucun ticket, aucun mouvement de caisse, "
                                                "aucune dévalidation ni réimpression depuis le précédent. "
                                                "L'enregistrer quand même ?")),
            QMessageBox::No, QMessageBox::Yes | QMessageBox::No))
        return;
    // The question quotes the Compté and Écart boxes as they are shown.
    if (!MessageBoxes::question(this, QMessageBox::Question, QString(),
            Translator1->GetText(QStringLiteral("Clôturer la caisse : compté %1, écart %2 ?"))
                .arg(figureBox(QStringLiteral("cxEditCompte"))->text(),
                    figureBox(QStringLiteral("cxEditEcart"))->text())))
        return;
    // Recorded before printing, so the Z stays recorded even when its ticket fails below.
    const TillClosing closed = recordClosing(m_closing, m_denominations, counts, m_observation->text());
    // Logged once recorded, with the span of register records (firstLink to lastLink), the three
    // amounts, and the session's user and station.
    qCInfo(talvoEvents).noquote() << QStringLiteral(
        "closing: Z %1, record %2 to %3, expected %4, counted %5, difference %6, cashier %7 (%8), station %9")
                                         .arg(closed.number)
                                         .arg(QString::number(closed.firstLink), QString::number(closed.lastLink),
                                             amountText(closed.expected), amountText(closed.counted),
                                             amountText(closed.difference), m_session.userKey, m_session.userName,
                                             m_session.stationIdentifier);
    try {
        printClosingTicket(closed, m_session);
    } catch (const AppError &error) {
        MessageBoxes::error(this, QString(),
            Translator1
                ->GetText(QStringLiteral("La clôture Z n° %1 est enregistrée, mais son ticket n'a pas été "
                                         "imprimé : %2"))
                .arg(closed.number)
                .arg(Translator1->phrase(error.outcome())));
        accept();
        return;
    }
    MessageBoxes::tell(this, QMessageBox::Information, QString(),
        Translator1->GetText(QStringLiteral("La clôture Z n° %1 est enregistrée et son ticket imprimé."))
            .arg(closed.number));
    accept();
}

void TF_Cloture_Caisse::cxButton3Click()
{
    // Opened modally as a child of this window; the closing stays on screen behind it.
    TF_Liste_Clotures window(m_session, this);
    window.exec();
}

// Lists the past closings in an eleven-column grid; "Réimprimer" prints the focused Z again, and
// "Résumé du jour" prints a day's summary.
TF_Liste_Clotures::TF_Liste_Clotures(const Session &session, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowCloseButtonHint)
    , m_session(session)
{
    setObjectName(QStringLiteral("TF_Liste_Clotures"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(titleLabel(QStringLiteral("Clôtures précédentes"), this));
    auto *grid = new DataGrid(this);
    grid->setObjectName(QStringLiteral("cxGridDBTableView1"));
    // The same two-section amount format as the collections grid, used for the net, expected,
    // counted and difference columns.
    const QString amounts = QStringLiteral("  ,0.00;-,0.00  ");
    grid->setColumns({ { QStringLiteral("cxGridDBTableView1NUMERO"), QStringLiteral("Z n°"), QStringLiteral("NUMERO") },
        { QStringLiteral("cxGridDBTableView1MOMENT"), QStringLiteral("Date"), QStringLiteral("MOMENT") },
        { QStringLiteral("cxGridDBTableView1ID_POSTE"), QStringLiteral("Poste"), QStringLiteral("ID_POSTE") },
        { QStringLiteral("cxGridDBTableView1NAME"), QStringLiteral("Caissier"), QStringLiteral("NAME") },
        { QStringLiteral("cxGridDBTableView1NUMERO_DE"), QStringLiteral("Registre du"), QStringLiteral("NUMERO_DE") },
        { QStringLiteral("cxGridDBTableView1NUMERO_A"), QStringLiteral("au"), QStringLiteral("NUMERO_A") },
        { QStringLiteral("cxGridDBTableView1TICKETS"), QStringLiteral("Tickets"), QStringLiteral("TICKETS") },
        { QStringLiteral("cxGridDBTableView1NET"), QStringLiteral("Net"), QStringLiteral("NET"), amounts },
        { QStringLiteral("cxGridDBTableView1ATTENDU"), QStringLiteral("Attendu"), QStringLiteral("ATTENDU"), amounts },
        { QStringLiteral("cxGridDBTableView1COMPTE"), QStringLiteral("Compté"), QStringLiteral("COMPTE"), amounts },
        { QStringLiteral("cxGridDBTableView1ECART"), QStringLiteral("Écart"), QStringLiteral("ECART"), amounts } });
    grid->setColumnsShareWidth(true);
    layout->addWidget(grid, 1);
    auto *buttons = new QHBoxLayout;
    QPushButton *summary = namedButton("cxButton3", QStringLiteral("Résumé du jour"), this);
    buttons->addWidget(summary);
    buttons->addStretch(1);
    QPushButton *reprint = namedButton("cxButton1", QStringLiteral("Réimprimer"), this);
    QPushButton *back = namedButton("cxButton2", QStringLiteral("Retour"), this);
    buttons->addWidget(reprint);
    buttons->addWidget(back);
    layout->addLayout(buttons);
    resize(1000, 480);
    centreOver(this, parent);
    QStringList paths { QStringLiteral(".Caption"), QStringLiteral("Label1.Caption"),
        QStringLiteral("cxButton1.Caption"), QStringLiteral("cxButton2.Caption"), QStringLiteral("cxButton3.Caption") };
    for (const char *column : { "NUMERO", "MOMENT", "ID_POSTE", "NAME", "NUMERO_DE", "NUMERO_A", "TICKETS", "NET",
             "ATTENDU", "COMPTE", "ECART" })
        paths.append(QStringLiteral("cxGridDBTableView1%1.Caption").arg(QLatin1String(column)));
    Translator1 = new Translator(this, Localizer::interfaceLanguage(), paths);
    connect(back, &QPushButton::clicked, this, &QDialog::reject);
    connect(reprint, &QPushButton::clicked, this, guard(this, &TF_Liste_Clotures::cxButton1Click));
    connect(summary, &QPushButton::clicked, this, guard(this, &TF_Liste_Clotures::cxButton3Click));
    // The rows are read once, here; the list does not refresh while the window is open.
    guarded([grid] { grid->setRows(listClosings()); });
}

void TF_Liste_Clotures::cxButton1Click()
{
    auto *grid = findChild<DataGrid *>(QStringLiteral("cxGridDBTableView1"));
    const int row = grid->focusedRow();
    if (row < 0)
        return;
    // The Z number is taken from rowsAsShown, the rows in their displayed order, and the closing
    // is read back before it is printed, so its cashier comes from closingCashierName when the
    // read-back closing has a userKey.
    printClosingTicket(readClosing(grid->rowsAsShown().at(row).value(QStringLiteral("NUMERO")).toInt()), m_session);
}

void TF_Liste_Clotures::cxButton3Click()
{
    auto *grid = findChild<DataGrid *>(QStringLiteral("cxGridDBTableView1"));
    const int row = grid->focusedRow();
    // With no focused row, the closings of the server's today are summarised; otherwise those of
    // the date of the focused row's MOMENT.
    printDaySummary(
        row < 0 ? serverToday() : grid->rowsAsShown().at(row).value(QStringLiteral("MOMENT")).toDate(), m_session);
}
