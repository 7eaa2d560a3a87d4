#include "core/users/user_admin.h"

#include "core/data/fixed_width.h"
#include "core/data/truth_text.h"
#include "core/users/users_sql.h"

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
    db.inTransaction([&] {
        if (db.select(UsersSql::othersNamed, { user.name, key }).first().value(0).toInt() > 0)
            throw AppError(QStringLiteral("Un autre utilisateur porte déjà le nom « %1 » : rien n'a été "
                                          "enregistré. Choisissez un autre nom.")
                               .arg(user.name));
        QString blocked = truthText(false);
        if (user.key) {
            const Rows current = db.select(UsersSql::blockedOf, { key });
            if (!current.isEmpty() && !current.first().value(0).isNull())
                blocked = withoutPadding(current.first().value(0)).toString();
        }
        db.execute(UsersSql::UTILISA_IU, { key, user.name, user.password, user.info, blocked, user.poste });
    });
}

void setUserBlocked(int key, bool blocked)
{
    Database::instance().execute(UsersSql::setBlocked, { truthText(blocked), key });
}

UserDeletion deleteUser(int key)
{
    Database &db = Database::instance();
    UserDeletion outcome = UserDeletion::Deleted;
    db.inTransaction([&] {
        if (!db.select(UsersSql::test_admi, { key }).isEmpty()) {
            outcome = UserDeletion::HasValidatedSales;
            return;
        }
        if (db.execute(UsersSql::deleteUser, { key }) == 0)
            outcome = UserDeletion::NotFound;
    });
    return outcome;
}
