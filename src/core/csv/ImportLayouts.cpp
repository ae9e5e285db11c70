// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/csv/ImportLayouts.h"

#include "core/util/DataDir.h"
#include "core/util/IniFile.h"
#include "core/util/PrivateFiles.h"

#include <QCryptographicHash>

namespace ImportLayouts {

namespace {
// Keys inside each layout's section; FirstLine is only written, for people reading the file, and
// recall never reads it back.
const QString kColumns = QStringLiteral("Columns");
const QString kWithdrawal = QStringLiteral("Withdrawal");
const QString kDeposit = QStringLiteral("Deposit");
const QString kTypeRule = QStringLiteral("TypeRule");
const QString kMethod = QStringLiteral("Method");
const QString kHeader = QStringLiteral("Header");
const QString kFirstLine = QStringLiteral("FirstLine");

// A header line holds any character; its digest makes a section name the file can always hold.
QString sectionOf(const QStringList &firstLine)
{
    // Fields are joined with U+001F before hashing, so one field "a,b" and the two fields "a" and
    // "b" give different sections; the 32 hex digits keep the first 128 bits of the SHA-256
    // digest.
    return QString::fromLatin1(
        QCryptographicHash::hash(firstLine.join(QChar(0x1F)).toUtf8(), QCryptographicHash::Sha256).toHex().left(32));
}

// A stored column is accepted only as an integer from -1 (no column) to width - 1. With a
// five-field first line, "4" gives 4 while "5" or "x" gives nothing, so recall rejects the record.
std::optional<int> columnOf(const QString &text, int width)
{
    bool ok = false;
    const int c = text.toInt(&ok);
    if (!ok || c < -1 || c >= width)
        return std::nullopt;
    return c;
}
}

QString path()
{
    return userConfigDir() + QStringLiteral("/csv-import.ini");
}

std::optional<CsvImport::Options> recall(const QStringList &firstLine)
{
    const IniFile ini(path());
    if (!ini.exists())
        return std::nullopt;
    const QString section = sectionOf(firstLine);
    const int width = int(firstLine.size());
    // Columns are stored as one comma-separated number per Field, in enum order; any other count
    // means the record no longer fits this layout.
    const QStringList columns = ini.readString(section, kColumns, QString()).split(u',');
    if (columns.size() != CsvImport::FieldCount)
        return std::nullopt;
    CsvImport::Options o;
    for (int f = 0; f < CsvImport::FieldCount; ++f) {
        const auto c = columnOf(columns[f], width);
        if (!c)
            return std::nullopt;
        o.columns[f] = *c;
    }
    const auto withdrawal = columnOf(ini.readString(section, kWithdrawal, QStringLiteral("-1")), width);
    const auto deposit = columnOf(ini.readString(section, kDeposit, QStringLiteral("-1")), width);
    // A missing TypeRule reads as 0, BySign; a value past AllIncome rejects the whole record.
    const int rule = ini.readString(section, kTypeRule, QStringLiteral("0")).toInt();
    if (!withdrawal || !deposit || rule < 0 || rule > int(CsvImport::TypeRule::AllIncome))
        return std::nullopt;
    o.withdrawalColumn = *withdrawal;
    o.depositColumn = *deposit;
    o.typeRule = CsvImport::TypeRule(rule);
    // Options::rules is not stored, so a recalled choice always comes back with no rules.
    o.method = ini.readString(section, kMethod, QString());
    // Only an explicit "0" turns the header off; a missing key keeps hasHeader true.
    o.hasHeader = ini.readString(section, kHeader, QStringLiteral("1")) != QStringLiteral("0");
    return o;
}

void remember(const QStringList &firstLine, const CsvImport::Options &options)
{
    // The configuration folder is made before the ini file is opened, so the file has somewhere to
    // be written.
    makePrivatePath(userConfigDir());
    IniFile ini(path());
    const QString section = sectionOf(firstLine);
    QStringList columns;
    for (int c : options.columns)
        columns << QString::number(c);
    // The line itself, so a reader of the file knows which layout a section is.
    ini.writeString(section, kFirstLine, firstLine.join(u',').simplified().left(200));
    ini.writeString(section, kColumns, columns.join(u','));
    ini.writeString(section, kWithdrawal, QString::number(options.withdrawalColumn));
    ini.writeString(section, kDeposit, QString::number(options.depositColumn));
    ini.writeString(section, kTypeRule, QString::number(int(options.typeRule)));
    ini.writeString(section, kMethod, options.method);
    ini.writeString(section, kHeader, options.hasHeader ? QStringLiteral("1") : QStringLiteral("0"));
}

}
