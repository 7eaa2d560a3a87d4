/*
 * Qt Test cases for the input widgets, driven through key clicks and calls: a date box overwriting
 * one digit at a time in both layout directions, an upper-case validator's cursor, money parsing
 * and display, and a data grid's sort, sums, focus and filter. Tests that move focus show a window
 * first. QTEST_MAIN creates a full QApplication for these widgets.
 */
#include "gui/widgets/data_grid.h"
#include "gui/widgets/date_box.h"
#include "gui/widgets/money_box.h"
#include "gui/widgets/upper_case_validator.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSqlField>
#include <QTableView>
#include <QTest>

class TestWidgets : public QObject
{
    Q_OBJECT

private:
    // Builds one row with N, NAME and AMOUNT fields in that order; the values are then set by
    // index, so the order of the appends matters.
    static QSqlRecord sale(int number, const QString &name, double amount)
    {
        QSqlRecord record;
        record.append(QSqlField("N", QMetaType(QMetaType::Int)));
        record.append(QSqlField("NAME", QMetaType(QMetaType::QString)));
        record.append(QSqlField("AMOUNT", QMetaType(QMetaType::Double)));
        record.setValue(0, number);
        record.setValue(1, name);
        record.setValue(2, amount);
        return record;
    }

private slots:
    // Fixes the default locale to C so results do not depend on the machine; the money box and the
    // grid still show a decimal comma and U+202F grouping, so their format does not follow this
    // default.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    // A date box takes one digit at a time over the one at the cursor, in a
    // left-to-right window and in a right-to-left one: the date typed is the
    // date kept, never another one read into it.
    void dateBoxEditsADigitAtATime_data()
    {
        QTest::addColumn<bool>("rightToLeft");
        QTest::addColumn<int>("rights"); // Right presses from Home; -1: the whole text selected
        QTest::addColumn<QString>("keys"); // "<" is Backspace, ">" Delete
        QTest::addColumn<QString>("shown");
        // Every row is added twice, once per direction, and the name prefix keeps the row names
        // distinct.
        for (const bool rightToLeft : { false, true }) {
            const char *side = rightToLeft ? "arabic, " : "french, ";
            const auto row
                = [&](const char *name) -> QTestData & { return QTest::newRow(qPrintable(side + QString(name))); };
            // In these rows the Right presses step over the '/': one press reaches the day's
            // second digit, and seven reach the year's last digit, so typing 7 turns 2026 into
            // 2027.
            row("second digit of the day") << rightToLeft << 1 << "5"
                                           << "15/11/2026";
            row("first digit of the day") << rightToLeft << 0 << "2"
                                          << "22/11/2026";
            // Two digits typed from the month's start fill both month digits, so 10 replaces 11.
            row("month, right after the day") << rightToLeft << 2 << "10"
                                              << "12/10/2026";
            row("last digit of the year") << rightToLeft << 7 << "7"
                                          << "12/11/2027";
            // Backspace steps back onto the day's second digit, which 4 then overwrites: 12
            // becomes 14.
            row("backspace, then a digit") << rightToLeft << 2 << "<4"
                                           << "14/11/2026";
            row("delete, then a digit") << rightToLeft << 2 << ">0"
                                        << "12/01/2026";
            // With the whole text selected, eight digits replace the date and the slashes are
            // supplied by the box.
            row("all of it retyped") << rightToLeft << -1 << "01022026"
                                     << "01/02/2026";
        }
    }

    void dateBoxEditsADigitAtATime()
    {
        QFETCH(bool, rightToLeft);
        QFETCH(int, rights);
        QFETCH(QString, keys);
        QFETCH(QString, shown);
        // The layout direction is application-wide, so it is set before the window is made and put
        // back to left-to-right at the end.
        QApplication::setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
        QWidget window;
        auto *box = new DateBox(&window);
        box->setDate(QDate(2026, 11, 12));
        window.show();
        box->setFocus();
        // -1 selects everything instead of moving the cursor.
        if (rights < 0) {
            box->selectAll();
        } else {
            QTest::keyClick(box, Qt::Key_Home);
            for (int i = 0; i < rights; ++i)
                QTest::keyClick(box, Qt::Key_Right);
        }
        // '<' and '>' stand for Backspace and Delete; any other character is typed as it is.
        for (const QChar key : keys) {
            if (key == '<')
                QTest::keyClick(box, Qt::Key_Backspace);
            else if (key == '>')
                QTest::keyClick(box, Qt::Key_Delete);
            else
                QTest::keyClicks(box, QString(key));
        }
        QCOMPARE(box->text(), shown);
        // The date held must match the text shown, parsed with the same dd/MM/yyyy pattern.
        QCOMPARE(box->date(), QDate::fromString(shown, "dd/MM/yyyy"));
        QApplication::setLayoutDirection(Qt::LeftToRight);
    }

    // Capitals as the box is typed in; the cursor stays after what was typed,
    // even where the capital is longer.
    void upperCaseKeepsTheCursor()
    {
        QLineEdit box;
        box.setValidator(new UpperCaseValidator(&box));
        // ß has the two-letter capital SS, so three keys give four characters and the cursor ends
        // at 4, after them.
        QTest::keyClicks(&box, QString::fromUtf8("aßb"));
        QCOMPARE(box.text(), QStringLiteral("ASSB"));
        QCOMPARE(box.cursorPosition(), 4);
        // Typing ß after the A inserts SS there: ASSB becomes ASSSSB, and the cursor sits at 3,
        // right after the insertion rather than at the end.
        box.setCursorPosition(1);
        QTest::keyClicks(&box, QString::fromUtf8("ß"));
        QCOMPARE(box.text(), QStringLiteral("ASSSSB"));
        QCOMPARE(box.cursorPosition(), 3);
    }

    void moneyTyping_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("value");
        QTest::newRow("comma") << "12,5" << 12.5;
        QTest::newRow("point") << "12.5" << 12.5;
        // Empty text and a lone minus both read as 0 rather than failing.
        QTest::newRow("empty counts as 0") << "" << 0.0;
        QTest::newRow("negative") << "-3,25" << -3.25;
        QTest::newRow("grouped, decimal comma") << "1 234,56" << 1234.56;
        // When both ',' and '.' are present, the row expects the last one to be the decimal mark.
        QTest::newRow("grouped, decimal point") << "1,234.56" << 1234.56;
        // U+202F, the grouping blank the box itself shows, must be accepted on input.
        QTest::newRow("narrow no-break space") << QString::fromUtf8("1\u202F234,5") << 1234.5;
        QTest::newRow("minus alone") << "-" << 0.0;
    }

    void moneyTyping()
    {
        QFETCH(QString, typed);
        QFETCH(double, value);
        QCOMPARE(MoneyBox::parse(typed), value);
    }

    void moneyBoxShowsItsFormatAndSelectsOnEntry()
    {
        QWidget window;
        auto *other = new QLineEdit(&window);
        auto *box = new MoneyBox(&window);
        window.show();
        // Waits until the window is active so that setFocus below really gives the box focus.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        box->setDisplayFormat(",0.00;-,0.00 ");
        box->setValue(-1234.5);
        QCOMPARE(box->text(), QStringLiteral("-1\u202F234,50 ")); // the program's one number format
        box->setFocus();
        // On focus the box swaps to a plain editing text, with no grouping and no trailing blank,
        // and selects it; QTRY_COMPARE polls until the selection appears.
        QTRY_COMPARE(box->selectedText(), QStringLiteral("-1234,50"));
        // Typing over the selection replaces the whole value.
        QTest::keyClicks(box, "99,9");
        QCOMPARE(box->value(), 99.9);
        other->setFocus();
        // Leaving the box reformats the value, so 99.9 shows as 99,90.
        QCOMPARE(box->text(), QStringLiteral("99,90"));
    }

    // Rows stay in their own order; the view sorts them; focus and summaries follow the rows.
    void gridSortsSumsAndFilters()
    {
        DataGrid grid;
        // colHidden, whose last entry is true, does not appear in displayedRow, so each displayed
        // row has three texts.
        grid.setColumns({ { "colName", "Nom", "NAME" }, { "colN", "N°", "N" },
            { "colHidden", "", "AMOUNT", "0.00", true }, { "colAmount", "Montant", "AMOUNT", ",0.00" } });
        grid.setSummaries(
            { { GridSummary::Count, {}, "0", "colN" }, { GridSummary::Sum, "AMOUNT", "0.00", "colAmount" } }, true);
        // The sort order is set before the rows arrive and still applies to them.
        grid.sortBy("colN", Qt::DescendingOrder);
        grid.setRows({ sale(2, "deux", 1000.5), sale(10, "dix", 0.25), sale(1, "un", 20) });
        grid.show();

        // The sort on N is numeric, giving 10, 2, 1 in descending order; a text sort would put 2
        // before 10.
        QCOMPARE(grid.displayedRow(0), (QStringList { "dix", "10", "0,25" }));
        QCOMPARE(grid.displayedRow(2), (QStringList { "un", "1", "20,00" }));
        QCOMPARE(grid.displayedRow(1).last(), QStringLiteral("1\u202F000,50"));
        QCOMPARE(grid.summary(0), 3.0);
        // The sum is 1000.5 + 0.25 + 20 = 1020.75, shown with the 0.00 format and so without
        // grouping.
        QCOMPARE(grid.summaryText(1), QStringLiteral("1020,75"));

        QSignalSpy focused(&grid, &DataGrid::focusedRowChanged);
        // focusRow takes an index in the grid's own row order, where dix is 1; the view's current
        // row is 0 because the sort shows dix first, and the signal reports 1.
        grid.focusRow(1); // "dix", shown first
        QCOMPARE(grid.focusedRow(), 1);
        QCOMPARE(grid.view()->currentIndex().row(), 0);
        QCOMPARE(focused.last().first().toInt(), 1);

        // The filter box is found by the column name followed by Filter.
        auto *filter = grid.findChild<QLineEdit *>("colNameFilter");
        grid.setFilterRowVisible(true);
        filter->setText("d");
        // The view's model counts rows after filtering: deux and dix contain d, while un does not.
        QCOMPARE(grid.view()->model()->rowCount(), 2);
    }
};

QTEST_MAIN(TestWidgets)
#include "test_widgets.moc"
