#pragma once

#include "core/base/outcome.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// An interface language: a culture ("fr-FR", "ar-DZ") and the translations of
// the windows' texts for each culture. Windows follow one localizer through
// their translator.
class Localizer : public QObject
{
    Q_OBJECT

public:
    explicit Localizer(const QString &culture);

    static const QString french; // "fr-FR"
    static const QString arabic; // "ar-DZ"

    // The localizers of the program: one that stays French and one that stays
    // Arabic whatever the user chooses, and the interface language, which takes
    // the culture of one or the other.
    static Localizer &fixedFrench();
    static Localizer &fixedArabic();
    static Localizer &interfaceLanguage();

    QString culture() const { return m_culture; }
    void setCulture(const QString &culture);

    // Translations by culture, then by "WindowClass/path" ("TPassw/cButton1.Caption")
    // or "WindowClass/" followed by a literal French text.
    using Catalog = QHash<QString, QHash<QString, QString>>;
    void setCatalog(const Catalog &catalog);
    // Reads a catalog file (see TALVO.i18n). Throws AppError when it cannot be
    // read or a line does not parse.
    static Catalog readCatalog(const QString &path);
    // The text in the current culture; empty when the catalog has none.
    QString translation(const QString &window, const QString &key) const;
    // An engine's outcome phrased in the current culture.
    QString phrase(const Outcome &outcome) const;

signals:
    void cultureChanged();

private:
    QString m_culture;
    Catalog m_catalog;
};

// A window's one place for its texts: the listed properties, each named by a
// path ".Caption" (the window's caption), "Label1.Caption" (a label's, a
// button's, a group's, a tab page's or a grid column's caption), "X.Hint",
// "X.TextHint" (an empty box's prompt), "Grid.FilterRow.InfoText". Their design
// texts are kept when the translator is made; they are set to their translation
// in the localizer's culture then and on every change of culture, a property
// without translation getting its design text back. A path naming nothing of
// the window is a fault of the window's list: it is logged, and kept in
// unresolvedPaths() for the tests.
class Translator : public QObject
{
    Q_OBJECT

public:
    Translator(QWidget *window, Localizer &localizer, const QStringList &paths);
    // For a window built in code: its design texts, by object name ("" for
    // its caption, "Name.TextHint" for an empty box's prompt), set on its
    // widgets, then a translator for them.
    using DesignTexts = QList<std::pair<const char *, const char *>>;
    static Translator *forDesignTexts(QWidget *window, Localizer &localizer, const DesignTexts &texts);

    void translate();
    // A literal text of the window's code, translated.
    QString GetText(const QString &text) const;
    // An engine's outcome, in the window's language.
    QString phrase(const Outcome &outcome) const { return m_localizer.phrase(outcome); }
    // The translator of a window, or none.
    static const Translator *of(const QWidget *window);
    const QStringList &unresolvedPaths() const { return m_unresolved; }

private:
    struct Property
    {
        QString path;
        QString design;
        std::function<void(const QString &)> set;
    };
    QString m_window;
    Localizer &m_localizer;
    QList<Property> m_properties;
    QStringList m_unresolved;
};
