#include "gui/users/password.h"
#include "ui_password.h"

#include "core/base/app_title.h"
#include "gui/widgets/error_report.h"
#include "gui/widgets/keys.h"
#include "gui/widgets/message_box.h"
#include "gui/widgets/placement.h"
#include "gui/widgets/select_on_focus.h"
#include "gui/widgets/translator.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QKeyEvent>
#include <QShowEvent>
#include <QStyle>
#include <QTimer>
#include <QValidator>

namespace {
const QString presetPassword = QStringLiteral("*");

// The first listed name that starts with a typed text, in any case; empty when none.
QString listedNameStartingWith(const QComboBox *names, const QString &typed)
{
    for (int i = 0; i < names->count(); ++i) {
        if (names->itemText(i).startsWith(typed, Qt::CaseInsensitive))
            return names->itemText(i);
    }
    return QString();
}

// Only the start of a listed name can be typed into the name box.
class ListedNameValidator : public QValidator
{
public:
    explicit ListedNameValidator(QComboBox *names)
        : QValidator(names)
        , m_names(names)
    {
    }
    State validate(QString &input, int &) const override
    {
        if (input.isEmpty())
            return Intermediate;
        const QString name = listedNameStartingWith(m_names, input);
        if (name.isEmpty())
            return Invalid;
        return name.compare(input, Qt::CaseInsensitive) == 0 ? Acceptable : Intermediate;
    }

private:
    QComboBox *m_names;
};
} // namespace

TPassw::TPassw(const QString &serverCaption, const QString &workingFolder, QWidget *parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog)
    , ui(std::make_unique<Ui::TPassw>())
{
    ui->setupUi(this);
    ui->Label7->setText(serverCaption);
    ui->Label9->setText(workingFolder);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Connexion")); // not shown (no title bar), but names the window to the system
    ui->cxImage1->setPixmap(QPixmap(QStringLiteral(":/talvo/logo.png")));
    ui->cxButton4->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    ui->cxTextEdit1->setEditText(QStringLiteral("admin"));
    ui->cxTextEdit2->setText(presetPassword);
    selectAllOnFocus(ui->cxTextEdit2); // typing replaces the preset password, after a click too
    // No more than UTILISA holds: NAME 40, PASS 20 characters.
    ui->cxTextEdit1->lineEdit()->setMaxLength(40);
    ui->cxTextEdit2->setMaxLength(20);
    // Typing narrows the list to the names that start with what is typed, and
    // nothing else can be typed; Enter takes the first of them.
    ui->cxTextEdit1->setValidator(new ListedNameValidator(ui->cxTextEdit1));
    m_usersAgain = new QTimer(this);
    m_usersAgain->setInterval(2000);
    connect(m_usersAgain, &QTimer::timeout, this, [this] {
        try {
            offerActiveUsers();
        } catch (const AppError &) {
            // The list stays as it was; the login itself will say what fails.
        }
    });
    ui->cxTextEdit1->completer()->setCompletionMode(QCompleter::PopupCompletion);
    ui->cxTextEdit1->completer()->setCaseSensitivity(Qt::CaseInsensitive);

    connect(ui->cButton1, &QPushButton::clicked, this, guard(this, &TPassw::cButton1Click));
    connect(ui->cxButton4, &QToolButton::clicked, this, guard(this, &TPassw::cxButton4Click));
    connect(ui->SpeedButton8, &QPushButton::clicked, this, guard(this, &TPassw::SpeedButton8Click));
    // Enter in the name box, or in the narrowed list under it, takes the name;
    // in the password box, it logs in.
    (new EnterMovesOn(this))
        ->runs(ui->cxTextEdit1, [this] { nameEntered(); })
        .runs(ui->cxTextEdit1->lineEdit(), [this] { nameEntered(); })
        .runs(ui->cxTextEdit1->completer()->popup(), [this] { nameEntered(); })
        .runs(ui->cxTextEdit2, [this] { ui->cButton1->click(); });
    // Ctrl+F4, whatever other modifier is held with it, closes the login.
    addShortcut(
        this, Qt::ControlModifier | Qt::Key_F4, [this] { close(); }, Qt::WindowShortcut, anyModifier);
    Translator1 = new Translator(this, Localizer::interfaceLanguage(),
        { QStringLiteral(".Caption"), QStringLiteral("Label1.Caption"), QStringLiteral("Label2.Caption"),
            QStringLiteral("Label8.Caption"), QStringLiteral("cButton1.Caption"),
            QStringLiteral("SpeedButton8.Caption"), QStringLiteral("cxTextEdit2.TextHint"),
            QStringLiteral("cxButton4.Hint") });
    adjustSize();
    // Centred over the main window, placed before it is shown (a frameless window
    // moved once shown may be placed elsewhere by the window manager).
    if (parent)
        centreOver(this, parent);
}

TPassw::~TPassw() = default;

void TPassw::hideEvent(QHideEvent *event)
{
    m_usersAgain->stop();
    QDialog::hideEvent(event);
}

void TPassw::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous()) {
        guarded([this] { FormShow(); });
        activateWindow();
        ui->cxTextEdit1->setFocus();
        ui->cxTextEdit1->lineEdit()->selectAll(); // typing replaces the preset name
    }
}

void TPassw::keyPressEvent(QKeyEvent *event)
{
    // The window has no close box: Escape does not close it.
    if (event->key() != Qt::Key_Escape)
        QDialog::keyPressEvent(event);
}

void TPassw::FormShow()
{
    ui->Panel2->hide();
    offerActiveUsers();
    m_usersAgain->start();
}

// The names that may log in, read again: one added at another station since
// the window opened is offered (and may be typed) without a restart. What is
// typed stays; the list is left alone when it has not changed.
void TPassw::offerActiveUsers()
{
    const QStringList names = activeUserNames();
    QStringList listed;
    for (int i = 0; i < ui->cxTextEdit1->count(); ++i)
        listed.append(ui->cxTextEdit1->itemText(i));
    if (names == listed)
        return;
    const QString typed = ui->cxTextEdit1->currentText();
    ui->cxTextEdit1->clear();
    ui->cxTextEdit1->setEditText(typed);
    ui->cxTextEdit1->addItems(names);
    ui->cxTextEdit1->setEditText(typed);
}

// Enter in the name box, or in the narrowed list under it: the first listed name
// that starts with what is typed, then the password.
void TPassw::nameEntered()
{
    ui->cxTextEdit1->completer()->popup()->hide();
    if (const QString name = listedNameStartingWith(ui->cxTextEdit1, ui->cxTextEdit1->currentText().trimmed());
        !name.isEmpty())
        ui->cxTextEdit1->setEditText(name);
    ui->cxTextEdit2->setFocus();
    ui->cxTextEdit2->selectAll(); // typing replaces the preset password
}

void TPassw::cButton1Click()
{
    const QString name = ui->cxTextEdit1->currentText();
    const LoginAttempts::Result result = m_attempts.attempt(name, ui->cxTextEdit2->text());
    switch (result.outcome) {
    case LoginAttempts::Outcome::LoggedIn:
        m_userKey = result.userKey;
        m_userName = name;
        accept();
        return;
    case LoginAttempts::Outcome::NoMoreAttempts:
        MessageBoxes::tell(this, QMessageBox::NoIcon, applicationTitle(),
            Translator1->GetText(QStringLiteral("Vous n'avez le droit qu'au 3 essais...")));
        reject();
        return;
    case LoginAttempts::Outcome::Refused:
    case LoginAttempts::Outcome::Delayed:
        MessageBoxes::tell(nullptr, QMessageBox::Critical, Translator1->GetText(QStringLiteral("Erreur")),
            result.outcome == LoginAttempts::Outcome::Delayed
                ? Translator1->phrase({ Said::Kind::LoginDelayed, { result.waitSeconds } })
                : Translator1->GetText(QStringLiteral("utilisateur eronnée")),
            true);
        ui->cxTextEdit1->setFocus();
        ui->cxTextEdit1->lineEdit()->selectAll(); // typing replaces the name that failed
        return;
    }
}

void TPassw::cxButton4Click()
{
    const bool masked = ui->cxTextEdit2->echoMode() == QLineEdit::Password;
    ui->cxTextEdit2->setEchoMode(masked ? QLineEdit::Normal : QLineEdit::Password);
}

void TPassw::SpeedButton8Click()
{
    close();
}

void TPassw::done(int result)
{
    QDialog::done(result);
    if (result == QDialog::Accepted)
        emit loggedIn(m_userKey, m_userName);
    else
        emit closedWithoutLogin();
}
