/*
 * A modal editor for a report layout's XML text. Each edit restarts a 300 ms single-shot timer;
 * when typing pauses, the text is parsed and rendered over the sample rows into the preview, and
 * parse errors appear in red below it. The field list inserts placeholders at the cursor. Saving
 * parses the text first, keeps the previous file as ".bak" and writes through QSaveFile. Restoring
 * loads the program's layout but saves nothing, and closing with unsaved edits asks first.
 */
#include "gui/report/report_designer.h"

#include "gui/report/report_render.h"
#include "gui/widgets/error_report.h"
#include "gui/widgets/message_box.h"
#include "gui/widgets/placement.h"
#include "gui/widgets/translator.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollArea>
#include <QVBoxLayout>

ReportDesigner::ReportDesigner(const DesignedReport &report, QWidget *parent)
    : QDialog(parent)
    , m_report(report)
    , m_editor(new QPlainTextEdit(this))
    , m_preview(new QLabel(this))
    , m_problem(new QLabel(this))
    , m_place(new QLabel(this))
{
    // French in both languages, read left to right: the layout's XML lines
    // from their start, in Arabic too.
    setLayoutDirection(Qt::LeftToRight);
    m_editor->setObjectName(QStringLiteral("layoutText"));
    m_editor->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // A damaged file's own text is shown as it is, so it can be mended; otherwise the layout is
    // turned back into XML.
    m_editor->setPlainText(
        report.damagedText.isEmpty() ? QString::fromUtf8(report.layout.toXml()) : report.damagedText);
    // The loaded text counts as unmodified, so closing without edits asks nothing.
    m_editor->document()->setModified(false);
    m_editor->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_problem->setObjectName(QStringLiteral("problem"));
    // A layout's error quotes the file: data, never markup.
    m_problem->setTextFormat(Qt::PlainText);
    m_place->setTextFormat(Qt::PlainText);
    m_problem->setStyleSheet(QStringLiteral("color: #b00020"));
    m_problem->setWordWrap(true);
    m_preview->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    auto *scroll = new QScrollArea(this);
    scroll->setWidget(m_preview);
    scroll->setWidgetResizable(true);
    scroll->setMinimumWidth(460);

    // What a text object may use: a double click writes it where the cursor is.
    auto *fields = new QListWidget(this);
    fields->setObjectName(QStringLiteral("fields"));
    fields->setToolTip(QStringLiteral("Double-cliquer pour écrire le champ ou la fonction dans le modèle"));
    // The field names come from the first sample row. For a dataset "Ticet" and a field "PRIX",
    // the list shows [Ticet."PRIX"]. With no sample rows, only the two function templates are
    // listed.
    if (!report.sampleRows.isEmpty()) {
        const QSqlRecord &shape = report.sampleRows.first();
        for (int i = 0; i < shape.count(); ++i)
            fields->addItem(QStringLiteral("[%1.\"%2\"]").arg(report.dataset, shape.fieldName(i)));
    }
    // A template: CHAMP is a placeholder to replace with a real field once inserted.
    fields->addItem(QStringLiteral("[SUM(<%1.\"CHAMP\">,DetailData1)]").arg(report.dataset));
    fields->addItem(QStringLiteral("[COUNT(DetailData1)]"));
    fields->setMaximumWidth(260);
    connect(fields, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        m_editor->insertPlainText(item->text());
        m_editor->setFocus();
    });

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *save = buttons->addButton(QStringLiteral("Enregistrer"), QDialogButtonBox::AcceptRole);
    save->setObjectName(QStringLiteral("saveButton"));
    QPushButton *restore = buttons->addButton(QStringLiteral("Modèle d'origine"), QDialogButtonBox::ResetRole);
    restore->setObjectName(QStringLiteral("restoreButton"));
    QPushButton *close = buttons->addButton(QStringLiteral("Fermer"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("closeButton"));
    // Without this, the first button could become the default, and Enter in the editor would press
    // it.
    for (QPushButton *button : { save, restore, close })
        button->setAutoDefault(false); // Enter writes a new line, it saves nothing
    connect(save, &QPushButton::clicked, this, guard(this, &ReportDesigner::saveClick));
    connect(restore, &QPushButton::clicked, this, &ReportDesigner::restoreDefaultClick);
    connect(close, &QPushButton::clicked, this, &ReportDesigner::reject);

    // The preview follows the text, a moment after typing stops.
    m_refresh.setSingleShot(true);
    m_refresh.setInterval(300);
    connect(&m_refresh, &QTimer::timeout, this, &ReportDesigner::refreshPreview);
    connect(m_editor, &QPlainTextEdit::textChanged, &m_refresh, qOverload<>(&QTimer::start));
    connect(m_editor, &QPlainTextEdit::cursorPositionChanged, this, &ReportDesigner::showCursorPlace);

    auto *panes = new QHBoxLayout;
    panes->addWidget(fields);
    panes->addWidget(m_editor, 1);
    panes->addWidget(scroll);
    auto *layoutBox = new QVBoxLayout(this);
    layoutBox->addLayout(panes, 1);
    layoutBox->addWidget(m_place);
    layoutBox->addWidget(m_problem);
    layoutBox->addWidget(buttons);
    resizeWithinScreen(this, 1200, 720);
    centreOver(this, parent);
    // An administrator's window: it follows the French localizer, as the users
    // and cash windows do.
    m_texts = new Translator(this, Localizer::fixedFrench(),
        { QStringLiteral("saveButton.Caption"), QStringLiteral("restoreButton.Caption"),
            QStringLiteral("closeButton.Caption"), QStringLiteral("fields.Hint") });
    setWindowTitle(
        m_texts->GetText(QStringLiteral("Modifier Etat — %1")).arg(QDir::toNativeSeparators(report.filePath)));
    // Called once here, so the cursor place and the preview show before the first edit.
    showCursorPlace();
    refreshPreview();
}

void ReportDesigner::showCursorPlace()
{
    const QTextCursor cursor = m_editor->textCursor();
    // blockNumber and positionInBlock count from 0; at the very start of the text, the label reads
    // "Ligne 1, colonne 1".
    m_place->setText(m_texts->GetText(QStringLiteral("Ligne %1, colonne %2"))
                         .arg(cursor.blockNumber() + 1)
                         .arg(cursor.positionInBlock() + 1));
}

void ReportDesigner::refreshPreview()
{
    try {
        // The whole text is parsed again on each refresh. When AppError is thrown, the previous
        // pixmap stays and only the message below changes.
        const ReportLayout layout = ReportLayout::fromXml(m_editor->toPlainText().toUtf8());
        m_preview->setPixmap(QPixmap::fromImage(renderReportImage(prepareReport(layout, m_report.sampleRows), 5)));
        m_problem->clear();
    } catch (const AppError &error) {
        m_problem->setText(phrase(error.outcome(), this));
    }
}

void ReportDesigner::restoreDefaultClick()
{
    // The text is marked modified, so it is written only by an explicit save, and closing asks
    // before it is lost.
    m_editor->setPlainText(QString::fromUtf8(m_report.defaultLayout.toXml()));
    m_editor->document()->setModified(true);
}

void ReportDesigner::saveClick()
{
    const QString &path = m_report.filePath;
    const QByteArray text = m_editor->toPlainText().toUtf8();
    // Parsing before touching the disk means a layout that fails leaves both the file and its
    // ".bak" as they were.
    ReportLayout::fromXml(text); // refuses a layout that would not read back
    // Lets the first save succeed when the layout's folder does not exist yet.
    QDir().mkpath(QFileInfo(path).path());
    // The layout in use stays at hand, as "….bak", until the next save.
    const QString backup = path + QStringLiteral(".bak");
    if (QFile::exists(path)) {
        // QFile::copy does not overwrite an existing file, so the old ".bak" is removed first.
        QFile::remove(backup);
        if (!QFile::copy(path, backup))
            throw AppError(m_texts
                               ->GetText(QStringLiteral("Impossible de garder une copie de \"%1\" avant "
                                                        "d'enregistrer : rien n'a été enregistré."))
                               .arg(path));
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write or commit leaves the previous file in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
        throw AppError(
            m_texts->GetText(QStringLiteral("Impossible d'enregistrer \"%1\" : %2")).arg(path, file.errorString()));
    // Marks the document saved before accepting.
    m_editor->document()->setModified(false);
    accept();
}

void ReportDesigner::reject()
{
    // The close button and Escape both end here; answering no keeps the dialog open with its
    // edits.
    if (m_editor->document()->isModified()
        && !MessageBoxes::question(this, QMessageBox::Question, windowTitle(),
            m_texts->GetText(
                QStringLiteral("Les modifications du modèle ne sont pas enregistrées. Fermer sans les enregistrer ?"))))
        return;
    QDialog::reject();
}
