/*
 * Keeps the interface language and its text catalog, reads the catalog file, and lets each
 * window's Translator tie property paths to getter and setter pairs on its widgets. A Translator
 * resolves its paths once when built, keeps each property's design text, and reapplies
 * translations whenever its localizer emits cultureChanged, which both setCulture and setCatalog
 * do. Translations are looked up under the window's class name, a slash and the path, in the
 * catalog of the current culture. A control finds its window's translator by walking up through
 * its parents.
 */
#include "gui/widgets/translator.h"

#include "gui/texts/outcome_text.h"

#include "core/base/text_lines.h"

#include "gui/widgets/data_grid.h"
#include "gui/widgets/error_report.h"

#include <QAbstractButton>
#include <QAction>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <optional>

const QString Localizer::french = QStringLiteral("fr-FR");
const QString Localizer::arabic = QStringLiteral("ar-DZ");

Localizer::Localizer(const QString &culture)
    : m_culture(culture)
{
}

// Function-local statics: each localizer is made on first use and lives until the program ends;
// the interface language starts in French.
Localizer &Localizer::interfaceLanguage()
{
    static Localizer localizer(french);
    return localizer;
}

Localizer &Localizer::fixedArabic()
{
    static Localizer localizer(arabic);
    return localizer;
}

Localizer &Localizer::fixedFrench()
{
    static Localizer localizer(french);
    return localizer;
}

void Localizer::setCulture(const QString &culture)
{
    // The signal goes out even when the culture set is the same, so every translator reapplies its
    // texts.
    m_culture = culture;
    emit cultureChanged();
}

void Localizer::setCatalog(const Catalog &catalog)
{
    // A new catalog signals too, so open windows take its texts without any change of culture.
    m_catalog = catalog;
    emit cultureChanged();
}

namespace {

// A quoted text of the catalog, from `at`: "…" with \" \\ and \n; `at` moves past it.
std::optional<QString> quoted(const QString &line, qsizetype &at)
{
    // Blanks before the opening quote are skipped; without that quote nothing is read.
    while (at < line.size() && line[at].isSpace())
        ++at;
    if (at >= line.size() || line[at] != QLatin1Char('"'))
        return std::nullopt;
    QString text;
    for (++at; at < line.size(); ++at) {
        const QChar c = line[at];
        if (c == QLatin1Char('"')) {
            ++at;
            return text;
        }
        // A backslash takes the next character as it is, except n which becomes a newline, so an
        // escaped quote does not end the text.
        if (c == QLatin1Char('\\') && at + 1 < line.size()) {
            const QChar next = line[++at];
            text += next == QLatin1Char('n') ? QChar(QLatin1Char('\n')) : next;
        } else {
            text += c;
        }
    }
    // Reaching the end of the line without a closing quote fails the whole text.
    return std::nullopt;
}

bool skip(const QString &line, qsizetype &at, QChar expected)
{
    // Consumes blanks and then exactly the expected character; false when anything else comes
    // first.
    while (at < line.size() && line[at].isSpace())
        ++at;
    if (at >= line.size() || line[at] != expected)
        return false;
    ++at;
    return true;
}

} // namespace

Localizer::Catalog Localizer::readCatalog(const QString &path)
{
    QByteArray bytes;
    try {
        // A read failure is thrown again as an error that names the catalog path and phrases the
        // outcome of the first error.
        bytes = readSmallFile(path, documentFileBound);
    } catch (const AppError &error) {
        throw AppError(QStringLiteral("Le catalogue des textes « %1 » ne se lit pas : %2")
                           .arg(path, outcomeText(error.outcome())));
    }
    // Windows line endings are reduced to plain newlines so the split below gives the same lines.
    bytes.replace("\r\n", "\n");
    Catalog catalog;
    QString window;
    // Every physical line is counted, blank and comment lines included, so the number in an error
    // points at the file's own line.
    int number = 0;
    for (const QString &line : QString::fromUtf8(bytes).split(QLatin1Char('\n'))) {
        ++number;
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')))
            continue;
        if (trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'))) {
            // A bracketed line names the window section for the lines that follow; an entry before
            // any section is refused below because the window must not be empty.
            window = trimmed.mid(1, trimmed.size() - 2);
            continue;
        }
        // A property path, or a literal text in quotes, then = "French" | "Arabic".
        qsizetype at = 0;
        QString key;
        // A quoted key that does not parse becomes empty, which gets the line refused below.
        if (trimmed.startsWith(QLatin1Char('"'))) {
            const std::optional<QString> literal = quoted(trimmed, at);
            key = literal.value_or(QString());
        } else {
            at = trimmed.indexOf(QLatin1Char('='));
            key = trimmed.left(at).trimmed();
        }
        std::optional<QString> french;
        std::optional<QString> arabic;
        if (!key.isEmpty() && !window.isEmpty() && skip(trimmed, at, QLatin1Char('=')))
            french = quoted(trimmed, at);
        if (french && skip(trimmed, at, QLatin1Char('|')))
            arabic = quoted(trimmed, at);
        // The line is refused unless both texts were read and nothing follows the second. Under
        // [TMain], the line Label1.Caption = "A" | "B" stores A for fr-FR and B for ar-DZ, both
        // under "TMain/Label1.Caption".
        if (!arabic || at != trimmed.size())
            throw AppError(
                QStringLiteral("Le catalogue des textes « %1 » est mal écrit à la ligne %2.").arg(path).arg(number));
        // A key repeated within a section overwrites the earlier one: the last line wins.
        catalog[Localizer::french].insert(window + QLatin1Char('/') + key, *french);
        catalog[Localizer::arabic].insert(window + QLatin1Char('/') + key, *arabic);
    }
    return catalog;
}

QString Localizer::translation(const QString &window, const QString &key) const
{
    // A missing culture or key yields an empty string from the hash defaults, which callers take
    // as no translation.
    return m_catalog.value(m_culture).value(window + QLatin1Char('/') + key);
}

namespace {

using Getter = std::function<QString()>;
using Setter = std::function<void(const QString &)>;

// The caption of a component found by name: a widget, an action, a tab page or
// a grid column.
bool captionOf(QWidget *window, const QString &name, Getter &get, Setter &set)
{
    // An empty name stands for the window itself, whose caption is its title.
    if (name.isEmpty()) {
        get = [window] { return window->windowTitle(); };
        set = [window](const QString &text) { window->setWindowTitle(text); };
        return true;
    }
    // Searched recursively by object name; the first match decides, and label, button, group and
    // action are tried in that order.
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
        // A tab page's parent is the tab widget's internal stacked widget, whose parent is the
        // QTabWidget; the index is looked up on each call, so it stays right if the tabs move.
        auto *tabs = static_cast<QTabWidget *>(page->parentWidget()->parentWidget());
        get = [tabs, page] { return tabs->tabText(tabs->indexOf(page)); };
        set = [tabs, page](const QString &text) { tabs->setTabText(tabs->indexOf(page), text); };
    } else {
        // A name that matches no handled object is tried as a column of every grid of the window;
        // the first grid having that column wins.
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
    // Splits at the first dot: "Grid.FilterRow.InfoText" gives the name Grid and the property
    // FilterRow.InfoText, and ".Caption" gives an empty name, the window. A path without a dot
    // resolves to nothing.
    const qsizetype dot = path.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return false;
    const QString name = path.left(dot);
    const QString property = path.mid(dot + 1);
    if (property == QLatin1String("Caption") || property == QLatin1String("Text"))
        return captionOf(window, name, get, set);
    // The other properties need a widget of that name: Hint takes any widget, TextHint only a line
    // edit, the filter prompt only a data grid.
    auto *widget = window->findChild<QWidget *>(name);
    if (property == QLatin1String("Hint") && widget) {
        get = [widget] { return widget->toolTip(); };
        // A button that shows only an icon is named by its hint, for a
        // screen reader too.
        set = [widget](const QString &text) {
            // Any button without text, not only one that shows an icon, gets the hint as its
            // accessible name.
            widget->setToolTip(text);
            if (auto *button = qobject_cast<QAbstractButton *>(widget); button && button->text().isEmpty())
                button->setAccessibleName(text);
        };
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

Translator *Translator::forDesignTexts(QWidget *window, Localizer &localizer, const DesignTexts &texts)
{
    QStringList paths;
    for (const auto &[name, text] : texts) {
        // "Name" (a caption) or "Name.TextHint" (an empty box's prompt).
        const QString path = QString::fromLatin1(name);
        // The suffix sets the prompt, an empty name the window's title, any other name the
        // widget's "text" property; setProperty on an object lacking that property adds a dynamic
        // one instead.
        const bool hint = path.endsWith(QLatin1String(".TextHint"));
        const QString objectName = hint ? path.chopped(int(qstrlen(".TextHint"))) : path;
        QObject *target
            = objectName.isEmpty() ? static_cast<QObject *>(window) : window->findChild<QObject *>(objectName);
        if (target)
            target->setProperty(hint       ? "placeholderText"
                    : objectName.isEmpty() ? "windowTitle"
                                           : "text",
                QString::fromUtf8(text));
        // Captions are listed as "Name.Caption" so that resolve hands them to captionOf. A name
        // with no object is still listed, so the Translator reports it unless a grid column
        // carries it.
        paths.append(hint ? path : objectName + QStringLiteral(".Caption"));
    }
    return new Translator(window, localizer, paths);
}

// The catalog section is the window's class name, so every window of one class shares its
// translations.
Translator::Translator(QWidget *window, Localizer &localizer, const QStringList &paths)
    : QObject(window)
    , m_window(QString::fromLatin1(window->metaObject()->className()))
    , m_localizer(localizer)
{
    for (const QString &path : paths) {
        Getter get;
        Setter set;
        if (resolve(window, path, get, set)) {
            // get() runs once here, so the design text is whatever the property holds when the
            // translator is built; design texts have to be set before.
            m_properties.append({ path, get(), set });
        } else {
            m_unresolved.append(path);
            qWarning().noquote() << m_window << "translates" << path << "which names nothing of the window";
        }
    }
    // The translator is the context, so the connection ends with it, and it is owned by the
    // window; the texts are then applied at once.
    connect(&localizer, &Localizer::cultureChanged, this, &Translator::translate);
    translate();
}

void Translator::translate()
{
    for (const Property &property : std::as_const(m_properties)) {
        const QString translated = m_localizer.translation(m_window, property.path);
        // An empty translation puts the design text back, so a culture without an entry undoes an
        // earlier translation.
        property.set(translated.isEmpty() ? property.design : translated);
    }
}

QString Localizer::phrase(const Outcome &outcome) const
{
    // Outcome texts come from their own catalog section, keyed by their French text.
    return outcomeText(outcome,
        [this](const QString &french) { return translation(QString::fromLatin1(outcomeCatalogSection), french); });
}

const Translator *Translator::of(const QWidget *window)
{
    // Walks from the widget up through its parents and returns the first translator that is a
    // direct child of one of them, so a control inside a window finds the window's translator.
    for (const QWidget *shown = window; shown; shown = shown->parentWidget()) {
        if (const auto *translator = shown->findChild<const Translator *>(QString(), Qt::FindDirectChildrenOnly))
            return translator;
    }
    return nullptr;
}

QString Translator::GetText(const QString &text) const
{
    const QString translated = m_localizer.translation(m_window, text);
    // A literal without a translation is shown as written in the code.
    return translated.isEmpty() ? text : translated;
}
