/*
 * Turns a RecordCheck into French report lines. verifyReport writes one line per finding using
 * line(). line() picks a sentence for each RecordFindingKind and fills it from the finding's
 * generic fields (event, key, ticket, number, field, was, now), whose meaning depends on the kind.
 * Small helpers format amounts, days, moments, users, sales, movements and closing columns. After
 * the findings come one line per anchor outcome, a hint when no anchor was given, and a summary
 * whose wording depends on check.intact() and on the event count.
 */
#include "tools/talvo-db/verify_report.h"

#include "core/base/display_format.h"
#include "core/record/money_record.h"

#include <QHash>

namespace {

using Kind = RecordFindingKind;

// An empty text shows "(vide)". Any other text is read as a double, where Qt gives 0 for
// unreadable text, and is printed with the ",0.00" pattern.
QString amount(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("(vide)") : formatNumber(text.toDouble(), QStringLiteral(",0.00"));
}

// Takes an ISO date text and prints it day first; empty or unreadable text shows "(aucun jour)".
QString day(const QString &iso)
{
    const QDate date = QDate::fromString(iso, Qt::ISODate);
    return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral("(aucun jour)");
}

QString moment(const QDateTime &when)
{
    return when.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

// An empty key means no user; any other key is shown as "n° key".
QString user(const QString &key)
{
    return key.isEmpty() ? QStringLiteral("aucun") : QStringLiteral("n° %1").arg(key);
}

// The sale number is shown only when positive, and the ticket only when positive. Example: number
// 3, key 57, ticket 12 gives "vente n° 3 (clé 57) du ticket n° 12".
QString sale(const RecordFinding &f)
{
    const QString which = f.number > 0 ? QStringLiteral("vente n° %1 (clé %2)").arg(f.number).arg(f.key)
                                       : QStringLiteral("vente de clé %1").arg(f.key);
    return f.ticket > 0 ? QStringLiteral("%1 du ticket n° %2").arg(which).arg(f.ticket)
                        : QStringLiteral("%1 sans numéro de ticket").arg(which);
}

// Every kind other than MoneyRecord::feeding is worded as a withdrawal.
QString movement(const QString &kind)
{
    return kind == MoneyRecord::feeding ? QStringLiteral("alimentation") : QStringLiteral("retrait");
}

// Any field other than MoneyRecord::unvalidation is worded as a ticket reprint.
QString trace(const RecordFinding &f)
{
    return f.field == MoneyRecord::unvalidation
        ? QStringLiteral("la dévalidation de la vente de clé %1 (ticket n° %2)").arg(f.key).arg(f.ticket)
        : QStringLiteral("la réimpression du ticket n° %1").arg(f.ticket);
}

// Every column other than MONTANT and REMIS is named "net à payer".
QString saleField(const QString &field)
{
    if (field == QLatin1String("MONTANT"))
        return QStringLiteral("montant");
    if (field == QLatin1String("REMIS"))
        return QStringLiteral("remise");
    return QStringLiteral("net à payer");
}

// A closing's column, and whether it holds an amount.
std::pair<QString, bool> closingField(const QString &field)
{
    // Built once. The bool marks the columns whose old and new values are passed through amount().
    static const QHash<QString, std::pair<QString, bool>> names {
        { QStringLiteral("NUMERO_A"), { QStringLiteral("son événement"), false } },
        { QStringLiteral("NUMERO_DE"), { QStringLiteral("premier événement couvert"), false } },
        { QStringLiteral("ID_POSTE"), { QStringLiteral("poste"), false } },
        { QStringLiteral("CLE_USER"), { QStringLiteral("utilisateur"), false } },
        { QStringLiteral("DU"), { QStringLiteral("premier jour"), false } },
        { QStringLiteral("AU"), { QStringLiteral("dernier jour"), false } },
        { QStringLiteral("TICKETS"), { QStringLiteral("tickets"), false } },
        { QStringLiteral("VENTES"), { QStringLiteral("ventes"), true } },
        { QStringLiteral("REMISES"), { QStringLiteral("remises"), true } },
        { QStringLiteral("NET"), { QStringLiteral("net"), true } },
        { QStringLiteral("ALIMENTATIONS"), { QStringLiteral("alimentations"), true } },
        { QStringLiteral("RETRAITS"), { QStringLiteral("retraits"), true } },
        { QStringLiteral("ATTENDU"), { QStringLiteral("attendu"), true } },
        { QStringLiteral("COMPTE"), { QStringLiteral("compté"), true } },
        { QStringLiteral("ECART"), { QStringLiteral("écart"), true } },
        { QStringLiteral("DEVALIDATIONS"), { QStringLiteral("dévalidations"), false } },
        { QStringLiteral("MONTANT_DEVALIDE"), { QStringLiteral("montant dévalidé"), true } },
        { QStringLiteral("REIMPRESSIONS"), { QStringLiteral("réimpressions"), false } },
    };
    // An unknown column is shown by its raw name and treated as not holding an amount.
    return names.value(field, { field, false });
}

QString line(const RecordFinding &f)
{
    // Every case returns; the final empty string covers only a kind value outside the enum.
    switch (f.kind) {
    case Kind::RewrittenChain:
        return QStringLiteral(
            "chaîne réécrite : l'événement n° %1 n'a plus l'empreinte de l'ancre (%2 au lieu de %3) ; "
            "le registre a été modifié puis recalculé depuis")
            .arg(QString::number(f.event), f.now, f.was);
    case Kind::CutTail:
        // For CutTail, event is the last event that remains (0 when none does), and key is the
        // higher event known to have existed.
        if (f.event == 0)
            return QStringLiteral("chaîne coupée : aucun événement ne reste, l'événement n° %1 a existé (ancre ou "
                                  "clôture)")
                .arg(f.key);
        return QStringLiteral("chaîne coupée après l'événement n° %1 : l'événement n° %2 a existé (ancre ou clôture) ; "
                              "les événements suivants ont été supprimés")
            .arg(f.event)
            .arg(f.key);
    case Kind::EmptyRecord:
        return QStringLiteral("registre vidé : aucun événement enregistré, mais %1 vente(s) validée(s) dans la base")
            .arg(f.key);
    case Kind::DeletedLink:
        // For DeletedLink, event is the first missing number and key is where the chain resumes.
        // Example: event 5, key 8 reads "il manque l'événement n° 5 et les suivants jusqu'au n°
        // 7"; with key 6, no range is added. Event 1 means the chain's start is gone.
        if (f.event == 1)
            return QStringLiteral("premier événement supprimé : la chaîne commence à l'événement n° %1").arg(f.key);
        return QStringLiteral(
            "événement supprimé : il manque l'événement n° %1%2 (la chaîne reprend à l'événement n° %3)")
            .arg(QString::number(f.event),
                f.key > f.event + 1 ? QStringLiteral(" et les suivants jusqu'au n° %1").arg(f.key - 1) : QString(),
                QString::number(f.key));
    case Kind::EditedLink:
        return QStringLiteral("événement modifié : le contenu de l'événement n° %1 ne donne plus son empreinte")
            .arg(f.event);
    case Kind::RelinkedLink:
        // The link is checked against the event just before it, so the previous number is event -
        // 1.
        return QStringLiteral("événement réécrit : l'événement n° %1 ne suit plus l'empreinte de l'événement n° %2")
            .arg(f.event)
            .arg(f.event - 1);
    case Kind::SaleValidatedWithoutEvent:
        return QStringLiteral("vente validée sans validation enregistrée : %1, montant %2").arg(sale(f), amount(f.now));
    case Kind::SaleRevalidated:
        return QStringLiteral("vente revalidée sans validation enregistrée : %1, dévalidée à l'événement n° %2")
            .arg(sale(f))
            .arg(f.event);
    case Kind::SaleReopened:
        return QStringLiteral("vente rouverte sans dévalidation enregistrée : %1, validée à l'événement n° %2")
            .arg(sale(f))
            .arg(f.event);
    case Kind::SaleDeleted:
        return QStringLiteral("vente validée supprimée de la base : %1, validée à l'événement n° %2")
            .arg(sale(f))
            .arg(f.event);
    case Kind::TicketEmptied:
        return QStringLiteral("numéro de ticket effacé : %1 (événement n° %2) reste validée sans numéro")
            .arg(sale(f))
            .arg(f.event);
    case Kind::TicketChanged:
        return QStringLiteral("ticket changé : %1 porte maintenant le ticket n° %2 (événement n° %3)")
            .arg(sale(f), f.now, QString::number(f.event));
    case Kind::SaleAmountChanged:
        return QStringLiteral("%1 changé : %2, %3 → %4 (événement n° %5)")
            .arg(saleField(f.field), sale(f), amount(f.was), amount(f.now), QString::number(f.event));
    case Kind::SaleDayMoved:
        return QStringLiteral("vente déplacée à un autre jour : %1, du %2 au %3 (événement n° %4)")
            .arg(sale(f), day(f.was), day(f.now), QString::number(f.event));
    case Kind::SaleCashierChanged:
        return QStringLiteral("caissier changé : %1, validée par l'utilisateur %2, attribuée à l'utilisateur %3 "
                              "(événement n° %4)")
            .arg(sale(f), user(f.was), user(f.now), QString::number(f.event));
    case Kind::ClosingDeletedAndRedone:
        // Here now holds the second event's number as text.
        return QStringLiteral("clôture supprimée puis refaite : deux Z n° %1 dans le registre (événements n° %2 et %3)")
            .arg(QString::number(f.key), QString::number(f.event), f.now);
    case Kind::ClosingDeleted:
        return QStringLiteral("clôture supprimée : le Z n° %1 (événement n° %2) n'est plus dans la base")
            .arg(f.key)
            .arg(f.event);
    case Kind::ClosingEdited: {
        // name is the French column label; isAmount chooses amount formatting for both the old and
        // the new value.
        const auto [name, isAmount] = closingField(f.field);
        return QStringLiteral("clôture modifiée : Z n° %1, %2 %3 → %4 (événement n° %5)")
            .arg(QString::number(f.key), name, isAmount ? amount(f.was) : f.was, isAmount ? amount(f.now) : f.now,
                QString::number(f.event));
    }
    case Kind::ClosingWithoutEvent:
        return QStringLiteral("clôture sans événement : le Z n° %1 n'est pas dans le registre").arg(f.key);
    case Kind::MovementDeleted:
        // For movements, was holds the day and now holds the amount.
        return QStringLiteral("%1 supprimé(e) sans événement : %2 du %3 (événement n° %4)")
            .arg(movement(f.field), amount(f.now), day(f.was), QString::number(f.event));
    case Kind::MovementWithoutEvent:
        return QStringLiteral("%1 ajouté(e) sans événement : %2 du %3 (clé %4)")
            .arg(movement(f.field), amount(f.now), day(f.was), QString::number(f.key));
    case Kind::MovementDayMoved:
        return QStringLiteral("%1 déplacé(e) à un autre jour : clé %2, du %3 au %4 (événement n° %5)")
            .arg(movement(f.field), QString::number(f.key), day(f.was), day(f.now), QString::number(f.event));
    case Kind::MovementAmountChanged:
        return QStringLiteral("montant d'un(e) %1 changé : clé %2, %3 → %4 (événement n° %5)")
            .arg(movement(f.field), QString::number(f.key), amount(f.was), amount(f.now), QString::number(f.event));
    case Kind::TraceDeleted:
        return QStringLiteral("trace supprimée : %1, événement n° %2, n'est plus dans TALVO_TRACE_VENTE")
            .arg(trace(f))
            .arg(f.event);
    case Kind::TraceWithoutEvent:
        // For traces without an event, field carries the trace's kind and is printed as it stands.
        return QStringLiteral("trace sans événement : la ligne %1 de TALVO_TRACE_VENTE (%2, ticket n° %3) n'est pas "
                              "dans le registre")
            .arg(QString::number(f.key), f.field, QString::number(f.ticket));
    case Kind::TraceEdited:
        return QStringLiteral("trace modifiée : la ligne %1 de TALVO_TRACE_VENTE ne dit plus ce que l'événement n° %2 "
                              "a enregistré (%3, ticket n° %4)")
            .arg(QString::number(f.key), QString::number(f.event), f.field, QString::number(f.ticket));
    }
    return QString();
}

QString anchorLine(const AnchorOutcome &outcome, qint64 lastEvent)
{
    // The anchor's hash is printed as it was given.
    const QString anchor = QStringLiteral("ancre %1:%2").arg(outcome.anchor.event).arg(outcome.anchor.hash);
    switch (outcome.state) {
    case AnchorOutcome::State::Holds:
        return QStringLiteral("%1 : la chaîne y passe").arg(anchor);
    case AnchorOutcome::State::Differs:
        return QStringLiteral("%1 : la chaîne n'y passe plus").arg(anchor);
    // Beyond falls through to the cut-chain wording, which uses check.lastEvent.
    case AnchorOutcome::State::Beyond:
        break;
    }
    return QStringLiteral("%1 : la chaîne est coupée après l'événement n° %2").arg(anchor).arg(lastEvent);
}

} // namespace

QStringList verifyReport(const RecordCheck &check)
{
    QStringList lines;
    // Findings are printed in the order check.findings holds them.
    for (const RecordFinding &finding : check.findings)
        lines << line(finding);
    for (const AnchorOutcome &outcome : check.anchors)
        lines << anchorLine(outcome, check.lastEvent);
    // Without anchors, a chain recomputed from the start cannot be detected, so the hint asks for
    // the Z tickets' anchors.
    if (check.anchors.isEmpty())
        lines << QStringLiteral("sans ancre, on ne peut pas savoir si la chaîne a été recalculée en entier : donnez "
                                "les ancres des tickets Z (--anchor NUMÉRO:EMPREINTE)");
    // An intact record with no events gets its own wording; otherwise the event count and the
    // first and last moments are shown. A record that is not intact reports the number of findings
    // and the number of events read.
    if (check.intact())
        lines << (check.events == 0 ? QStringLiteral("chaîne intacte : aucun événement enregistré, 0 constat")
                                    : QStringLiteral("chaîne intacte : %1 événements du %2 au %3, 0 constat")
                                          .arg(QString::number(check.events), moment(check.first), moment(check.last)));
    else
        lines << QStringLiteral("%1 constat(s) : le registre n'est pas intact (%2 événements lus)")
                     .arg(check.findings.size())
                     .arg(check.events);
    return lines;
}
