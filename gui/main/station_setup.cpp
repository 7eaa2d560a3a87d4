#include "gui/main/station_setup.h"

#include "core/data/Base_stock.h"
#include "core/data/database.h"
#include "core/data/database_password.h"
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

namespace {

// The window's design texts, by object name ("" for the window's caption):
// the translator takes them from here.
const Translator::DesignTexts designTexts {
    { "", "TALVO — Premier démarrage du poste" },
    { "LabelIntro", "Ce dossier n'a pas encore de fichier « Ch.txt » : choisissez la base de données de ce poste." },
    { "RadioLocal", "Base locale, sur ce poste" },
    { "LabelLocalPath", "Fichier de la base" },
    { "LabelPassword", "Mot de passe de l'administrateur (admin)" },
    { "LabelPasswordAgain", "Le même, de nouveau" },
    { "RadioServer", "Base sur un serveur Firebird" },
    { "LabelServer", "Base (hôte:chemin)" },
    { "EditServer.TextHint", "serveur:/var/lib/firebird/3.0/data/talvo.fdb" },
    { "ButtonTest", "Tester" },
    { "LabelFolderName", "Nom du poste (barre d'état)" },
    { "ButtonSave", "Enregistrer" },
    { "ButtonCancel", "Annuler" },
};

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
    m_localPath = named(new QLineEdit(QDir::current().filePath(QStringLiteral("talvo.fdb")), this), "EditLocalPath");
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

    auto *buttons = new QDialogButtonBox(this);
    auto *save = named(buttons->addButton(QString(), QDialogButtonBox::AcceptRole), "ButtonSave");
    auto *cancel = named(buttons->addButton(QString(), QDialogButtonBox::RejectRole), "ButtonCancel");
    layout->addWidget(buttons);

    for (QLabel *label : findChildren<QLabel *>())
        label->setTextFormat(Qt::PlainText);
    m_texts = Translator::forDesignTexts(this, Localizer::interfaceLanguage(), designTexts);

    m_local->setChecked(true);
    connect(m_local, &QRadioButton::toggled, this, &StationSetup::choiceChanged);
    connect(m_test, &QPushButton::clicked, this, [this] { guarded([this] { testClick(); }); });
    connect(save, &QPushButton::clicked, this, [this] { guarded([this] { saveClick(); }); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    choiceChanged();
    resize(620, sizeHint().height());
}

void StationSetup::choiceChanged()
{
    const bool local = m_local->isChecked();
    for (QWidget *widget : { static_cast<QWidget *>(m_localPath), static_cast<QWidget *>(m_password),
             static_cast<QWidget *>(m_passwordAgain) })
        widget->setEnabled(local);
    m_serverName->setEnabled(!local);
    m_test->setEnabled(!local);
}

QString StationSetup::database() const
{
    return (m_local->isChecked() ? m_localPath->text() : m_serverName->text()).trimmed();
}

// Connects to the server's database and checks that it has what TALVO adds.
void StationSetup::testClick()
{
    const QString name = database();
    if (!isServerDatabase(name))
        throw AppError(m_texts->GetText(QStringLiteral("Écrivez la base du serveur comme « hôte:chemin », par "
                                                       "exemple serveur:/var/lib/firebird/3.0/data/talvo.fdb.")));
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    Database &db = Database::instance();
    try {
        db.close();
        db.setDatabaseName(name);
        db.setPassword(databasePasswordFor(name));
        db.open();
        requireTalvoObjects();
    } catch (...) {
        QGuiApplication::restoreOverrideCursor();
        db.close();
        throw;
    }
    QGuiApplication::restoreOverrideCursor();
    db.close();
    MessageBoxes::tell(this, QMessageBox::Information, windowTitle(),
        m_texts->GetText(QStringLiteral("Connexion réussie : la base « %1 » est prête pour TALVO.")).arg(name));
}

void StationSetup::saveClick()
{
    const QString name = database();
    if (name.isEmpty())
        throw AppError(m_texts->GetText(QStringLiteral("Indiquez la base de données de ce poste.")));
    if (m_folderName->text().trimmed().isEmpty())
        throw AppError(m_texts->GetText(QStringLiteral("Indiquez le nom du poste.")));
    if (m_local->isChecked()) {
        if (isServerDatabase(name))
            throw AppError(
                m_texts->GetText(QStringLiteral("Une base locale est un chemin de fichier, sans « hôte: ».")));
        // A new local database is made here, with its administrator.
        if (!QFileInfo::exists(name)) {
            if (m_password->text() != m_passwordAgain->text())
                throw AppError(
                    m_texts->GetText(QStringLiteral("Les deux mots de passe diffèrent : rien n'a été créé.")));
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
            try {
                createDatabaseWithAdministrator(name, m_password->text());
            } catch (...) {
                QGuiApplication::restoreOverrideCursor();
                Database::instance().close();
                throw;
            }
            QGuiApplication::restoreOverrideCursor();
            Database::instance().close();
        }
    } else {
        testClick();
    }
    TDataModule1::writeSettingsFile(m_folderName->text().trimmed(), name);
    accept();
}
