/*
 * Builds the user-facing text for an Outcome from a French template chosen by its Said::Kind. The
 * template may be replaced by a translation from a caller-supplied callback. Placeholders %1 to %9
 * are filled from the outcome's arguments in a single left-to-right pass. An argument can itself
 * be a Said::Kind, an Outcome or a list, which is turned into text recursively with the same
 * callback, so one message can embed another's wording. A non-blank detail is appended on its own
 * line under a translatable prefix.
 */
#include "gui/texts/outcome_text.h"

namespace {

// Returns UTF-8 literals, which frenchTemplate decodes. Placeholders may appear out of order or
// more than once, and an index with no matching argument is filled with an empty string.
const char *french(Said::Kind kind)
{
    using K = Said::Kind;
    switch (kind) {
    // The whole message is its first argument. outcomeText also bypasses translation for this
    // kind.
    case K::Phrased:
        return "%1";
    case K::FileMissing:
        return "Impossible d'ouvrir le fichier \"%1\" : le fichier n'existe pas.";
    case K::FileNotRegular:
        return "Le fichier \"%1\" n'est pas un fichier ordinaire (un dossier, un tube ou un périphérique) : il n'est "
               "pas lu.";
    case K::FileTooLarge:
        // %2 is the file's size in bytes and %3 is the allowed maximum.
        return "Le fichier \"%1\" est trop grand (%2 octets, %3 au plus) : il n'est pas lu.";
    case K::FileTooLargeNow:
        return "Le fichier \"%1\" est trop grand (%2 octets au plus) : il n'est pas lu.";
    case K::FileUnreadable:
        return "Impossible d'ouvrir le fichier \"%1\".";
    case K::FileUnwritable:
        return "Impossible d'écrire le fichier \"%1\" : rien n'a été écrit.";
    case K::FolderNotCreated:
        return "Impossible de créer le dossier \"%1\".";
    case K::TemporaryFileUnwritable:
        return "Impossible d'écrire un fichier temporaire.";
    case K::SettingsLineMissing:
        // %2 is the line count found, %3 the missing line's number, and %4 which line it is. %4
        // can be given as one of the two fragment kinds that follow.
        return "Le fichier de connexion \"%1\" n'a que %2 ligne(s) : la ligne %3 (%4) manque.";
    case K::SettingsLineWorkingFolder:
        // This and the next kind are lowercase fragments with no full stop, meant to be passed as
        // an argument to another template rather than shown on their own.
        return "dossier de travail";
    case K::SettingsLineDatabase:
        return "base de données";
    case K::SettingsTextOnOneLine:
        return "Un texte de « %1 » tient sur une ligne : rien n'a été écrit.";
    case K::WorkingFolderTooLong:
        return "La ligne 2 de « Ch.txt » (le dossier de travail) fait %1 caractères : seuls les %2 premiers sont "
               "montrés.";
    case K::KeyFileDamaged:
        return "Le mot de passe de la base dans \"%1\" est illisible : écrivez-le de nouveau avec « talvo-db "
               "set-password ».";
    case K::KeyFileReadableByAll:
        return "Le mot de passe de la base (\"%1\") est lisible par tous les comptes de ce poste : réservez-le au "
               "groupe « talvo » (chmod 640, chgrp talvo).";
    case K::KeyFileNeedsGroup:
        // %2 appears twice, so the same argument is inserted at both places.
        return "Impossible de lire le mot de passe de la base \"%1\" : le compte « %2 » n'y a pas accès ; "
               "ajoutez-le au groupe « talvo » (en root : « adduser %2 talvo »), puis fermez la session et "
               "rouvrez-la.";
    case K::KeyFileNeedsNewSession:
        return "Impossible de lire le mot de passe de la base \"%1\" : le compte « %2 » n'y a pas accès ; il fait "
               "partie du groupe « talvo » depuis l'ouverture de cette session : fermez la session et rouvrez-la.";
    case K::KeyFileWrongGroup:
        // %3 is used twice here as well.
        return "Impossible de lire le mot de passe de la base \"%1\" : le compte « %2 » n'y a pas accès ; le fichier "
               "n'est pas au groupe « talvo » : en root, « chgrp talvo %3 » et « chmod 640 %3 » (ou réinstallez le "
               "paquet talvo).";
    case K::DbNoMessage:
        return "La base de données a signalé une erreur sans message.";
    case K::DbLockFolderClosed:
        return "Le compte « %1 » ne peut pas ouvrir une base locale : le moteur Firebird intégré de ce poste lui est "
               "fermé (une base locale sert à la démonstration). La base de la boutique est servie par Firebird : "
               "choisissez « localhost:/var/lib/firebird/3.0/data/talvo/talvo.fdb » ou la base du serveur.";
    case K::DbUnreachable:
        return "Le serveur de la base de données est injoignable (arrêté, ou le réseau est coupé).";
    case K::DbShutdownByServer:
        return "La liaison avec la base de données a été coupée par le serveur : un autre poste l'a terminée parce "
               "que ce poste gardait la numérotation des tickets trop longtemps (poste figé), ou la base est en cours "
               "d'arrêt.";
    case K::DbLinkLost:
        return "La liaison avec la base de données a été coupée (serveur arrêté ou réseau interrompu).";
    case K::DbOpenedByAnotherProgram:
        return "La base de données est ouverte par un autre programme sur ce poste : une base locale ne sert qu'un "
               "programme à la fois.";
    case K::DbDiskFull:
        return "Le disque de la base de données est plein.";
    case K::DbReadOnly:
        return "La base de données est en lecture seule : rien ne peut y être écrit.";
    case K::DbFileMissing:
        return "Le fichier de la base de données est introuvable ou illisible.";
    case K::DbPasswordRefused:
        return "Le mot de passe de la base de données est refusé : écrivez-le de nouveau avec « talvo-db "
               "set-password ».";
    case K::DbConflict:
        return "Un autre poste modifiait les mêmes données au même moment.";
    case K::DbValueTooLong:
        return "Une valeur est trop longue ou trop grande pour sa colonne.";
    case K::DbRefused:
        return "La base de données a refusé l'opération.";
    case K::DbDriverMissing:
        return "Le pilote Firebird de Qt (QIBASE) est introuvable : installez libqt6sql6-ibase.";
    case K::DbNotNamed:
        return "Aucune base de données n'est indiquée (ligne 4 du fichier \"Ch.txt\").";
    case K::DbParametersMismatch:
        // %1 is the expected parameters, %2 the parameters received, and %3 a further text placed
        // on its own line.
        return "Erreur du programme : l'instruction attend les paramètres (%1), elle a reçu (%2) ; rien n'a été "
               "exécuté.\n%3";
    case K::DbNameWithApostrophe:
        return "Nom de base refusé (apostrophe) : %1";
    case K::DbIsqlMissing:
        return "isql-fb est introuvable : installez firebird3.0-utils.";
    case K::DbCreationFailed:
        return "Création de la base \"%1\" impossible : %2";
    case K::ScriptMissing:
        return "Le script « %1 » manque au programme : rien n'a été créé.";
    case K::ServerFolderNotPrepared:
        return "Impossible de préparer le dossier \"%1\" pour le serveur Firebird : rien n'a été créé.";
    case K::StationUserNameRefused:
        return "Nom d'utilisateur de la base refusé : « %1 ».";
    case K::TicketNotPrinted:
        // This and the next kind are lowercase fragments without a full stop. The printer
        // templates below end with "%2." or "%1.", so the fragment fills that slot and the
        // sentence still closes.
        return "le ticket n'a pas été imprimé";
    case K::WindowNotPrinted:
        return "la fenêtre n'a pas été imprimée";
    case K::NoPrinterInstalled:
        // %1 here, and %2 in the next four kinds, is the consequence clause, typically one of the
        // two fragments above.
        return "Aucune imprimante n'est installée : %1.";
    case K::NoDefaultPrinter:
        return "Aucune imprimante par défaut n'est choisie : %1.";
    case K::PrinterNotFound:
        return "L'imprimante « %1 » est introuvable : %2.";
    case K::PrinterRefusesJobs:
        return "L'imprimante « %1 » n'accepte pas de travaux : %2.";
    case K::PrinterInError:
        return "L'imprimante « %1 » est en erreur ou arrêtée : %2.";
    case K::TicketNotPrepared:
        return "Impossible de préparer le ticket pour « %1 » : %2";
    case K::TicketNotHandedOver:
        return "L'impression sur « %1 » a échoué : le ticket n'a pas été imprimé.";
    case K::PrinterRefusesWindow:
        return "L'imprimante « %1 » refuse la fenêtre.";
    case K::WindowPrintFailed:
        return "L'impression sur « %1 » a échoué.";
    case K::PdfNotWritten:
        return "Impossible d'écrire le fichier PDF \"%1\".";
    case K::TicketJobCancelled:
        // %1 is the ticket number, %2 the printer, and %3 a reason in parentheses.
        return "Le ticket n° %1 n'est pas sorti de l'imprimante « %2 » (%3) : le travail est annulé. F9 l'imprime de "
               "nouveau.";
    case K::StationUserExists:
        // The placeholders appear in the order %3, %1, %2, and %3 is used twice. Filling by index
        // makes this work.
        return "La base « %3 » est créée, mais l'utilisateur de la base %1 existe déjà sur ce serveur et le fichier "
               "de clé %2 ne contient pas son mot de passe : il n'a pas été changé (d'autres bases et leurs postes "
               "s'en servent). Copiez ici le fichier de clé d'un poste qui l'utilise, puis lancez « talvo-db upgrade "
               "%3 » pour lui donner ses droits sur cette base.";
    case K::StationUserPasswordRefused:
        return "Mot de passe de l'utilisateur de la base refusé : lettres et chiffres seulement, de 8 à 64.";
    case K::TalvoObjectsMissing:
        // %2 is a single slot. A list argument is joined with ", ", so several items can fill it.
        return "La base « %1 » n'a pas encore ce que TALVO y ajoute (%2) : les validations y échoueraient. Sur le "
               "poste du serveur, lancez « talvo-db upgrade %1 », puis redémarrez TALVO. Rien n'a été modifié dans "
               "la base.";
    case K::TalvoVersionMismatch:
        return "La base « %1 » est à la version %2 de ce que TALVO y ajoute, ce TALVO attend la version %3. Sur le "
               "poste du serveur, lancez « talvo-db upgrade %1 », puis redémarrez TALVO. Rien n'a été modifié dans "
               "la base.";
    case K::TalvoVersionNewer:
        return "La base « %1 » est à la version %2 de ce que TALVO y ajoute, plus récente que celle de ce TALVO "
               "(%3) : installez sur ce poste le TALVO de la version %2. Rien n'a été modifié dans la base.";
    case K::NotLoggedIn:
        return "Ce poste n'est plus connecté à la base au nom de son caissier (sa session a été fermée) : fermez "
               "TALVO et reconnectez-vous. Rien n'a été enregistré.";
    case K::LoginDelayed:
        return "Trop de mots de passe erronés pour cet utilisateur : réessayez dans %1 secondes.";
    // This and the next three kinds wrap one item name, marking it as missing, outdated, added or
    // upgraded. They suit use as the items of a list argument.
    case K::TalvoObjectMissing:
        return "%1";
    case K::TalvoObjectOutdated:
        return "%1 (à mettre à jour)";
    case K::TalvoObjectAdded:
        return "%1";
    case K::TalvoObjectUpgraded:
        return "%1 (mis à jour)";
    case K::NumberingRowMissing:
        return "La table TALVO_NUMEROTATION de la base n'a pas sa ligne 1 : rien n'a été enregistré.";
    case K::RecordBusy:
        return "D'autres postes enregistraient en même temps : rien n'a été enregistré. Recommencez.";
    case K::RecordEventNotWritten:
        return "La base n'a pas inscrit l'opération au registre : rien n'a été enregistré.";
    case K::AmountNotANumber:
        // In this and the next four kinds, %1 is the subject of the sentence. It can be given as
        // one of the subject kinds that follow, from TheAmount to TheAmountRead, and %2 is the
        // value that was read.
        return "%1 « %2 » n'est pas un nombre : rien n'a été enregistré.";
    case K::AmountTooPrecise:
        return "%1 « %2 » a plus de deux décimales : rien n'a été enregistré.";
    case K::AmountTooLargeForColumn:
        return "%1 « %2 » dépasse ce que la colonne peut garder : rien n'a été enregistré.";
    case K::ValueTooLargeForCents:
        return "%1 dépasse ce qui peut être gardé au centime près : rien n'a été enregistré.";
    case K::ValueTooPrecise:
        return "%1 a plus de deux décimales : rien n'a été enregistré.";
    // These six are sentence subjects with no placeholder, written to begin another template.
    case K::TheAmount:
        return "Le montant";
    case K::TheDiscount:
        return "La remise";
    case K::ThePaidAmount:
        return "Le montant versé";
    case K::TheSaleAmount:
        return "Le montant d'une vente";
    case K::TheTotal:
        return "Le total";
    case K::TheAmountRead:
        return "Le montant lu";
    case K::ValidationCashierNoLongerAllowed:
        return "Validation refusée : l'utilisateur connecté à ce poste a été supprimé ou bloqué depuis sa connexion ; "
               "rien n'a été enregistré, le panier est gardé. Connectez-vous de nouveau.";
    case K::ValidationSaleNoLongerOpen:
        return "Validation refusée : la vente n° %1 n'est plus en attente (validée entre-temps à un autre poste). "
               "Retirez-la du panier, puis validez de nouveau ; rien n'a été enregistré.";
    case K::ValidationSalesNoLongerOpen:
        return "Validation refusée : les ventes n° %1 ne sont plus en attente (validées entre-temps à un autre "
               "poste). Retirez-les du panier, puis validez de nouveau ; rien n'a été enregistré.";
    case K::ValidationNumberingRowMissing:
        return "La table TALVO_NUMEROTATION de la base n'a pas sa ligne 1 : la numérotation des tickets est "
               "impossible.";
    case K::ValidationRefusedByDatabase:
        return "Validation refusée par la base : la remise (%1) doit être entre 0 et le total du panier, et le net à "
               "payer (%2) le total moins la remise ; rien n'a été enregistré, le panier est gardé.";
    case K::ValidationWrongSales:
        return "Validation refusée : %1 vente(s) auraient reçu le ticket au lieu des %2 du panier ; rien n'a été "
               "enregistré, le panier est gardé.";
    case K::ValidationNotWritten:
        return "Validation refusée : la base n'a pas inscrit le ticket au registre des opérations ; rien n'a été "
               "enregistré, le panier est gardé.";
    case K::ValidationDiscountOutOfRange:
        return "Validation refusée : la remise (%1) doit être comprise entre 0 et le total du panier (%2) ; rien n'a "
               "été enregistré.";
    case K::ValidationPaidNotNet:
        return "Validation refusée : le net à payer (%1) n'est pas le total du panier (%2) moins la remise (%3) ; "
               "rien n'a été enregistré.";
    case K::ValidationBasketTooLarge:
        return "Validation refusée : le panier compte trop de ventes (%1) pour une seule validation ; rien n'a été "
               "enregistré.";
    case K::ValidationLostCommitPartly:
        // %1 is the ticket number, %2 the number of sales that carry it, and %3 the basket's size.
        return "La liaison avec la base a été coupée pendant l'enregistrement du ticket n° %1, et seules %2 des %3 "
               "ventes du panier le portent : vérifiez ce ticket dans la liste des ventes.";
    case K::ValidationLostCommitUnknown:
        return "La liaison avec la base a été coupée pendant l'enregistrement du ticket n° %1 et la base reste "
               "injoignable : on ne peut pas savoir s'il a été enregistré. Gardez le panier et vérifiez ce ticket "
               "dans la liste des ventes dès que la base répond.\n%2";
    case K::ValidationLostCommitNothing:
        return "Validation impossible : la liaison avec la base a été coupée pendant l'enregistrement ; vérification "
               "faite après reconnexion, rien n'a été enregistré, le panier est gardé. Validez de nouveau.";
    case K::ValidationFailed:
        return "Validation impossible : %1 Rien n'a été enregistré, le panier est gardé.";
    case K::ValidationBusy:
        return "Validation refusée : d'autres postes validaient en même temps et le numéro de ticket n'a pas pu être "
               "pris après %1 essais ; rien n'a été enregistré. Validez de nouveau.";
    case K::ValidationAbandoned:
        return "Validation abandonnée : un autre poste garde la numérotation des tickets depuis plus de %1 secondes ; "
               "rien n'a été enregistré, le panier est gardé. Validez de nouveau.";
    case K::SaleGone:
        return "Cette vente n'existe plus dans la base : rien n'a été dévalidé.";
    case K::TicketNotFound:
        return "Le ticket n° %1 n'existe pas dans la base : rien n'a été enregistré.";
    case K::SaleChangedMeanwhile:
        // %2 is a single slot. It can take one of the change fragments that follow, or a list of
        // them joined with ", ".
        return "La vente n° %1 a changé à un autre poste depuis l'affichage de la liste (%2) : rien n'a été dévalidé. "
               "La liste est relue ; dévalidez de nouveau s'il le faut.";
    case K::SaleNowValidated:
        // The change fragments from here to SalePaidNow are lowercase clauses for
        // SaleChangedMeanwhile's %2.
        return "elle a été validée";
    case K::SaleNowUnvalidated:
        return "elle a été dévalidée";
    case K::SaleTicketNow:
        return "son ticket est maintenant le n° %1";
    case K::SaleTicketNowNone:
        return "elle n'a plus de ticket";
    case K::SaleDiscountNow:
        return "sa remise est maintenant de %1";
    case K::SalePaidNow:
        return "son versement est maintenant de %1";
    case K::UnvalidationAbandoned:
        return "Dévalidation abandonnée : un autre poste garde cette vente depuis plus de %1 secondes ; rien n'a été "
               "dévalidé. Recommencez plus tard.";
    case K::PeriodIncomplete:
        return "Saisissez le premier et le dernier jour de la période (« Du » et « Au »).";
    case K::MovementDateMissing:
        return "Saisissez la date du mouvement : rien n'a été enregistré.";
    case K::MovementAmountNotPositive:
        return "Le montant doit être supérieur à zéro : rien n'a été enregistré.";
    case K::MovementObservationTooLong:
        return "L'observation dépasse %1 caractères : rien n'a été enregistré.";
    case K::ClosingObservationTooLong:
        return "L'observation dépasse %1 caractères : la clôture n'a pas été enregistrée.";
    case K::ClosingOfAnotherStation:
        return "La clôture préparée est celle du poste « %1 », pas de ce poste (« %2 ») : elle n'a pas été "
               "enregistrée.";
    case K::ClosingNegativeCount:
        return "Le nombre de « %1 » ne peut pas être négatif : la clôture n'a pas été enregistrée.";
    case K::ClosingRecordedMeanwhile:
        return "Une autre clôture de ce poste (Z n° %1) a été enregistrée entre-temps : celle-ci ne l'a pas été. "
               "Rouvrez la clôture pour compter la suite.";
    case K::ClosingNotFound:
        return "La clôture Z n° %1 n'existe pas.";
    case K::ClosingLayoutUnreadable:
        // Two arguments on separate lines, the second in parentheses.
        return "%1\n(%2)";
    case K::UserNameTaken:
        return "Un autre utilisateur porte déjà le nom « %1 » : rien n'a été enregistré. Choisissez un autre nom.";
    case K::UserCannotBeRenamed:
        return "L'utilisateur « %1 » ne peut pas être renommé : rien n'a été enregistré.";
    case K::UserCannotBeBlocked:
        return "L'utilisateur « %1 » ne peut pas être bloqué : rien n'a été enregistré.";
    case K::UserPasswordMissing:
        return "Le mot de passe de l'utilisateur manque : rien n'a été enregistré.";
    case K::AdminPasswordEmpty:
        return "Le mot de passe de l'administrateur est vide : rien n'a été créé.";
    case K::AdminPasswordTooLong:
        return "Le mot de passe de l'administrateur dépasse 20 caractères : rien n'a été créé.";
    case K::PrinterAssignmentIncomplete:
        return "Choisissez un état de sortie et une imprimante avant de valider.";
    case K::LayoutUnreadableAt:
        // %3 is a reason. The lowercase layout kinds that follow can fill it.
        return "Modèle d'état illisible (ligne %1, colonne %2) : %3";
    case K::LayoutNoReport:
        return "Modèle d'état illisible : l'élément <report> manque.";
    case K::LayoutEndsEarly:
        return "le texte s'arrête avant sa fin (un élément n'est pas fermé)";
    case K::LayoutMalformed:
        return "le texte XML est mal écrit (balise, guillemet ou caractère « & » ou « < »)";
    case K::LayoutSizeOutOfRange:
        // %1 is the attribute, %2 its value, %3 where it occurs, and %4 and %5 the allowed bounds.
        return "« %1 » vaut %2 mm dans « %3 » : il doit être entre %4 et %5 mm";
    case K::LayoutUnknownBand:
        return "bande de type inconnu « %1 »";
    case K::LayoutOutsideBand:
        return "« %1 » hors d'une bande";
    case K::LayoutUnknownObject:
        return "objet inconnu « %1 »";
    case K::LayoutFontSize:
        return "taille de police %1 : elle doit être entre 1 et 200";
    // KindCount has no wording. It, and any value outside the listed cases, falls through to the
    // template after the switch.
    case K::KindCount:
        break;
    }
    // With this fallback, an unlisted kind still shows its first argument instead of nothing.
    return "%1";
}

// Goes through the same translation callback as the templates, and its %1 receives the outcome's
// detail.
const char *detailTemplate = "Détail : %1";

QString translated(const QString &text, const TranslateText &translate)
{
    // With no callback, or a callback that returns an empty string, the French text is kept. A
    // partial translation table therefore still shows every message.
    if (!translate)
        return text;
    const QString other = translate(text);
    return other.isEmpty() ? text : other;
}

QString argText(const QVariant &arg, const TranslateText &translate)
{
    // A bare kind is wrapped in an Outcome with no arguments, then worded and translated like a
    // top-level message. For example, NoPrinterInstalled given TicketNotPrinted as %1 yields both
    // wordings joined into one sentence.
    if (arg.metaType() == QMetaType::fromType<Said::Kind>())
        return outcomeText({ arg.value<Said::Kind>() }, translate);
    if (arg.metaType() == QMetaType::fromType<Outcome>())
        return outcomeText(arg.value<Outcome>(), translate);
    // Each element is turned into text on its own, so a list may mix kinds, outcomes and plain
    // values before they are joined with a comma and a blank.
    if (arg.metaType() == QMetaType::fromType<QVariantList>()) {
        QStringList parts;
        for (const QVariant &part : arg.toList())
            parts.append(argText(part, translate));
        return parts.join(QStringLiteral(", "));
    }
    // Every other type uses QVariant's own text conversion.
    return arg.toString();
}

} // namespace

// Gives callers the untranslated French template, the text a translation callback receives as its
// key.
QString frenchTemplate(Said::Kind kind)
{
    return QString::fromUtf8(french(kind));
}

QString outcomeText(const Outcome &outcome, const TranslateText &translate)
{
    // Replaced in one pass: a piece of data holding "%1" stays as it is.
    const QString pattern = outcome.kind == Said::Kind::Phrased ? QStringLiteral("%1")
                                                                : translated(frenchTemplate(outcome.kind), translate);
    QString text;
    for (qsizetype at = 0; at < pattern.size(); ++at) {
        // A percent sign followed by one digit is a placeholder. Only one digit is read, so "%10"
        // is %1 followed by "0". %0 and indexes beyond the arguments produce nothing. A percent
        // sign at the end, or before a non-digit, is copied as is.
        if (pattern[at] == QLatin1Char('%') && at + 1 < pattern.size() && pattern[at + 1].isDigit()) {
            const int index = pattern[at + 1].digitValue() - 1;
            text += index >= 0 && index < outcome.args.size() ? argText(outcome.args[index], translate) : QString();
            // Skips the digit that was just consumed.
            ++at;
        } else {
            text += pattern[at];
        }
    }
    // A detail made only of blanks adds nothing. A non-blank detail is inserted untrimmed. The
    // detail replaces every %1 in the translated prefix, and the inserted detail is not scanned
    // again.
    if (!outcome.detail.trimmed().isEmpty())
        text += QLatin1Char('\n')
            + translated(QString::fromUtf8(detailTemplate), translate).replace(QStringLiteral("%1"), outcome.detail);
    return text;
}
