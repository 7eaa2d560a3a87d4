#include "gui/widgets/select_on_focus.h"

#include <QEvent>
#include <QLineEdit>
#include <QTimer>

namespace {

class SelectsAllOnFocus : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // After the click that gave the focus has placed the cursor.
        if (event->type() == QEvent::FocusIn)
            QTimer::singleShot(0, watched, [box = static_cast<QLineEdit *>(watched)] { box->selectAll(); });
        return false;
    }
};

} // namespace

void selectAllOnFocus(QLineEdit *box)
{
    box->installEventFilter(new SelectsAllOnFocus(box));
}
