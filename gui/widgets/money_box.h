#pragma once

#include "core/data/money_column.h"

#include <QLineEdit>

// A box for an amount: shown with a display format, typed with a comma or a
// point as the decimal separator; an empty box counts as 0; entering the box
// selects its whole content. What was typed and is no amount to the cent
// stays shown as typed.
class MoneyBox : public QLineEdit
{
    Q_OBJECT

public:
    explicit MoneyBox(QWidget *parent = nullptr);

    void setDisplayFormat(const QString &format);
    double value() const;
    void setValue(double value);
    // The amount as typed, read exactly (Amount::fromText, AppError naming
    // `what`), or the value set when nothing was typed since.
    Amount amount(Said::Kind what) const;

    // The number a text stands for: blanks and group separators ignored, the
    // last comma or point taken as the decimal separator; 0 when it is empty or
    // not a number.
    static double parse(const QString &text);

signals:
    void valueChanged(double value);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void showFormatted();
    bool keepsWhatWasTyped() const; // typed, and no amount to the cent
    QString editFormat() const;
    QString m_format = QStringLiteral(",0.00;-,0.00 ");
    double m_value = 0;
    QString m_typed; // what was typed since the last value set; empty when nothing
};
