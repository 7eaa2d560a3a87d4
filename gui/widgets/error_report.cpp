#include "gui/widgets/error_report.h"

#include "core/base/app_title.h"
#include "gui/widgets/message_box.h"

#include <QApplication>

void reportError(const QString &text)
{
    MessageBoxes::error(QApplication::activeWindow(), applicationTitle(), text);
}
