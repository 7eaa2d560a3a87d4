#include "gui/widgets/money_box.h"

#include "core/base/display_format.h"

#include <QFocusEvent>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <cmath>

MoneyBox::MoneyBox(QWidget *parent)
    : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setLayoutDirection(Qt::LeftToRight); // "-3,50", never "3,50-", in a right-to-left window too
    setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^-?[0-9 \\x{00A0}\\x{202F}.,]*$")), this));
    connect(this, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_typed = text.isEmpty() ? QStringLiteral("0") : text;
        m_value = parse(text);
        emit valueChanged(m_value);
    });
    showFormatted();
}

void MoneyBox::setDisplayFormat(const QString &format)
{
    m_format = format;
    if (!hasFocus())
        showFormatted();
}

double MoneyBox::value() const
{
    return m_value;
}

Amount MoneyBox::amount(Said::Kind what) const
{
    if (!m_typed.isEmpty())
        return Amount::fromText(m_typed, what);
    return Amount(std::llround(m_value * 100));
}

void MoneyBox::setValue(double value)
{
    m_typed.clear();
    m_value = value;
    if (hasFocus() && !isReadOnly())
        setText(formatNumber(value, editFormat()));
    else
        showFormatted();
    emit valueChanged(m_value);
}

double MoneyBox::parse(const QString &text)
{
    QString plain;
    for (QChar c : text) {
        if (c.isDigit() || c == QLatin1Char('-') || c == QLatin1Char('.') || c == QLatin1Char(','))
            plain.append(c);
    }
    const qsizetype separator = std::max(plain.lastIndexOf(QLatin1Char('.')), plain.lastIndexOf(QLatin1Char(',')));
    QString integerPart = separator < 0 ? plain : plain.left(separator);
    integerPart.remove(QLatin1Char('.')).remove(QLatin1Char(','));
    const QString fraction = separator < 0 ? QString() : plain.mid(separator + 1);
    bool ok = false;
    const double number = (integerPart + QLatin1Char('.') + fraction).toDouble(&ok);
    return ok ? number : 0.0;
}

QString MoneyBox::editFormat() const
{
    // As many decimals as the display format shows, without group separators.
    const QString positive = m_format.section(QLatin1Char(';'), 0, 0);
    const qsizetype point = positive.indexOf(QLatin1Char('.'));
    const qsizetype decimals = point < 0 ? 0 : positive.mid(point + 1).count(QLatin1Char('0'));
    return decimals ? QStringLiteral("0.") + QString(decimals, QLatin1Char('0')) : QStringLiteral("0");
}

bool MoneyBox::keepsWhatWasTyped() const
{
    if (m_typed.isEmpty())
        return false;
    // Exactly an amount, and the same amount as the value it gives.
    try {
        return Amount::fromText(m_typed, Said::Kind::TheAmount).cents()
            != Amount::fromDouble(m_value, Said::Kind::TheAmount).cents();
    } catch (const AppError &) {
        return true;
    }
}

void MoneyBox::showFormatted()
{
    // What was typed and is no amount to the cent stays as typed, to be put
    // right: shown rounded, it would not be what is refused.
    setText(keepsWhatWasTyped() ? m_typed : formatNumber(m_value, m_format));
}

void MoneyBox::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    if (isReadOnly())
        return;
    // Typed without group separators; everything selected, so typing replaces it
    // (after the click that gave the focus has placed the cursor).
    setText(keepsWhatWasTyped() ? m_typed : formatNumber(m_value, editFormat()));
    QTimer::singleShot(0, this, &QLineEdit::selectAll);
}

void MoneyBox::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    showFormatted();
}
