/*
 * Builds the data and the layouts of a till closing ticket (Z) and of a shop's day summary of
 * closings. closingRow fills one typed record, shaped by rowShape, with a closing's amounts, texts
 * and counts. closingTicketRows copies that record once per denomination counted, and
 * daySummaryRows once per closing. The layouts read those fields through [Z."FIELD"] expressions,
 * so renaming a field in the arrays means changing every string that names it. loadClosingLayout
 * prefers a layout file in the working folder and otherwise uses the one built here; each built
 * layout is 74 wide and mirrored for Arabic.
 */
#include "core/cash/closing_ticket.h"

#include "core/base/display_format.h"
#include "core/base/text_lines.h"

#include <QDir>
#include <QFile>
#include <QSqlField>

namespace {
// Fields of the dataset "Z" that rowShape types as doubles: amounts in currency units, converted
// from the closing's cents.
const char *const amountFields[] = { "VENTES", "REMISES", "NET", "ALIMENTATIONS", "RETRAITS", "ATTENDU", "COMPTE",
    "ECART", "MONTANT_DEVALIDE", "TOTAL_COUPURE" };
// Fields typed as strings, dates included, since closingRow stores them already formatted.
const char *const textFields[] = { "MAGASIN", "ID_POSTE", "UTILISATEUR", "DU", "AU", "MOMENT", "OBSERVATION", "COUPURE",
    "LIGNE", "EMPREINTE", "JOUR" };
// Fields typed as 64-bit integers.
const char *const countFields[]
    = { "NUMERO", "TICKETS", "DEVALIDATIONS", "REIMPRESSIONS", "NOMBRE", "NUMERO_DE", "NUMERO_A" };

// A text of the ticket in French and in Arabic.
struct Words
{
    const char *french;
    const char *arabic;
    // Any language other than Arabic gets the French text; decoding from UTF-8 keeps the accented
    // and Arabic literals intact.
    QString in(TicketLanguage language) const
    {
        return QString::fromUtf8(language == TicketLanguage::Arabic ? arabic : french);
    }
};

QString dayText(const QDate &date)
{
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

// Converts cents to currency units before formatting, so 600000 cents is formatted as 6000 with
// two decimals.
QString amountText(Cents amount)
{
    return formatNumber(fromCents(amount), QStringLiteral(",0.00"));
}

// Every field of the three arrays, in their order and with their type, so every row of the dataset
// has the same columns; a field that is never set stays null.
QSqlRecord rowShape()
{
    QSqlRecord shape;
    for (const char *field : amountFields)
        shape.append(QSqlField(QLatin1String(field), QMetaType(QMetaType::Double)));
    for (const char *field : textFields)
        shape.append(QSqlField(QLatin1String(field), QMetaType(QMetaType::QString)));
    for (const char *field : countFields)
        shape.append(QSqlField(QLatin1String(field), QMetaType(QMetaType::LongLong)));
    return shape;
}

// Sets every field except COUPURE, NOMBRE, TOTAL_COUPURE and LIGNE, which depend on a denomination
// and are set per row by closingTicketRows. JOUR takes the date of the closing's moment; the day
// summary overwrites it.
QSqlRecord closingRow(const TillClosing &closing, const QString &shop, const QString &userName)
{
    QSqlRecord row = rowShape();
    // Stores each amount in currency units, matching the double type rowShape gave these fields.
    const auto amount = [&](const char *field, Cents value) { row.setValue(QLatin1String(field), fromCents(value)); };
    amount("VENTES", closing.sales);
    amount("REMISES", closing.discounts);
    amount("NET", closing.net);
    amount("ALIMENTATIONS", closing.feedings);
    amount("RETRAITS", closing.withdrawals);
    amount("ATTENDU", closing.expected);
    amount("COMPTE", closing.counted);
    amount("ECART", closing.difference);
    amount("MONTANT_DEVALIDE", closing.unvalidatedAmount);
    row.setValue(QStringLiteral("MAGASIN"), shop);
    row.setValue(QStringLiteral("ID_POSTE"), closing.station);
    row.setValue(QStringLiteral("UTILISATEUR"), userName);
    row.setValue(QStringLiteral("DU"), dayText(closing.from));
    row.setValue(QStringLiteral("AU"), dayText(closing.to));
    row.setValue(QStringLiteral("JOUR"), dayText(closing.moment.date()));
    row.setValue(QStringLiteral("MOMENT"), closing.moment.toString(QStringLiteral("dd/MM/yyyy HH:mm")));
    row.setValue(QStringLiteral("OBSERVATION"), closing.observation);
    row.setValue(QStringLiteral("EMPREINTE"), closing.headHash.left(16));
    row.setValue(QStringLiteral("NUMERO"), closing.number);
    row.setValue(QStringLiteral("TICKETS"), closing.tickets);
    row.setValue(QStringLiteral("DEVALIDATIONS"), closing.unvalidations);
    row.setValue(QStringLiteral("REIMPRESSIONS"), closing.reprints);
    row.setValue(QStringLiteral("NUMERO_DE"), closing.firstLink);
    row.setValue(QStringLiteral("NUMERO_A"), closing.lastLink);
    return row;
}

// Right-aligned 8-point text with the number format %2.2n; when the object goes through addLine
// its position and size are replaced, so those callers pass zeros.
ReportObject amountObject(double left, double top, double width, const QString &field, bool bold = false)
{
    ReportObject value
        = reportText(left, top, width, 4.5, QStringLiteral("[Z.\"%1\"]").arg(field), 8, Qt::AlignRight, bold);
    value.format = QStringLiteral("%2.2n");
    return value;
}

// A line "label ........ value" of the ticket: the label on the side the
// language starts from, the value on the other.
void addLine(ReportBand &band, double top, TicketLanguage language, const QString &label, ReportObject value)
{
    const bool arabic = language == TicketLanguage::Arabic;
    // Label and value are each 38 wide on a 74-wide ticket and overlap by 2: in French the label
    // spans 0 to 38 and the value 36 to 74; in Arabic they swap sides. Each is aligned toward its
    // outer edge.
    band.objects.append(reportText(arabic ? 36 : 0, top, 38, 4.5, label, 8, arabic ? Qt::AlignRight : Qt::AlignLeft));
    // Whatever geometry the value arrived with is discarded here.
    value.left = arabic ? 0 : 36;
    value.top = top;
    value.width = 38;
    value.height = 4.5;
    value.align = arabic ? Qt::AlignLeft : Qt::AlignRight;
    band.objects.append(value);
}

// Only a placeholder geometry; addLine places it.
ReportObject textObject(const QString &content)
{
    return reportText(0, 0, 38, 4.5, content, 8);
}
} // namespace

Rows closingTicketRows(const TillClosing &closing, const QString &shop, const QString &userName)
{
    const QSqlRecord common = closingRow(closing, shop, userName);
    // The labels keep their empty pieces, so an empty label still occupies its position and falls
    // back to the amount text.
    const QStringList counts = closing.counts.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    const QStringList labels = closing.labels.split(QLatin1Char(';'));
    Rows rows;
    for (int i = 0; i < counts.size(); ++i) {
        const QStringList parts = counts[i].split(QLatin1Char('='));
        const Cents value = toCents(parts.value(0).toDouble());
        const int number = parts.value(1).toInt();
        // A closing made before the labels were kept shows the value.
        const QString label = labels.value(i).isEmpty() ? amountText(value) : labels.value(i);
        QSqlRecord row = common;
        row.setValue(QStringLiteral("COUPURE"), label);
        row.setValue(QStringLiteral("NOMBRE"), number);
        // The product is taken in cents and converted only after, so the total stays exact to the
        // cent.
        row.setValue(QStringLiteral("TOTAL_COUPURE"), fromCents(value * number));
        row.setValue(QStringLiteral("LIGNE"),
            QStringLiteral("%1 × %2 = %3")
                .arg(label, formatNumber(number, QStringLiteral(",0")), amountText(value * number)));
        rows.append(row);
    }
    // A closing with no counts still gives one row, so the layout has the closing's fields to
    // show.
    if (rows.isEmpty())
        rows.append(common);
    return rows;
}

// The stored name is returned when there is one, and also when no user key is kept, in which case
// it may be empty. Only a key without a name gets the translated deleted-user text with the key
// filled in.
QString closingCashierName(const TillClosing &closing, TicketLanguage language)
{
    if (!closing.userName.isEmpty() || closing.userKey.isNull())
        return closing.userName;
    return Words { "utilisateur n° %1, supprimé depuis", "المستخدم رقم %1، محذوف منذ ذلك" }.in(language).arg(
        closing.userKey.toString());
}

// Resolved against the process's current directory on each call, so changing that directory
// changes which file is looked for.
QString closingLayoutPath(TicketLanguage language)
{
    return QDir::current().filePath(language == TicketLanguage::Arabic ? QStringLiteral("Etat/Cloture_AR.fr3")
                                                                       : QStringLiteral("Etat/Cloture_FR.fr3"));
}

// A missing file falls back to the built-in layout. A file that exists but fails with an AppError
// while being read or parsed is reported as ClosingLayoutUnreadable, with the cause and the path,
// instead of being replaced.
ReportLayout loadClosingLayout(TicketLanguage language)
{
    const QString path = closingLayoutPath(language);
    if (!QFile::exists(path))
        return builtInClosingLayout(language);
    try {
        return ReportLayout::fromXml(readSmallFile(path, documentFileBound));
    } catch (const AppError &error) {
        throw AppError(Said::Kind::ClosingLayoutUnreadable, { said(error.outcome()), path });
    }
}

ReportLayout builtInClosingLayout(TicketLanguage language)
{
    const bool arabic = language == TicketLanguage::Arabic;
    const Qt::Alignment start = arabic ? Qt::AlignRight : Qt::AlignLeft;
    ReportLayout layout;
    layout.name = arabic ? QStringLiteral("Cloture_AR") : QStringLiteral("Cloture_FR");
    layout.dataset = QStringLiteral("Z");
    ReportBand title { ReportBand::ReportTitle, QStringLiteral("ReportTitle1"), 0 };
    title.objects.append(reportText(0, 0, 74, 7,
        Words { "Clôture de caisse Z n° [Z.\"NUMERO\"]", "إقفال الصندوق Z رقم [Z.\"NUMERO\"]" }.in(language), 11,
        Qt::AlignHCenter, true));
    title.objects.append(reportText(0, 7, 74, 5, QStringLiteral("[Z.\"MAGASIN\"]"), 9, Qt::AlignHCenter, true));
    double top = 12;
    // Each pair is a label and its value text. The French value keeps the words around the fields,
    // and the Arabic one shortens ranges to a dash.
    const Words headings[][2] = {
        { { "Poste", "المركز" }, { "[Z.\"ID_POSTE\"]", "[Z.\"ID_POSTE\"]" } },
        { { "Caissier", "أمين الصندوق" }, { "[Z.\"UTILISATEUR\"]", "[Z.\"UTILISATEUR\"]" } },
        { { "Période", "الفترة" }, { "du [Z.\"DU\"] au [Z.\"AU\"]", "[Z.\"DU\"] - [Z.\"AU\"]" } },
        { { "Clôturée le", "أقفل في" }, { "[Z.\"MOMENT\"]", "[Z.\"MOMENT\"]" } },
        { { "Événements du registre", "أحداث السجل" },
            { "n° [Z.\"NUMERO_DE\"] à [Z.\"NUMERO_A\"]", "[Z.\"NUMERO_DE\"] - [Z.\"NUMERO_A\"]" } },
        { { "Tickets", "الوصولات" }, { "[Z.\"TICKETS\"]", "[Z.\"TICKETS\"]" } },
    };
    for (const auto &[label, value] : headings) {
        addLine(title, top, language, label.in(language), textObject(value.in(language)));
        top += 4.5;
    }
    // Each rule sits 0.5 below the last line, and the next line starts 1.5 below that line,
    // leaving room for the rule.
    title.objects.append(reportRule(top + 0.5));
    top += 1.5;
    const std::pair<Words, const char *> figures[] = { { { "Ventes", "المبيعات" }, "VENTES" },
        { { "Remises", "التخفيضات" }, "REMISES" }, { { "Dévalidé", "الملغى تأكيده" }, "MONTANT_DEVALIDE" },
        { { "Net", "الصافي" }, "NET" }, { { "Alimentations", "التموينات" }, "ALIMENTATIONS" },
        { { "Retraits", "السحوبات" }, "RETRAITS" }, { { "Attendu en caisse", "المنتظر في الصندوق" }, "ATTENDU" },
        { { "Compté", "المعدود" }, "COMPTE" }, { { "Écart", "الفارق" }, "ECART" } };
    for (const auto &[label, field] : figures) {
        addLine(title, top, language, label.in(language), amountObject(0, 0, 38, QLatin1String(field)));
        top += 4.5;
    }
    title.objects.append(reportRule(top + 0.5));
    top += 1.5;
    addLine(title, top, language, Words { "Dévalidations", "إلغاءات التأكيد" }.in(language),
        textObject(QStringLiteral("[Z.\"DEVALIDATIONS\"]")));
    top += 4.5;
    addLine(title, top, language, Words { "Tickets réimprimés", "وصولات أعيد طبعها" }.in(language),
        textObject(QStringLiteral("[Z.\"REIMPRESSIONS\"]")));
    top += 4.5;
    title.objects.append(reportRule(top + 0.5));
    title.objects.append(
        reportText(0, top + 1.5, 74, 4.5, Words { "Comptage", "عد الصندوق" }.in(language), 8, start, true));
    // Set after the last object: the heading runs from top + 1.5 to top + 6, and the extra 0.5 is
    // margin.
    title.height = top + 6.5;
    layout.bands.append(title);
    // An empty master band of zero height, followed by the detail band that prints one LIGNE per
    // row, which means one per denomination counted.
    layout.bands.append({ ReportBand::MasterData, QStringLiteral("MasterData1"), 0 });
    ReportBand detail { ReportBand::DetailData, QStringLiteral("DetailData1"), 4.5 };
    // "Billet 2 000 × 3 = 6 000,00", read left to right in both languages.
    ReportObject line = reportText(0, 0, 74, 4.5, QStringLiteral("[Z.\"LIGNE\"]"), 8, start);
    detail.objects.append(line);
    layout.bands.append(detail);
    // The footer is 12 high: a rule, the line with the last link number and the fingerprint at 1,
    // and the observation at 6.
    ReportBand footer { ReportBand::ReportFooter, QStringLiteral("ReportSummary1"), 12 };
    footer.objects.append(reportRule(0));
    footer.objects.append(reportText(0, 1, 74, 4.5,
        Words { "Registre : n° [Z.\"NUMERO_A\"], empreinte [Z.\"EMPREINTE\"]",
            "السجل : رقم [Z.\"NUMERO_A\"]، البصمة [Z.\"EMPREINTE\"]" }
            .in(language),
        8, start));
    ReportObject observation = reportText(0, 6, 74, 4.5, QStringLiteral("[Z.\"OBSERVATION\"]"), 8, start);
    observation.stretch = true;
    footer.objects.append(observation);
    layout.bands.append(footer);
    return layout;
}

// Each row is named with the closing's stored userName as it is, without closingCashierName's
// deleted-user text. JOUR is overwritten so that every row carries the summary's day, whatever the
// closing's own moment.
Rows daySummaryRows(const QList<TillClosing> &closings, const QString &shop, const QDate &day)
{
    Rows rows;
    for (const TillClosing &closing : closings) {
        QSqlRecord row = closingRow(closing, shop, closing.userName);
        row.setValue(QStringLiteral("JOUR"), dayText(day));
        rows.append(row);
    }
    // With no closing, one row holding only the shop and the day still feeds the title; every
    // other field stays null.
    if (rows.isEmpty()) {
        QSqlRecord row = rowShape();
        row.setValue(QStringLiteral("MAGASIN"), shop);
        row.setValue(QStringLiteral("JOUR"), dayText(day));
        rows.append(row);
    }
    return rows;
}

ReportLayout builtInDaySummaryLayout(TicketLanguage language)
{
    const bool arabic = language == TicketLanguage::Arabic;
    ReportLayout layout;
    layout.name = arabic ? QStringLiteral("Resume_Z_AR") : QStringLiteral("Resume_Z_FR");
    layout.dataset = QStringLiteral("Z");
    // Columns from the side the language starts from: Z n°, station, net,
    // expected, counted, difference.
    const double widths[] = { 8, 16, 12.5, 12.5, 12.5, 12.5 };
    // A column starts after the widths before it, and in Arabic is mirrored as 74 minus that sum
    // minus its own width. Example: column 2 starts at 8 + 16 = 24 in French and at 74 − 24 − 12.5
    // = 37.5 in Arabic.
    const auto column = [&](int i) {
        double left = 0;
        for (int j = 0; j < i; ++j)
            left += widths[j];
        return arabic ? 74 - left - widths[i] : left;
    };
    // The band is 23 high: the title from 0 to 7, the shop from 7 to 12, the column headings from
    // 13 to 18 and the rule at 18.5.
    ReportBand title { ReportBand::ReportTitle, QStringLiteral("ReportTitle1"), 23 };
    title.objects.append(reportText(0, 0, 74, 7,
        Words { "Résumé du jour [Z.\"JOUR\"]", "ملخص يوم [Z.\"JOUR\"]" }.in(language), 11, Qt::AlignHCenter, true));
    title.objects.append(reportText(0, 7, 74, 5, QStringLiteral("[Z.\"MAGASIN\"]"), 9, Qt::AlignHCenter, true));
    const Words headings[] = { { "Z n°", "Z رقم" }, { "Poste", "المركز" }, { "Net", "الصافي" },
        { "Attendu", "المنتظر" }, { "Compté", "المعدود" }, { "Écart", "الفارق" } };
    for (int i = 0; i < 6; ++i)
        title.objects.append(reportText(
            column(i), 13, widths[i], 5, headings[i].in(language), 7, i < 2 ? Qt::AlignHCenter : Qt::AlignRight, true));
    title.objects.append(reportRule(18.5));
    layout.bands.append(title);
    layout.bands.append({ ReportBand::MasterData, QStringLiteral("MasterData1"), 0 });
    ReportBand detail { ReportBand::DetailData, QStringLiteral("DetailData1"), 4.5 };
    detail.objects.append(
        reportText(column(0), 0, widths[0], 4.5, QStringLiteral("[Z.\"NUMERO\"]"), 7, Qt::AlignHCenter));
    detail.objects.append(
        reportText(column(1), 0, widths[1], 4.5, QStringLiteral("[Z.\"ID_POSTE\"]"), 7, Qt::AlignHCenter));
    const char *const amounts[] = { "NET", "ATTENDU", "COMPTE", "ECART" };
    // Amounts fill columns 2 to 5; the font drops from amountObject's 8 to 7 to match the table.
    for (int i = 0; i < 4; ++i) {
        ReportObject value = amountObject(column(i + 2), 0, widths[i + 2], QLatin1String(amounts[i]));
        value.fontSize = 7;
        detail.objects.append(value);
    }
    layout.bands.append(detail);
    ReportBand footer { ReportBand::ReportFooter, QStringLiteral("ReportSummary1"), 7 };
    footer.objects.append(reportRule(0));
    // The label spans the first two columns (24 wide): from 0 in French, and in Arabic from column
    // 1 at 74 − 8 − 16 = 50 to the right edge, covering column 0 at 66 to 74.
    footer.objects.append(reportText(arabic ? column(1) : column(0), 1, widths[0] + widths[1], 4.5,
        Words { "Total", "المجموع" }.in(language), 7, arabic ? Qt::AlignRight : Qt::AlignLeft, true));
    for (int i = 0; i < 4; ++i) {
        // Each total sums its field over the rows of DetailData1 and uses the same number format
        // as the line amounts.
        ReportObject sum = reportText(column(i + 2), 1, widths[i + 2], 4.5,
            QStringLiteral("[SUM(<Z.\"%1\">,DetailData1)]").arg(QLatin1String(amounts[i])), 7, Qt::AlignRight, true);
        sum.format = QStringLiteral("%2.2n");
        footer.objects.append(sum);
    }
    layout.bands.append(footer);
    return layout;
}
