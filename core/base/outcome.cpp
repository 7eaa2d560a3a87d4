/*
 * Renders an Outcome as plain text for logs and tests: the kind's enum name, then the arguments in
 * parentheses, then the detail after a colon. It also wraps a list of outcomes as a single variant
 * argument.
 */
#include "core/base/outcome.h"

#include <QMetaEnum>

namespace {
// Nested Outcomes and lists are rendered recursively, so a list holding an outcome reads like
// [FileMissing(/x)].
QString technicalArg(const QVariant &arg)
{
    if (arg.metaType() == QMetaType::fromType<Said::Kind>())
        return QString::fromLatin1(QMetaEnum::fromType<Said::Kind>().valueToKey(int(arg.value<Said::Kind>())));
    if (arg.metaType() == QMetaType::fromType<Outcome>())
        return arg.value<Outcome>().technical();
    if (arg.metaType() == QMetaType::fromType<QVariantList>()) {
        QStringList parts;
        for (const QVariant &part : arg.toList())
            parts.append(technicalArg(part));
        return QLatin1Char('[') + parts.join(QLatin1String(", ")) + QLatin1Char(']');
    }
    return arg.toString();
}
} // namespace

QString Outcome::technical() const
{
    QStringList parts;
    for (const QVariant &arg : args)
        parts.append(technicalArg(arg));
    // FileTooLarge with the arguments /a, 9 and 8 reads FileTooLarge(/a, 9, 8); an empty detail
    // adds no colon.
    QString text = QString::fromLatin1(QMetaEnum::fromType<Said::Kind>().valueToKey(int(kind)));
    if (!parts.isEmpty())
        text += QLatin1Char('(') + parts.join(QLatin1String(", ")) + QLatin1Char(')');
    if (!detail.isEmpty())
        text += QLatin1String(": ") + detail;
    return text;
}

QVariant saidList(const QList<Outcome> &outcomes)
{
    QVariantList list;
    for (const Outcome &outcome : outcomes)
        list.append(said(outcome));
    return list;
}
