#pragma once

#include <QDate>
#include <QLineEdit>

// A box for a day, typed day/month/year by a mask, with a button that empties
// it and one that puts today in it. An emptied or unfinished box holds no date.
class DateBox : public QLineEdit
{
    Q_OBJECT

public:
    explicit DateBox(QWidget *parent = nullptr);

    QDate date() const; // invalid when the box holds no whole, real date
    void setDate(const QDate &date);
};
