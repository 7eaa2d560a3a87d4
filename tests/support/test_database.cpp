/*
 * Builds each test case's database by copying one schema-built empty file into a per-case
 * temporary folder and pointing the shared Database singleton at it, or by creating one on the
 * local server. Both paths that open a connection first close the previous one and end with actAs,
 * so queries run as a known user. The static helpers write and read through whatever connection is
 * open, so a constructor or openOnServer must come first.
 */
#include "tests/support/test_database.h"

#include "core/data/database_creation.h"
#include "core/data/database_password.h"
#include "core/users/login_check.h"
#include "tools/talvo-db/demo_seed.h"

#include <QFile>
#include <QTest>

namespace {

// The empty database that every test case copies.
QString templateDatabase()
{
    // Function-local statics: the folder and the schema build happen once per test program, on the
    // first call. Later calls return the same path, and the folder lasts until the program exits.
    static QTemporaryDir folder;
    static const QString path = [] {
        const QString file = folder.filePath(QStringLiteral("template.fdb"));
        // The second argument is left empty here, as the constructor later sets an empty password;
        // the server path passes loadDatabasePassword() in both places.
        createDatabaseFromSchema(file, QString());
        return file;
    }();
    return path;
}

} // namespace

TestDatabase::TestDatabase()
{
    m_path = m_folder.filePath(QStringLiteral("talvo.fdb"));
    Database &db = Database::instance();
    // The singleton may still hold the previous case's database, so it is closed before it takes
    // the new name.
    db.close();
    // QFile::copy fails on an existing destination, which the fresh per-case folder avoids. A
    // failed copy throws, so no case runs without its database.
    if (!QFile::copy(templateDatabase(), m_path))
        throw AppError(QStringLiteral("cannot copy the template database to %1").arg(m_path));
    // QFile::copy keeps the template's permission bits, so owner read and write are set explicitly
    // before the open below.
    QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner);
    db.setDatabaseName(m_path);
    db.setPassword(QString());
    db.open();
    // Every case starts acting as user 1.
    actAs(1);
}

TestDatabase::~TestDatabase()
{
    // Only closes the connection; the copied file goes when m_folder is destroyed.
    Database::instance().close();
}

void TestDatabase::seedDemo()
{
    seedDemoData();
}

QString TestDatabase::createOnServer(QTemporaryDir &folder)
{
    // The server runs as its own user: it must be able to write the folder.
    QFile::setPermissions(folder.path(),
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::WriteOther
            | QFile::ExeOther);
    // With the localhost: prefix, the server process creates and writes the file rather than this
    // one.
    const QString name = QStringLiteral("localhost:") + folder.filePath(QStringLiteral("server.fdb"));
    createDatabaseFromSchema(name, loadDatabasePassword());
    return name;
}

QString TestDatabase::openOnServer(QTemporaryDir &folder)
{
    const QString name = createOnServer(folder);
    Database &db = Database::instance();
    db.close();
    db.setDatabaseName(name);
    db.setPassword(loadDatabasePassword());
    db.open();
    actAs(1);
    return name;
}

void TestDatabase::addCashier(int key, const QString &name)
{
    // The name defaults to caissier-KEY; for example, key 5 gives caissier-5.
    Database::instance().execute("insert into UTILISA (CLE_USER, NAME, PASS, BLOQUE) values (:K, :N, 'x', 'False')",
        { { "K", key }, { "N", name.isEmpty() ? QStringLiteral("caissier-%1").arg(key) : name } });
    actAs(key);
}

void TestDatabase::actAs(int key)
{
    logInAsOwner(key);
}

void TestDatabase::addCounterSale(
    int key, int number, const QString &code, double amount, const QDateTime &when, const QVariant &valide, int lines)
{
    Database &db = Database::instance();
    db.execute("insert into VENT_COMTPOI_CODEBARRE (CLE_AUTO_VENT, N_VENT, CODE_BRRE, MONTANT, VALIDE, POSTE_ID,"
               " DATE_VENTE, CLE_UTILSA) values (:K, :N, :C, :M, :V, 'COMPTOIR-2', :D, 'vendeur')",
        { { "K", key }, { "N", number }, { "C", code }, { "M", amount }, { "V", valide }, { "D", when } });
    for (int line = 1; line <= lines; ++line)
        db.execute(
            "insert into ARTICLE_VENT_COMPTOIR (CLE_COMPTOIR_AUTO, NUM_VENT, DAT_TIME_VENT, QTT, PRIX, CLE_PRODUIT,"
            " DES, CODE_BRRE_VENTE, CLE_VENT_AUTO, MONTANT_ARTICLE_APRE_RESTOURNE)"
            " values (:K, :N, :D, 1, :P, :A, :DES, :C, :S, :M)",
            { { "K", key * 100 + line }, { "N", number }, { "D", when }, { "P", amount / lines }, { "A", 1000 + line },
                { "DES", QStringLiteral("Article %1").arg(line) }, { "C", code }, { "S", key },
                { "M", amount / lines } });
}

QVariant TestDatabase::scalar(const QString &sql, const Params &params)
{
    const Rows rows = Database::instance().select(sql, params);
    // A query with no row gives an invalid QVariant, whose toInt() is 0 and toString() is empty.
    return rows.isEmpty() ? QVariant() : rows.first().value(0);
}
