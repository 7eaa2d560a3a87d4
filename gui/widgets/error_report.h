#pragma once

#include "core/base/app_error.h"

#include <QString>

class QWidget;

// The default error report: one message box with the error's text, titled
// with the application title. The program goes on.
void reportError(const QString &text);
// An engine's outcome, phrased in the language of the window it is shown over
// (the active one when none is given).
void reportError(const Outcome &outcome, QWidget *window = nullptr);
QString phrase(const Outcome &outcome, const QWidget *window = nullptr);

// Runs an action; an error it raises is reported instead of going further.
template<typename Action> void guarded(Action &&action, QWidget *window = nullptr)
{
    try {
        action();
    } catch (const AppError &error) {
        reportError(error.outcome(), window);
    } catch (const std::exception &error) {
        reportError(QString::fromLocal8Bit(error.what()));
    }
}

// A slot that runs a window's handler under the error report:
// connect(ui->button, &QPushButton::clicked, this, guard(this, &Window::buttonClick)).
template<typename Window> auto guard(Window *window, void (Window::*handler)())
{
    return [window, handler] { guarded([&] { (window->*handler)(); }, window); };
}
