/*
 * Builds the receipt layouts in code, finds a receipt layout file under the working folder, and
 * reads a ticket's rows. A file that fails to parse falls back to the built-in layout and keeps
 * the error and its text. receiptRows rewrites the discount and the amount to pay when part of the
 * ticket's sales were un-validated; the layouts read those same columns through their bracketed
 * fields.
 */
#include "core/receipt/receipt.h"

#include "core/base/text_lines.h"
#include "core/data/money_column.h"

#include "core/receipt/receipt_sql.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>

namespace {
// Defaults: 8-point, right-aligned, not bold.
ReportObject text(double left, double top, double width, double height, const QString &content, double size = 8,
    Qt::Alignment align = Qt::AlignRight, bool bold = false)
{
    return reportText(left, top, width, height, content, size, align, bold);
}

ReportObject rule(double top)
{
    return reportRule(top);
}

// The bands come in order: title, master, group header, detail, group footer and report footer.
// Bracketed fields such as [Ticet."PRIX"] are filled from the rows' columns. salesList picks a
// smaller title (16 rather than 18), a taller footer (31 rather than 19), and two more footer
// lines.
ReportLayout receiptLayout(const QString &title, const QString &groupCondition, bool salesList)
{
    ReportLayout layout;
    layout.name = QStringLiteral("Ticket_FR");

    ReportBand header { ReportBand::ReportTitle, QStringLiteral("ReportTitle1"), 35.5 };
    ReportObject logo;
    logo.kind = ReportObject::Picture;
    logo.left = 21;
    logo.width = 30;
    logo.height = 15;
    logo.text = QStringLiteral(":/talvo/logo.png");
    logo.transparentWhite = true;
    header.objects.append(logo);
    header.objects.append(text(0, 15, 74, 10, title, salesList ? 16 : 18, Qt::AlignHCenter, true));
    header.objects.append(
        text(2, 25, 28, 5, QStringLiteral("وصل رقم : [Ticet.\"NUM_GLOBAL\"]"), 8, Qt::AlignRight, true));
    header.objects.append(text(32.7, 25, 40, 5, QStringLiteral("في, [Ticet.\"DATE_VENTE\"]"), 6));
    header.objects.append(text(3, 30, 12, 5, QStringLiteral("المبلغ"), 7, Qt::AlignHCenter, true));
    header.objects.append(text(17.5, 30, 10, 5, QStringLiteral("س.و"), 7, Qt::AlignHCenter, true));
    header.objects.append(text(29.8, 30, 7, 5, QStringLiteral("كمية"), 7, Qt::AlignHCenter, true));
    header.objects.append(text(55.1, 30, 18, 5, QStringLiteral("التعيين"), 7, Qt::AlignRight, true));
    layout.bands.append(header);

    layout.bands.append({ ReportBand::MasterData, QStringLiteral("MasterData1"), 0 });

    // A new group, with its top rule and sale number, begins each time groupCondition's value
    // changes.
    ReportBand group { ReportBand::GroupHeader, QStringLiteral("GroupHeader1"), 7, groupCondition };
    group.objects.append(rule(0));
    ReportObject number = text(53.7, 1, 19, 5, QStringLiteral("رقم: [Ticet.\"NUM_VENT\"]"), 8, Qt::AlignRight, true);
    number.frame = true;
    number.shade = QStringLiteral("#d9d9d9");
    group.objects.append(number);
    group.objects.append(text(23, 1, 29, 5, QStringLiteral("[Ticet.\"DAT_TIME_VENT\"]"), 7));
    layout.bands.append(group);

    ReportBand detail { ReportBand::DetailData, QStringLiteral("DetailData1"), 5 };
    ReportObject amount = text(0.9, 0, 16.7, 5, QStringLiteral("[Ticet.\"MONTANT_ARTICLE_APRE_RESTOURNE\"]"), 7);
    // "%2.2n" shows two decimals. Only the price and the quantity get a blank as the thousands
    // separator.
    amount.format = QStringLiteral("%2.2n");
    ReportObject price = text(18.2, 0, 12.6, 5, QStringLiteral("[Ticet.\"PRIX\"]"), 7);
    price.format = QStringLiteral("%2.2n");
    price.thousandsSeparator = QStringLiteral(" ");
    ReportObject quantity = text(31.8, 0, 6.9, 5, QStringLiteral("[Ticet.\"QTT\"]"), 8, Qt::AlignHCenter, true);
    quantity.format = QStringLiteral("%g");
    quantity.thousandsSeparator = QStringLiteral(" ");
    ReportObject designation = text(40.7, 0, 32, 5, QStringLiteral("[Ticet.\"DES\"]"));
    designation.rightToLeft = true;
    // The designation is written right to left and stretches, so a long name grows its line
    // instead of being cut.
    designation.stretch = true;
    detail.objects = { amount, price, quantity, designation };
    layout.bands.append(detail);

    ReportBand groupFooter { ReportBand::GroupFooter, QStringLiteral("GroupFooter1"), 9 };
    // The sum and the count run over DetailData1 within the group, giving the sale's total and its
    // number of lines.
    ReportObject sum = text(0.9, 1, 16.7, 5,
        QStringLiteral("[SUM(<Ticet.\"MONTANT_ARTICLE_APRE_RESTOURNE\">,DetailData1)]"), 8, Qt::AlignRight, true);
    sum.format = QStringLiteral("%2.2n");
    ReportObject count
        = text(45, 1, 28, 5, QStringLiteral("عدد المواد  [COUNT(DetailData1)]"), 8, Qt::AlignRight, true);
    count.shade = QStringLiteral("#eeeeee");
    groupFooter.objects = { sum, text(22, 1, 13, 5, QStringLiteral("المجموع :"), 7, Qt::AlignRight, true), count };
    layout.bands.append(groupFooter);

    ReportBand footer { ReportBand::ReportFooter, QStringLiteral("ReportSummary1"), salesList ? 31.0 : 19.0 };
    footer.objects.append(rule(0));
    double paidTop = 1;
    if (salesList) {
        ReportObject all = text(0.9, 1, 16.7, 5,
            QStringLiteral("[SUM(<Ticet.\"MONTANT_ARTICLE_APRE_RESTOURNE\">,DetailData1)]"), 8, Qt::AlignRight, true);
        all.format = QStringLiteral("%2.2n");
        ReportObject discount = text(0.9, 6, 16.7, 5, QStringLiteral("[Ticet.\"REMIS\"]"), 8, Qt::AlignRight, true);
        discount.format = QStringLiteral("%2.2n");
        footer.objects += { all, text(18.5, 1, 21, 5, QStringLiteral("مجموع الوصل :"), 8, Qt::AlignRight, true),
            discount, text(18.5, 6, 21, 5, QStringLiteral("التخفيض "), 8, Qt::AlignRight, true) };
        // The paid line moves below the discount line, which sits at 6 with height 5. The barcode
        // then sits at 16.3 and ends at 28.3, inside the footer's 31. Otherwise it sits at 6 and
        // ends at 18, inside 19.
        paidTop = 11.3;
    }
    ReportObject paid = text(0.9, paidTop, 16.7, 5, QStringLiteral("[Ticet.\"VERSMENT\"]"), 8, Qt::AlignRight, true);
    paid.format = QStringLiteral("%2.2n");
    ReportObject paidLabel = text(18.5, paidTop, 21, 5, QStringLiteral("الصافي للدفع  "), 8, Qt::AlignRight, true);
    paidLabel.underline = true;
    ReportObject barcode;
    barcode.kind = ReportObject::Barcode;
    barcode.left = 42;
    barcode.top = paidTop + 5;
    barcode.width = 27.3;
    barcode.height = 12;
    barcode.text = QStringLiteral("[Ticet.\"CODE_BRRE\"]");
    footer.objects += { paid, paidLabel, barcode };
    layout.bands.append(footer);
    return layout;
}

} // namespace

Rows receiptRows(int ticketNumber, ReceiptOrder order)
{
    Rows rows = Database::instance().select(ReceiptSql::Ticet(order), { { "N", ticketNumber } });
    // A ticket some of whose sales were un-validated prints what its other
    // sales still bring: the discount they keep, and their amounts less it.
    const auto column
        = [](const QSqlRecord &row, const char *name) { return Amount::fromColumn(row.value(QLatin1String(name))); };
    // Only the first row's ENTAMEE and REMISE_RESTANTE are read. A ticket with ENTAMEE zero is
    // returned as the query gave it.
    if (rows.isEmpty() || rows.first().value(QStringLiteral("ENTAMEE")).toInt() == 0)
        return rows;
    const Amount discount = column(rows.first(), "REMISE_RESTANTE");
    QHash<qint64, qint64> sales;
    // The hash is keyed by sale, so a sale's amount counts once however many rows carry it.
    for (const QSqlRecord &row : rows)
        sales.insert(row.value(QStringLiteral("CLE_AUTO_VENT")).toLongLong(), column(row, "MONTANT").cents());
    qint64 amounts = 0;
    for (const qint64 amount : sales)
        amounts += amount;
    // With sales of 30.00 and 20.00 and 5.00 of discount left, every row gets REMIS 5.00 and
    // VERSMENT 45.00. The sums are taken in cents.
    for (QSqlRecord &row : rows) {
        row.setValue(QStringLiteral("REMIS"), discount.toDouble());
        row.setValue(QStringLiteral("VERSMENT"), Amount(amounts - discount.cents()).toDouble());
    }
    return rows;
}

QString receiptLayoutPath()
{
    const QDir here = QDir::current();
    // Any folder named "Etat" in any case is tried, as on a case-sensitive system "ETAT" or
    // "etat". The file name must match exactly, and the first folder holding it wins.
    for (const QString &folder : here.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (folder.compare(QLatin1String("Etat"), Qt::CaseInsensitive) != 0)
            continue;
        const QString path = here.filePath(folder + QStringLiteral("/Ticket_FR.fr3"));
        if (QFile::exists(path))
            return path;
    }
    // An empty path means no file was found.
    return QString();
}

QString defaultReceiptLayoutPath()
{
    // The place a new file would go; whether it exists is not checked.
    return QDir::current().filePath(QStringLiteral("Etat/Ticket_FR.fr3"));
}

ReceiptLayout loadReceiptLayout()
{
    const QString path = receiptLayoutPath();
    if (path.isEmpty())
        return { builtInReceiptLayout(), QString() };
    // The file is read only up to documentFileBound.
    const QByteArray xml = readSmallFile(path, documentFileBound);
    try {
        // On a parse failure the result also carries the path, the error and the raw text, so the
        // caller can show them.
        return { ReportLayout::fromXml(xml), path, std::nullopt, QString() };
    } catch (const AppError &error) {
        // A damaged file must not lock the shop out of its receipts.
        return { builtInReceiptLayout(), path, error.outcome(), QString::fromUtf8(xml) };
    }
}

ReportLayout builtInReceiptLayout()
{
    // The built-in receipt starts a group for each station and sale number.
    return receiptLayout(
        QStringLiteral("Voderez Market"), QStringLiteral("<Ticet.\"POSTE_ID\">and<Ticet.\"NUM_VENT\">"), false);
}

ReportLayout builtInSalesListReceiptLayout()
{
    // The sales list starts a group for each sale's barcode.
    return receiptLayout(QStringLiteral("Voderez"), QStringLiteral("<Ticet.\"CODE_BRRE_VENTE\">"), true);
}
