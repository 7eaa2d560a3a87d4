#include "core/cash/closing_ticket.h"

#include "core/base/text_lines.h"

#include <QDir>
#include <QFile>
#include <QSqlField>

namespace {
const char *const amountFields[] = { "VENTES", "REMISES", "NET", "ALIMENTATIONS", "RETRAITS", "ATTENDU", "COMPTE",
    "ECART", "MONTANT_DEVALIDE", "TOTAL_COUPURE" };
const char *const textFields[]
    = { "MAGASIN", "ID_POSTE", "UTILISATEUR", "DU", "AU", "MOMENT", "OBSERVATION", "COUPURE" };
const char *const countFields[] = { "NUMERO", "TICKETS", "DEVALIDATIONS", "REIMPRESSIONS", "NOMBRE" };

QString dayText(const QDate &date)
{
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

// A line "label ........ amount" of the title band.
void addFigure(ReportBand &band, double top, const QString &label, const QString &field)
{
    band.objects.append(reportText(0, top, 45, 4.5, label, 8, Qt::AlignLeft));
    ReportObject value = reportText(45, top, 29, 4.5, QStringLiteral("[Z.\"%1\"]").arg(field), 8, Qt::AlignRight);
    value.format = QStringLiteral("%2.2n");
    band.objects.append(value);
}
} // namespace

Rows closingTicketRows(const TillClosing &closing, const QString &shop, const QString &userName)
{
    QSqlRecord shape;
    for (const char *field : amountFields)
        shape.append(QSqlField(QLatin1String(field), QMetaType(QMetaType::Double)));
    for (const char *field : textFields)
        shape.append(QSqlField(QLatin1String(field), QMetaType(QMetaType::QString)));
    for (const char *field : countFields)
        shape.append(QSqlField(QLatin1String(field), QMetaType(QMetaType::Int)));
    QSqlRecord common = shape;
    const auto amount
        = [&](const char *field, Cents value) { common.setValue(QLatin1String(field), fromCents(value)); };
    amount("VENTES", closing.sales);
    amount("REMISES", closing.discounts);
    amount("NET", closing.net);
    amount("ALIMENTATIONS", closing.feedings);
    amount("RETRAITS", closing.withdrawals);
    amount("ATTENDU", closing.expected);
    amount("COMPTE", closing.counted);
    amount("ECART", closing.difference);
    amount("MONTANT_DEVALIDE", closing.unvalidatedAmount);
    common.setValue(QStringLiteral("MAGASIN"), shop);
    common.setValue(QStringLiteral("ID_POSTE"), closing.station);
    common.setValue(QStringLiteral("UTILISATEUR"), userName);
    common.setValue(QStringLiteral("DU"), dayText(closing.from));
    common.setValue(QStringLiteral("AU"), dayText(closing.to));
    common.setValue(QStringLiteral("MOMENT"), closing.moment.toString(QStringLiteral("dd/MM/yyyy HH:mm")));
    common.setValue(QStringLiteral("OBSERVATION"), closing.observation);
    common.setValue(QStringLiteral("NUMERO"), closing.number);
    common.setValue(QStringLiteral("TICKETS"), closing.tickets);
    common.setValue(QStringLiteral("DEVALIDATIONS"), closing.unvalidations);
    common.setValue(QStringLiteral("REIMPRESSIONS"), closing.reprints);
    Rows rows;
    for (const QString &count : closing.counts.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList parts = count.split(QLatin1Char('='));
        QSqlRecord row = common;
        const double value = parts.value(0).toDouble();
        const int number = parts.value(1).toInt();
        row.setValue(QStringLiteral("COUPURE"), parts.value(0));
        row.setValue(QStringLiteral("NOMBRE"), number);
        row.setValue(QStringLiteral("TOTAL_COUPURE"), value * number);
        rows.append(row);
    }
    if (rows.isEmpty())
        rows.append(common);
    return rows;
}

QString closingLayoutPath()
{
    return QDir::current().filePath(QStringLiteral("Etat/Cloture_FR.fr3"));
}

ReportLayout loadClosingLayout()
{
    const QString path = closingLayoutPath();
    if (!QFile::exists(path))
        return builtInClosingLayout();
    try {
        return ReportLayout::fromXml(readSmallFile(path, documentFileBound));
    } catch (const AppError &error) {
        throw AppError(QStringLiteral("%1\n(%2)").arg(error.message(), path));
    }
}

ReportLayout builtInClosingLayout()
{
    ReportLayout layout;
    layout.name = QStringLiteral("Cloture_FR");
    layout.dataset = QStringLiteral("Z");
    ReportBand title { ReportBand::ReportTitle, QStringLiteral("ReportTitle1"), 0 };
    title.objects.append(
        reportText(0, 0, 74, 7, QStringLiteral("Clôture de caisse Z n° [Z.\"NUMERO\"]"), 11, Qt::AlignHCenter, true));
    title.objects.append(reportText(0, 7, 74, 5, QStringLiteral("[Z.\"MAGASIN\"]"), 9, Qt::AlignHCenter, true));
    title.objects.append(reportText(0, 12, 74, 4.5, QStringLiteral("Poste : [Z.\"ID_POSTE\"]"), 8, Qt::AlignLeft));
    title.objects.append(
        reportText(0, 16.5, 74, 4.5, QStringLiteral("Caissier : [Z.\"UTILISATEUR\"]"), 8, Qt::AlignLeft));
    title.objects.append(
        reportText(0, 21, 74, 4.5, QStringLiteral("Période : du [Z.\"DU\"] au [Z.\"AU\"]"), 8, Qt::AlignLeft));
    title.objects.append(reportText(0, 25.5, 74, 4.5, QStringLiteral("Clôturée le [Z.\"MOMENT\"]"), 8, Qt::AlignLeft));
    title.objects.append(reportRule(30.5));
    title.objects.append(reportText(0, 31.5, 45, 4.5, QStringLiteral("Tickets"), 8, Qt::AlignLeft));
    title.objects.append(reportText(45, 31.5, 29, 4.5, QStringLiteral("[Z.\"TICKETS\"]"), 8, Qt::AlignRight));
    double top = 36;
    for (const auto &[label, field] :
        std::initializer_list<std::pair<const char *, const char *>> { { "Ventes", "VENTES" }, { "Remises", "REMISES" },
            { "Net", "NET" }, { "Alimentations", "ALIMENTATIONS" }, { "Retraits", "RETRAITS" },
            { "Attendu en caisse", "ATTENDU" }, { "Compté", "COMPTE" }, { "Écart", "ECART" } }) {
        addFigure(title, top, QString::fromUtf8(label), QLatin1String(field));
        top += 4.5;
    }
    title.objects.append(reportRule(top + 0.5));
    top += 1.5;
    title.objects.append(
        reportText(0, top, 45, 4.5, QStringLiteral("Dévalidations : [Z.\"DEVALIDATIONS\"]"), 8, Qt::AlignLeft));
    ReportObject unvalidated = reportText(45, top, 29, 4.5, QStringLiteral("[Z.\"MONTANT_DEVALIDE\"]"), 8);
    unvalidated.format = QStringLiteral("%2.2n");
    title.objects.append(unvalidated);
    top += 4.5;
    title.objects.append(
        reportText(0, top, 74, 4.5, QStringLiteral("Tickets réimprimés : [Z.\"REIMPRESSIONS\"]"), 8, Qt::AlignLeft));
    top += 4.5;
    title.objects.append(reportRule(top + 0.5));
    title.objects.append(reportText(0, top + 1.5, 74, 4.5, QStringLiteral("Comptage"), 8, Qt::AlignLeft, true));
    title.height = top + 6.5;
    layout.bands.append(title);
    layout.bands.append({ ReportBand::MasterData, QStringLiteral("MasterData1"), 0 });
    ReportBand detail { ReportBand::DetailData, QStringLiteral("DetailData1"), 4.5 };
    ReportObject denomination = reportText(0, 0, 25, 4.5, QStringLiteral("[Z.\"COUPURE\"]"), 8, Qt::AlignRight);
    denomination.format = QStringLiteral("%2.2n");
    detail.objects.append(denomination);
    detail.objects.append(reportText(27, 0, 15, 4.5, QStringLiteral("x [Z.\"NOMBRE\"]"), 8, Qt::AlignLeft));
    ReportObject total = reportText(45, 0, 29, 4.5, QStringLiteral("[Z.\"TOTAL_COUPURE\"]"), 8);
    total.format = QStringLiteral("%2.2n");
    detail.objects.append(total);
    layout.bands.append(detail);
    ReportBand footer { ReportBand::ReportFooter, QStringLiteral("ReportSummary1"), 12 };
    footer.objects.append(reportRule(0));
    ReportObject observation = reportText(0, 1, 74, 4.5, QStringLiteral("[Z.\"OBSERVATION\"]"), 8, Qt::AlignLeft);
    observation.stretch = true;
    footer.objects.append(observation);
    layout.bands.append(footer);
    return layout;
}
