/*
 * AppError keeps its message both for std::runtime_error and as a QString, and reportError shows
 * text in an error box.
 */
#include "platform/error_report.h"

#include "platform/app_title.h"
#include "platform/message_box.h"

#include <QApplication>

AppError::AppError(const QString &message)
    : std::runtime_error(message.toStdString())
    , m_message(message)
{
}

void reportError(const QString &text)
{
    MessageBoxes::error(QApplication::activeWindow(), applicationTitle(), text);
}
