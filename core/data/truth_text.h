#pragma once

#include <QString>

// Truth values are stored as the texts "True" and "False" in columns of five
// characters, shared with the other programs of the system.
inline QString truthText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

// Only "True" itself is true: "true", "T" or blank-padded texts are not.
inline bool isTruthText(const QString &text)
{
    return text == QLatin1String("True");
}

// How a truth column is read where a person sees it (a check box, the sales
// list): true when its text begins with T or Y, whatever the case.
inline bool readsAsTrue(const QString &text)
{
    return !text.isEmpty() && QStringLiteral("TtYy").contains(text.front());
}
