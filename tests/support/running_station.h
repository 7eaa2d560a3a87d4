#pragma once

#include "core/checkout/checkout.h"
#include "gui/main/UFliste_vent_comptoir_codebarre.h"
#include "tests/support/test_database.h"

#include <QTemporaryDir>
#include <functional>
#include <memory>

class TPassw;

// The main window started as at a checkout station: a working folder whose
// Ch.txt names a fresh test database, the start-up sequence (no splash), and the
// login window it opens.
class RunningStation
{
public:
    // Starts with the demo data, or with an empty database; `prepareFolder` runs
    // in the working folder before the program starts there.
    explicit RunningStation(bool demoData = true, const std::function<void()> &prepareFolder = {});
    ~RunningStation();

    TFliste_vent_comptoir_codebarre &window() { return *m_window; }
    TestDatabase &database() { return *m_database; }

    static TPassw *loginWindow();
    int basketRows() const { return m_window->checkout().basket().size(); }
    // Logs in through the login window; false when it did not close.
    bool logIn(const QString &name, const QString &password);
    // Scans a sale and validates it with F5, no discount window and no print.
    void scanAndValidate(const QString &barcode);
    // F5 in the focused control, then the validation's end when one started.
    void pressF5();
    // The validation under way, if any, ended and said.
    void waitForValidation();

    template<typename T = QWidget> T *child(const char *name)
    {
        T *widget = m_window->findChild<T *>(QString::fromLatin1(name));
        if (!widget)
            qFatal("no widget %s", name);
        return widget;
    }

private:
    std::unique_ptr<TestDatabase> m_database;
    QTemporaryDir m_folder;
    std::unique_ptr<TFliste_vent_comptoir_codebarre> m_window;
};
