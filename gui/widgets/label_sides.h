#pragma once

#include <QList>

class QWidget;

// A box, the labels that name it before it and those that follow it (its key,
// "F3"), each in their French reading order.
struct BoxLabels
{
    QWidget *box;
    QList<QWidget *> before;
    QList<QWidget *> after = {};
};

// A window that reads left to right in both languages keeps its boxes in
// their order; in Arabic each label stands on its box's right, where a
// right-to-left reader takes it for that box's and not for the one before.
// Its key hint stands on the box's left. Placed now and again on every change
// of the interface language. The labels share a box layout or a form layout
// with their box.
void keepLabelsBesideBoxes(QWidget *window, const QList<BoxLabels> &boxes);
