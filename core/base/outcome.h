#pragma once

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QVariant>

// What an engine says happened, as a kind and its data; whoever shows it (a
// window through its texts, talvo-db on its output) phrases it, so the core
// holds no sentence and every message reaches both languages.
namespace Said {
Q_NAMESPACE

enum class Kind {
    // A text already phrased by a window or by talvo-db itself.
    Phrased,

    // Files
    FileMissing, // path
    FileNotRegular, // path
    FileTooLarge, // path, size, bound
    FileTooLargeNow, // path, bound
    FileUnreadable, // path; detail: the system's text
    FileUnwritable, // path; detail: the system's text
    FolderNotCreated, // path
    TemporaryFileUnwritable, // detail: the system's text

    // Connection settings (Ch.txt) and the database password's file
    SettingsLineMissing, // file, line count, line number, what the line holds (a Kind)
    SettingsLineWorkingFolder,
    SettingsLineDatabase,
    SettingsTextOnOneLine, // file
    WorkingFolderTooLong, // length, shown
    KeyFileDamaged, // path
    KeyFileReadableByAll, // path
    KeyFileNeedsGroup, // path, account
    KeyFileNeedsNewSession, // path, account
    KeyFileWrongGroup, // path, account, key file

    // The database
    DbNoMessage,
    DbLockFolderClosed, // account
    DbUnreachable,
    DbShutdownByServer,
    DbLinkLost,
    DbOpenedByAnotherProgram,
    DbDiskFull,
    DbReadOnly,
    DbFileMissing,
    DbPasswordRefused,
    DbConflict,
    DbValueTooLong,
    DbRefused,
    DbDriverMissing,
    DbNotNamed,
    DbParametersMismatch, // expected, given, statement
    DbNameWithApostrophe, // name
    DbIsqlMissing,
    DbCreationFailed, // name, why (a Kind); detail: isql's text
    ScriptMissing, // name
    ServerFolderNotPrepared, // folder
    StationUserNameRefused, // name
    StationUserPasswordRefused,
    StationUserExists, // user, key file, database
    TalvoObjectsMissing, // database, objects (a list)
    TalvoVersionMismatch, // database, its version (0: none), this program's
    TalvoVersionNewer, // database, its version, this program's
    NotLoggedIn,
    LoginDelayed, // seconds
    TalvoObjectMissing, // label
    TalvoObjectOutdated, // label
    TalvoObjectAdded, // label
    TalvoObjectUpgraded, // label
    NumberingRowMissing,
    RecordBusy, // detail: the server's text
    RecordEventNotWritten,

    // Amounts
    AmountNotANumber, // what (a Kind), text
    AmountTooPrecise, // what (a Kind), text
    AmountTooLargeForColumn, // what (a Kind), text
    ValueTooLargeForCents, // what (a Kind)
    ValueTooPrecise, // what (a Kind)
    TheAmount,
    TheDiscount,
    ThePaidAmount,
    TheSaleAmount,
    TheTotal,
    TheAmountRead,

    // Validation
    ValidationCashierNoLongerAllowed,
    ValidationSaleNoLongerOpen, // sale number
    ValidationSalesNoLongerOpen, // sale numbers
    ValidationNumberingRowMissing,
    ValidationRefusedByDatabase, // discount, paid
    ValidationWrongSales, // changed, basket size
    ValidationNotWritten,
    ValidationDiscountOutOfRange, // discount, total
    ValidationPaidNotNet, // paid, total, discount
    ValidationBasketTooLarge, // sales
    ValidationLostCommitPartly, // ticket, carrying, sales
    ValidationLostCommitUnknown, // ticket, the lookup's failure (an Outcome)
    ValidationLostCommitNothing, // detail: the server's text
    ValidationFailed, // what happened (an Outcome); detail: the server's text
    ValidationBusy, // attempts; detail: the server's text
    ValidationAbandoned, // seconds

    // Sales list
    SaleGone,
    TicketNotFound, // ticket
    SaleChangedMeanwhile, // sale number, changes (a list)
    SaleNowValidated,
    SaleNowUnvalidated,
    SaleTicketNow, // ticket
    SaleTicketNowNone,
    SaleDiscountNow, // amount
    SalePaidNow, // amount
    UnvalidationAbandoned, // seconds

    // Cash
    PeriodIncomplete,
    MovementDateMissing,
    MovementAmountNotPositive,
    MovementObservationTooLong, // characters
    ClosingObservationTooLong, // characters
    ClosingOfAnotherStation, // prepared station, this station
    ClosingNegativeCount, // denomination
    ClosingRecordedMeanwhile, // Z number
    ClosingNotFound, // Z number
    ClosingLayoutUnreadable, // why (an Outcome), path

    // Users
    UserNameTaken, // name
    UserCannotBeRenamed, // name
    UserCannotBeBlocked, // name
    UserPasswordMissing,
    AdminPasswordEmpty,
    AdminPasswordTooLong,

    // Printing and layouts
    PrinterAssignmentIncomplete,
    LayoutUnreadableAt, // line, column, why (a Kind)
    LayoutNoReport,
    LayoutEndsEarly,
    LayoutMalformed,
    LayoutSizeOutOfRange, // attribute, value, element, least, most
    LayoutUnknownBand, // type
    LayoutOutsideBand, // element
    LayoutUnknownObject, // element
    LayoutFontSize, // size

    // Printing: what was not printed (a kind below), then where.
    TicketNotPrinted,
    WindowNotPrinted,
    NoPrinterInstalled, // what was not printed
    NoDefaultPrinter, // what was not printed
    PrinterNotFound, // printer, what was not printed
    PrinterRefusesJobs, // printer, what was not printed
    PrinterInError, // printer, what was not printed
    TicketNotPrepared, // printer, the system's reason
    TicketNotHandedOver, // printer; detail: the print system's text
    PrinterRefusesWindow, // printer
    WindowPrintFailed, // printer
    PdfNotWritten, // path
    TicketJobCancelled, // ticket number, printer, the printer's message

    KindCount
};
Q_ENUM_NS(Kind)

} // namespace Said

// A kind with its data. An argument is a text or a number shown as it is, a
// Said::Kind or an Outcome phrased in turn, or a list of those phrased one by
// one. The detail is a server's or the system's own text, shown as it is.
struct Outcome
{
    Said::Kind kind = Said::Kind::Phrased;
    QVariantList args;
    QString detail;

    // The kind's name and the data, for logs and tests.
    QString technical() const;
    friend bool operator==(const Outcome &, const Outcome &) = default;
};
Q_DECLARE_METATYPE(Outcome)

// Arguments of an Outcome.
inline QVariant word(Said::Kind kind)
{
    return QVariant::fromValue(kind);
}
inline QVariant said(const Outcome &outcome)
{
    return QVariant::fromValue(outcome);
}
QVariant saidList(const QList<Outcome> &outcomes);
