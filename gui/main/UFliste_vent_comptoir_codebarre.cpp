#include "gui/main/UFliste_vent_comptoir_codebarre.h"
#include "ui_UFliste_vent_comptoir_codebarre.h"

#include "core/base/disk_serial.h"
#include "core/base/event_log.h"
#include "core/checkout/checkout.h"
#include "core/record/money_record.h"
#include "gui/cash/UAlimontation_Caisse.h"
#include "gui/cash/URetr_Caisse.h"
#include "gui/cash/U_Caisse_Total.h"
#include "gui/cash/till_closing_window.h"
#include "gui/checkout/UListe_vente_codebarre_enattent.h"
#include "gui/main/SplashScreen.h"
#include "gui/main/local_address.h"
#include "gui/printing/choix_etat_impriment.h"
#include "gui/report/receipt_report.h"
#include "gui/users/GestionUtils.h"
#include "gui/users/password.h"
#include "gui/widgets/enter_presses_buttons.h"
#include "gui/widgets/error_report.h"
#include "gui/widgets/keys.h"
#include "gui/widgets/label_sides.h"
#include "gui/widgets/message_box.h"
#include "gui/widgets/placement.h"
#include "gui/widgets/translator.h"

#include <QAbstractItemView>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>

namespace {

// Runs an action when the object it watches is hidden.
class WhenHidden : public QObject
{
public:
    WhenHidden(QObject *parent, std::function<void()> action)
        : QObject(parent)
        , m_action(std::move(action))
    {
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Hide)
            m_action();
        return false;
    }

private:
    std::function<void()> m_action;
};

const QString windowCaption = QStringLiteral("<TALVO>  Orvane, logiciels de gestion — assistance : 023 00 00 00");
const char *const statusPanelTexts[8]
    = { "Utilisateur", "", "Poste de Travail ", "SERVEUR", "Dossier de Travail", "", "Adrese IP", "" };

// What the language switch translates in this window. (The grids have no find
// panel, new-item row or locked state, and the window no SpeedButton2: their
// texts have nothing to go to.)
QStringList translatedProperties()
{
    QStringList paths { QStringLiteral(".Caption") };
    for (const char *name :
        { "cxButton1", "cxButton2", "cxButton4", "Label111", "Label2", "Label25", "Label4", "cxGridDBTableView3Column1",
            "cxGridDBTableView3DAT_VENT", "cxGridDBTableView3MONTANT_VERSMENT", "cxGridDBTableView3MONT_BON",
            "cxGridDBTableView3NUM_VENT", "cxGridDBTableView5Column1", "cxGridDBTableView5Column2",
            "cxGridDBTableView5DESIGNATION", "cxGridDBTableView5PRIX", "cxGridDBTableView5QTT", "cxButtonCloture" })
        paths.append(QString::fromLatin1(name) + QStringLiteral(".Caption"));
    paths << QStringLiteral("cxGridDBTableView3.FilterRow.InfoText")
          << QStringLiteral("cxGridDBTableView5.FilterRow.InfoText") << QStringLiteral("dxStatusBar1Panel1.Text")
          << QStringLiteral("dxStatusBar1Panel3.Text") << QStringLiteral("dxStatusBar1Panel5.Text");
    for (const char *iconOnly : { "cxButton300", "reche_taille", "cxButton14", "cxButton23" })
        paths.append(QString::fromLatin1(iconOnly) + QStringLiteral(".Hint"));
    return paths;
}

} // namespace

TFliste_vent_comptoir_codebarre::TFliste_vent_comptoir_codebarre(QWidget *parent)
    : QMainWindow(parent)
    , ui(std::make_unique<Ui::TFliste_vent_comptoir_codebarre>())
    , m_checkout(new Checkout(m_session, this))
    , m_receipt(new ReceiptReport(ReceiptReport::Source::Checkout, this))
{
    ui->setupUi(this);
    pressFocusedButtonsOnEnter();
    setWindowTitle(windowCaption);
    setLayoutDirection(Qt::LeftToRight); // the checkout reads left to right in both languages
    resizeWithinScreen(this, 1200, 760);
    // Shares until laid out: the basket's columns whole, the lines' designations wrapping in the rest.
    ui->cxSplitter1->setSizes({ 620, 380 });
    buildStatusBar();
    // The catalog is read and French taken before any window is translated.
    m_catalogProblem = InterfaceLanguage::loadCatalog();
    m_language.apply(false);
    ui->cxButton300->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    ui->reche_taille->setIcon(style()->standardIcon(QStyle::SP_DialogDiscardButton));
    ui->cxButton14->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    ui->cxButton23->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    for (QToolButton *iconOnly : { ui->cxButton300, ui->reche_taille, ui->cxButton14, ui->cxButton23 })
        iconOnly->setAccessibleName(iconOnly->toolTip()); // a screen reader's name; the catalog's Hint follows
    ui->cxImage2->setPixmap(QPixmap(QStringLiteral(":/talvo/logo.png")));
    QFont totalFont = ui->cxCurrencyEdit8->font();
    totalFont.setPointSize(30);
    totalFont.setBold(true);
    ui->cxCurrencyEdit8->setFont(totalFont);
    setUpCheckout();
    setUpReceipt();
    Translator1 = new Translator(this, Localizer::interfaceLanguage(), translatedProperties());
    keepLabelsBesideBoxes(this,
        { { ui->cxTextEdit1, { ui->Label2 }, { ui->Label5 } },
            { ui->cxCurrencyEdit2, { ui->Label4 }, { ui->Label6 } } });
    if (!m_catalogProblem.isEmpty())
        showLastingNotice(m_catalogProblem);

    Timer1.setSingleShot(true);
    Timer1.setInterval(50);
    connect(&Timer1, &QTimer::timeout, this, guard(this, &TFliste_vent_comptoir_codebarre::Timer1Timer));
    connect(
        ui->cxButton300, &QToolButton::clicked, this, guard(this, &TFliste_vent_comptoir_codebarre::cxButton300Click));
    connect(ui->cxButton4, &QPushButton::clicked, this, guard(this, &TFliste_vent_comptoir_codebarre::cxButton4Click));
    // A window opened from the settings panel closes it first: the basket is
    // seen behind the window, not the panel.
    for (QAbstractButton *opens :
        { ui->cxButton5, ui->cxButton6, ui->cxButton9, ui->cxButton10, ui->cxButton11, ui->cxButtonCloture })
        connect(opens, &QAbstractButton::clicked, ui->Panel4, &QWidget::hide);
    connect(ui->cxButton7, &QPushButton::clicked, this, guard(this, &TFliste_vent_comptoir_codebarre::cxButton7Click));
    connect(ui->cxButton5, &QPushButton::clicked, this, guard(this, &TFliste_vent_comptoir_codebarre::cxButton5Click));
    connect(ui->cxButton2, &QPushButton::clicked, this, guard(this, &TFliste_vent_comptoir_codebarre::cxButton2Click));
    connect(ui->cxButton6, &QPushButton::clicked, this, guard(this, &TFliste_vent_comptoir_codebarre::cxButton6Click));
    connect(ui->cxButton9, &QPushButton::clicked, this, guard(this, &TFliste_vent_comptoir_codebarre::cxButton9Click));
    connect(
        ui->cxButton10, &QPushButton::clicked, this, guard(this, &TFliste_vent_comptoir_codebarre::cxButton10Click));
    connect(
        ui->cxButton11, &QPushButton::clicked, this, guard(this, &TFliste_vent_comptoir_codebarre::cxButton11Click));
    connect(ui->cxButtonCloture, &QPushButton::clicked, this,
        guard(this, &TFliste_vent_comptoir_codebarre::cxButtonClotureClick));
    // Once a window opened by a button closes, the next scan goes to the
    // basket, not to that button (whose Enter would open the window again).
    for (QAbstractButton *opens : { ui->cxButton2, ui->cxButton5, ui->cxButton6, ui->cxButton9, ui->cxButton10,
             ui->cxButton11, ui->cxButtonCloture })
        connect(opens, &QAbstractButton::clicked, ui->cxTextEdit1, qOverload<>(&QWidget::setFocus));
    // The language box's list closing, on a choice or not (Escape, a click
    // elsewhere), once the box shows the choice.
    ui->cxComboBox4->view()->window()->installEventFilter(new WhenHidden(ui->cxComboBox4, [this] {
        QTimer::singleShot(0, this, guard(this, &TFliste_vent_comptoir_codebarre::cxComboBox4PropertiesCloseUp));
    }));
    // Ticking a box takes effect at once; only "Ok" stores the options.
    AfterValidationOptions &options = m_session.options;
    connect(ui->cxCheckBox1, &QCheckBox::toggled, this, [&options](bool on) { options.discountWindow = on; });
    connect(ui->cxCheckBox3, &QCheckBox::toggled, this, [&options](bool on) { options.printAfterValidation = on; });
    connect(ui->cxCheckBox2, &QCheckBox::toggled, this, [&options](bool on) { options.printPreview = on; });
    setUpKeys();

    m_dataModule = std::make_unique<TDataModule1>([this](const QString &text) {
        m_session.workingFolder = text;
        showSession();
    });
    showSession();
}

TFliste_vent_comptoir_codebarre::~TFliste_vent_comptoir_codebarre() = default;

void TFliste_vent_comptoir_codebarre::buildStatusBar()
{
    statusBar()->setObjectName(QStringLiteral("dxStatusBar1"));
    for (int i = 0; i < 8; ++i) {
        auto *panel = new QLabel(QString::fromUtf8(statusPanelTexts[i]), statusBar());
        panel->setTextFormat(Qt::PlainText); // a user's or a folder's name is data, never markup
        panel->setObjectName(QStringLiteral("dxStatusBar1Panel%1").arg(i + 1));
        const bool value = i % 2 == 1; // panels 2, 4, 6, 8 hold values
        panel->setMinimumWidth(value ? 160 : 0);
        statusBar()->addWidget(panel, value ? 1 : 0);
        m_statusPanels.append(panel);
    }
    m_notice = new QLabel(statusBar());
    m_notice->setTextFormat(Qt::PlainText);
    m_notice->setObjectName(QStringLiteral("notice"));
    m_notice->setStyleSheet(QStringLiteral("color: #b00020"));
    statusBar()->addPermanentWidget(m_notice);
    // A notice that lasts the whole run is a marker, its text on hover.
    m_lastingNotice = new QLabel(QStringLiteral("⚠"), statusBar());
    m_lastingNotice->setObjectName(QStringLiteral("lastingNotice"));
    m_lastingNotice->setTextFormat(Qt::PlainText);
    m_lastingNotice->setStyleSheet(QStringLiteral("color: #b00020; font-weight: bold"));
    m_lastingNotice->hide();
    statusBar()->addPermanentWidget(m_lastingNotice);
    m_noticeTimer.setSingleShot(true);
    m_noticeTimer.setInterval(15000);
    connect(&m_noticeTimer, &QTimer::timeout, this, [this] { placeNotice(QString()); });
    placeNotice(QString());
}

QString TFliste_vent_comptoir_codebarre::notice() const
{
    return m_notice->text().isEmpty() ? QString() : m_notice->toolTip();
}

void TFliste_vent_comptoir_codebarre::showLastingNotice(const QString &text)
{
    qCWarning(talvoEvents).noquote() << "notice:" << text;
    const QString before = m_lastingNotice->toolTip();
    m_lastingNotice->setToolTip(before.isEmpty() ? text : before + QLatin1Char('\n') + text);
    m_lastingNotice->show();
}

// A notice at the end of the status bar for a while; the eight panels stay in view.
void TFliste_vent_comptoir_codebarre::showNotice(const QString &text)
{
    qCInfo(talvoEvents).noquote() << "notice:" << text;
    placeNotice(text);
    m_noticeTimer.start();
}

// A notice takes one line of the width the panels leave, elided, its whole
// text on hover (and in the log); none takes no room. The bar never grows
// over the grids.
void TFliste_vent_comptoir_codebarre::placeNotice(const QString &text)
{
    m_notice->setToolTip(text);
    // The room the eight panels leave at their narrowest.
    int panels = 0;
    for (const QLabel *panel : std::as_const(m_statusPanels))
        panels += std::max(panel->minimumWidth(), panel->minimumSizeHint().width()) + 12;
    const int width = text.isEmpty() ? 0 : std::clamp(statusBar()->width() - panels - 24, 160, 600);
    m_notice->setFixedWidth(width);
    m_notice->setText(m_notice->fontMetrics().elidedText(text.simplified(), Qt::ElideRight, width));
}

QLabel *TFliste_vent_comptoir_codebarre::statusPanel(int number) const
{
    return m_statusPanels.at(number - 1);
}

// Everything the window shows of the session, written from it.
void TFliste_vent_comptoir_codebarre::showSession()
{
    ui->Label1->setText(m_session.userKey);
    ui->Label3->setText(QString::number(m_session.lastTicketNumber));
    statusPanel(2)->setText(m_session.userName);
    statusPanel(6)->setText(m_session.workingFolder);
    statusPanel(8)->setText(m_session.localAddress);
    ui->cxCheckBox1->setChecked(m_session.options.discountWindow);
    ui->cxCheckBox3->setChecked(m_session.options.printAfterValidation);
    ui->cxCheckBox2->setChecked(m_session.options.printPreview);
    // The drawer is the cashier's: whoever is logged in closes it.
    ui->cxButtonCloture->setEnabled(m_session.isLoggedIn());
    // Enabled for the administrator; nothing disables them again during the run.
    if (m_session.isAdministrator()) {
        for (QWidget *button : { ui->cxButton6, ui->cxButton9, ui->cxButton10, ui->cxButton11, ui->cxButton12 })
            button->setEnabled(true);
    }
}

void TFliste_vent_comptoir_codebarre::FormCreate(const StartupOptions &options)
{
    // 1. The station identifier: the first physical disk's serial number.
    m_session.stationIdentifier
        = options.stationIdentifier.isEmpty() ? DiskSerialReader().stationIdentifier() : options.stationIdentifier;
    MoneyRecord::setStation(m_session.stationIdentifier);

    // 2. The splash, shown alone for a while; the rest follows once it closes.
    if (options.splashMilliseconds > 0) {
        m_splash = std::make_unique<TSplash>(QImage(QStringLiteral(":/talvo/CAISSE.png")));
        m_splash->Show(true);
        QTimer::singleShot(options.splashMilliseconds, this, [this] {
            m_splash->Close();
            m_splash.reset();
            finishStartUp();
        });
        return;
    }
    finishStartUp();
}

void TFliste_vent_comptoir_codebarre::finishStartUp()
{
    // 3. The data module and the connection; a failure is reported and start-up goes on.
    guarded([&] { m_dataModule->DataModuleCreate(); }, this);
    for (const Outcome &notice : m_dataModule->notices())
        showNotice(phrase(notice, this));

    // 4. The interface language stored in "Long.TXT".
    guarded([this] {
        if (const std::optional<bool> arabic = InterfaceLanguage::storedChoiceIsArabic())
            useLanguage(*arabic);
    });

    // 5. The local IP address.
    m_session.localAddress = localIpAddress();
    showSession();

    // 6. The login opens once the message loop runs.
    Timer1.start();
    emit startedUp();
}

void TFliste_vent_comptoir_codebarre::showAtStart()
{
    // Restored from maximised, the window comes back at its designed size, centred.
    centreOver(this);
    showMaximized();
}

void TFliste_vent_comptoir_codebarre::Timer1Timer()
{
    Timer1.stop();
    auto *login = new TPassw(statusPanel(4)->text(), m_session.workingFolder, this);
    connect(login, &TPassw::loggedIn, this, &TFliste_vent_comptoir_codebarre::logIn);
    connect(login, &TPassw::closedWithoutLogin, this, &TFliste_vent_comptoir_codebarre::endProgram);
    login->setWindowModality(Qt::ApplicationModal);
    login->show();
}

// The session opens with the user the login gave; should that fail (the
// options cannot be read), it is said and the login comes back.
void TFliste_vent_comptoir_codebarre::logIn(int userKey, const QString &userName)
{
    try {
        m_session.logIn(userKey, userName);
    } catch (const AppError &error) {
        reportError(error.outcome(), this);
        Timer1.start();
        return;
    }
    showSession();
}

void TFliste_vent_comptoir_codebarre::FormShow()
{
    m_checkout->clear();
    ui->cxTextEdit1->setFocus();
}

void TFliste_vent_comptoir_codebarre::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!event->spontaneous())
        guarded([this] { FormShow(); });
    placeSettingsPanel();
}

// The function keys act whatever modifier is held with them.
void TFliste_vent_comptoir_codebarre::setUpKeys()
{
    addShortcut(
        this, Qt::Key_F2,
        [this] {
            ui->cxCurrencyEdit2->selectAll();
            ui->cxCurrencyEdit2->setFocus();
        },
        Qt::WindowShortcut, anyModifier);
    addShortcut(
        this, Qt::Key_F3,
        [this] {
            ui->cxTextEdit1->selectAll();
            ui->cxTextEdit1->setFocus();
        },
        Qt::WindowShortcut, anyModifier);
    addShortcut(
        this, Qt::Key_F5, [this] { cxButton1Click(); }, Qt::WindowShortcut, anyModifier);
    addShortcut(
        this, Qt::Key_F9, [this] { cxButton8Click(); }, Qt::WindowShortcut, anyModifier);
}

void TFliste_vent_comptoir_codebarre::useLanguage(bool arabic)
{
    // Without the catalog there are no Arabic texts: right to left with
    // French texts would read backwards.
    if (arabic && !m_catalogProblem.isEmpty()) {
        showNotice(m_catalogProblem);
        arabic = false;
    }
    ui->cxComboBox4->setCurrentIndex(arabic ? 1 : 0);
    m_language.apply(arabic);
    showBasket(); // amounts in the culture's format
}

// The language box closed, on a choice or not, changed or not: applied, then
// stored.
void TFliste_vent_comptoir_codebarre::cxComboBox4PropertiesCloseUp()
{
    const bool arabic = ui->cxComboBox4->currentIndex() == 1;
    useLanguage(arabic);
    InterfaceLanguage::store(m_language.isArabic());
}

void TFliste_vent_comptoir_codebarre::cxButton300Click()
{
    ui->Panel4->setVisible(!ui->Panel4->isVisible());
    if (ui->Panel4->isVisible()) {
        placeSettingsPanel();
        ui->Panel4->raise();
    }
}

void TFliste_vent_comptoir_codebarre::placeSettingsPanel()
{
    // Floating at the top right, under the top bar.
    ui->Panel4->adjustSize();
    const int right = ui->centralwidget->width() - 8;
    ui->Panel4->move(right - ui->Panel4->width(), ui->Panel1->geometry().bottom() + 2);
}

void TFliste_vent_comptoir_codebarre::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    placeSettingsPanel();
}

void TFliste_vent_comptoir_codebarre::cxButton5Click()
{
    auto *window = new TETAT_IMPRIMENT(m_session, this);
    window->exec();
}

void TFliste_vent_comptoir_codebarre::cxButton2Click()
{
    TF_liste_vente_codearre_enattent window(m_session, this);
    window.exec();
}

void TFliste_vent_comptoir_codebarre::cxButton6Click()
{
    TGUtils window(this);
    window.exec();
}

void TFliste_vent_comptoir_codebarre::cxButton9Click()
{
    TF_Caisse_Total window(this);
    window.exec();
}

void TFliste_vent_comptoir_codebarre::cxButton10Click()
{
    TAlimontation_Caisse window(m_session, this);
    window.exec();
}

void TFliste_vent_comptoir_codebarre::cxButton11Click()
{
    TRetr_Caisse window(m_session, this);
    window.exec();
}

void TFliste_vent_comptoir_codebarre::cxButtonClotureClick()
{
    TF_Cloture_Caisse window(m_session, this);
    window.prepare();
    window.exec();
}

void TFliste_vent_comptoir_codebarre::cxButton4Click()
{
    close();
}

void TFliste_vent_comptoir_codebarre::cxButton7Click()
{
    m_session.storeOptions();
    ui->Panel4->hide();
}

bool TFliste_vent_comptoir_codebarre::FormCloseQuery()
{
    return MessageBoxes::question(this, QMessageBox::Question, QString(),
        Translator1->GetText(QStringLiteral("Voulez vous Quitte le programme Orvane <Voderez az Orezirized>")),
        QMessageBox::NoButton);
}

void TFliste_vent_comptoir_codebarre::closeEvent(QCloseEvent *event)
{
    if (m_ending || FormCloseQuery()) {
        event->accept();
        m_ending = true;
    } else {
        event->ignore();
    }
}

// Ends the program without the quit question.
void TFliste_vent_comptoir_codebarre::endProgram()
{
    m_ending = true;
    QCoreApplication::exit(0);
}
