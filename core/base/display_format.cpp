/*
 * Formats a number by a pattern of up to three ';'-separated sections, for positive, negative and
 * zero values. Each section has a literal prefix and suffix around '0', '#', ',' and '.'
 * characters. parseSection reads a section into a Pattern, roundedScaled rounds the absolute value
 * into a scaled integer, and digits writes that integer with the locale's separators. formatNumber
 * picks the section from the rounded value, then rounds again when that section has a different
 * number of decimals.
 */
#include "core/base/display_format.h"

#include <QStringList>
#include <cmath>

namespace {

struct Pattern
{
    QString prefix;
    QString suffix;
    int decimals = 0;
    int minIntegerDigits = 0;
    bool groupThousands = false;
};

bool isPatternChar(QChar c)
{
    return c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char(',') || c == QLatin1Char('.');
}

Pattern parseSection(const QString &section)
{
    // The prefix is everything before the first pattern character, the suffix everything after the
    // last, and other characters in between are ignored. "#,##0.00 €" gives suffix " €", grouping,
    // one minimum integer digit and two decimals.
    Pattern pattern;
    qsizetype first = 0;
    while (first < section.size() && !isPatternChar(section[first]))
        ++first;
    qsizetype last = section.size() - 1;
    while (last >= first && !isPatternChar(section[last]))
        --last;
    pattern.prefix = section.left(first);
    pattern.suffix = section.mid(last + 1);
    bool afterPoint = false;
    for (qsizetype i = first; i <= last; ++i) {
        const QChar c = section[i];
        if (c == QLatin1Char('.'))
            afterPoint = true;
        else if (c == QLatin1Char(','))
            pattern.groupThousands = true;
        else if (afterPoint && (c == QLatin1Char('0') || c == QLatin1Char('#')))
            ++pattern.decimals;
        else if (!afterPoint && c == QLatin1Char('0'))
            ++pattern.minIntegerDigits;
    }
    return pattern;
}

// The absolute value rounded to `decimals` places, as the digits of an integer
// scaled by 10^decimals. The value is first read at 15 significant digits, the
// precision a double holds, so that 2.675 is rounded as written.
qint64 roundedScaled(double absValue, int decimals)
{
    // Take 2.675 with two decimals. There is one integer digit, so 14 decimals are written,
    // "2.67500000000000". "2" and "67" give 267, and fraction[2] is '5', so the result is 268.
    // leftJustified never truncates, so fraction[decimals] always exists. At 1e15 and above no
    // decimals are written.
    const int integerDigits = absValue >= 1 ? int(std::floor(std::log10(absValue))) + 1 : 1;
    const QString text = QString::number(absValue, 'f', std::max(0, 15 - integerDigits));
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    const QString integerPart = point < 0 ? text : text.left(point);
    QString fraction = point < 0 ? QString() : text.mid(point + 1);
    fraction = fraction.leftJustified(decimals + 1, QLatin1Char('0'));
    qint64 scaled = (integerPart + fraction.left(decimals)).toLongLong();
    if (fraction[decimals] >= QLatin1Char('5'))
        ++scaled;
    return scaled;
}

QString digits(qint64 scaled, const Pattern &pattern, const QLocale &locale)
{
    // Padding to decimals + 1 digits leaves at least one integer digit: scaled 5 with two decimals
    // becomes "005", split into "0" and "05".
    QString number = QString::number(scaled).rightJustified(pattern.decimals + 1, QLatin1Char('0'));
    QString integerPart = number.left(number.size() - pattern.decimals);
    const QString fraction = number.right(pattern.decimals);
    // Without a '0' before the point, a zero integer part is left out, so 0.05 in "#.##" is
    // written with nothing before the decimal point.
    if (integerPart == QLatin1String("0") && pattern.minIntegerDigits == 0)
        integerPart.clear();
    integerPart = integerPart.rightJustified(pattern.minIntegerDigits, QLatin1Char('0'));
    if (pattern.groupThousands) {
        // Separators are inserted from the right every three digits: "1234567" gets one before
        // "567" and one before "234".
        for (qsizetype at = integerPart.size() - 3; at > 0; at -= 3)
            integerPart.insert(at, locale.groupSeparator());
    }
    return fraction.isEmpty() ? integerPart : integerPart + locale.decimalPoint() + fraction;
}

} // namespace

QLocale numberLocale()
{
    return QLocale(QLocale::French, QLocale::France);
}

QString formatNumber(double value, const QString &format, const QLocale &locale)
{
    // split always yields at least one section, so sections[0] exists even for an empty format.
    const QStringList sections = format.split(QLatin1Char(';'));
    const Pattern positive = parseSection(sections[0]);
    const double absValue = std::fabs(value);

    // The section is chosen on the rounded value: -0.001 is zero, not negative.
    qint64 scaled = roundedScaled(absValue, positive.decimals);
    Pattern pattern = positive;
    bool writeMinus = false;
    // The zero section applies only when a third section exists and is non-empty. A negative value
    // uses a non-empty second section, or else the positive one with a minus after its prefix:
    // -1.5 in "0.00" gives "-1,50" in the French locale.
    if (scaled == 0 && sections.size() > 2 && !sections[2].isEmpty()) {
        pattern = parseSection(sections[2]);
    } else if (value < 0 && scaled != 0) {
        if (sections.size() > 1 && !sections[1].isEmpty())
            pattern = parseSection(sections[1]);
        else
            writeMinus = true;
    }
    // The chosen section may round differently, for example a negative section with no decimals,
    // so the scaled value is recomputed.
    if (pattern.decimals != positive.decimals)
        scaled = roundedScaled(absValue, pattern.decimals);
    const QString minus = writeMinus ? QStringLiteral("-") : QString();
    return pattern.prefix + minus + digits(scaled, pattern, locale) + pattern.suffix;
}
