/*
 * Qt Test cases for the non-GUI helpers: amounts read into cents, numbers formatted by sections
 * and locales, a title taken from the program path, EAN-13 check digits, text lines read with
 * encoding detection, refusal of unsuitable files, disk serials read from a fake /sys and
 * /run/udev tree, and the choice of an IPv4 address. Each data-driven case pairs a _data slot that
 * adds columns and rows with a slot of the same name that QFETCHes one row at a time. The cases
 * that need files build them in a QTemporaryDir, so every run starts from an empty folder that is
 * removed afterwards.
 */
#include "core/base/app_title.h"
#include "core/base/disk_serial.h"
#include "core/base/display_format.h"
#include "core/base/ean13.h"
#include "core/base/text_lines.h"
#include "core/data/money_column.h"
#include "gui/main/local_address.h"
#include "gui/texts/outcome_text.h"
#include "gui/widgets/error_report.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

class TestPlatform : public QObject
{
    Q_OBJECT

private:
    // Writes bytes to path after creating any missing parent folders, so a nested path such as
    // sys/block/sda/dev takes one call. A failing QVERIFY returns only from this helper, but the
    // test is still recorded as failed.
    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

private slots:
    // Typed amounts read exactly into cents, or refused with the reason.
    void typedAmounts_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<qint64>("cents"); // -1: refused
        QTest::addColumn<Said::Kind>("said"); // Phrased: read
        QTest::newRow("plain") << "500" << qint64(50000) << Said::Kind::Phrased;
        QTest::newRow("comma") << "7,77" << qint64(777) << Said::Kind::Phrased;
        QTest::newRow("grouped") << "1 234 567,89" << qint64(123456789) << Said::Kind::Phrased;
        QTest::newRow("points and comma") << "1.234.567,8" << qint64(123456780) << Said::Kind::Phrased;
        // This text keeps every digit, giving 16 digits of cents, while the 18-digit row at the
        // end is refused as too large for the column.
        QTest::newRow("largest ever kept exactly")
            << "92233720368547.75" << qint64(9223372036854775) << Said::Kind::Phrased;
        // "-0" must read as zero cents, not as a refusal.
        QTest::newRow("negative zero") << "-0" << qint64(0) << Said::Kind::Phrased;
        QTest::newRow("negative") << "-12.5" << qint64(-1250) << Said::Kind::Phrased;
        QTest::newRow("letters") << "abc" << qint64(-1) << Said::Kind::AmountNotANumber;
        QTest::newRow("exponent") << "1e5" << qint64(-1) << Said::Kind::AmountNotANumber;
        // Separators with no digit at all are not a number.
        QTest::newRow("separators alone") << ",,," << qint64(-1) << Said::Kind::AmountNotANumber;
        QTest::newRow("empty") << "" << qint64(-1) << Said::Kind::AmountNotANumber;
        // Three decimals are refused rather than rounded, because 1.005 would need half a cent.
        QTest::newRow("three decimals") << "1.005" << qint64(-1) << Said::Kind::AmountTooPrecise;
        QTest::newRow("too long") << "999999999999999999" << qint64(-1) << Said::Kind::AmountTooLargeForColumn;
    }

    void typedAmounts()
    {
        QFETCH(QString, typed);
        QFETCH(qint64, cents);
        QFETCH(Said::Kind, said);
        // Negative amounts have cents below zero, so the -1 sentinel alone cannot pick the branch;
        // the Phrased kind sends "-12.5" (-1250 cents) down the accepting path.
        if (cents >= 0 || said == Said::Kind::Phrased) {
            const Amount amount = Amount::fromText(typed, Said::Kind::TheAmount);
            QCOMPARE(amount.cents(), cents);
            // Round trip: the text an amount gives back must parse to the same cents, so the text
            // made from 123456789 cents has to read back as 123456789.
            QCOMPARE(Amount::fromText(amount.text(), Said::Kind::TheAmount).cents(), cents);
            return;
        }
        // A refused row must throw AppError; reaching QFAIL means the input was accepted.
        try {
            Amount::fromText(typed, Said::Kind::TheAmount);
            QFAIL("accepted");
        } catch (const AppError &error) {
            QCOMPARE(error.kind(), said);
            // The error's arguments are the word for the amount and the input trimmed, so the
            // message quotes what was typed without surrounding blanks.
            QCOMPARE(error.outcome().args, (QVariantList { word(Said::Kind::TheAmount), typed.trimmed() }));
        }
    }

    void displayFormats_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("expected");
        // Every row but the last two uses the C locale, where grouping is ',' and the decimal mark
        // is '.'.
        const QString c = QStringLiteral("C");
        QTest::newRow("grouped") << ",0.00" << 1234.5 << c << "1,234.50";
        QTest::newRow("grouped millions") << ",0.00" << 1234567.891 << c << "1,234,567.89";
        QTest::newRow("grouped negative keeps its sign") << ",0.00" << -1234.5 << c << "-1,234.50";
        // As a double, 2.675 is stored just below 2.675, so rounding the binary value would give
        // 2.67; the row expects 2.68.
        QTest::newRow("half rounds away from zero") << ",0.00" << 2.675 << c << "2.68";
        QTest::newRow("zero") << ",0.00" << 0.0 << c << "0.00";
        // A format with ';' has a positive section and a negative one; here the negative section
        // ends in a blank, which appears only on negative values.
        QTest::newRow("typed positive") << ",0.00;-,0.00 " << 1234.5 << c << "1,234.50";
        QTest::newRow("typed negative: trailing blank") << ",0.00;-,0.00 " << -1234.5 << c << "-1,234.50 ";
        // -0.001 rounds to 0.00 and takes the positive section, so it gets no sign and no trailing
        // blank.
        QTest::newRow("rounded to zero is not negative") << ",0.00;-,0.00 " << -0.001 << c << "0.00";
        // Only the negative section supplies the sign: with no '-' in it, -50 shows as 50.00.
        QTest::newRow("negative shown without sign") << ",0.00;,0.00" << -50.0 << c << "50.00";
        QTest::newRow("plain two decimals") << "0.00" << 1234.5 << c << "1234.50";
        QTest::newRow("plain negative") << "0.00" << -3.14159 << c << "-3.14";
        QTest::newRow("integer") << "0" << 7.0 << c << "7";
        // 2.5 goes to 3, not to the even 2.
        QTest::newRow("integer rounds half up") << "0" << 2.5 << c << "3";
        // Two zeros set a minimum of two digits, padding 5 to 05 but leaving 123 whole.
        QTest::newRow("two digits") << "00" << 5.0 << c << "05";
        QTest::newRow("two digits, more") << "00" << 123.0 << c << "123";
        // The leading blanks of the positive section and the trailing blanks of the negative one
        // both stay in the output.
        QTest::newRow("collections positive") << "  ,0.00;-,0.00  " << 1500.0 << c << "  1,500.00";
        QTest::newRow("collections negative") << "  ,0.00;-,0.00  " << -1500.0 << c << "-1,500.00  ";
        // The French locale groups with a narrow no-break space (U+202F) and uses a decimal comma.
        QTest::newRow("French separators") << ",0.00" << 1234.5 << "fr_FR" << QString::fromUtf8("1\u202F234,50");
        QTest::newRow("Algerian separators") << ",0.00" << 1234.5 << "ar_DZ"
                                             << "1.234,50";
    }

    void displayFormats()
    {
        QFETCH(QString, format);
        QFETCH(double, value);
        QFETCH(QString, locale);
        QFETCH(QString, expected);
        QCOMPARE(formatNumber(value, format, QLocale(locale)), expected);
    }

    void applicationTitle_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("title");
        // The folder part is dropped, the name is cut at its first dot, and every letter after the
        // first is lowered while the first is kept: TALVO gives Talvo, talvoPOS gives talvopos.
        QTest::newRow("upper case name") << "/opt/talvo/TALVO"
                                         << "Talvo";
        QTest::newRow("extension dropped") << "C:/caisse/TALVO.exe"
                                           << "Talvo";
        QTest::newRow("cut at the first dot") << "/usr/bin/Caisse.v2.bin"
                                              << "Caisse";
        QTest::newRow("first letter kept") << "talvoPOS"
                                           << "talvopos";
    }

    void applicationTitle()
    {
        QFETCH(QString, program);
        QFETCH(QString, title);
        QCOMPARE(applicationTitleFor(program), title);
    }

    void ean13()
    {
        // Under the EAN-13 rule the twelve digits are weighted 1,3,1,3 from the left:
        // 4+0+0+18+3+24+1+9+3+9+9+9 = 89, and 10 − 9 = 1 is the check digit.
        QCOMPARE(ean13CheckDigit(QStringLiteral("400638133393")), 1);
        QVERIFY(isValidEan13(QStringLiteral("4006381333931")));
        // Each of these is refused: the same digits with the wrong check digit, twelve digits
        // only, and a letter in place of a digit.
        QVERIFY(!isValidEan13(QStringLiteral("4006381333932")));
        QVERIFY(!isValidEan13(QStringLiteral("400638133393")));
        QVERIFY(!isValidEan13(QStringLiteral("40063813339A1")));
    }

    void textLines_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        // CR LF, LF and lone CR each end a line; a final break adds no empty line, while an empty
        // line between two breaks is kept.
        QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n\r\nd\r\n") << QStringList { "a", "b", "", "d" };
        QTest::newRow("LF, no final break") << QByteArray("a\nb\n\nd") << QStringList { "a", "b", "", "d" };
        QTest::newRow("CR") << QByteArray("a\rb\r\rd\r") << QStringList { "a", "b", "", "d" };
        QTest::newRow("blanks kept") << QByteArray(" a \n\tb\n\nd  \n") << QStringList { " a ", "\tb", "", "d  " };
        // Valid UTF-8 is read as UTF-8, and a leading byte order mark is dropped.
        QTest::newRow("UTF-8") << QByteArray("Caisse \xc3\xa9t\xc3\xa9\n")
                               << QStringList { QString::fromUtf8("Caisse été") };
        QTest::newRow("UTF-8 with BOM") << QByteArray("\xef\xbb\xbfx\n") << QStringList { "x" };
        // Bytes that are not valid UTF-8 are read as Windows-1252, where 0xE9 is é and 0x80 is the
        // euro sign.
        QTest::newRow("Windows-1252") << QByteArray("Caisse \xe9t\xe9 \x80\n")
                                      << QStringList { QString::fromUtf8("Caisse été €") };
        // An empty file gives no lines at all, not one empty line.
        QTest::newRow("empty") << QByteArray() << QStringList {};
    }

    void textLines()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        QTemporaryDir folder;
        // Every row writes Ch.txt into a fresh temporary folder, so no earlier row's file is left
        // over.
        const QString path = folder.filePath(QStringLiteral("Ch.txt"));
        writeFile(path, bytes);
        QCOMPARE(readTextLines(path), lines);
    }

    // What is not a small ordinary file is refused in French, at once: a pipe
    // would block the start-up, a device or a huge file fill the memory.
    void unreadableFilesAreRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<Said::Kind>("said");
        QTest::newRow("missing") << "missing" << Said::Kind::FileMissing;
        QTest::newRow("a pipe") << "fifo" << Said::Kind::FileNotRegular;
        QTest::newRow("a device") << "device" << Said::Kind::FileNotRegular;
        QTest::newRow("a folder") << "folder" << Said::Kind::FileNotRegular;
        QTest::newRow("too large") << "large" << Said::Kind::FileTooLarge;
    }

    void unreadableFilesAreRefused()
    {
        QFETCH(QString, kind);
        QFETCH(Said::Kind, said);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("Ch.txt"));
        // Each row builds one kind of path before the read, and "missing" builds nothing. mkfifo
        // needs a POSIX system. The device row is a symbolic link to /dev/zero, so the check has
        // to look at what the link points to. The large file is settingsFileBound + 1 bytes, one
        // over the bound.
        if (kind == "fifo")
            QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else if (kind == "device")
            QVERIFY(QFile::link("/dev/zero", path));
        else if (kind == "folder")
            QVERIFY(QDir(folder.path()).mkdir("Ch.txt"));
        else if (kind == "large")
            writeFile(path, QByteArray(settingsFileBound + 1, 'x'));
        // The timer checks that the refusal comes at once: opening a pipe for reading waits for a
        // writer, and /dev/zero never ends, so reading either one would run past the one-second
        // bound below.
        QElapsedTimer clock;
        clock.start();
        try {
            readTextLines(path);
            QFAIL("read");
        } catch (const AppError &error) {
            QCOMPARE(error.kind(), said);
            // The error's first argument is the path, checked by its file name; on failure the
            // error's technical text is printed.
            QVERIFY2(error.outcome().args.value(0).toString().endsWith(QStringLiteral("Ch.txt")),
                qPrintable(error.outcome().technical()));
        }
        QVERIFY(clock.elapsed() < 1000);
    }

    // A fake /sys and /run/udev: the loop, zram and device-mapper devices are
    // not disks; sda comes before sdb; the second disk's serial comes from udev.
    void diskSerials()
    {
        QTemporaryDir root;
        // Each fake block device gets a dev file holding major:minor and, when hasDevice is set, a
        // device folder; loop0 and zram0 get neither folder.
        const auto disk = [&](const QString &name, const QByteArray &dev, bool hasDevice) {
            writeFile(root.filePath("sys/block/" + name + "/dev"), dev + "\n");
            if (hasDevice)
                QDir().mkpath(root.filePath("sys/block/" + name + "/device"));
        };
        disk("loop0", "7:0", false);
        disk("zram0", "253:0", false);
        // dm-0 has a device folder, yet it must still be left out.
        disk("dm-0", "254:1", true);
        // sdb is created before sda, so the expected sda, sdb order has to come from sorting
        // rather than from creation.
        disk("sdb", "8:16", true);
        disk("sda", "8:0", true);
        // The udev record is named b plus sdb's 8:16; of its two serials, ID_SERIAL_SHORT is the
        // one expected.
        writeFile(root.filePath("run/udev/data/b8:16"),
            "S:disk/by-id/x\nE:ID_SERIAL=WDC_WD10-WX31\nE:ID_SERIAL_SHORT=WX31\n");

        DiskSerialReader reader(root.path());
        QCOMPARE(reader.physicalDisks(), (QStringList { "sda", "sdb" }));

        // The first disk gives nothing: the second one's, read from udev.
        QCOMPARE(reader.stationIdentifier(), QStringLiteral("WX31"));

        // SATA: the unit serial number page, four header bytes then the serial, blank padded.
        writeFile(
            root.filePath("sys/block/sda/device/vpd_pg80"), QByteArray("\x00\x80\x00\x14", 4) + "  S3Z9NB0K123456A   ");
        // Once sda gives a serial it takes over from sdb's udev value, since sda comes first.
        QCOMPARE(reader.stationIdentifier(), QStringLiteral("S3Z9NB0K123456A"));

        // NVMe: the serial attribute wins, cut to the 30 characters a station identifier holds.
        writeFile(root.filePath("sys/block/sda/device/serial"), QByteArray(40, 'N') + "\n");
        // Forty N characters plus a newline come back as exactly 30.
        QCOMPARE(reader.stationIdentifier(), QString(30, QLatin1Char('N')));
    }

    void noDiskGivesAnEmptyIdentifier()
    {
        QTemporaryDir root;
        // A root with no sys/block has no disks, and the identifier is empty rather than an error.
        QCOMPARE(DiskSerialReader(root.path()).stationIdentifier(), QString());
    }

    void lastIpv4AddressIsKept()
    {
        const QList<QHostAddress> addresses { QHostAddress("192.168.1.10"), QHostAddress("::1"),
            QHostAddress("10.0.0.5"), QHostAddress("fe80::1") };
        QCOMPARE(lastIpv4Address(addresses), QStringLiteral("10.0.0.5"));
        // A list with no IPv4 address gives an empty string.
        QCOMPARE(lastIpv4Address({ QHostAddress("::1") }), QString());
    }
};

// Runs the tests under a QCoreApplication with no GUI; the moc include supplies the Q_OBJECT code
// for a class defined in a .cpp file.
QTEST_GUILESS_MAIN(TestPlatform)
#include "test_platform.moc"
