/*
 * Turns a report layout and a list of SQL rows into a one-page PreparedReport measured in
 * millimetres, then draws that page on a printer, PDF or image device. prepareReport walks the
 * rows and hands each band to a Composer with a Scope, which is the current row plus the rows that
 * sums and counts run over. The Composer keeps the running vertical position, so bands stack in
 * the order they are placed. Bracketed expressions in object texts are replaced with values at
 * preparation time, and text height is measured then too. paintReport later only scales the stored
 * rectangles from mm to device dots and draws each item according to its kind.
 */
#include "gui/report/report_render.h"

#include "core/base/display_format.h"
#include "core/base/ean13.h"

#include <QDateTime>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <zint.h>

namespace {

QFont fontOf(const ReportObject &object)
{
    // Both measuring and painting go through this function, so a stretched text's measured height
    // and its drawn height use the same font. An empty family falls back to one fixed face.
    QFont font(object.fontFamily.isEmpty() ? QStringLiteral("DejaVu Sans") : object.fontFamily);
    font.setPointSizeF(object.fontSize);
    font.setBold(object.bold);
    font.setUnderline(object.underline);
    return font;
}

// A number or a date keeps its own order inside a right-to-left text: its digits,
// grouping blanks and sign stay together, left to right.
QString isolatedLeftToRight(const QString &text)
{
    // An empty text is returned unchanged, so an empty field adds no invisible isolate marks.
    // Otherwise the text is wrapped in U+2066 (left-to-right isolate) and U+2069 (pop directional
    // isolate).
    return text.isEmpty() ? text : QChar(0x2066) + text + QChar(0x2069);
}

bool isNumberOrDate(const QVariant &value)
{
    // Only strings and byte arrays count as text. Every other non-null type, such as numbers,
    // dates and booleans, gets isolated from the surrounding right-to-left text. A null value
    // returns false.
    switch (value.typeId()) {
    case QMetaType::QString:
    case QMetaType::QByteArray:
        return false;
    default:
        return !value.isNull();
    }
}

QString formatValue(const QVariant &value, const ReportObject &object)
{
    if (value.isNull())
        return QString();
    // Dates and date-times always use a fixed day/month/year pattern, whatever the object's
    // format.
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    bool isNumber = false;
    const double number = value.toDouble(&isNumber);
    // A string is shown as written even when it parses as a number, and so is any value when the
    // object has no format. For example, a null-format total of 5.0 comes out as "5".
    if (!isNumber || object.format.isEmpty() || value.typeId() == QMetaType::QString)
        return value.toString();
    const QLocale locale = numberLocale();
    // With "%g", the number gets up to 12 significant digits, and only the decimal point is
    // localised. No grouping is applied.
    if (object.format == QLatin1String("%g")) {
        QString text = QString::number(number, 'g', 12);
        return text.replace(QLatin1Char('.'), locale.decimalPoint());
    }
    // "%2.2n": two decimals, thousands grouped with the object's separator.
    QString text = formatNumber(number, QStringLiteral(",0.00"), QLocale::c());
    // An object with an empty thousandsSeparator uses the locale's group separator.
    const QString group = object.thousandsSeparator.isEmpty() ? locale.groupSeparator() : object.thousandsSeparator;
    text.replace(QLatin1Char(','), QChar(0x1));
    text.replace(QLatin1Char('.'), locale.decimalPoint());
    return text.replace(QChar(0x1), group);
}

// The values a band's expressions read: the row in hand and the rows its sums
// and counts run over.
struct Scope
{
    // Null when there are no rows at all, for instance when a title or footer is placed over an
    // empty dataset. A field read through it then yields an empty string.
    const QSqlRecord *row = nullptr;
    QList<QSqlRecord> aggregated;
};

// Matches one innermost bracket pair with no nested bracket inside it. Capture 1 is the expression
// between the brackets.
const QRegularExpression bracket(QStringLiteral(R"re(\[([^\[\]]*)\])re"));
// Only capture 2, the quoted field name, is used. The dataset name before the dot is matched but
// never checked.
const QRegularExpression fieldRef(QStringLiteral(R"re(^\s*(\w+)\."(\w+)"\s*$)re"));
// The band name after the comma is matched but ignored. The sum always runs over the scope's
// aggregated rows.
const QRegularExpression sumRef(QStringLiteral(R"re(^\s*SUM\(\s*<(\w+)\."(\w+)">\s*,\s*\w+\s*\)\s*$)re"),
    QRegularExpression::CaseInsensitiveOption);
const QRegularExpression countRef(
    QStringLiteral(R"re(^\s*COUNT\(\s*\w+\s*\)\s*$)re"), QRegularExpression::CaseInsensitiveOption);
// Used only for group conditions. Each <Dataset."FIELD"> found contributes one field value to the
// group key.
const QRegularExpression conditionRef(QStringLiteral(R"re(<(\w+)\."(\w+)">)re"));

QString evaluate(const QString &text, const ReportObject &object, const Scope &scope)
{
    // Text outside brackets is copied unchanged. Each bracket is tried as a field, then a sum,
    // then a count. For example, "Total [SUM(<D."PRICE">,B)]" over rows whose prices are 2 and 3
    // becomes "Total " followed by the isolated, formatted 5.
    QString result;
    qsizetype at = 0;
    auto match = bracket.globalMatch(text);
    while (match.hasNext()) {
        const QRegularExpressionMatch part = match.next();
        result += text.mid(at, part.capturedStart() - at);
        at = part.capturedEnd();
        const QString inside = part.captured(1);
        if (const auto field = fieldRef.match(inside); field.hasMatch()) {
            // A field that is missing from the row, or a row that is null, gives a null value.
            // That formats to an empty string and is not isolated.
            const QVariant value = scope.row ? scope.row->value(field.captured(2)) : QVariant();
            const QString text = formatValue(value, object);
            result += isNumberOrDate(value) ? isolatedLeftToRight(text) : text;
        } else if (const auto sum = sumRef.match(inside); sum.hasMatch()) {
            double total = 0;
            for (const QSqlRecord &row : scope.aggregated)
                total += row.value(sum.captured(2)).toDouble();
            result += isolatedLeftToRight(formatValue(total, object));
        } else if (countRef.match(inside).hasMatch()) {
            // This counts the rows in scope. A detail band's scope holds only its own row, so
            // COUNT there is always 1.
            result += isolatedLeftToRight(QString::number(scope.aggregated.size()));
        } else {
            result += part.captured(0); // not an expression: shown as written
        }
    }
    return result + text.mid(at);
}

QString groupKey(const QString &condition, const QSqlRecord &row)
{
    QString key;
    auto match = conditionRef.globalMatch(condition);
    while (match.hasNext())
        key += row.value(match.next().captured(2)).toString() + QChar(0x1F);
    return key;
}

// Height in mm that a text needs at a width, wrapped.
double textHeight(const QString &text, const ReportObject &object, double widthMm)
{
    // The 1×1 image exists only to give font metrics a fixed 720 dpi device, independent of any
    // screen. Being static, it is built once.
    static QImage reference = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        image.setDotsPerMeterX(int(720 / 0.0254));
        image.setDotsPerMeterY(int(720 / 0.0254));
        return image;
    }();
    const double dotsPerMm = 720 / 25.4;
    const QFontMetricsF metrics(fontOf(object), &reference);
    // The height is capped only by the 1e6-dot box. The width in mm is converted to 720-dpi dots,
    // so 50 mm is about 1417 dots.
    const QRectF bounds = metrics.boundingRect(QRectF(0, 0, widthMm * dotsPerMm, 1e6), Qt::TextWordWrap, text);
    // Converts back to mm and adds 0.5 mm of slack.
    return bounds.height() / dotsPerMm + 0.5;
}

// Stacks bands down the page. m_y starts at the top margin and grows by each placed band's height.
// Items are appended to the report in placement order, which is also the order they are painted
// in. The Composer holds references, so the layout and the report must outlive it.
class Composer
{
public:
    Composer(const ReportLayout &layout, PreparedReport &report)
        : m_layout(layout)
        , m_report(report)
        , m_y(layout.marginTop)
    {
    }

    void place(const ReportBand *band, const Scope &scope)
    {
        // A band that the layout does not define places nothing and does not move m_y.
        if (!band)
            return;
        double height = band->height;
        QList<PreparedReport::Item> items;
        for (const ReportObject &object : band->objects) {
            PreparedReport::Item item { object,
                QRectF(m_layout.marginLeft + object.left, m_y + object.top, object.width,
                    object.kind == ReportObject::Line ? 0 : object.height),
                object.kind == ReportObject::Picture ? object.text : evaluate(object.text, object, scope) };
            if (object.stretch && object.kind == ReportObject::Text) {
                const double needed = textHeight(item.text, object, object.width);
                // Only a text that needs more room grows. The band then grows to the object's
                // bottom. For example, an object at top 2 with a needed height of 9 makes a band
                // of height 6 into one of height 11.
                if (needed > object.height) {
                    item.rect.setHeight(needed);
                    height = std::max(height, object.top + needed);
                }
            }
            items.append(item);
        }
        m_report.items.append(items);
        m_y += height;
    }

    double bottom() const { return m_y; }

private:
    const ReportLayout &m_layout;
    PreparedReport &m_report;
    double m_y;
};

void drawBarcode(QPainter &painter, const QRectF &rect, const PreparedReport::Item &item)
{
    // Removes the isolate marks that evaluate adds around numbers, so the zint library receives
    // only the code's own characters.
    const QString code = item.text.trimmed().remove(QChar(0x2066)).remove(QChar(0x2069));
    if (code.isEmpty())
        return; // a receipt with no sale has no barcode
    // A 12-character code is passed to zint without further checks. Any other length must pass
    // isValidEan13.
    const bool valid = code.size() == 12 || isValidEan13(code);
    zint_symbol *symbol = valid ? ZBarcode_Create() : nullptr;
    if (symbol) {
        symbol->symbology = BARCODE_EANX;
        symbol->show_hrt = item.object.showDigits ? 1 : 0;
        const QByteArray data = code.toLatin1();
        // zint returns values below 5 for warnings, so only 5 and above count as failures. A
        // symbol that produced no vector is also dropped. On either kind of failure, the symbol is
        // freed here before falling back to text.
        if (ZBarcode_Encode(symbol, reinterpret_cast<const unsigned char *>(data.constData()), int(data.size())) >= 5
            || ZBarcode_Buffer_Vector(symbol, 0) >= 5 || !symbol->vector) {
            ZBarcode_Delete(symbol);
            symbol = nullptr;
        }
    }
    if (!symbol) {
        // Never an empty space in silence: say what could not be drawn.
        painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 6));
        painter.drawText(rect, Qt::AlignCenter | Qt::TextWordWrap, QStringLiteral("code-barre invalide : ") + code);
        return;
    }
    const zint_vector *vector = symbol->vector;
    // zint's vector units are stretched independently on each axis to fill the item's rectangle,
    // so the aspect ratio is not kept.
    const double sx = rect.width() / vector->width;
    const double sy = rect.height() / vector->height;
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    for (const zint_vector_rect *bar = vector->rectangles; bar; bar = bar->next)
        painter.drawRect(
            QRectF(rect.left() + bar->x * sx, rect.top() + bar->y * sy, bar->width * sx, bar->height * sy));
    QFont digits(QStringLiteral("DejaVu Sans"));
    for (const zint_vector_string *string = vector->strings; string; string = string->next) {
        digits.setPixelSize(std::max(1, int(string->fsize * sy)));
        painter.setFont(digits);
        const QString text = QString::fromLatin1(reinterpret_cast<const char *>(string->text), string->length);
        // A string with no width of its own spans the whole symbol's width.
        const double width = (string->width > 0 ? string->width : vector->width) * sx;
        const double x = rect.left() + string->x * sx;
        // halign 1 anchors the box's left edge at x, 2 anchors its right edge, and any other value
        // centres the box on x. The box sits above string->y by one font size and is 1.2 font
        // sizes tall, with the text drawn at its bottom.
        const QRectF box(string->halign == 1 ? x
                : string->halign == 2        ? x - width
                                             : x - width / 2,
            rect.top() + string->y * sy - string->fsize * sy, width, string->fsize * sy * 1.2);
        painter.setPen(Qt::black);
        painter.drawText(box, Qt::AlignHCenter | Qt::AlignBottom, text);
    }
    // Only the success path reaches this point. The failure path returned earlier after freeing
    // the symbol or never creating one.
    ZBarcode_Delete(symbol);
}

QImage pictureOf(const PreparedReport::Item &item)
{
    // The image is loaded from the path held in the item's text on every paint. A file that cannot
    // be loaded gives a null image, which is returned as is.
    QImage image(item.text);
    if (image.isNull() || !item.object.transparentWhite)
        return image;
    image = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Only the RGB bits are compared, so any fully white pixel becomes transparent
            // whatever its original alpha.
            if ((line[x] & 0xFFFFFF) == 0xFFFFFF)
                line[x] = qRgba(255, 255, 255, 0);
        }
    }
    return image;
}

} // namespace

PreparedReport prepareReport(const ReportLayout &layout, const QList<QSqlRecord> &rows)
{
    PreparedReport report;
    report.width = layout.pageWidth;
    report.printer = layout.printer;
    Composer composer(layout, report);
    const ReportBand *groupHeader = layout.band(ReportBand::GroupHeader);
    const ReportBand *groupFooter = layout.band(ReportBand::GroupFooter);
    const ReportBand *detail = layout.band(ReportBand::DetailData);

    // The title sees the first row for its fields and all the rows for its sums and counts.
    composer.place(layout.band(ReportBand::ReportTitle), { rows.isEmpty() ? nullptr : &rows.first(), rows });
    QList<QSqlRecord> group;
    QString key;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QString rowKey = groupHeader ? groupKey(groupHeader->condition, rows[i]) : QString();
        // The first row always opens a group. Later rows open one only when their key differs from
        // the previous row's key. Without a group header the key stays empty, so all the rows form
        // a single group.
        if (i == 0 || rowKey != key) {
            if (i > 0)
                composer.place(groupFooter, { &group.last(), group });
            group.clear();
            key = rowKey;
            // A group header has no aggregated rows, so its sums are 0 and its counts are 0.
            composer.place(groupHeader, { &rows[i], {} });
        }
        group.append(rows[i]);
        composer.place(detail, { &rows[i], { rows[i] } });
    }
    // Closes the last group. With no rows, no group footer is placed at all.
    if (!group.isEmpty())
        composer.place(groupFooter, { &group.last(), group });
    composer.place(layout.band(ReportBand::ReportFooter), { rows.isEmpty() ? nullptr : &rows.last(), rows });
    // The page is never shorter than the layout's page height, and it grows to fit the content
    // plus the bottom margin.
    report.height = std::max(layout.pageHeight, composer.bottom() + layout.marginBottom);
    return report;
}

void paintReport(QPainter &painter, QPaintDevice &device, const PreparedReport &report)
{
    // The horizontal resolution is used for both axes. Devices with different horizontal and
    // vertical dpi therefore draw with the horizontal scale.
    const double dotsPerMm = device.logicalDpiX() / 25.4;
    const auto toDevice = [&](const QRectF &mm) {
        return QRectF(mm.left() * dotsPerMm, mm.top() * dotsPerMm, mm.width() * dotsPerMm, mm.height() * dotsPerMm);
    };
    // The painter's state is restored at the end. Inside the loop, a frame's empty brush carries
    // over to the items that follow, while barcodes save and restore their own changes.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (const PreparedReport::Item &item : report.items) {
        const QRectF rect = toDevice(item.rect);
        const ReportObject &object = item.object;
        switch (object.kind) {
        case ReportObject::Line:
            // Line and frame widths are given in mm but are never thinner than one device unit.
            painter.setPen(QPen(Qt::black, std::max(1.0, 0.2 * dotsPerMm)));
            painter.drawLine(rect.topLeft(), rect.topRight());
            break;
        case ReportObject::Picture:
            painter.drawImage(rect, pictureOf(item));
            break;
        case ReportObject::Barcode:
            // drawBarcode changes the pen, brush and font, so they are restored afterwards.
            painter.save();
            drawBarcode(painter, rect, item);
            painter.restore();
            break;
        case ReportObject::Text: {
            if (const QColor shade(object.shade); shade.isValid())
                painter.fillRect(rect, shade);
            if (object.frame) {
                painter.setPen(QPen(Qt::black, std::max(1.0, 0.15 * dotsPerMm)));
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(rect);
            }
            painter.setPen(Qt::black);
            const double inset = 0.4 * dotsPerMm;
            // The 0.4 mm inset on each side applies to the text only. The shade and the frame
            // cover the full rectangle.
            const QRectF area = rect.adjusted(inset, 0, -inset, 0);
            // Right means right whatever the direction of the text.
            QTextOption option(object.align | Qt::AlignAbsolute | (object.stretch ? Qt::AlignTop : Qt::AlignVCenter));
            option.setTextDirection(object.rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
            QFont font = fontOf(object);
            if (object.stretch) {
                option.setWrapMode(QTextOption::WordWrap);
            } else {
                // One line that loses no character: smaller when it does not fit.
                option.setWrapMode(QTextOption::NoWrap);
                const double needed = QFontMetricsF(font, &device).horizontalAdvance(item.text);
                // For example, a 10 pt text needing 120 dots in a 100-dot area is redrawn at 10 ×
                // 100/120 × 0.98 ≈ 8.2 pt. The size never goes below 3 pt, so a very long text can
                // still overflow.
                if (needed > area.width() && needed > 0)
                    font.setPointSizeF(std::max(3.0, font.pointSizeF() * area.width() / needed * 0.98));
            }
            painter.setFont(font);
            painter.drawText(area, item.text, option);
            break;
        }
        }
    }
    painter.restore();
}

QImage renderReportImage(const PreparedReport &report, double dotsPerMm)
{
    // The pixel size is truncated from mm × dotsPerMm, so the default 8 gives 640 pixels for an 80
    // mm page.
    QImage image(int(report.width * dotsPerMm), int(report.height * dotsPerMm), QImage::Format_ARGB32);
    // The dots per metre are stored so that paintReport, which reads the device's logical dpi,
    // scales by roughly the same dotsPerMm as the image size.
    image.setDotsPerMeterX(int(dotsPerMm * 1000));
    image.setDotsPerMeterY(int(dotsPerMm * 1000));
    // ARGB32 starts uninitialised, so the page is filled white before painting.
    image.fill(Qt::white);
    QPainter painter(&image);
    paintReport(painter, image, report);
    return image;
}
