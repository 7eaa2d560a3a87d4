#pragma once

#include <QKeySequence>
#include <QObject>
#include <QWidget>
#include <functional>

class QKeyEvent;

// Return or Enter of the keypad.
bool isEnter(const QKeyEvent *event);

// A key of a window (or, with Qt::WidgetShortcut, of one of its controls): the
// action runs under the error report. The key works too with any of the
// modifiers `alsoWith` held. The window takes the keyboard back when a modal
// window over it closes, with or without a window manager.
void addShortcut(QWidget *owner, QKeyCombination key, const std::function<void()> &action,
    Qt::ShortcutContext context = Qt::WindowShortcut, Qt::KeyboardModifiers alsoWith = {});
// Any modifier held with a key.
inline constexpr Qt::KeyboardModifiers anyModifier = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;

// Enter in a box of a window moves the focus on to the next one, or runs an
// action; it then never reaches the window's default button.
class EnterMovesOn : public QObject
{
public:
    explicit EnterMovesOn(QWidget *window);
    // Enter in `from` moves the focus to `to`.
    EnterMovesOn &moves(QWidget *from, QWidget *to);
    // Enter in `from` runs the action, under the error report.
    EnterMovesOn &runs(QWidget *from, std::function<void()> action);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QHash<QObject *, std::function<void()>> m_steps;
};
