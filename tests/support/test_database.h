#pragma once

#include "core/data/database.h"

#include <QDateTime>
#include <QTemporaryDir>

// A fresh database for each test case: a copy of an empty database made once
// per test program from the schema, opened as the program's one connection,
// which acts as user 1 (actAs).
class TestDatabase
{
public:
    // An embedded database in a temporary folder.
    TestDatabase();
    ~TestDatabase();

    QString path() const { return m_path; }
    Database &db() { return Database::instance(); }

    // The demo data of talvo-db seed.
    void seedDemo();

    // A database on the local Firebird server, created from the schema; the
    // password comes from the program's password file.
    static QString createOnServer(QTemporaryDir &folder);
    // The same, then opened as the program's one connection.
    static QString openOnServer(QTemporaryDir &folder);

    // A counter sale as a counter station writes it, with `lines` lines adding up
    // to its amount, on the open connection.
    static void addCounterSale(int key, int number, const QString &code, double amount, const QDateTime &when,
        const QVariant &valide = QVariant(), int lines = 2);

    // A user who may log in and validate, named "caissier-KEY" unless named;
    // this program then acts as him (actAs).
    static void addCashier(int key, const QString &name = QString());
    // This program's connections act as the user of that key at its station
    // (MoneyRecord::station()), as after his login.
    static void actAs(int key);

    // The first column of the first row of a query.
    static QVariant scalar(const QString &sql, const Params &params = {});

private:
    QString m_path;
    QTemporaryDir m_folder;
};
