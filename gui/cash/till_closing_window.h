#pragma once

#include "core/cash/till_closing.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QSpinBox;
class Session;
class Translator;

// Prints the Z ticket of a closing, in the interface's language, on the
// printer its layout names, else on the receipt's. Throws AppError.
void printClosingTicket(const TillClosing &closing, const Session &session);
// Prints the shop's day: every drawer's Zs of that day and their totals.
void printDaySummary(const QDate &day, const Session &session);

// The closing of this station's drawer: its events since its previous Z and
// what the drawer should hold, a count box per denomination, the counted total
// and the difference, an observation, and "Valider la clôture", which records
// the closing and prints its Z ticket. Leaving with counts typed asks first.
// The administrator also reaches the past closings from here.
class TF_Cloture_Caisse : public QDialog
{
    Q_OBJECT

public:
    TF_Cloture_Caisse(const Session &session, QWidget *parent = nullptr);

    Translator *Translator1 = nullptr;

    // Reads the closing to make; says so when the shop's list of notes and
    // coins is refused (the default list is counted).
    void prepare();

    void reject() override;

private:
    void showCounted();
    void cxButton1Click(); // "Valider la clôture"
    void cxButton3Click(); // "Clôtures précédentes"
    QLineEdit *figureBox(const QString &name);

    const Session &m_session;
    QString refusalText(const DenominationRefusal &refusal) const;

    QList<Denomination> m_denominations;
    std::optional<DenominationRefusal> m_refusal;
    TillClosing m_closing;
    QList<QSpinBox *> m_counts;
    QLabel *m_period = nullptr;
    QLineEdit *m_observation = nullptr;
};

// The past closings of every station, the last first, for the administrator:
// "Réimprimer" prints the focused one's Z ticket again, "Résumé du jour" the
// shop's day of the focused one (today when none).
class TF_Liste_Clotures : public QDialog
{
    Q_OBJECT

public:
    TF_Liste_Clotures(const Session &session, QWidget *parent = nullptr);

    Translator *Translator1 = nullptr;

private:
    void cxButton1Click();
    void cxButton3Click();

    const Session &m_session;
};
