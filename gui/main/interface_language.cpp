/*
 * Holds the interface language. loadCatalog gives one text catalog to three localizers and returns
 * a message instead of throwing. storedChoiceIsArabic and store read and write the choice file.
 * apply sets the locale, Qt's own translations, the layout direction and the interface localizer's
 * culture.
 */
#include "gui/main/interface_language.h"

#include "core/base/text_lines.h"
#include "gui/texts/outcome_text.h"
#include "gui/widgets/error_report.h"
#include "gui/widgets/translator.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>

namespace {
// Used as a relative path, so the choice file resolves against the working folder, not the
// program's folder.
const QString languageFile = QStringLiteral("Long.TXT");
const QString catalogFile = QStringLiteral("TALVO.i18n");
} // namespace

QString InterfaceLanguage::loadCatalog()
{
    // Beside the program in the build folder; under share/talvo once installed.
    const QDir programFolder(QCoreApplication::applicationDirPath());
    QString path = programFolder.filePath(catalogFile);
    const QString installed = programFolder.filePath(QStringLiteral("../share/talvo/") + catalogFile);
    // The copy beside the program wins. With neither file present, the path stays beside the
    // program and readCatalog's failure produces the message below.
    if (!QFile::exists(path) && QFile::exists(installed))
        path = QDir::cleanPath(installed);
    try {
        const Localizer::Catalog catalog = Localizer::readCatalog(path);
        // The same catalog goes to the fixed French, the fixed Arabic and the interface localizer.
        for (Localizer *localizer :
            { &Localizer::fixedFrench(), &Localizer::fixedArabic(), &Localizer::interfaceLanguage() })
            localizer->setCatalog(catalog);
        return QString();
    } catch (const AppError &error) {
        // Failure is returned as text rather than thrown; the localizers are not given a catalog.
        return outcomeText(error.outcome()) + QStringLiteral(" Les fenêtres gardent leurs textes français.");
    }
}

std::optional<bool> InterfaceLanguage::storedChoiceIsArabic()
{
    if (!QFile::exists(languageFile))
        return std::nullopt;
    const QStringList lines = readTextLines(languageFile);
    if (lines.isEmpty())
        return std::nullopt;
    // Only the first line counts, compared exactly: "a" or " A" gives no choice.
    if (lines.first() == QLatin1String("A"))
        return true;
    if (lines.first() == QLatin1String("F"))
        return false;
    return std::nullopt;
}

void InterfaceLanguage::store(bool arabic)
{
    QFile file(languageFile);
    // Exactly three bytes must be written, and flush is checked so that a write failure is
    // reported here, not lost at close.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(arabic ? "A\r\n" : "F\r\n") != 3
        || !file.flush())
        throw AppError(QStringLiteral("Le choix de la langue n'a pas pu être enregistré dans « %1 » : %2. "
                                      "La langue choisie vaut pour cette séance seulement.")
                           .arg(QDir::current().filePath(languageFile), file.errorString()));
}

void InterfaceLanguage::apply(bool arabic)
{
    m_arabic = arabic;
    const QLocale locale
        = arabic ? QLocale(QLocale::Arabic, QLocale::Algeria) : QLocale(QLocale::French, QLocale::France);
    QLocale::setDefault(locale);
    // The Qt translator is removed before reloading. If the load fails it stays uninstalled, and
    // Qt's own texts fall back to their untranslated form.
    QApplication::removeTranslator(&m_qtTexts);
    if (m_qtTexts.load(
            locale, QStringLiteral("qtbase"), QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&m_qtTexts);
    QApplication::setLayoutDirection(arabic ? Qt::RightToLeft : Qt::LeftToRight);
    Localizer &language = Localizer::interfaceLanguage();
    // Copies the culture from the fixed localizer of the chosen language.
    language.setCulture((arabic ? Localizer::fixedArabic() : Localizer::fixedFrench()).culture());
}
