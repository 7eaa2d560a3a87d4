#pragma once

#include <QValidator>

// Letters typed into a box are turned into capitals; the cursor stays after
// what was typed, even where a capital is longer ("ß" gives "SS").
class UpperCaseValidator : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString &input, int &cursor) const override
    {
        cursor = int(input.left(cursor).toUpper().size());
        input = input.toUpper();
        return Acceptable;
    }
};
