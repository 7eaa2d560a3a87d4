#pragma once

#include "gui/cash/cash_movement_window.h"

// The cash withdrawals: money the administrator takes out of a cash register.
class TRetr_Caisse : public CashMovementWindow
{
    Q_OBJECT

public:
    explicit TRetr_Caisse(const Session &session, QWidget *parent = nullptr);
};
