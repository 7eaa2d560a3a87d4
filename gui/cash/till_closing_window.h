#pragma once

#include "core/cash/till_closing.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QSpinBox;
class Session;
class Translator;

// Prints the Z ticket of a closing on the printer its layout names, else on
// the receipt's. Throws AppError.
void printClosingTicket(const TillClosing &closing, const Session &session);

// The closing of the till: the days since the last closing and what the
// drawer should hold, a count box per denomination, the counted total and the
// difference, an observation, and "Valider la clôture", which records the
// closing and prints its Z ticket. The administrator also reaches the past
// closings from here.
class TF_Cloture_Caisse : public QDialog
{
    Q_OBJECT

public:
    TF_Cloture_Caisse(const Session &session, QWidget *parent = nullptr);

    Translator *Translator1 = nullptr;

    // Reads the closing to make. When there is none (today is closed), says
    // why in the window and leaves only the past closings and "Retour".
    void prepare();

private:
    void showCounted();
    void cxButton1Click(); // "Valider la clôture"
    void cxButton3Click(); // "Clôtures précédentes"
    QLineEdit *figureBox(const QString &name);

    const Session &m_session;
    QList<Denomination> m_denominations;
    TillClosing m_closing;
    QList<QSpinBox *> m_counts;
    QLabel *m_period = nullptr;
    QLineEdit *m_observation = nullptr;
};

// The past closings, the last first, for the administrator: "Réimprimer"
// prints the focused one's Z ticket again.
class TF_Liste_Clotures : public QDialog
{
    Q_OBJECT

public:
    TF_Liste_Clotures(const Session &session, QWidget *parent = nullptr);

    Translator *Translator1 = nullptr;

private:
    void cxButton1Click();

    const Session &m_session;
};
