#pragma once

class QLineEdit;

// The box's whole text is selected whenever it takes the focus, by the
// keyboard or by a click, so that typing replaces it.
void selectAllOnFocus(QLineEdit *box);
