#pragma once

#include <QString>
#include <QTranslator>
#include <optional>

// The interface language of the program: the catalog of the windows' texts
// beside the program, the choice kept in "Long.TXT" of the working folder, and
// what a choice changes: the interface localizer's culture, the reading order,
// the number and date formats, and Qt's own texts.
class InterfaceLanguage
{
public:
    // Reads "TALVO.i18n" from the program's folder into the localizers; without
    // it the windows keep their French design texts. Returns what to tell the
    // user when it could not be read, else an empty text.
    static QString loadCatalog();

    // The choice stored in "Long.TXT": Arabic for a first line "A", French for "F",
    // nothing otherwise or without the file.
    static std::optional<bool> storedChoiceIsArabic();
    // Writes the choice, "A" or "F" and CR LF. Throws AppError.
    static void store(bool arabic);

    // Applies a language to the whole program.
    void apply(bool arabic);
    bool isArabic() const { return m_arabic; }

private:
    QTranslator m_qtTexts;
    bool m_arabic = false;
};
