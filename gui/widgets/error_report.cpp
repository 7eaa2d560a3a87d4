/*
 * Shows errors in a message box over the active window, phrasing an outcome through the translator
 * of the given or active window, or in the interface language when that window has none.
 */
#include "gui/widgets/error_report.h"

#include "core/base/app_title.h"
#include "gui/widgets/message_box.h"
#include "gui/widgets/translator.h"

#include <QApplication>

void reportError(const QString &text)
{
    MessageBoxes::error(QApplication::activeWindow(), applicationTitle(), text);
}

QString phrase(const Outcome &outcome, const QWidget *window)
{
    if (const Translator *texts = Translator::of(window ? window : QApplication::activeWindow()))
        return texts->phrase(outcome);
    return Localizer::interfaceLanguage().phrase(outcome);
}

void reportError(const Outcome &outcome, QWidget *window)
{
    reportError(phrase(outcome, window));
}
