/*
 * Sends every message box through one function that puts the program's title on it, logs its text
 * by severity, and either shows it modally or, once recording is on, stores it and answers it
 * without a person. The recording flag, the recorded boxes and the queued answers are file-level
 * state shared by every call.
 */
#include "gui/widgets/message_box.h"

#include "core/base/app_title.h"
#include "core/base/event_log.h"

#include <QQueue>

namespace {
bool recording = false;
QList<MessageBoxes::Box> recorded;
QQueue<QMessageBox::StandardButton> answers;

// Answers in order: the next queued answer, else the box's default button, else Ok when the box
// has one, else NoButton. A question with Ok and Cancel and the default Cancel thus answers Cancel
// unless a test queued Ok.
QMessageBox::StandardButton answerInTests(const MessageBoxes::Box &box)
{
    if (!answers.isEmpty())
        return answers.dequeue();
    if (box.defaultButton != QMessageBox::NoButton)
        return box.defaultButton;
    return box.buttons.testFlag(QMessageBox::Ok) ? QMessageBox::Ok : QMessageBox::NoButton;
}
} // namespace

QMessageBox::StandardButton MessageBoxes::show(const Box &asked)
{
    // One title for every box of the program, whatever its caller passed.
    Box box = asked;
    box.title = applicationTitle();
    // Critical and warning boxes are logged at warning level, every other icon at info level.
    if (box.icon == QMessageBox::Critical || box.icon == QMessageBox::Warning)
        qCWarning(talvoEvents).noquote() << "message:" << box.text;
    else
        qCInfo(talvoEvents).noquote() << "message:" << box.text;
    if (recording) {
        recorded.append(box);
        return answerInTests(box);
    }
    QMessageBox dialog(box.icon, box.title, box.text, box.buttons, box.parent);
    dialog.setTextFormat(Qt::PlainText); // names and the server's texts are data, never markup
    if (box.defaultButton != QMessageBox::NoButton)
        dialog.setDefaultButton(box.defaultButton);
    if (box.stayOnTop)
        dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
    // exec returns the standard button that closed the box, cast back to the enum.
    const int chosen = dialog.exec();
    return static_cast<QMessageBox::StandardButton>(chosen);
}

void MessageBoxes::tell(
    QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text, bool stayOnTop)
{
    show({ parent, icon, title, text, QMessageBox::Ok, QMessageBox::NoButton, stayOnTop });
}

void MessageBoxes::warning(QWidget *parent, const QString &title, const QString &text)
{
    tell(parent, QMessageBox::Warning, title, text);
}

void MessageBoxes::error(QWidget *parent, const QString &title, const QString &text)
{
    tell(parent, QMessageBox::Critical, title, text);
}

bool MessageBoxes::question(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text,
    QMessageBox::StandardButton defaultAnswer, QMessageBox::StandardButtons buttons)
{
    const QMessageBox::StandardButton answer = show({ parent, icon, title, text, buttons, defaultAnswer });
    // Any other answer, Cancel, No, or NoButton from a test with nothing queued and no Ok, counts
    // as false.
    return answer == QMessageBox::Ok || answer == QMessageBox::Yes;
}

void MessageBoxes::recordInsteadOfShowing()
{
    // Starting to record empties earlier recordings and queued answers, so each test starts clean;
    // recording then stays on.
    recording = true;
    recorded.clear();
    answers.clear();
}

void MessageBoxes::queueAnswer(QMessageBox::StandardButton answer)
{
    answers.enqueue(answer);
}

QList<MessageBoxes::Box> MessageBoxes::takeRecorded()
{
    QList<Box> boxes;
    // Swapping hands over the recorded boxes and leaves the shared list empty for the next ones.
    boxes.swap(recorded);
    return boxes;
}
