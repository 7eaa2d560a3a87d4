/*
 * Translates window texts from a catalog keyed first by culture, then by "window class/path". A
 * Localizer holds the current culture and catalog and emits cultureChanged when either one is set;
 * both shared instances start in fr-FR. A Translator becomes a child of its window. It turns each
 * path, such as "Label1.Caption", into a getter and a setter on a widget, action, tab page or grid
 * column, and keeps the text found at construction as the designed text. On every cultureChanged
 * it writes each translation, or the designed text where the catalog has none.
 */
#include "platform/translator.h"

#include "platform/data_grid.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

Localizer::Localizer(const QString &culture)
    : m_culture(culture)
{
}

Localizer &Localizer::interfaceLanguage()
{
    static Localizer localizer(QStringLiteral("fr-FR"));
    return localizer;
}

Localizer &Localizer::fixedFrench()
{
    static Localizer localizer(QStringLiteral("fr-FR"));
    return localizer;
}

void Localizer::setCulture(const QString &culture)
{
    m_culture = culture;
    emit cultureChanged();
}

void Localizer::setCatalog(const Catalog &catalog)
{
    m_catalog = catalog;
    emit cultureChanged();
}

QString Localizer::translation(const QString &window, const QString &key) const
{
    // A missing culture or key both give an empty string. For example, window "TWin" and key
    // "Label1.Caption" look up "TWin/Label1.Caption" inside the current culture.
    return m_catalog.value(m_culture).value(window + QLatin1Char('/') + key);
}

namespace {

using Getter = std::function<QString()>;
using Setter = std::function<void(const QString &)>;

// The caption of a component found by name: a widget, an action, a tab page or
// a grid column.
bool captionOf(QWidget *window, const QString &name, Getter &get, Setter &set)
{
    // An empty name, as in the path ".Caption", stands for the window's own title.
    if (name.isEmpty()) {
        get = [window] { return window->windowTitle(); };
        set = [window](const QString &text) { window->setWindowTitle(text); };
        return true;
    }
    // findChild searches at any depth, so the first object with that name wins. The casts are
    // tried in order, so a label, button, group box or action never reaches the tab-page test.
    QObject *object = window->findChild<QObject *>(name);
    if (auto *label = qobject_cast<QLabel *>(object)) {
        get = [label] { return label->text(); };
        set = [label](const QString &text) { label->setText(text); };
    } else if (auto *button = qobject_cast<QAbstractButton *>(object)) {
        get = [button] { return button->text(); };
        set = [button](const QString &text) { button->setText(text); };
    } else if (auto *group = qobject_cast<QGroupBox *>(object)) {
        get = [group] { return group->title(); };
        set = [group](const QString &text) { group->setTitle(text); };
    } else if (auto *action = qobject_cast<QAction *>(object)) {
        get = [action] { return action->text(); };
        set = [action](const QString &text) { action->setText(text); };
    } else if (auto *page = qobject_cast<QWidget *>(object);
               page && page->parentWidget() && qobject_cast<QTabWidget *>(page->parentWidget()->parentWidget())) {
        // A tab page's parent is the QTabWidget's internal stack, so the tab widget is its
        // grandparent. The index is looked up on every get and set, so a tab that has moved still
        // gets its own text.
        auto *tabs = static_cast<QTabWidget *>(page->parentWidget()->parentWidget());
        get = [tabs, page] { return tabs->tabText(tabs->indexOf(page)); };
        set = [tabs, page](const QString &text) { tabs->setTabText(tabs->indexOf(page), text); };
    } else {
        // Reached when no object has that name, or when the object is a widget outside any tab
        // widget. The name is then tried as a column of each DataGrid in the window, and the first
        // grid that has it wins.
        for (DataGrid *grid : window->findChildren<DataGrid *>()) {
            if (grid->hasColumn(name)) {
                get = [grid, name] { return grid->columnHeader(name); };
                set = [grid, name](const QString &text) { grid->setColumnHeader(name, text); };
                return true;
            }
        }
        return false;
    }
    return true;
}

bool resolve(QWidget *window, const QString &path, Getter &get, Setter &set)
{
    // Splits at the first dot only, so "Grid.FilterRow.InfoText" gives the name "Grid" and the
    // property "FilterRow.InfoText". A path without a dot resolves to nothing.
    const qsizetype dot = path.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return false;
    const QString name = path.left(dot);
    const QString property = path.mid(dot + 1);
    if (property == QLatin1String("Caption") || property == QLatin1String("Text"))
        return captionOf(window, name, get, set);
    // Hint works on any widget found by name. TextHint works only on a QLineEdit and
    // FilterRow.InfoText only on a DataGrid; any other pairing leaves the path unresolved.
    auto *widget = window->findChild<QWidget *>(name);
    if (property == QLatin1String("Hint") && widget) {
        get = [widget] { return widget->toolTip(); };
        set = [widget](const QString &text) { widget->setToolTip(text); };
        return true;
    }
    if (property == QLatin1String("TextHint")) {
        if (auto *box = qobject_cast<QLineEdit *>(widget)) {
            get = [box] { return box->placeholderText(); };
            set = [box](const QString &text) { box->setPlaceholderText(text); };
            return true;
        }
    }
    if (property == QLatin1String("FilterRow.InfoText")) {
        if (auto *grid = qobject_cast<DataGrid *>(widget)) {
            get = [grid] { return grid->filterRowPrompt(); };
            set = [grid](const QString &text) { grid->setFilterRowPrompt(text); };
            return true;
        }
    }
    return false;
}

} // namespace

Translator::Translator(QWidget *window, Localizer &localizer, const QStringList &paths)
    : QObject(window)
    , m_window(QString::fromLatin1(window->metaObject()->className()))
    , m_localizer(localizer)
{
    for (const QString &path : paths) {
        Getter get;
        Setter set;
        // Paths that resolve to nothing are skipped. get() runs here once, before any translation,
        // so the stored design value is the text the window was built with.
        if (resolve(window, path, get, set))
            m_properties.append({ path, get(), set });
    }
    connect(&localizer, &Localizer::cultureChanged, this, &Translator::translate);
    // Applied at once, so a window built while another culture is active starts out translated.
    translate();
}

void Translator::translate()
{
    for (const Property &property : std::as_const(m_properties)) {
        const QString translated = m_localizer.translation(m_window, property.path);
        // An empty translation puts the designed text back, so switching to a culture with no
        // entry restores the original caption.
        property.set(translated.isEmpty() ? property.design : translated);
    }
}

QString Translator::GetText(const QString &text) const
{
    const QString translated = m_localizer.translation(m_window, text);
    return translated.isEmpty() ? text : translated;
}
