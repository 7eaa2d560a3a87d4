#pragma once

#include <QString>
#include <QVariant>

// A shop's database may hold texts in fixed-width (CHAR) columns: they come
// back padded with blanks to the column's width. Values read from the database
// are compared without that padding.
inline QString withoutPadding(QString text)
{
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
}

inline QVariant withoutPadding(const QVariant &value)
{
    return value.typeId() == QMetaType::QString ? QVariant(withoutPadding(value.toString())) : value;
}
