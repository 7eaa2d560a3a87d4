#pragma once

#include "core/data/option_store.h"

#include <QString>

// What becomes of a ticket's receipt.
enum class ReceiptAction { None, Print, Preview };

// The after-validation options of the settings panel: read at login, changed by
// the check boxes at once, stored by "Ok".
struct AfterValidationOptions
{
    bool discountWindow = false;
    bool printAfterValidation = false;
    bool printPreview = false;

    // The new ticket's receipt, once a basket is validated: printed when asked.
    ReceiptAction afterValidation() const { return printAfterValidation ? ReceiptAction::Print : ReceiptAction::None; }
    // The last ticket's receipt on F9: previewed when asked; else printed,
    // unless it was printed already after its validation.
    ReceiptAction onPrintKey() const
    {
        if (printPreview)
            return ReceiptAction::Preview;
        return printAfterValidation ? ReceiptAction::None : ReceiptAction::Print;
    }
};

// The state of one run of the program, owned by the main window and handed by
// reference to the windows that need it. Widgets are written from it and never
// read back.
class Session
{
public:
    QString stationIdentifier; // the first disk's serial number
    QString workingFolder; // line 2 of Ch.txt
    QString localAddress;
    QString userKey; // the logged-in user's CLE_USER as text; empty before login
    QString userName; // as typed at the login
    int lastTicketNumber = 0; // of the last validation of this run
    AfterValidationOptions options;
    OptionStore optionStore;

    bool isLoggedIn() const { return !userKey.isEmpty(); }
    bool isAdministrator() const { return userKey == QLatin1String("1"); }

    // The login, once the server took it (see logInOnServer): reads the option
    // table first (throws DbError, nothing changed), then takes the user and
    // this station's options for him; an option never stored counts as ticked.
    void logIn(int userKey, const QString &userName);
    // Stores the three options for this station and user. Throws DbError.
    void storeOptions();
};
