/*
 * Lists, saves, blocks and deletes users, and creates a database with its first administrator.
 * Every save passes through save(), which rejects a name another user holds and any rename of the
 * protected user before calling a writer. saveUser writes through MoneyRecord::run and a checked
 * procedure, whose answer outcomeOf maps to UserWrite. saveUserAsOwner writes directly inside one
 * transaction. Blocking and deleting read the stored name inside their transaction first, so the
 * protected user can be neither blocked nor deleted.
 */
#include "core/users/user_admin.h"

#include "core/data/database_creation.h"
#include "core/data/database_password.h"

#include "core/data/fixed_width.h"
#include "core/data/truth_text.h"
#include "core/record/money_record.h"
#include "core/users/users_sql.h"

#include <functional>

namespace {

// The stored name of a user; nothing when there is no such user.
std::optional<QString> nameOf(Database &db, const QVariant &key)
{
    const Rows user = db.select(UsersSql::nameOf, { { "CLE_USER", key } });
    if (user.isEmpty())
        return std::nullopt;
    return withoutPadding(user.first().value(0).toString());
}
} // namespace

bool isProtectedUser(const QString &name)
{
    return name == protectedUserName;
}

Rows listUsers()
{
    Rows users = Database::instance().select(UsersSql::liste_utilisateur);
    // Padding is stripped from every column of every row in place.
    for (QSqlRecord &user : users) {
        for (int i = 0; i < user.count(); ++i)
            user.setValue(i, withoutPadding(user.value(i)));
    }
    return users;
}

namespace {

// The checks of a save, then the write. Two administrators saving at once
// take turns in the users' procedure, where the second then sees the first's
// name.
UserWrite save(const UserEntry &user, const std::function<UserWrite(const QVariant &key)> &write)
{
    Database &db = Database::instance();
    // A new user has no key, so a typed null Int is bound instead.
    const QVariant key = user.key ? QVariant(*user.key) : QVariant(QMetaType(QMetaType::Int));
    // Any count above zero of other users holding this name stops the save before anything is
    // written.
    if (db.select(UsersSql::othersNamed, { { "NAME", user.name }, { "CLE_USER", key } }).first().value(0).toInt() > 0)
        throw AppError(Said::Kind::UserNameTaken, { user.name });
    // The rename check applies only to an existing key. If no stored name is found, the check
    // passes and the writer decides.
    if (user.key) {
        if (const std::optional<QString> stored = nameOf(db, key);
            stored && isProtectedUser(*stored) && user.name != *stored)
            throw AppError(Said::Kind::UserCannotBeRenamed, { *stored });
    }
    return write(key);
}

QString blockedNow(Database &db, const QVariant &key)
{
    // A saved user keeps the stored blocked flag. A new key, a missing row or a null flag gives
    // truthText(false), so saving never changes whether a user is blocked.
    if (!key.isNull()) {
        const Rows current = db.select(UsersSql::blockedOf, { { "CLE_USER", key } });
        if (!current.isEmpty() && !current.first().value(0).isNull())
            return withoutPadding(current.first().value(0)).toString();
    }
    return truthText(false);
}

QVariant passwordValue(const std::optional<QString> &password)
{
    return password ? QVariant(*password) : QVariant(QMetaType(QMetaType::QString));
}

// What a checked procedure answered (FAIT): -1 the administrator's password
// refused, 0 no such user, 1 done.
UserWrite outcomeOf(const QSqlRecord &answer)
{
    // An empty answer counts as -1. For example, FAIT 1 gives Done, FAIT 0 gives NotFound, and any
    // negative value gives AdministratorRefused.
    const int done = answer.isEmpty() ? -1 : answer.value(0).toInt();
    return done < 0 ? UserWrite::AdministratorRefused : done == 0 ? UserWrite::NotFound : UserWrite::Done;
}
UserWrite outcomeOf(const Rows &rows)
{
    return outcomeOf(rows.isEmpty() ? QSqlRecord() : rows.first());
}

} // namespace

UserWrite saveUser(const UserEntry &user)
{
    return save(user, [&](const QVariant &key) {
        Database &db = Database::instance();
        const QSqlRecord answer = MoneyRecord::run(UsersSql::writeUser,
            { { "CLE_USER", key }, { "NAME", user.name }, { "PASS", passwordValue(user.password) },
                { "INFO", user.info }, { "BLOQUE", blockedNow(db, key) }, { "POSTE", user.poste } });
        // -2 is tested before outcomeOf, which would otherwise read it as AdministratorRefused;
        // the procedure reports a name taken by a concurrent save this way.
        if (answer.value(0).toInt() == -2)
            throw AppError(Said::Kind::UserNameTaken, { user.name });
        return outcomeOf(answer);
    });
}

void saveUserAsOwner(const UserEntry &user)
{
    // The owner's direct write needs a password; no null is sent here.
    if (!user.password)
        throw AppError(Said::Kind::UserPasswordMissing);
    // The checks and the write in one transaction.
    Database &db = Database::instance();
    db.inTransaction([&] {
        save(user, [&](const QVariant &key) {
            db.execute(UsersSql::UTILISA_IU,
                { { "CLE_USER", key }, { "NAME", user.name }, { "PASS", *user.password }, { "INFO", user.info },
                    { "BLOQUE", blockedNow(db, key) }, { "POSTE", user.poste } });
            return UserWrite::Done;
        });
    });
}

void createDatabaseWithAdministrator(const QString &name, const QString &adminPassword, const QString &ownerPassword)
{
    // Both password limits are checked before the database exists, so a rejected password creates
    // nothing.
    if (adminPassword.isEmpty())
        throw AppError(Said::Kind::AdminPasswordEmpty);
    if (adminPassword.size() > 20)
        throw AppError(Said::Kind::AdminPasswordTooLong);
    createDatabaseFromSchema(name, ownerPassword);
    Database &db = Database::instance();
    // The new database is reopened as SYSDBA with the owner's password, so the following
    // saveUserAsOwner writes with the owner's login.
    db.close();
    db.setDatabaseName(name);
    db.setCredentials({ QStringLiteral("SYSDBA"), ownerPassword });
    db.open();
    // The administrator is saved with key 1 and the protected name.
    saveUserAsOwner(
        { 1, protectedUserName, adminPassword, QStringLiteral("Administrateur"), QStringLiteral("Gérant") });
}

UserWrite setUserBlocked(int key, bool blocked)
{
    Database &db = Database::instance();
    UserWrite outcome = UserWrite::Done;
    db.inTransaction([&] {
        // Only blocking is refused for the protected user; unblocking it passes.
        if (const std::optional<QString> name = nameOf(db, key); blocked && name && isProtectedUser(*name))
            throw AppError(Said::Kind::UserCannotBeBlocked, { *name });
        outcome = outcomeOf(db.select(UsersSql::setBlocked, { { "CLE_USER", key }, { "BLOQUE", truthText(blocked) } }));
    });
    return outcome;
}

UserDeletion deleteUser(int key)
{
    Database &db = Database::instance();
    UserDeletion outcome = UserDeletion::Deleted;
    db.inTransaction([&] {
        // Checks run in order: protected name, then any row from test_admi (validated sales), then
        // the delete. Each early return leaves the transaction without writing.
        if (const std::optional<QString> name = nameOf(db, key); name && isProtectedUser(*name)) {
            outcome = UserDeletion::Protected;
            return;
        }
        if (!db.select(UsersSql::test_admi, { { "CLE_USER", key } }).isEmpty()) {
            outcome = UserDeletion::HasValidatedSales;
            return;
        }
        // The procedure's FAIT is mapped to the matching deletion outcome; Done keeps Deleted.
        switch (outcomeOf(db.select(UsersSql::deleteUser, { { "CLE_USER", key } }))) {
        case UserWrite::AdministratorRefused:
            outcome = UserDeletion::AdministratorRefused;
            break;
        case UserWrite::NotFound:
            outcome = UserDeletion::NotFound;
            break;
        case UserWrite::Done:
            break;
        }
    });
    return outcome;
}
