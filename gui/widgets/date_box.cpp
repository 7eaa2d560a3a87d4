/*
 * Implements the day box as a masked line edit whose text is read and written in the
 * day/month/year format, with a trailing action that fills in the server's today.
 */
#include "gui/widgets/date_box.h"

#include "core/data/server_clock.h"

#include <QAction>
#include <QStyle>

namespace {
const QString dayFormat = QStringLiteral("dd/MM/yyyy");
}

DateBox::DateBox(QWidget *parent)
    : QLineEdit(parent)
{
    setLayoutDirection(Qt::LeftToRight); // day/month/year in their order in a right-to-left window too
    setInputMask(QStringLiteral("00/00/0000;_"));
    setClearButtonEnabled(true);
    QAction *today = addAction(style()->standardIcon(QStyle::SP_BrowserReload), QLineEdit::TrailingPosition);
    today->setObjectName(QStringLiteral("today"));
    today->setToolTip(QStringLiteral("Aujourd'hui"));
    connect(today, &QAction::triggered, this, [this] { setDate(serverToday()); });
}

QDate DateBox::date() const
{
    // Text that does not make a whole, real date fails to parse, so date() then returns an invalid
    // date.
    return QDate::fromString(text(), dayFormat);
}

void DateBox::setDate(const QDate &date)
{
    setText(date.toString(dayFormat));
}
