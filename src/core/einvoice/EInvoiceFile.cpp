// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/einvoice/EInvoiceFile.h"

#include "core/csv/CsvImport.h"
#include "core/util/Exception.h"
#include "core/util/Numbers.h"
#include "core/util/TextCodec.h"

#include <QCoreApplication>
#include <QHash>
#include <QRegularExpression>

namespace EInvoiceFile {

namespace {
// Added to a year of two or three digits to turn a ROC-calendar year y into y + 1911.
constexpr int kRocYearOffset = 1911;

// The names each column goes by in the versions of the file seen so far.
const QStringList kNumber = { QStringLiteral("發票號碼") };
const QStringList kDate = { QStringLiteral("發票日期") };
const QStringList kTotal = { QStringLiteral("總金額"), QStringLiteral("發票金額"), QStringLiteral("金額") };
const QStringList kStatus = { QStringLiteral("發票狀態"), QStringLiteral("狀態") };
const QStringList kSeller
    = { QStringLiteral("商店店名"), QStringLiteral("賣方名稱"), QStringLiteral("商店名稱"), QStringLiteral("店名") };
const QStringList kAllowance = { QStringLiteral("折讓金額"), QStringLiteral("折讓") };
const QStringList kSubtotal = { QStringLiteral("小計"), QStringLiteral("金額") };
const QStringList kItemName = { QStringLiteral("品項名稱"), QStringLiteral("品名") };

// The field names of one header line. A data line's fields line up with these shifted by one,
// because the data line's field 0 is its M or D tag.
struct Header {
    QStringList names; // without the tag
    // For the D header, a trailing separator means every complete item line also ends with one;
    // parse uses this to tell when an item name broken over lines has ended.
    bool endsWithSeparator = false;
    int column(const QStringList &aliases) const
    {
        // Aliases are tried in order and the first one present wins; -1 when none is present.
        for (const QString &a : aliases)
            if (const qsizetype i = names.indexOf(a); i >= 0)
                return int(i) + 1; // data fields keep their tag at 0
        return -1;
    }
};

// One M or D data line as read, before it is split into fields.
struct Record {
    int line = 0;
    bool invoice = false; // M, else D
    // The trimmed line, plus any continuation lines of a broken item name, each appended after a
    // newline.
    QString raw;
    bool open = false; // an item name broken over lines, not ended yet
};

bool isMHeader(const QString &line)
{
    return line.startsWith(QStringLiteral("表頭=M"));
}

bool isDHeader(const QString &line)
{
    return line.startsWith(QStringLiteral("明細=D")) || line.startsWith(QStringLiteral("表頭=D"));
}

// Trims the field, then removes one pair of enclosing double quotes and turns each doubled quote
// inside into one: ` "x""y" ` becomes x"y.
QString cleanField(QString field)
{
    field = field.trimmed();
    if (field.size() >= 2 && field.startsWith(u'"') && field.endsWith(u'"'))
        field = field.mid(1, field.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\"")).trimmed();
    return field;
}

// Drops an empty last field left by a trailing separator, then drops the tag at field 0; the names
// that remain are cleaned like data fields.
Header readHeader(const QString &line, QChar separator)
{
    Header h;
    QStringList fields = line.split(separator);
    h.endsWithSeparator = fields.size() > 1 && fields.last().trimmed().isEmpty();
    if (h.endsWithSeparator)
        fields.removeLast();
    fields.removeFirst();
    for (const QString &f : fields)
        h.names << cleanField(f);
    return h;
}

// A column of -1 gives an empty text, and so does a column past the line's end, because value()
// returns an empty string there.
QString field(const QStringList &fields, int column)
{
    return column >= 0 ? cleanField(fields.value(column)) : QString();
}

// Invoice numbers are compared in upper case without dashes or spaces, so "ab-12 34" and "AB1234"
// match when items are joined to invoices.
QString normalNumber(const QString &text)
{
    QString n = text.toUpper();
    n.remove(u'-');
    n.remove(u' ');
    return n;
}
}

bool Invoice::voided() const
{
    return status.contains(QStringLiteral("作廢"));
}

bool Invoice::unknownStatus() const
{
    // An invoice with no status column, a voided status or an allowance status is never unknown;
    // only the remaining statuses are checked against the list.
    if (!hasStatus || voided() || status.contains(QStringLiteral("折讓")))
        return false;
    // ASCII and full-width brackets, spaces and punctuation are removed first, so a status written
    // with a space or parentheses between its words still equals one of the listed forms exactly.
    static const QRegularExpression marks(QStringLiteral("[\\s()（）、，,.。:：-]"));
    QString words = status;
    words.remove(marks);
    // What the platform writes for an invoice issued, confirmed or not.
    static const QStringList issued = { QStringLiteral("開立"), QStringLiteral("已開立"), QStringLiteral("開立已確認"),
        QStringLiteral("已開立已確認"), QStringLiteral("已確認"), QStringLiteral("確認"), QStringLiteral("正常") };
    return !issued.contains(words);
}

// Only the first 4096 characters, and at most ten lines of them, are looked at. A byte order mark
// on any of these lines is dropped before the M header test.
bool looksLikeDownload(const QString &text)
{
    const QStringList lines = splitLines(text.left(4096));
    for (qsizetype i = 0; i < std::min<qsizetype>(lines.size(), 10); ++i) {
        QString line = lines[i];
        if (line.startsWith(QChar(0xFEFF)))
            line.remove(0, 1);
        if (isMHeader(line.trimmed()))
            return true;
    }
    return false;
}

QDate parseDate(const QString &text)
{
    // Two to four digits of year, then two of month and two of day, with nothing else. Any other
    // text goes to the CSV import's date reader, and an impossible month or day gives an invalid
    // QDate.
    static const QRegularExpression compact(QStringLiteral("^([0-9]{2,4})([0-9]{2})([0-9]{2})$"));
    const QString t = Numbers::asciiForms(text).trimmed();
    const auto m = compact.match(t);
    if (!m.hasMatch())
        return CsvImport::parseDate(t);
    int year = m.captured(1).toInt();
    // Eight digits are a Western year; fewer the ROC calendar's.
    if (m.captured(1).size() < 4)
        year += kRocYearOffset;
    return QDate(year, m.captured(2).toInt(), m.captured(3).toInt());
}

std::optional<qint64> parseCents(const QString &text)
{
    // Read as the CSV import reads amounts: full-width digits and separators too.
    const auto d = Numbers::readDecimal(text.trimmed());
    // More than two fraction digits is refused rather than rounded, so "1.005" gives nothing.
    if (!d || d->fraction.size() > 2)
        return std::nullopt;
    bool ok = false;
    const qint64 whole = d->whole.toLongLong(&ok);
    // A whole part above 100 billion is refused, which keeps whole * 100 well inside qint64.
    if (!ok || whole > 100'000'000'000LL)
        return std::nullopt;
    // The fraction is padded to two digits: "12.5" gives 1200 + 50 = 1250 cents, and "12" gives
    // 1200 + 0.
    const qint64 cents = whole * 100 + d->fraction.leftJustified(2, u'0').toInt();
    return d->negative ? -cents : cents;
}

// Works in two passes. The first sorts lines into M and D records, following the headers and
// joining item names broken over lines. The second makes one Invoice per M record and hangs each D
// record on its invoice, or keeps it as an orphan with a reason.
Content parse(const QString &text, const Progress &progress)
{
    const QStringList lines = splitLines(text);
    std::optional<Header> mHeader;
    std::optional<Header> dHeader;
    QChar separator;
    QList<Record> records;
    QList<Orphan> longLines;
    // Progress is counted in lines: once before the loop, every 1024 lines, and once at the end. A
    // false answer throws Cancelled, so no Content is returned.
    const auto goOn = [&](qint64 done) {
        if (progress && !progress(done, lines.size()))
            throw CsvImport::Cancelled(QCoreApplication::translate("EInvoiceFile", "已停止讀取檔案。"));
    };
    goOn(0);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0 && i % 1024 == 0)
            goOn(i);
        QString line = lines[i];
        // A byte order mark is dropped only from the first line.
        if (i == 0 && line.startsWith(QChar(0xFEFF)))
            line.remove(0, 1);
        // A line over kMaxLineLength is never split. A header that long ends the parse with an
        // error. Any other long line becomes an orphan that shows only a 60-character preview.
        if (line.size() > kMaxLineLength) {
            const QString tooLong = QCoreApplication::translate(
                "EInvoiceFile", "第 %1 行有 %2 個字元，超過每行 %3 個字元的上限，這一行沒有讀取。")
                                        .arg(i + 1)
                                        .arg(Numbers::grouped(line.size()))
                                        .arg(Numbers::grouped(kMaxLineLength));
            if (line.startsWith(QStringLiteral("表頭=")))
                throw Exception(tooLong);
            // Its fields are not kept: a line of megabytes would be held again and shown.
            longLines << Orphan { int(i) + 1, QString(), QStringList { line.left(60) + QStringLiteral("…") }, tooLong };
            // The long line also closes any item name still open, so later lines are not joined
            // onto it.
            if (!records.isEmpty())
                records.last().open = false;
            continue;
        }
        const QString trimmed = line.trimmed();
        // While the last record's item name is open, each line that does not start a record or a
        // header is appended to it. The name stays open until a continuation line ends with the
        // separator.
        if (!records.isEmpty() && records.last().open) {
            // The platform writes line breaks of an item name as they are.
            Record &r = records.last();
            if (!trimmed.startsWith(QStringLiteral("M") + separator)
                && !trimmed.startsWith(QStringLiteral("D") + separator) && !isMHeader(trimmed) && !isDHeader(trimmed)) {
                r.raw += u'\n' + line;
                r.open = !trimmed.endsWith(separator);
                continue;
            }
            r.open = false;
        }
        if (isMHeader(trimmed)) {
            // The separator follows the tag: '|' in the platform's files, ',' in some converted copies.
            separator = trimmed.size() > 4 ? trimmed[4] : QChar(u'|');
            mHeader = readHeader(trimmed, separator);
            continue;
        }
        // Until an M header has set the separator nothing can be recognized, so D headers and data
        // lines before it are ignored.
        if (separator.isNull())
            continue;
        if (isDHeader(trimmed)) {
            dHeader = readHeader(trimmed, separator);
            continue;
        }
        if (trimmed.startsWith(QStringLiteral("M") + separator)) {
            records << Record { int(i) + 1, true, trimmed, false };
        } else if (trimmed.startsWith(QStringLiteral("D") + separator)) {
            // A D line is open only when its header ended with a separator and the line itself
            // does not. Without a trailing separator in the header there is no sign that a name
            // was cut.
            const bool open = dHeader && dHeader->endsWithSeparator && !trimmed.endsWith(separator);
            records << Record { int(i) + 1, false, trimmed, open };
        }
        // Anything else is a note the platform adds (masked numbers, a disclaimer).
    }
    // A file with no M header is rejected. The number, date and total columns are required as
    // well; status, seller and allowance columns are optional and read as empty when absent.
    if (!mHeader)
        throw Exception(QCoreApplication::translate(
            "EInvoiceFile", "這不是電子發票的載具消費明細檔：找不到以「表頭=M」開頭的表頭行。"));
    const int numberColumn = mHeader->column(kNumber);
    const int dateColumn = mHeader->column(kDate);
    const int totalColumn = mHeader->column(kTotal);
    for (const auto &[column, name] :
        { std::pair { numberColumn, kNumber.first() }, { dateColumn, kDate.first() }, { totalColumn, kTotal.first() } })
        if (column < 0)
            throw Exception(
                QCoreApplication::translate("EInvoiceFile", "載具消費明細檔的表頭沒有「%1」欄，無法匯入。").arg(name));
    const int statusColumn = mHeader->column(kStatus);
    const int sellerColumn = mHeader->column(kSeller);
    const int allowanceColumn = mHeader->column(kAllowance);
    const int dNumberColumn = dHeader ? dHeader->column(kNumber) : -1;
    const int subtotalColumn = dHeader ? dHeader->column(kSubtotal) : -1;
    const int nameColumn = dHeader ? dHeader->column(kItemName) : -1;
    // The item name can run to the line's end only when it is the last header field. With data
    // columns counted from 1, the last column's index equals names.size().
    const bool nameIsLast = dHeader && nameColumn == dHeader->names.size();

    Content content;
    content.orphans = longLines;
    // Only the first invoice with a given number receives items. Later invoices with the same
    // number are still listed but get none.
    QHash<QString, qsizetype> byNumber;
    // Items are held back until every M record has been read, so a D line may come before its
    // invoice in the file.
    QList<std::pair<Record, QStringList>> items;
    for (const Record &r : std::as_const(records)) {
        QStringList fields = r.raw.split(separator);
        if (!r.invoice) {
            items.append({ r, fields });
            continue;
        }
        Invoice inv;
        inv.line = r.line;
        // The source keeps the fields without the M tag.
        inv.source = fields.mid(1);
        inv.number = normalNumber(field(fields, numberColumn));
        inv.dateText = field(fields, dateColumn);
        inv.date = parseDate(inv.dateText);
        inv.sellerName = field(fields, sellerColumn);
        inv.status = field(fields, statusColumn);
        inv.hasStatus = statusColumn >= 0;
        inv.totalText = field(fields, totalColumn);
        inv.totalCents = parseCents(inv.totalText);
        // An allowance is marked by a status mentioning 折讓 or by a yes-like mark in the allowance
        // column. A number in that column is kept as positive cents whatever its sign.
        inv.allowanceFlag = inv.status.contains(QStringLiteral("折讓"));
        if (allowanceColumn >= 0) {
            const QString allowance = field(fields, allowanceColumn);
            if (const auto cents = parseCents(allowance))
                inv.allowanceCents = *cents < 0 ? -*cents : *cents;
            else if (QStringList {
                         QStringLiteral("是"), QStringLiteral("Y"), QStringLiteral("y"), QStringLiteral("有") }
                         .contains(allowance))
                inv.allowanceFlag = true;
        }
        if (!inv.number.isEmpty() && !byNumber.contains(inv.number))
            byNumber.insert(inv.number, content.invoices.size());
        content.invoices << std::move(inv);
    }
    for (auto &[r, fields] : items) {
        const QString number = normalNumber(field(fields, dNumberColumn));
        const auto it = byNumber.constFind(number);
        // The D header is checked first, so without a usable D header every item becomes an
        // orphan, even when its invoice exists.
        if (!dHeader || subtotalColumn < 0 || nameColumn < 0) {
            content.orphans << Orphan { r.line, number, fields.mid(1),
                QCoreApplication::translate("EInvoiceFile",
                    "檔案沒有說明明細各欄的「明細=D」表頭（或其中缺少小計、品項名稱欄），這行明細沒有讀取。") };
            continue;
        }
        if (it == byNumber.constEnd()) {
            content.orphans << Orphan { r.line, number, fields.mid(1),
                QCoreApplication::translate("EInvoiceFile", "找不到發票「%1」的表頭（M）行，這行明細沒有匯入。")
                    .arg(number) };
            continue;
        }
        Item item;
        item.line = r.line;
        // A name with the separator in it (only the comma form can have one) runs to the line's end.
        QStringList nameParts = nameIsLast ? fields.mid(nameColumn) : QStringList { fields.value(nameColumn) };
        // The empty field left by the line-ending separator is not part of the name.
        if (nameIsLast && nameParts.size() > 1 && nameParts.last().trimmed().isEmpty() && dHeader->endsWithSeparator)
            nameParts.removeLast();
        item.name = cleanField(nameParts.join(separator));
        // Line breaks kept inside a broken name become spaces.
        item.name.replace(u'\n', u' ');
        // An unreadable subtotal counts as zero cents.
        item.cents = parseCents(field(fields, subtotalColumn)).value_or(0);
        content.invoices[*it].items << item;
    }
    // The answer of this last progress call is ignored, because the work is already done.
    if (progress)
        progress(lines.size(), lines.size());
    return content;
}

// Gives the amount paid, which is the total less any allowance, and the allowance itself, both
// rounded to whole units; nothing when no total can be found.
std::optional<Amount> amount(const Invoice &invoice)
{
    qint64 positives = 0;
    qint64 negatives = 0;
    for (const Item &i : invoice.items)
        (i.cents < 0 ? negatives : positives) += i.cents;
    const qint64 itemSum = positives + negatives;
    std::optional<qint64> total = invoice.totalCents;
    // The item sum stands in for the total only when the total field is empty and the invoice has
    // items. A total that is present but unreadable gives no amount.
    if (!total && invoice.totalText.isEmpty() && !invoice.items.isEmpty())
        total = itemSum;
    if (!total)
        return std::nullopt;
    qint64 allowance = 0;
    // The allowance is taken from the first case that applies: a nonzero allowance column; the
    // negative items when the positive items alone equal the total; or, for a flagged allowance,
    // how far the items fall short of the total. With total 12000 and the items above, the
    // allowance is 1500 and cents is 10500.
    if (invoice.allowanceCents && *invoice.allowanceCents != 0)
        allowance = *invoice.allowanceCents;
    else if (negatives < 0 && positives == *total)
        // Negative item lines the stated amount does not include yet.
        allowance = -negatives;
    else if (invoice.allowanceFlag && !invoice.items.isEmpty() && itemSum < *total)
        allowance = *total - itemSum;
    const qint64 cents = *total - allowance;
    // Rounds half away from zero: 10500 gives 105, 1250 gives 13, -1250 gives -13 and 1249 gives
    // 12.
    const auto dollars = [](qint64 c) { return c >= 0 ? (c + 50) / 100 : -((-c + 50) / 100); };
    return Amount { dollars(cents), dollars(allowance) };
}

}
