#pragma once

#include "core/data/database.h"

#include <optional>

// The user named exactly "admin" (case included) cannot be deleted, renamed or
// blocked: the shop would lose its way in.
bool isProtectedUser(const QString &name);

// Every user, blocked or not, by name; text values without trailing blanks.
Rows listUsers();

// What the entry dialog saves. A new user (no key) starts unblocked; a changed
// user keeps his blocking. A name borne by another user, or a new name for the
// protected user, is refused (AppError). Saves of several stations take turns,
// so that two of them never give one name to two users.
struct UserEntry
{
    std::optional<int> key;
    QString name;
    QString password;
    QString info;
    QString poste;
};
void saveUser(const UserEntry &user);

// A new shop database (a path or host:path): the schema, what TALVO adds, and
// its administrator "admin" (user 1) with this password, which must not be
// empty. The connection is left open on it. Throws AppError or DbError.
void createDatabaseWithAdministrator(const QString &name, const QString &adminPassword);

// Writes the "Bloque" box of a user. Throws DbError, or AppError for the
// protected user.
void setUserBlocked(int key, bool blocked);

// Deletes a user who has never validated a counter sale and is not the
// protected one, in one transaction with the checks.
enum class UserDeletion { Deleted, Protected, HasValidatedSales, NotFound };
UserDeletion deleteUser(int key);
