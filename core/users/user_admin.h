#pragma once

#include "core/data/database.h"

#include <optional>

// The user whose name is exactly this (case included) cannot be deleted,
// renamed or blocked.
inline const QString protectedUserName = QStringLiteral("admin");

// Every user, blocked or not, by name; text values without trailing blanks.
Rows listUsers();

// What the entry dialog saves. A new user (no key) starts unblocked; a changed
// user keeps his blocking. A name borne by another user is refused (AppError).
struct UserEntry
{
    std::optional<int> key;
    QString name;
    QString password;
    QString info;
    QString poste;
};
void saveUser(const UserEntry &user);

// Writes the "Bloque" box of a user. Throws DbError.
void setUserBlocked(int key, bool blocked);

// Deletes a user who has never validated a counter sale, in one transaction
// with the check.
enum class UserDeletion { Deleted, HasValidatedSales, NotFound };
UserDeletion deleteUser(int key);
