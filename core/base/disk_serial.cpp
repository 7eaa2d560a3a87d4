/*
 * Finds a station identifier from disk serial numbers under a root folder. It lists the block
 * devices under sys/block that have a device link, sorts them naturally, and picks one by drive
 * number. The serial is then read from sysfs attribute files, or from the udev record named after
 * the device's major:minor. readAll yields empty bytes for a missing or unreadable file, so a
 * missing source gives an empty string and the next source is tried.
 */
#include "core/base/disk_serial.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const int maxIdentifierLength = 30;

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString printable(const QByteArray &bytes)
{
    // Keeps only printable ASCII, which drops the newline that ends sysfs values and any NUL
    // padding, then trims spaces: "  ABC123\n" gives "ABC123".
    QString text;
    for (char c : bytes) {
        if (c >= 0x20 && c < 0x7F)
            text.append(QLatin1Char(c));
    }
    return text.trimmed();
}

bool isVirtualName(const QString &name)
{
    // The test is by prefix, so names such as "dm-0", "md127" and "sr0" are dropped before the
    // device link is even checked.
    static const char *const prefixes[] = { "loop", "ram", "zram", "dm-", "md", "sr", "nbd" };
    for (const char *prefix : prefixes) {
        if (name.startsWith(QLatin1String(prefix)))
            return true;
    }
    return false;
}

} // namespace

DiskSerialReader::DiskSerialReader(const QString &root)
    : m_root(root)
{
}

QStringList DiskSerialReader::physicalDisks() const
{
    QDir block(m_root + QStringLiteral("/sys/block"));
    QStringList disks;
    for (const QString &name : block.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System)) {
        // A disk of a real or virtual controller has a device link; loop and
        // memory devices have none.
        if (!isVirtualName(name) && QFileInfo::exists(block.filePath(name + QStringLiteral("/device"))))
            disks.append(name);
    }
    // Numeric mode puts "nvme2n1" before "nvme10n1", which plain string order would reverse.
    QCollator natural;
    natural.setNumericMode(true);
    std::sort(
        disks.begin(), disks.end(), [&](const QString &a, const QString &b) { return natural.compare(a, b) < 0; });
    return disks;
}

QString DiskSerialReader::diskPath(int driveNumber) const
{
    const QStringList disks = physicalDisks();
    // A drive number out of range gives an empty path, and both serial readers turn that into an
    // empty serial.
    if (driveNumber < 0 || driveNumber >= disks.size())
        return QString();
    return m_root + QStringLiteral("/sys/block/") + disks[driveNumber];
}

QString DiskSerialReader::serialFromSysfs(int driveNumber) const
{
    const QString disk = diskPath(driveNumber);
    if (disk.isEmpty())
        return QString();
    // NVMe and most SCSI disks, then virtio disks.
    for (const char *attribute : { "/device/serial", "/serial" }) {
        const QString serial = printable(readAll(disk + QLatin1String(attribute)));
        if (!serial.isEmpty())
            return serial;
    }
    // SATA disks through libata: the unit serial number page (four header bytes).
    const QByteArray page = readAll(disk + QStringLiteral("/device/vpd_pg80"));
    // A page of four bytes or fewer holds no serial.
    return page.size() > 4 ? printable(page.mid(4)) : QString();
}

QString DiskSerialReader::serialFromUdev(int driveNumber) const
{
    const QString disk = diskPath(driveNumber);
    if (disk.isEmpty())
        return QString();
    // The "dev" file holds "major:minor", for example "8:0", and the udev record is then the file
    // "b8:0".
    const QString majorMinor = printable(readAll(disk + QStringLiteral("/dev")));
    const QByteArray record = readAll(m_root + QStringLiteral("/run/udev/data/b") + majorMinor);
    QString serial;
    for (const QByteArray &line : record.split('\n')) {
        // ID_SERIAL_SHORT is returned as soon as it is found; ID_SERIAL is only the fallback, and
        // the last one seen wins. The offsets 18 and 12 are the lengths of the key prefixes.
        if (line.startsWith("E:ID_SERIAL_SHORT="))
            return printable(line.mid(18));
        if (line.startsWith("E:ID_SERIAL="))
            serial = printable(line.mid(12));
    }
    return serial;
}

QString DiskSerialReader::stationIdentifier() const
{
    QString serial = serialFromSysfs(0);
    if (serial.isEmpty())
        serial = serialFromUdev(1);
    return serial.left(maxIdentifierLength);
}
