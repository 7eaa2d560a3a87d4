#pragma once

#include <QString>
#include <QStringList>

// The stations' database user: what it may do in a shop's database, granted by
// the database's owner. "%1" is the user's name, checked before it is put in.
namespace StationUserSql {

inline const QString userCount = QStringLiteral("select count(*) from SEC$USERS where SEC$USER_NAME = :NAME");
// Server-wide; the password is only ever letters and digits (see station_user.cpp).
inline const QString createOrAlterUser = QStringLiteral("CREATE OR ALTER USER %1 PASSWORD '%2' USING PLUGIN Srp");
inline const QString dropUser = QStringLiteral("DROP USER %1 USING PLUGIN Srp");

// What the stations may do: read what the windows show, and run TALVO's
// procedures, each of which does one operation and writes its own event in
// the record; every table write of money goes through them, and the turn is
// taken only there. The users are read through their view without the
// password. Upgrading starts from nothing, so that a right an earlier TALVO
// gave is taken back.
inline const QString revokeAll = QStringLiteral("REVOKE ALL ON ALL FROM USER %1");
inline const QStringList grants = {
    QStringLiteral("GRANT SELECT ON VENT_COMTPOI_CODEBARRE TO USER %1"),
    QStringLiteral("GRANT SELECT ON ARTICLE_VENT_COMPTOIR TO USER %1"),
    QStringLiteral("GRANT SELECT ON TALVO_UTILISATEURS TO USER %1"),
    QStringLiteral("GRANT SELECT ON OPTION_CAISSE TO USER %1"),
    QStringLiteral("GRANT SELECT ON ETAT_IMPRIMTION TO USER %1"),
    QStringLiteral("GRANT SELECT ON CAISSE TO USER %1"),
    QStringLiteral("GRANT SELECT ON ALIMONTATION_CASEE TO USER %1"),
    QStringLiteral("GRANT SELECT ON RETRIAE_CASSE TO USER %1"),
    QStringLiteral("GRANT SELECT ON TALVO_TRACE_VENTE TO USER %1"),
    QStringLiteral("GRANT SELECT ON TALVO_REGISTRE TO USER %1"),
    QStringLiteral("GRANT SELECT ON TALVO_CLOTURE TO USER %1"),
    // Read by the start-up's check that the numbering row is there; a read
    // takes no turn.
    QStringLiteral("GRANT SELECT ON TALVO_NUMEROTATION TO USER %1"),
    QStringLiteral("GRANT SELECT ON TALVO_VERSION TO USER %1"),
    // The lease ends a till frozen with the turn: the server shows a user only
    // its own connections, so that it ends no other program's.
    QStringLiteral("GRANT DELETE ON MON$ATTACHMENTS TO USER %1"),
    QStringLiteral("GRANT EXECUTE ON PROCEDURE TALVO_VALIDER TO USER %1"),
    QStringLiteral("GRANT EXECUTE ON PROCEDURE TALVO_DEVALIDER TO USER %1"),
    QStringLiteral("GRANT EXECUTE ON PROCEDURE TALVO_REIMPRIMER TO USER %1"),
    QStringLiteral("GRANT EXECUTE ON PROCEDURE TALVO_MOUVEMENT TO USER %1"),
    QStringLiteral("GRANT EXECUTE ON PROCEDURE TALVO_SUPPRIMER_MOUVEMENT TO USER %1"),
    QStringLiteral("GRANT EXECUTE ON PROCEDURE TALVO_CHIFFRES_Z TO USER %1"),
    // What the journal, the collections and a reprint count of a ticket.
    QStringLiteral("GRANT EXECUTE ON FUNCTION TALVO_REMISE_RESTANTE TO USER %1"),
    QStringLiteral("GRANT EXECUTE ON PROCEDURE TALVO_CLOTURER TO USER %1"),
    // The login, and the binding of the station's other connections with
    // its token; the owner's login without a password (TALVO_LIER) is not
    // theirs.
    QStringLiteral("GRANT EXECUTE ON PROCEDURE TALVO_CONNEXION TO USER %1"),
    QStringLiteral("GRANT EXECUTE ON PROCEDURE TALVO_REPRENDRE TO USER %1"),
    QStringLiteral("GRANT EXECUTE ON PROCEDURE TALVO_UTILISATEUR_IU TO USER %1"),
    QStringLiteral("GRANT EXECUTE ON PROCEDURE TALVO_UTILISATEUR_BLOQUE TO USER %1"),
    QStringLiteral("GRANT EXECUTE ON PROCEDURE TALVO_UTILISATEUR_SUPPRIME TO USER %1"),
    // The settings panel's options and the printers, each the cashier's own.
    QStringLiteral("GRANT EXECUTE ON PROCEDURE TALVO_OPTION TO USER %1"),
    QStringLiteral("GRANT EXECUTE ON PROCEDURE TALVO_IMPRIMANTE TO USER %1"),
    QStringLiteral("GRANT EXECUTE ON PROCEDURE TALVO_IMPRIMANTE_SUPPRIMER TO USER %1"),
};

} // namespace StationUserSql
