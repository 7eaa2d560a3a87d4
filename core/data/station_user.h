#pragma once

#include "core/data/database_password.h"

#include <QString>
#include <optional>

// The Firebird user the stations connect as (TALVO_POSTE unless named): it
// reads what the checkout shows and runs TALVO's procedures, which write
// the money and its record; it writes no table of money itself, cannot
// alter or drop anything, make users, or read the users' passwords. Made by the database's owner (SYSDBA,
// whose password stays with root) when it creates or upgrades a database.
inline constexpr const char *defaultStationUser = "TALVO_POSTE";

// Letters, digits and "_", starting with a letter, at most 31: put as such in
// the statements that name it (they take no parameter there).
bool isStationUserName(const QString &name);

// On the owner's open connection: the user with this password (made, or given
// this password when it exists; server-wide), then its rights in this
// database. Throws AppError or DbError.
void makeStationUser(const DatabaseCredentials &station);
void grantStationUser(const QString &user);
void dropStationUser(const QString &user);

// On the owner's open connection: the stations' user (this one, else the key
// file's, else TALVO_POSTE) made with its rights, and written with its
// password to the key file. The key file's user keeps his password; another
// (or a first) gets a new one. For a new database (NewDatabase), a user the
// server already has keeps his password: the key file must hold it (it is
// tried), else AppError StationUserExists, and nothing is changed (other
// databases of the server and their stations use that password). Throws
// AppError or DbError.
enum class StationUserFor { NewDatabase, Upgrade };
DatabaseCredentials provideStationUser(const QString &user, StationUserFor use);

// The station user's password for a new user: 24 letters and digits, from the
// system's random source.
QString newStationPassword();

// SYSDBA's password for root's commands: the first line of the file given, or
// the line ISC_PASSWORD of Debian's /etc/firebird/3.0/SYSDBA.password.
// Nothing when there is none this account may read.
inline constexpr const char *debianSysdbaFile = "/etc/firebird/3.0/SYSDBA.password";
QString readSysdbaPassword(const QString &file = QString());
// The value of the line ISC_PASSWORD of a file written as Debian's is: a shell
// assignment, its value in double quotes (as Debian writes it), in single
// quotes (as scripts/firebird-server.sh does, a quote as '\''), or bare, read
// as the shell reads it. Nothing when no such line.
std::optional<QString> passwordOfShellFile(const QByteArray &contents);
