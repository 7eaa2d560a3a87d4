/*
 * Builds the first-start dialog where a station chooses its database: a local one, created with an
 * administrator when its file is missing, or an existing one on a server. The settings are written
 * through TDataModule1::writeSettingsFile, and then the dialog is accepted. Widgets are created in
 * code with object names, and the translator fills their texts from designTexts by those names.
 * Button actions run through refusalsSaid, which lets guarded report any AppError and then focuses
 * the box the error concerns. Busy disables the window during database work and restores it when
 * it goes out of scope.
 */
#include "gui/main/station_setup.h"

#include "core/data/Base_stock.h"
#include "core/data/database.h"
#include "core/data/database_password.h"
#include "core/data/station_user.h"
#include "core/data/talvo_objects.h"
#include "core/users/user_admin.h"
#include "gui/widgets/error_report.h"
#include "gui/widgets/message_box.h"
#include "gui/widgets/translator.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <functional>

namespace {

// The window's design texts, by object name ("" for the window's caption):
// the translator takes them from here.
const Translator::DesignTexts designTexts {
    { "", "TALVO — Premier démarrage du poste" },
    { "LabelIntro", "Ce dossier n'a pas encore de fichier « Ch.txt » : choisissez la base de données de ce poste." },
    { "RadioLocal", "Base de ce poste, servie par son serveur Firebird" },
    { "LabelLocalPath", "Base (localhost:chemin)" },
    { "LabelPassword", "Mot de passe de l'administrateur (admin)" },
    { "LabelPasswordAgain", "Le même, de nouveau" },
    { "RadioServer", "Base sur un serveur Firebird" },
    { "LabelServer", "Base (hôte:chemin)" },
    { "EditServer.TextHint", "serveur:/var/lib/firebird/3.0/data/talvo/talvo.fdb" },
    { "ButtonTest", "Tester" },
    { "LabelFolderName", "Nom du poste (barre d'état)" },
    { "ButtonSave", "Enregistrer" },
    { "ButtonCancel", "Annuler" },
};

// Passed through m_texts->GetText when shown, so they are looked up like the design texts.
const char *creatingText = "Création de la base et de son administrateur…";
const char *connectingText = "Connexion à la base du serveur…";

// Sets the object name the translator looks texts up by, and returns the widget with its own type
// so it can be built inline.
template<typename W> W *named(W *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QLineEdit *passwordBox(QWidget *parent, const char *name)
{
    auto *box = named(new QLineEdit(parent), name);
    box->setEchoMode(QLineEdit::Password);
    box->setMaxLength(20); // as the users' table keeps it
    return box;
}

} // namespace

StationSetup::StationSetup(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowCloseButtonHint)
{
    auto *layout = new QVBoxLayout(this);
    auto *intro = named(new QLabel(this), "LabelIntro");
    intro->setWordWrap(true);
    layout->addWidget(intro);

    m_local = named(new QRadioButton(this), "RadioLocal");
    layout->addWidget(m_local);
    auto *local = new QFormLayout;
    m_localPath = named(new QLineEdit(QString::fromLatin1(stationDatabase), this), "EditLocalPath");
    local->addRow(named(new QLabel(this), "LabelLocalPath"), m_localPath);
    m_passwordLabel = named(new QLabel(this), "LabelPassword");
    m_password = passwordBox(this, "EditPassword");
    local->addRow(m_passwordLabel, m_password);
    m_passwordAgain = passwordBox(this, "EditPasswordAgain");
    local->addRow(named(new QLabel(this), "LabelPasswordAgain"), m_passwordAgain);
    layout->addLayout(local);

    m_server = named(new QRadioButton(this), "RadioServer");
    layout->addWidget(m_server);
    auto *server = new QFormLayout;
    m_serverName = named(new QLineEdit(this), "EditServer");
    m_test = named(new QPushButton(this), "ButtonTest");
    auto *serverRow = new QHBoxLayout;
    serverRow->addWidget(m_serverName, 1);
    serverRow->addWidget(m_test);
    server->addRow(named(new QLabel(this), "LabelServer"), serverRow);
    layout->addLayout(server);

    auto *folder = new QFormLayout;
    m_folderName = named(new QLineEdit(QStringLiteral("Caisse 1"), this), "EditFolderName");
    folder->addRow(named(new QLabel(this), "LabelFolderName"), m_folderName);
    layout->addLayout(folder);

    m_busy = named(new QLabel(this), "LabelBusy");
    layout->addWidget(m_busy);

    auto *buttons = new QDialogButtonBox(this);
    auto *save = named(buttons->addButton(QString(), QDialogButtonBox::AcceptRole), "ButtonSave");
    auto *cancel = named(buttons->addButton(QString(), QDialogButtonBox::RejectRole), "ButtonCancel");
    layout->addWidget(buttons);

    // All labels show plain text, so no text, translated or not, is read as rich text.
    for (QLabel *label : findChildren<QLabel *>())
        label->setTextFormat(Qt::PlainText);
    // Called after every named widget exists, since the translator finds its texts by object name.
    m_texts = Translator::forDesignTexts(this, Localizer::interfaceLanguage(), designTexts);

    // Checked before toggled is connected, so it triggers nothing; the explicit choiceChanged call
    // below sets which boxes are enabled.
    m_local->setChecked(true);
    connect(m_local, &QRadioButton::toggled, this, &StationSetup::choiceChanged);
    connect(m_test, &QPushButton::clicked, this, [this] { refusalsSaid([this] { testClick(); }); });
    connect(save, &QPushButton::clicked, this, [this] { refusalsSaid([this] { saveClick(); }); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    choiceChanged();
    // Fixed width of 620; the height comes from the layout.
    resize(620, sizeHint().height());
    firstBoxToType()->setFocus();
}

// The first box still empty, or the first one of the choice.
QLineEdit *StationSetup::firstBoxToType() const
{
    // With local chosen, the path filled and the password empty, the password box is returned;
    // with every box filled, the first box of the choice is.
    const QList<QLineEdit *> boxes = m_local->isChecked()
        ? QList<QLineEdit *> { m_localPath, m_password, m_passwordAgain, m_folderName }
        : QList<QLineEdit *> { m_serverName, m_folderName };
    for (QLineEdit *box : boxes) {
        if (box->text().isEmpty())
            return box;
    }
    return boxes.first();
}

// A refusal is said; then the box it names takes the focus, its text
// selected, so that what is typed next goes where it was asked for.
void StationSetup::refusalsSaid(const std::function<void()> &action)
{
    // Reset so that a previous refusal does not steer the focus this time.
    m_refused = nullptr;
    guarded(
        [&] {
            try {
                action();
            } catch (const AppError &error) {
                // A box set by refuse comes first; otherwise the error's kind picks one.
                if (!m_refused)
                    m_refused = boxNamedBy(error.kind());
                // Rethrown so that guarded, not this lambda, deals with the error.
                throw;
            }
        },
        this);
    // Runs after guarded returns, that is, after the error has been reported.
    if (m_refused) {
        m_refused->setFocus();
        m_refused->selectAll();
    }
}

QLineEdit *StationSetup::boxNamedBy(Said::Kind kind) const
{
    switch (kind) {
    case Said::Kind::AdminPasswordEmpty:
    case Said::Kind::AdminPasswordTooLong:
        return m_password;
    case Said::Kind::DbNameWithApostrophe:
        return m_localPath;
    default:
        // What the server or the disk refused is the database named.
        return m_local->isChecked() ? m_localPath : m_serverName;
    }
}

// Refuses, naming the box to correct.
void StationSetup::refuse(QLineEdit *box, const char *text)
{
    m_refused = box;
    throw AppError(m_texts->GetText(QString::fromUtf8(text)));
}

// While the database is made or reached (seconds): the window takes no input,
// shows the wait cursor and says what it does.
StationSetup::Busy::Busy(StationSetup &setup, const char *text)
    : m_setup(setup)
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    m_setup.m_busy->setText(m_setup.m_texts->GetText(QString::fromUtf8(text)));
    // Only direct children are disabled, since a disabled widget disables its descendants. The
    // busy label is skipped so its text is not greyed.
    for (QWidget *child : m_setup.findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (child != m_setup.m_busy)
            child->setEnabled(false);
    }
    // The work blocks the event loop, so the change is painted synchronously before it starts.
    m_setup.repaint(); // painted now: the work holds the window until it ends
}

StationSetup::Busy::~Busy()
{
    for (QWidget *child : m_setup.findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        child->setEnabled(true);
    // Every child is enabled first, then choiceChanged disables the boxes of the unchosen option
    // again; the reverse order would leave them enabled.
    m_setup.choiceChanged();
    m_setup.m_busy->clear();
    QGuiApplication::restoreOverrideCursor();
}

void StationSetup::choiceChanged()
{
    // toggled fires on both check and uncheck; reading the state makes either call give the same
    // result.
    const bool local = m_local->isChecked();
    for (QWidget *widget : { static_cast<QWidget *>(m_localPath), static_cast<QWidget *>(m_password),
             static_cast<QWidget *>(m_passwordAgain) })
        widget->setEnabled(local);
    m_serverName->setEnabled(!local);
    m_test->setEnabled(!local);
    firstBoxToType()->setFocus(); // the choice made, its box is next to type in
}

QString StationSetup::database() const
{
    return (m_local->isChecked() ? m_localPath->text() : m_serverName->text()).trimmed();
}

// Connects to the server's database and checks that it has what TALVO adds.
void StationSetup::testClick()
{
    const QString name = database();
    // refuse throws, so nothing below runs for a name that fails the check.
    if (!isServerDatabase(name))
        refuse(m_serverName,
            "Écrivez la base du serveur comme « hôte:chemin », par exemple "
            "serveur:/var/lib/firebird/3.0/data/talvo/talvo.fdb.");
    Database &db = Database::instance();
    try {
        // Busy is scoped to the try block, so the window is enabled again before the catch closes
        // the connection.
        const Busy busy(*this, connectingText);
        db.close();
        db.setDatabaseName(name);
        db.setCredentials(databaseCredentialsFor(name));
        db.open();
        requireTalvoObjects();
    } catch (...) {
        // Any failure closes the connection before rethrowing, so a failed test leaves nothing
        // open.
        db.close();
        throw;
    }
    db.close();
    MessageBoxes::tell(this, QMessageBox::Information, windowTitle(),
        m_texts->GetText(QStringLiteral("Connexion réussie : la base « %1 » est prête pour TALVO.")).arg(name));
}

void StationSetup::saveClick()
{
    const QString name = database();
    QLineEdit *databaseBox = m_local->isChecked() ? m_localPath : m_serverName;
    // Each refuse throws, so at most one refusal is made per click.
    if (name.isEmpty())
        refuse(databaseBox, "Indiquez la base de données de ce poste.");
    if (m_folderName->text().trimmed().isEmpty())
        refuse(m_folderName, "Indiquez le nom du poste.");
    if (m_local->isChecked()) {
        const bool served = isServerDatabase(name);
        if (served && !name.startsWith(QLatin1String("localhost:")))
            refuse(m_localPath, "La base de ce poste s'écrit « localhost:chemin » : une autre machine est un serveur.");
        // Made here when it is not there yet: served by this station's server
        // when its owner's password is at hand (root), else a file of the
        // embedded engine (the demonstration folder, the tests).
        const QString file = served ? name.mid(int(qstrlen("localhost:"))) : name;
        const QString owner = served ? readSysdbaPassword() : QString();
        // A database is created only when its file is missing and, if served, the owner's password
        // was read. Otherwise a served database is tested as an existing one.
        if (!QFileInfo::exists(file) && (!served || !owner.isEmpty())) {
            // The two passwords are compared only when a database is about to be created.
            if (m_password->text() != m_passwordAgain->text())
                refuse(m_passwordAgain, "Les deux mots de passe diffèrent : rien n'a été créé.");
            try {
                const Busy busy(*this, creatingText);
                createDatabaseWithAdministrator(name, m_password->text(), owner);
                // Only a served database gets a station user.
                if (served)
                    provideStationUser(QString(), StationUserFor::NewDatabase);
            } catch (...) {
                Database::instance().close();
                throw;
            }
            Database::instance().close();
        } else if (served) {
            try {
                testClick();
            } catch (const AppError &error) {
                // A cashier's account cannot make a served database: root does.
                m_refused = m_localPath;
                throw AppError(phrase(error.outcome(), this) + QLatin1Char('\n')
                    + m_texts
                          ->GetText(QStringLiteral("Sur ce poste, root crée la base une fois : « talvo-db create "
                                                   "%1 »."))
                          .arg(name));
            }
            // Returns here so that saveSettings is not called a second time below.
            return saveSettings(name);
        }
    } else {
        // A server database must pass the test, which also shows the success message, before
        // anything is saved.
        testClick();
    }
    saveSettings(name);
}

void StationSetup::saveSettings(const QString &name)
{
    // accept is reached only when writeSettingsFile returns normally, so a failed write leaves the
    // dialog open.
    TDataModule1::writeSettingsFile(m_folderName->text().trimmed(), name);
    accept();
}
