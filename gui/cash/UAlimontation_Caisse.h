#pragma once

#include "gui/cash/cash_movement_window.h"

// The cash feedings: money the administrator puts into a cash register.
class TAlimontation_Caisse : public CashMovementWindow
{
    Q_OBJECT

public:
    explicit TAlimontation_Caisse(const Session &session, QWidget *parent = nullptr);
};
