#pragma once

#include "core/data/Base_stock.h"
#include "core/data/session.h"
#include "gui/main/interface_language.h"

#include <QMainWindow>
#include <QTimer>
#include <memory>

namespace Ui {
class TFliste_vent_comptoir_codebarre;
}
class Checkout;
class QLabel;
class ReceiptReport;
class TSplash;
class Translator;

// The checkout station's main window: it owns the session, the checkout and the
// receipt, and wires its widgets to them; its status bar, settings panel and
// the buttons that open the other windows.
class TFliste_vent_comptoir_codebarre : public QMainWindow
{
    Q_OBJECT

public:
    // Ends the program without the quit question (a signal, the login closed).
    void endProgram();
    struct StartupOptions
    {
        int splashMilliseconds = 2000;
        QString stationIdentifier; // read from the disks when empty
    };

    explicit TFliste_vent_comptoir_codebarre(QWidget *parent = nullptr);
    ~TFliste_vent_comptoir_codebarre() override;

    // The start-up sequence: station identifier, splash (shown alone for a
    // while, the event loop running), data module, interface language, local
    // IP address, then the timer that opens the login. It ends with startedUp().
    void FormCreate(const StartupOptions &options);
    // Shown maximised; restored, at its designed size in the middle of the screen.
    void showAtStart();

    const Session &session() const { return m_session; }
    Checkout &checkout() { return *m_checkout; }
    QLabel *statusPanel(int number) const; // 1 to 8, left to right
    QString notice() const; // what the status bar says for a while, after the panels

    // Handlers
    void Timer1Timer();
    void cxButton300Click();
    void cxComboBox4PropertiesCloseUp();
    void cxButton2Click();
    void cxButton6Click();
    void cxButton9Click(); // "Statistique "
    void cxButton10Click(); // "Alimentation de Caisse"
    void cxButton11Click(); // " Retrait Caisse"
    void cxButtonClotureClick(); // "Clôture de caisse"
    void cxButton4Click();
    void cxButton5Click();
    void cxButton7Click();
    void cxTextEdit1KeyPress();
    void cxCurrencyEdit2KeyPress();
    void cxGridDBTableView3FocusedRecordChanged();
    void reche_tailleClick();
    void cxButton14Click();
    void cxButton1Click();
    void cxButton23Click();
    void cxButton8Click();
    void cxButton13Click();
    void Aperculimpression1Click();
    void cxButton12Click();

signals:
    void startedUp();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildStatusBar();
    void setUpKeys();
    void finishStartUp();
    void logIn(int userKey, const QString &userName);
    void holdInput(bool held);
    void showReceipt(ReceiptAction action, int ticketNumber);
    void setUpCheckout();
    void setUpReceipt();
    void placeSettingsPanel();
    bool FormCloseQuery();
    void FormShow();
    void showSession();
    void showBasket();
    void showLines();
    void showNotice(const QString &text);
    // For the whole run (no catalog): a marker in the status bar, the text on hover.
    void showLastingNotice(const QString &text);
    void placeNotice(const QString &text);
    void useLanguage(bool arabic);

    std::unique_ptr<Ui::TFliste_vent_comptoir_codebarre> ui;
    Session m_session;
    std::unique_ptr<TDataModule1> m_dataModule;
    InterfaceLanguage m_language;
    QString m_catalogProblem; // the windows' texts could not be read: French only
    Checkout *m_checkout;
    ReceiptReport *m_receipt;
    Translator *Translator1 = nullptr;
    QList<QLabel *> m_statusPanels;
    QLabel *m_notice = nullptr;
    QLabel *m_lastingNotice = nullptr;
    QTimer m_noticeTimer;
    QTimer Timer1;
    QTimer m_clockTick;
    bool m_ending = false;
    std::unique_ptr<TSplash> m_splash;
};
