#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>

// For a window shown with exec(): while this watch lives, the first modal windows
// that come up are given to `act` (to record what they show and close them).
// Assert after exec() returns, never inside `act`.
class WhenModalShown
{
public:
    // Acts on the first `times` showings of a modal window (a dialog shown
    // again once closed counts again).
    explicit WhenModalShown(std::function<void(QWidget *)> act, int times = 1)
        : m_act(std::move(act))
        , m_times(times)
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            if (modal == m_acted)
                return;
            m_acted = modal;
            if (modal) {
                if (auto *dialog = qobject_cast<QDialog *>(modal))
                    QObject::connect(dialog, &QDialog::finished, &m_timer, [this] { m_acted = nullptr; });
                if (--m_times == 0)
                    m_timer.stop();
                m_act(modal);
            }
        });
        m_timer.start();
    }

private:
    std::function<void(QWidget *)> m_act;
    int m_times;
    QWidget *m_acted = nullptr;
    QTimer m_timer;
};
