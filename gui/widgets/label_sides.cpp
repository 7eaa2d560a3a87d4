/*
 * Rearranges the labels listed for each box inside the layout that already holds that box, so that
 * in Arabic they stand on the mirrored side, and does it again on every change of the interface
 * language. Form layouts swap the label and field roles of the box's row; box layouts take the
 * labels out and reinsert them around the box.
 */
#include "gui/widgets/label_sides.h"

#include "gui/widgets/translator.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QWidget>

namespace {

// Searches every layout under the window, nested ones included, and returns the first that holds
// the box; with none, place leaves that box untouched because neither cast below succeeds.
QLayout *layoutHolding(QWidget *window, QWidget *box)
{
    for (QLayout *layout : window->findChildren<QLayout *>()) {
        if (layout->indexOf(box) >= 0)
            return layout;
    }
    return nullptr;
}

void place(QWidget *window, const QList<BoxLabels> &boxes)
{
    const bool arabic = Localizer::interfaceLanguage().culture() == Localizer::arabic;
    for (const BoxLabels &pair : boxes) {
        QLayout *layout = layoutHolding(window, pair.box);
        if (auto *form = qobject_cast<QFormLayout *>(layout)) {
            int row = -1;
            QFormLayout::ItemRole role {};
            form->getWidgetPosition(pair.box, &row, &role);
            form->removeWidget(pair.box);
            // Only the last of the labels before the box takes part in a form row: in Arabic it
            // goes to the field role and the box to the label role, in French the other way round.
            form->removeWidget(pair.before.last());
            form->setWidget(row, arabic ? QFormLayout::LabelRole : QFormLayout::FieldRole, pair.box);
            form->setWidget(row, arabic ? QFormLayout::FieldRole : QFormLayout::LabelRole, pair.before.last());
        } else if (auto *line = qobject_cast<QBoxLayout *>(layout)) {
            // Taking all labels out first lets each insertion count from the box's current index.
            // French inserts each label at the box's index, so label1, label2, box; Arabic inserts
            // each just after the box, pushing earlier ones right, so box, label2, label1.
            for (QWidget *label : pair.before + pair.after)
                line->removeWidget(label);
            // French: labels, box, key; Arabic, mirrored: key, box, labels.
            for (QWidget *label : pair.before)
                line->insertWidget(line->indexOf(pair.box) + (arabic ? 1 : 0), label);
            // Walked from last to first: French inserts each just after the box, giving box, k1,
            // k2; Arabic inserts each at the box's index, giving k2, k1, box.
            for (auto key = pair.after.crbegin(); key != pair.after.crend(); ++key)
                line->insertWidget(line->indexOf(pair.box) + (arabic ? 0 : 1), *key);
        }
    }
}

} // namespace

void keepLabelsBesideBoxes(QWidget *window, const QList<BoxLabels> &boxes)
{
    place(window, boxes);
    // The lambda keeps its own copy of the list, and the window as context ends the connection
    // when the window is destroyed.
    QObject::connect(
        &Localizer::interfaceLanguage(), &Localizer::cultureChanged, window, [window, boxes] { place(window, boxes); });
}
