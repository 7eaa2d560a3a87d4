#pragma once

#include "gui/widgets/data_grid.h"

// The columns, footers and order of the checkout's two grids: the basket's
// counter sales and the lines of the one in focus.
void setUpBasketGrids(DataGrid &basket, DataGrid &lines);
