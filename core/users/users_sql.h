#pragma once

#include <QString>

// The login's and the user administration's statements, in one place for the code and the query-plan test.
namespace UsersSql {

// The stations read the users through TALVO_UTILISATEURS, which has every
// column of UTILISA but the password: the password is compared on the server.
// The login: the users who may log in, and the login itself, which binds the
// connection to the user at this station (see TALVO_CONNEXION); the
// database's owner binds it without a password (TALVO_LIER).
inline const QString liste_utilsa = QStringLiteral("Select * from TALVO_UTILISATEURS where (BLOQUE='False')");
inline const QString UTILISAT = QStringLiteral("execute procedure TALVO_CONNEXION(:P_NAME, :P_PASS, :P_ID_POSTE)");
inline const QString ownerLogin = QStringLiteral("execute procedure TALVO_LIER(:P_CLE_USER, :P_ID_POSTE)");

inline const QString liste_utilisateur = QStringLiteral("select * from TALVO_UTILISATEURS order by NAME");
// The database's owner writes a user directly (a new database's
// administrator, talvo-db as root); at a station the procedure checks that
// the administrator is the one logged in.
inline const QString UTILISA_IU
    = QStringLiteral("EXECUTE PROCEDURE UTILISA_IU(:CLE_USER, :NAME, :PASS, :INFO, :BLOQUE, :POSTE)");
inline const QString writeUser
    = QStringLiteral("EXECUTE PROCEDURE TALVO_UTILISATEUR_IU(:CLE_USER, :NAME, :PASS, :INFO, :BLOQUE, :POSTE)");
inline const QString nameOf = QStringLiteral("select NAME from TALVO_UTILISATEURS where CLE_USER = :CLE_USER");
inline const QString blockedOf = QStringLiteral("select BLOQUE from TALVO_UTILISATEURS where CLE_USER = :CLE_USER");
inline const QString othersNamed = QStringLiteral(
    "select count(*) from TALVO_UTILISATEURS where NAME = :NAME and CLE_USER is distinct from :CLE_USER");
inline const QString setBlocked = QStringLiteral("EXECUTE PROCEDURE TALVO_UTILISATEUR_BLOQUE(:CLE_USER, :BLOQUE)");
// The delete check: has the user validated a counter sale?
inline const QString test_admi = QStringLiteral("select CLE_USER_VALIDE from VENT_COMTPOI_CODEBARRE\n"
                                                "WHERE CLE_USER_VALIDE=:CLE_USER");
inline const QString deleteUser = QStringLiteral("EXECUTE PROCEDURE TALVO_UTILISATEUR_SUPPRIME(:CLE_USER)");

} // namespace UsersSql
