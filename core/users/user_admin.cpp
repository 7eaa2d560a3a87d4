#include "core/users/user_admin.h"

#include "core/data/database_creation.h"
#include "core/data/database_password.h"

#include "core/data/fixed_width.h"
#include "core/data/truth_text.h"
#include "core/record/money_record.h"
#include "core/users/users_sql.h"

namespace {
const QString protectedUserName = QStringLiteral("admin");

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
    for (QSqlRecord &user : users) {
        for (int i = 0; i < user.count(); ++i)
            user.setValue(i, withoutPadding(user.value(i)));
    }
    return users;
}

void saveUser(const UserEntry &user)
{
    Database &db = Database::instance();
    const QVariant key = user.key ? QVariant(*user.key) : QVariant(QMetaType(QMetaType::Int));
    // Two administrators saving at once take turns (the numbering turn, held
    // for milliseconds): the second then sees the first's name. Records no event.
    MoneyRecord::record([&]() -> std::optional<MoneyEvent> {
        if (db.select(UsersSql::othersNamed, { { "NAME", user.name }, { "CLE_USER", key } }).first().value(0).toInt()
            > 0)
            throw AppError(QStringLiteral("Un autre utilisateur porte déjà le nom « %1 » : rien n'a été "
                                          "enregistré. Choisissez un autre nom.")
                               .arg(user.name));
        if (user.key) {
            if (const std::optional<QString> stored = nameOf(db, key);
                stored && isProtectedUser(*stored) && user.name != *stored)
                throw AppError(QStringLiteral("L'utilisateur « %1 » ne peut pas être renommé : rien n'a été "
                                              "enregistré.")
                                   .arg(*stored));
        }
        QString blocked = truthText(false);
        if (user.key) {
            const Rows current = db.select(UsersSql::blockedOf, { { "CLE_USER", key } });
            if (!current.isEmpty() && !current.first().value(0).isNull())
                blocked = withoutPadding(current.first().value(0)).toString();
        }
        db.execute(UsersSql::UTILISA_IU,
            { { "CLE_USER", key }, { "NAME", user.name }, { "PASS", user.password }, { "INFO", user.info },
                { "BLOQUE", blocked }, { "POSTE", user.poste } });
        MoneyRecord::takeTurn(db);
        return std::nullopt;
    });
}

void createDatabaseWithAdministrator(const QString &name, const QString &adminPassword)
{
    if (adminPassword.isEmpty())
        throw AppError(QStringLiteral("Le mot de passe de l'administrateur est vide : rien n'a été créé."));
    if (adminPassword.size() > 20)
        throw AppError(QStringLiteral("Le mot de passe de l'administrateur dépasse 20 caractères : rien n'a été "
                                      "créé."));
    createDatabaseFromSchema(name, databasePasswordFor(name));
    Database &db = Database::instance();
    db.close();
    db.setDatabaseName(name);
    db.setPassword(databasePasswordFor(name));
    db.open();
    saveUser({ 1, protectedUserName, adminPassword, QStringLiteral("Administrateur"), QStringLiteral("Gérant") });
}

void setUserBlocked(int key, bool blocked)
{
    Database &db = Database::instance();
    db.inTransaction([&] {
        if (const std::optional<QString> name = nameOf(db, key); blocked && name && isProtectedUser(*name))
            throw AppError(
                QStringLiteral("L'utilisateur « %1 » ne peut pas être bloqué : rien n'a été enregistré.").arg(*name));
        db.execute(UsersSql::setBlocked, { { "BLOQUE", truthText(blocked) }, { "CLE_USER", key } });
    });
}

UserDeletion deleteUser(int key)
{
    Database &db = Database::instance();
    UserDeletion outcome = UserDeletion::Deleted;
    db.inTransaction([&] {
        if (const std::optional<QString> name = nameOf(db, key); name && isProtectedUser(*name)) {
            outcome = UserDeletion::Protected;
            return;
        }
        if (!db.select(UsersSql::test_admi, { { "CLE_USER", key } }).isEmpty()) {
            outcome = UserDeletion::HasValidatedSales;
            return;
        }
        if (db.execute(UsersSql::deleteUser, { { "CLE_USER", key } }) == 0)
            outcome = UserDeletion::NotFound;
    });
    return outcome;
}
