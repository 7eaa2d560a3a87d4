#include "core/data/option_store.h"

#include "core/data/database.h"
#include "core/data/fixed_width.h"
#include "core/data/option_sql.h"

void OptionStore::open()
{
    const Rows rows = Database::instance().select(OptionSql::selectAll);
    m_rows.clear();
    for (const QSqlRecord &row : rows) {
        // Kept without the padding of fixed-width columns, to be compared.
        const QVariant param = row.value(QStringLiteral("PARAM"));
        m_rows.append({ withoutPadding(row.value(QStringLiteral("OPTI")).toString()),
            param.isNull() ? QString() : withoutPadding(param.toString()),
            withoutPadding(row.value(QStringLiteral("ID_POSTE")).toString()),
            row.value(QStringLiteral("CLE_UTILSATEUR")).toInt() });
    }
}

OptionStore::Option *OptionStore::find(const QString &Section, const QString &ID, const QString &Cle_util)
{
    const int user = Cle_util.toInt();
    for (Option &option : m_rows) {
        if (option.idPoste == ID && option.cleUtilisateur == user && option.opti == Section)
            return &option;
    }
    return nullptr;
}

QString OptionStore::ReadString(
    const QString &Section, const QString &defaults, const QString &ID, const QString &Cle_util) const
{
    const Option *option = const_cast<OptionStore *>(this)->find(Section, ID, Cle_util);
    return option && !option->param.isNull() ? option->param : defaults;
}

void OptionStore::writeString(const QString &Section, const QString &Value, const QString &ID, const QString &Cle_util)
{
    const int user = Cle_util.toInt();
    if (Option *option = find(Section, ID, Cle_util)) {
        Database::instance().execute(OptionSql::updateParam,
            { { "PARAM", Value }, { "ID_POSTE", ID }, { "CLE_UTILSATEUR", user }, { "OPTI", Section } });
        option->param = Value;
    } else {
        Database::instance().execute(OptionSql::insertOption,
            { { "OPTI", Section }, { "PARAM", Value }, { "ID_POSTE", ID }, { "CLE_UTILSATEUR", user } });
        m_rows.append({ Section, Value, ID, user });
    }
}
