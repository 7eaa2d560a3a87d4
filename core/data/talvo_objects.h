#pragma once

#include "core/base/outcome.h"

#include <QList>
#include <QString>
#include <QStringList>

// The objects TALVO adds to the shop's database (core/data/talvo_objects.sql): its
// numbering row, its validation procedure, the sales list's trace, its indexes,
// the users' view and procedures.
struct TalvoObject
{
    QString kind; // TABLE, ROW, EXCEPTION, PROCEDURE, FUNCTION, VIEW, INDEX, COLUMN or GRANT (a procedure's right on
                  // the users)
    QString name; // for a column, "TABLE.COLUMN"
    QStringList statements;
    QString label() const { return kind + QLatin1Char(' ') + name; }
};
QList<TalvoObject> talvoObjects();

// Those the open database lacks (TalvoObjectMissing, "KIND NAME"), and the
// procedures an earlier TALVO made (TalvoObjectOutdated). Throws DbError.
QList<Outcome> missingTalvoObjects();

// Adds the missing ones, each in its order, brings the earlier procedures to
// this version, writes this version, and touches nothing else; returns what
// was done (TalvoObjectAdded, TalvoObjectUpgraded; nothing the second time).
// A database of a later version is left as it is (AppError,
// TalvoVersionNewer). Throws DbError.
QList<Outcome> upgradeDatabase();

// The version of what this TALVO adds, which create and upgrade write in the
// database (TALVO_VERSION); 0 for a database that has none.
inline constexpr int talvoVersion = 2;
// The statement that writes it, for the creation's script too.
QString versionStatement();

// At start-up: a database of an earlier version (TalvoVersionMismatch), of a
// later one (TalvoVersionNewer), or without them (TalvoObjectsMissing), is
// refused with what to do. Throws AppError.
void requireTalvoObjects();
