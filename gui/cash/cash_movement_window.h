#pragma once

#include "core/cash/cash_movements.h"

#include <QDialog>
#include <memory>

namespace Ui {
class CashMovementWindow;
}
class Session;
class Translator;

// What tells the feeding window from the withdrawal window.
struct CashMovementTexts
{
    QString caption; // the window's caption and title
    QString entryPage;
    QString listPage;
    QString registerLabel;
    QString dateLabel;
    QString amountLabel;
    QString dateColumn;
    QString amountColumn;
    QString amountFormat; // of the grid's amount cells; empty: as stored
    QString deletionQuestion;
    bool newIsDefault = false; // "Nouveau [F1]" is the window's default button
};

// The one design of the two cash movement windows: the list of a table's
// movements, narrowed to a period by "Filter", and the entry page that records
// a new movement for the logged-in user against a cash register. Only one page
// shows at a time; "Nouveau [F1]" and the two "Annuler" switch them.
class CashMovementWindow : public QDialog
{
    Q_OBJECT

public:
    ~CashMovementWindow() override;

    // Handlers
    void FormShow();
    void SpeedButton2Click(); // "Nouveau [F1]"
    void cxButton1Click(); // "Valider "
    void cxButton4Click(); // "Annuler", either page
    void cxButton3Click(); // "Supprimer"
    void cxButton5Click(); // "Filter"

protected:
    CashMovementWindow(
        const Session &session, const CashMovementTable &table, const CashMovementTexts &texts, QWidget *parent);
    // Called by the window's own class once it is made: the translator knows
    // the window by that class.
    void translateTexts();

    void showEvent(QShowEvent *event) override;

private:
    void setUpGrid();
    void readList();
    void showPage(QWidget *page);
    void readyForNextMovement();

    std::unique_ptr<Ui::CashMovementWindow> ui;
    const Session &m_session;
    const CashMovementTable &m_table;
    CashMovementTexts m_texts;
    CashMovementList m_list;
    Translator *Translator1 = nullptr;
};
