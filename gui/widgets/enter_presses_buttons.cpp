/*
 * Installs one application-wide event filter that turns Return or Enter on a focused, enabled
 * button into a click; check boxes and radio buttons are passed over, and every other event goes
 * on unchanged.
 */
#include "gui/widgets/enter_presses_buttons.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QRadioButton>

namespace {

class EnterPressesButtons : public QObject
{
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        auto *button = qobject_cast<QAbstractButton *>(watched);
        // Check boxes and radio buttons keep Enter for their window.
        if (!button || !button->hasFocus() || !button->isEnabled() || qobject_cast<QCheckBox *>(button)
            || qobject_cast<QRadioButton *>(button))
            return false;
        button->click();
        return true;
    }
};

} // namespace

void pressFocusedButtonsOnEnter()
{
    // The static pointer makes later calls return at once, so the filter is installed only once.
    static EnterPressesButtons *filter = nullptr;
    if (filter)
        return;
    filter = new EnterPressesButtons;
    filter->setParent(qApp);
    qApp->installEventFilter(filter);
}
