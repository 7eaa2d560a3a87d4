#pragma once

#include <QString>

// The login's and the user administration's statements, in one place for the code and the query-plan test.
namespace UsersSql {

// The login: the users who may log in, and the one with this name and password.
inline const QString liste_utilsa = QStringLiteral("Select * from UTILISA where (BLOQUE='False')");
inline const QString UTILISAT
    = QStringLiteral("Select * from UTILISA where (BLOQUE='False')  and (NAME=:N)and(Pass=:p)");

inline const QString liste_utilisateur = QStringLiteral("select * from UTILISA order by NAME");
inline const QString UTILISA_IU
    = QStringLiteral("EXECUTE PROCEDURE UTILISA_IU(:CLE_USER, :NAME, :PASS, :INFO, :BLOQUE, :POSTE)");
inline const QString nameOf = QStringLiteral("select NAME from UTILISA where CLE_USER = :CLE_USER");
inline const QString blockedOf = QStringLiteral("select BLOQUE from UTILISA where CLE_USER = :CLE_USER");
inline const QString othersNamed
    = QStringLiteral("select count(*) from UTILISA where NAME = :NAME and CLE_USER is distinct from :CLE_USER");
inline const QString setBlocked = QStringLiteral("update UTILISA set BLOQUE = :BLOQUE where CLE_USER = :CLE_USER");
// The delete check: has the user validated a counter sale?
inline const QString test_admi = QStringLiteral("select CLE_USER_VALIDE from VENT_COMTPOI_CODEBARRE\n"
                                                "WHERE CLE_USER_VALIDE=:CLE_USER");
inline const QString deleteUser = QStringLiteral("delete from UTILISA where CLE_USER = :CLE_USER");

} // namespace UsersSql
