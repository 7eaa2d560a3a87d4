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

// The shop's tables as the checkout uses them: the sales and their lines are
// the counter stations' (validated and un-validated here, never deleted), the
// record and the closings are only ever added to, the users are read through
// their view without the password, and written through the procedures that
// check the administrator's password.
inline const QStringList grants = {
    QStringLiteral("GRANT SELECT, UPDATE ON VENT_COMTPOI_CODEBARRE TO USER %1"),
    QStringLiteral("GRANT SELECT ON ARTICLE_VENT_COMPTOIR TO USER %1"),
    QStringLiteral("GRANT SELECT ON TALVO_UTILISATEURS TO USER %1"),
    QStringLiteral("GRANT SELECT, INSERT, UPDATE ON OPTION_CAISSE TO USER %1"),
    QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON ETAT_IMPRIMTION TO USER %1"),
    QStringLiteral("GRANT SELECT ON CAISSE TO USER %1"),
    QStringLiteral("GRANT SELECT, INSERT, DELETE ON ALIMONTATION_CASEE TO USER %1"),
    QStringLiteral("GRANT SELECT, INSERT, DELETE ON RETRIAE_CASSE TO USER %1"),
    QStringLiteral("GRANT USAGE ON SEQUENCE GEN_ALIMONTATION_CASEE_ID TO USER %1"),
    QStringLiteral("GRANT USAGE ON SEQUENCE GEN_RETRIAE_CASSE_ID TO USER %1"),
    QStringLiteral("GRANT SELECT, UPDATE ON TALVO_NUMEROTATION TO USER %1"),
    QStringLiteral("GRANT SELECT, UPDATE ON TALVO_FILE TO USER %1"),
    QStringLiteral("GRANT USAGE ON SEQUENCE TALVO_PLACES TO USER %1"),
    QStringLiteral("GRANT SELECT, INSERT ON TALVO_TRACE_VENTE TO USER %1"),
    QStringLiteral("GRANT SELECT, INSERT ON TALVO_REGISTRE TO USER %1"),
    QStringLiteral("GRANT SELECT, INSERT ON TALVO_CLOTURE TO USER %1"),
    // The lease ends a till frozen with the turn: the server shows a user only
    // its own connections, so that it ends no other program's.
    QStringLiteral("GRANT DELETE ON MON$ATTACHMENTS TO USER %1"),
    QStringLiteral("GRANT EXECUTE ON PROCEDURE TALVO_VALIDER_PANIER TO USER %1"),
    QStringLiteral("GRANT EXECUTE ON PROCEDURE TALVO_VALIDER_INSCRIRE TO USER %1"),
    QStringLiteral("GRANT EXECUTE ON PROCEDURE TALVO_INSCRIRE TO USER %1"),
    QStringLiteral("GRANT EXECUTE ON PROCEDURE TALVO_ECRIRE_LIEN TO USER %1"),
    QStringLiteral("GRANT EXECUTE ON FUNCTION TALVO_SHA256 TO USER %1"),
    QStringLiteral("GRANT EXECUTE ON PROCEDURE TALVO_CONNEXION TO USER %1"),
    QStringLiteral("GRANT EXECUTE ON PROCEDURE TALVO_UTILISATEUR_IU TO USER %1"),
    QStringLiteral("GRANT EXECUTE ON PROCEDURE TALVO_UTILISATEUR_BLOQUE TO USER %1"),
    QStringLiteral("GRANT EXECUTE ON PROCEDURE TALVO_UTILISATEUR_SUPPRIME TO USER %1"),
};

} // namespace StationUserSql
