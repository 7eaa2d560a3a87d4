#pragma once

#include "core/receipt/report_layout.h"

#include <QDialog>
#include <QSqlRecord>
#include <QTimer>

class QLabel;
class QPlainTextEdit;
class Translator;

// What the designer works on: a layout, the file it is saved to, sample rows of
// its dataset for the preview, the dataset's name, and the layout the program
// carries, to start again from.
struct DesignedReport
{
    ReportLayout layout;
    QString filePath;
    QList<QSqlRecord> sampleRows;
    QString dataset;
    ReportLayout defaultLayout;
    // The file's own text when it does not read: shown as it is, to mend.
    QString damagedText;
};

// The least designer that lets a layout be changed: its file text, edited with a
// live preview over sample rows and the list of the fields and functions it may
// use, saved back to its file (the previous one kept as "….bak"). Closing with
// unsaved edits asks first.
class ReportDesigner : public QDialog
{
    Q_OBJECT

public:
    explicit ReportDesigner(const DesignedReport &report, QWidget *parent = nullptr);

    QPlainTextEdit *editor() const { return m_editor; }
    void saveClick(); // writes the file; a layout that does not read is refused
    void restoreDefaultClick(); // the program's own layout in the editor, to save or not
    void reject() override;

private:
    void refreshPreview();
    void showCursorPlace();

    DesignedReport m_report;
    QPlainTextEdit *m_editor;
    QLabel *m_preview;
    QLabel *m_problem;
    QLabel *m_place;
    Translator *m_texts; // the window's one place for its texts
    QTimer m_refresh;
};
