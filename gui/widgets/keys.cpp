#include "gui/widgets/keys.h"

#include "gui/widgets/error_report.h"

#include <QKeyEvent>
#include <QSet>
#include <QShortcut>

bool isEnter(const QKeyEvent *event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

namespace {

// A shortcut works only in the active window. Once a modal window over its
// window closes (the login, a message, a dialog), a window manager makes that
// window active again; without one nothing does, and the keys would stop
// working: the window takes the keyboard back itself.
class TakesKeyboardBack : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::WindowUnblocked)
            static_cast<QWidget *>(watched)->activateWindow();
        return false;
    }
};

} // namespace

void addShortcut(QWidget *owner, QKeyCombination key, const std::function<void()> &action, Qt::ShortcutContext context,
    Qt::KeyboardModifiers alsoWith)
{
    QWidget *window = owner->window();
    const QString marker = QStringLiteral("takesKeyboardBack");
    if (!window->findChild<QObject *>(marker, Qt::FindDirectChildrenOnly)) {
        auto *filter = new TakesKeyboardBack(window);
        filter->setObjectName(marker);
        window->installEventFilter(filter);
    }
    // One shortcut for each set of modifiers held (two alike would be ambiguous).
    QSet<int> sets;
    const QList<Qt::KeyboardModifier> extras { Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier };
    for (int subset = 0; subset < 1 << extras.size(); ++subset) {
        Qt::KeyboardModifiers held = key.keyboardModifiers();
        bool allowed = true;
        for (int i = 0; i < extras.size(); ++i) {
            if (subset & (1 << i)) {
                allowed = allowed && alsoWith.testFlag(extras[i]);
                held |= extras[i];
            }
        }
        if (!allowed || sets.contains(held.toInt()))
            continue;
        sets.insert(held.toInt());
        auto *shortcut = new QShortcut(QKeySequence(QKeyCombination(held, key.key())), owner);
        shortcut->setContext(context);
        QObject::connect(shortcut, &QShortcut::activated, owner, [action] { guarded(action); });
    }
}

EnterMovesOn::EnterMovesOn(QWidget *window)
    : QObject(window)
{
}

EnterMovesOn &EnterMovesOn::moves(QWidget *from, QWidget *to)
{
    return runs(from, [to] { to->setFocus(); });
}

EnterMovesOn &EnterMovesOn::runs(QWidget *from, std::function<void()> action)
{
    m_steps.insert(from, std::move(action));
    from->installEventFilter(this);
    return *this;
}

bool EnterMovesOn::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !isEnter(static_cast<QKeyEvent *>(event)))
        return false;
    const auto step = m_steps.constFind(watched);
    if (step == m_steps.constEnd())
        return false;
    guarded(*step);
    return true;
}
