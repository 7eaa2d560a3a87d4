#pragma once

#include "core/data/database.h"

#include <optional>

// The user named exactly "admin" (case included) cannot be deleted, renamed or
// blocked: the shop would lose its way in. It is the administrator, user 1.
inline const QString protectedUserName = QStringLiteral("admin");
bool isProtectedUser(const QString &name);

// Every user, blocked or not, by name, without the password; text values
// without trailing blanks.
Rows listUsers();

// A write of users from a station needs the administrator (user 1) logged in
// on it, which the server checks: nothing is written otherwise.
enum class UserWrite { Done, AdministratorRefused, NotFound };

// What the entry dialog saves. A new user (no key) starts unblocked; a changed
// user keeps his blocking. A name borne by another user, or a new name for the
// protected user, is refused (AppError). Saves of several stations take turns,
// so that two of them never give one name to two users.
struct UserEntry
{
    std::optional<int> key;
    QString name;
    std::optional<QString> password; // nothing: the user keeps his password
    QString info;
    QString poste;
};
UserWrite saveUser(const UserEntry &user);
// The same by the database's owner, who needs no administrator logged in (a
// new database's administrator, talvo-db as root).
void saveUserAsOwner(const UserEntry &user);

// A new shop database (a path or host:path): the schema, what TALVO adds, and
// its administrator "admin" (user 1) with this password, which must not be
// empty. On a server it is made by its owner, SYSDBA, with the password given.
// The connection is left open on it, as the owner. Throws AppError or DbError.
void createDatabaseWithAdministrator(
    const QString &name, const QString &adminPassword, const QString &ownerPassword = QString());

// Writes the "Bloque" box of a user. Throws DbError, or AppError for the
// protected user.
UserWrite setUserBlocked(int key, bool blocked);

// Deletes a user who has never validated a counter sale and is not the
// protected one, in one transaction with the checks.
enum class UserDeletion { Deleted, Protected, HasValidatedSales, NotFound, AdministratorRefused };
UserDeletion deleteUser(int key);
