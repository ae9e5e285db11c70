// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/sync/SyncFolder.h"

#include "core/util/Exception.h"
#include "core/util/IniFile.h"
#include "core/util/PrivateFiles.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSaveFile>

namespace SyncFolder {

namespace {
// The magic holds a space, so in a header it fills two fields; read() rejoins header[0] and
// header[1] with a space before comparing them with it.
const QByteArray kMagic = QByteArrayLiteral("jizhangbu-sync 1");
// The longest header line read() accepts, in bytes, counted up to the first newline.
constexpr qsizetype kMaxHeader = 256;
const QString kComputerFile = QStringLiteral("computer.json");

// One sync.ini in the data folder holds every ledger's place, one INI section per ledger.
QString iniPath(const QString &dataDir)
{
    return QDir(dataDir).filePath(QStringLiteral("sync.ini"));
}

QString tr(const char *text)
{
    return QCoreApplication::translate("Sync", text);
}
}

// With no sync.ini the Place is all empty, so isSet() is false; a missing key also reads as empty.
Place place(const QString &dataDir, const QString &ledger)
{
    const IniFile ini(iniPath(dataDir));
    if (!ini.exists())
        return {};
    return { ini.readString(ledger, QStringLiteral("folder"), {}),
        ini.readString(ledger, QStringLiteral("computer-name"), {}),
        ini.readString(ledger, QStringLiteral("computer-id"), {}) };
}

// All three keys are written each time, so an empty field overwrites what the section held.
void setPlace(const QString &dataDir, const QString &ledger, const Place &place)
{
    IniFile ini(iniPath(dataDir));
    ini.writeString(ledger, QStringLiteral("folder"), place.folder);
    ini.writeString(ledger, QStringLiteral("computer-name"), place.computerName);
    ini.writeString(ledger, QStringLiteral("computer-id"), place.computerId);
}

// Zero-padded to ten decimal digits so names sort in number order: 42 gives 0000000042.changes,
// the exact form ownNumbers() matches.
QString batchName(qint64 number)
{
    return QStringLiteral("%1.changes").arg(number, 10, 10, QLatin1Char('0'));
}

// The header has seven space-separated fields: the two magic words, computer, number, record
// count, body length in bytes, and the lowercase hex SHA-256 of the body. Every record line ends
// in a newline, which read() relies on when it counts lines. A computer text holding a space would
// add a field and read() would refuse the file; IDs matching isComputerId hold none.
QByteArray encode(const QString &computer, qint64 number, const QList<SyncRecord::Record> &records)
{
    QByteArray body;
    for (const SyncRecord::Record &r : records)
        body += SyncRecord::encode(r) + '\n';
    const QByteArray sum = QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex();
    return kMagic + ' ' + computer.toLatin1() + ' ' + QByteArray::number(number) + ' '
        + QByteArray::number(records.size()) + ' ' + QByteArray::number(body.size()) + ' ' + sum + '\n' + body;
}

// The folder is made private first. QSaveFile writes to a temporary file and replaces path only on
// commit(), so a failure at any step leaves an earlier file at path as it was and throws with the
// device's error text.
void write(const QString &path, const QByteArray &bytes)
{
    if (!makePrivatePath(QFileInfo(path).absolutePath()))
        throw Exception(tr("無法建立同步資料夾 %1。").arg(QDir::toNativeSeparators(QFileInfo(path).absolutePath())));
    QSaveFile file(path);
    // Permissions are set before commit(), so the file is owner-only by the time it appears under
    // its name.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()
        || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) || !file.commit())
        throw Exception(tr("無法寫入同步檔案 %1：%2").arg(QDir::toNativeSeparators(path), file.errorString()));
}

// The state stays Incomplete, meaning try again later, when the file cannot be opened, has no
// newline yet, or its body is shorter than stated. Damaged sets problem. Only Whole carries a
// fully decoded batch.
Read read(const QString &path, const QString &computer)
{
    Read out;
    QFile file(path);
    const QString name = QDir::toNativeSeparators(path);
    if (!file.open(QIODevice::ReadOnly))
        return out; // gone or not readable yet: tried again on the next sync
    // The size is checked before readAll(), so an oversized file is never loaded into memory.
    if (file.size() > kMaxFileBytes) {
        out.state = Read::State::Damaged;
        out.problem = tr("同步檔案 %1 超過 %2 MB，沒有讀取。").arg(name).arg(kMaxFileBytes / 1024 / 1024);
        return out;
    }
    const QByteArray bytes = file.readAll();
    const qsizetype end = bytes.indexOf('\n');
    if (end < 0)
        return out; // the header itself has not arrived whole
    // The split is on single spaces; a doubled space makes an empty field, the count is no longer
    // seven, and the file is refused.
    const QList<QByteArray> header = bytes.left(end).split(' ');
    const auto damaged = [&](const QString &why) {
        out.state = Read::State::Damaged;
        out.problem = tr("同步檔案 %1 已損壞（%2），沒有套用。").arg(name, why);
        return out;
    };
    bool ok[4] = {};
    // The header limit applies only once a newline is found. A file with no newline yet stays
    // Incomplete at any size up to kMaxFileBytes.
    if (end > kMaxHeader || header.size() != 7 || header[0] + ' ' + header[1] != kMagic)
        return damaged(tr("開頭不是同步檔案的格式"));
    const QString writer = QString::fromLatin1(header[2]);
    const qint64 number = header[3].toLongLong(&ok[0]);
    const qint64 count = header[4].toLongLong(&ok[1]);
    const qint64 length = header[5].toLongLong(&ok[2]);
    // Only the checksum's length is checked here; its text is compared with the real hash below.
    // toHex() gives lowercase, so an uppercase checksum never matches.
    ok[3] = header[6].size() == 64;
    if (!ok[0] || !ok[1] || !ok[2] || !ok[3] || number <= 0 || count < 0 || length < 0)
        return damaged(tr("開頭不是同步檔案的格式"));
    // The writer must be the computer whose subfolder holds the file, so a change file copied into
    // another computer's folder is refused.
    if (writer != computer)
        return damaged(tr("檔案屬於另一台電腦"));
    const QByteArray body = bytes.mid(end + 1);
    // A shorter body is taken as still arriving (Incomplete); a longer one can only be damage.
    if (body.size() < length)
        return out; // still arriving
    if (body.size() > length)
        return damaged(tr("長度不符"));
    if (QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex() != header[6])
        return damaged(tr("檢查碼不符"));
    // The batch is filled before the line checks. A Damaged result from below still carries the
    // number and checksum, and its records may be partly decoded.
    out.batch = { computer, number, header[6], {} };
    const QList<QByteArray> lines = body.split('\n');
    // There must be count + 1 pieces because each record ends in a newline: count 2 with body
    // "a\nb\n" splits into "a", "b" and "". Count 0 therefore needs an empty body.
    if (lines.size() != count + 1 || !lines.last().isEmpty())
        return damaged(tr("筆數不符"));
    // One record that fails to decode makes the whole file damaged, with decode()'s message as the
    // reason.
    try {
        for (qsizetype i = 0; i < count; ++i)
            out.batch.records << SyncRecord::decode(lines[i]);
    } catch (const Exception &e) {
        return damaged(e.message());
    }
    out.state = Read::State::Whole;
    return out;
}

QList<Found> changeFiles(const QString &folder, const QString &me)
{
    QList<Found> out;
    const QDir root(folder);
    for (const QString &computer : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name)) {
        // Subfolders whose names are not computer IDs, and this computer's own subfolder, are
        // skipped.
        if (!SyncRecord::isComputerId(computer) || computer == me)
            continue;
        const QDir dir(root.filePath(computer));
        // Hidden is included so dot-named files count too. The name test is a substring match
        // anywhere in the name; symlinked files are excluded by both the filter and isSymLink().
        for (const QFileInfo &f : dir.entryInfoList(QDir::Files | QDir::NoSymLinks | QDir::Hidden, QDir::Name))
            if (f.fileName().contains(QStringLiteral(".changes")) && !f.isSymLink())
                out << Found { f.filePath(), computer };
    }
    return out;
}

QList<qint64> ownNumbers(const QString &folder, const QString &me)
{
    // The pattern is anchored, so only exact ten-digit names count; a conflict copy in the own
    // folder gives no number.
    static const QRegularExpression name(QStringLiteral("^(\\d{10})\\.changes$"));
    QList<qint64> out;
    for (const QString &f : QDir(QDir(folder).filePath(me)).entryList(QDir::Files | QDir::NoSymLinks)) {
        const QRegularExpressionMatch m = name.match(f);
        if (m.hasMatch())
            out << m.captured(1).toLongLong();
    }
    return out;
}

// A computer is left out when its computer.json is a link, unreadable, over 64 KiB, or its "id"
// differs from the folder name. Unparsable JSON yields an empty object, which fails the id test.
QList<Computer> computers(const QString &folder)
{
    QList<Computer> out;
    const QDir root(folder);
    for (const QString &id : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name)) {
        if (!SyncRecord::isComputerId(id))
            continue;
        QFile file(QDir(root.filePath(id)).filePath(kComputerFile));
        if (QFileInfo(file).isSymLink() || !file.open(QIODevice::ReadOnly) || file.size() > 64 * 1024)
            continue;
        const QJsonObject o = QJsonDocument::fromJson(file.readAll()).object();
        if (o.value(QStringLiteral("id")).toString() != id)
            continue;
        // The name is cut to 100 characters, the same bound placeFor() uses. An unparsable "heard"
        // gives an invalid QDateTime, which longUnheard() counts as unheard.
        out << Computer { id, o.value(QStringLiteral("name")).toString().left(100),
            QDateTime::fromString(o.value(QStringLiteral("heard")).toString(), Qt::ISODate) };
    }
    return out;
}

void writeComputer(const QString &folder, const Computer &c)
{
    // "heard" is stored in UTC ISO form; write() creates the computer's subfolder when it is
    // missing.
    const QJsonObject o { { QStringLiteral("id"), c.id }, { QStringLiteral("name"), c.name },
        { QStringLiteral("heard"), c.heard.toUTC().toString(Qt::ISODate) } };
    write(QDir(QDir(folder).filePath(c.id)).filePath(kComputerFile), QJsonDocument(o).toJson());
}

}
