// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/sync/SyncRecord.h"

#include "core/util/Exception.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace SyncRecord {

namespace {
// Integers a JSON number holds exactly.
constexpr qint64 kMaxCount = (qint64(1) << 53) - 1;
// The longest identity decode() accepts, in characters.
constexpr qsizetype kMaxIdentity = 400;

// The only kinds decode() accepts.
const QStringList &kinds()
{
    static const QStringList k { QStringLiteral("entry"), QStringLiteral("budget"), QStringLiteral("rule") };
    return k;
}

// Marked noreturn so decode() can end a failed check with it; the message is prefixed for the
// user.
[[noreturn]] void refuse(const QString &what)
{
    throw Exception(QCoreApplication::translate("Sync", "同步記錄無法讀取：%1").arg(what));
}

// Anything but a whole JSON number from 0 to kMaxCount gives -1: 3.5, -2 or a string all give -1,
// and 7 gives 7. The range is tested before the cast, so the cast never overflows.
qint64 count(const QJsonValue &v)
{
    if (!v.isDouble())
        return -1;
    const double d = v.toDouble();
    if (d < 0 || d > double(kMaxCount) || d != double(qint64(d)))
        return -1;
    return qint64(d);
}
}

// A key missing on one side counts as 0 there. For example, {x:2} against {x:1} is Newer, while
// {x:2} against {x:1, y:1} is Concurrent. The second loop only needs the keys that a lacks.
Order compare(const Vector &a, const Vector &b)
{
    bool aAhead = false, bAhead = false;
    for (auto it = a.begin(); it != a.end(); ++it) {
        const qint64 other = b.value(it.key());
        aAhead |= it.value() > other;
        bAhead |= it.value() < other;
    }
    for (auto it = b.begin(); it != b.end(); ++it)
        bAhead |= !a.contains(it.key()) && it.value() > 0;
    if (aAhead && bAhead)
        return Order::Concurrent;
    return aAhead ? Order::Newer : bAhead ? Order::Older : Order::Same;
}

// Takes the maximum per key: {x:2, y:1} merged with {x:1, z:3} gives {x:2, y:1, z:3}.
Vector merged(const Vector &a, const Vector &b)
{
    Vector out = a;
    for (auto it = b.begin(); it != b.end(); ++it)
        out[it.key()] = std::max(out.value(it.key()), it.value());
    return out;
}

// The test is strict, so when deleted, stamp and computer are all equal, neither record wins.
// Computer IDs compare as strings.
bool wins(const Record &a, const Record &b)
{
    if (a.deleted() != b.deleted())
        return !a.deleted();
    if (a.stamp != b.stamp)
        return a.stamp > b.stamp;
    return a.computer > b.computer;
}

// Returns null when there are no records. On a tie the earlier record stays, since a later one
// must win outright to replace it.
const Record *Versions::shown() const
{
    const Record *best = nullptr;
    for (const Record &r : records)
        if (!best || wins(r, *best))
            best = &r;
    return best;
}

// The per-key maximum over all versions; empty when there are none.
Vector Versions::vector() const
{
    Vector out;
    for (const Record &r : records)
        out = merged(out, r.vector);
    return out;
}

// Refused when any kept version is the same as or newer than record. Otherwise every version it is
// newer than leaves, and concurrent ones stay. For example, kept {x:2} and {y:1} are both replaced
// by {x:2, y:1}, while {x:3} replaces only {x:2}.
bool Versions::add(const Record &record)
{
    for (const Record &r : records) {
        const Order o = compare(record.vector, r.vector);
        if (o == Order::Same || o == Order::Older)
            return false;
    }
    // Removal comes after the loop, because any Same or Older case has already returned.
    records.removeIf([&](const Record &r) { return compare(record.vector, r.vector) == Order::Newer; });
    records << record;
    return true;
}

QByteArray Versions::encode() const
{
    QByteArrayList lines;
    for (const Record &r : records)
        lines << SyncRecord::encode(r);
    // There is no trailing newline; decode() skips empty lines, so the text reads back into the
    // same list.
    return lines.join('\n');
}

Versions Versions::decode(const QByteArray &bytes)
{
    Versions out;
    for (const QByteArray &line : bytes.split('\n'))
        if (!line.isEmpty())
            out.records << SyncRecord::decode(line);
    return out;
}

bool isComputerId(const QString &text)
{
    // Exactly 32 lowercase hex digits.
    static const QRegularExpression id(QStringLiteral("^[0-9a-f]{32}$"));
    return id.match(text).hasMatch();
}

QString newComputerId()
{
    QString id;
    // Four 32-bit system-random values, each padded to eight lowercase hex digits, give 32
    // characters in the form isComputerId() accepts.
    for (int i = 0; i < 4; ++i)
        id += QStringLiteral("%1").arg(QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0'));
    return id;
}

QString canonical(const QString &json)
{
    if (json.isEmpty())
        return {};
    const QJsonDocument d = QJsonDocument::fromJson(json.toUtf8());
    // Empty, unparsable, non-object or empty-object input all give an empty string, which a Record
    // reads as deleted. Qt writes QJsonObject keys in sorted order.
    return d.isObject() && !d.object().isEmpty() ? QString::fromUtf8(d.toJson(QJsonDocument::Compact)) : QString();
}

QByteArray encode(const Record &r)
{
    QJsonObject vector;
    for (auto it = r.vector.begin(); it != r.vector.end(); ++it)
        vector.insert(it.key(), it.value());
    QJsonObject o { { QStringLiteral("k"), r.kind }, { QStringLiteral("i"), r.identity },
        { QStringLiteral("v"), vector }, { QStringLiteral("t"), r.stamp }, { QStringLiteral("c"), r.computer } };
    // A deleted record writes "a" as null, the one form decode() accepts for a deletion.
    o.insert(QStringLiteral("a"),
        r.deleted() ? QJsonValue() : QJsonValue(QJsonDocument::fromJson(r.after.toUtf8()).object()));
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

Record decode(const QByteArray &line)
{
    if (line.size() > kMaxLine)
        refuse(QCoreApplication::translate("Sync", "一筆記錄超過 %1 位元組").arg(kMaxLine));
    QJsonParseError error;
    const QJsonDocument d = QJsonDocument::fromJson(line, &error);
    if (!d.isObject())
        refuse(QCoreApplication::translate("Sync", "不是 JSON 物件（%1）").arg(error.errorString()));
    const QJsonObject o = d.object();
    Record r;
    r.kind = o.value(QStringLiteral("k")).toString();
    if (!kinds().contains(r.kind))
        refuse(QCoreApplication::translate("Sync", "不明的種類「%1」").arg(r.kind.left(40)));
    r.identity = o.value(QStringLiteral("i")).toString();
    // Entry identities must have computer-ID form; other kinds allow any non-empty text up to
    // kMaxIdentity.
    if (r.identity.isEmpty() || r.identity.size() > kMaxIdentity
        || (r.kind == QStringLiteral("entry") && !isComputerId(r.identity)))
        refuse(QCoreApplication::translate("Sync", "識別不正確"));
    const QJsonValue vector = o.value(QStringLiteral("v"));
    // The vector needs from 1 to kMaxComputers entries, each keyed by a computer ID with a
    // positive count.
    if (!vector.isObject() || vector.toObject().isEmpty() || vector.toObject().size() > kMaxComputers)
        refuse(QCoreApplication::translate("Sync", "版本不正確"));
    const QJsonObject v = vector.toObject();
    for (auto it = v.begin(); it != v.end(); ++it) {
        const qint64 n = count(it.value());
        if (!isComputerId(it.key()) || n <= 0)
            refuse(QCoreApplication::translate("Sync", "版本不正確"));
        r.vector.insert(it.key(), n);
    }
    r.stamp = count(o.value(QStringLiteral("t")));
    r.computer = o.value(QStringLiteral("c")).toString();
    // The computer that made the version must appear in its own vector.
    if (r.stamp < 0 || !isComputerId(r.computer) || !r.vector.contains(r.computer))
        refuse(QCoreApplication::translate("Sync", "時間或電腦不正確"));
    // A missing "a" reads as undefined, not null, so it is refused, as is an empty object.
    const QJsonValue after = o.value(QStringLiteral("a"));
    if (after.isObject() && !after.toObject().isEmpty())
        r.after = QString::fromUtf8(QJsonDocument(after.toObject()).toJson(QJsonDocument::Compact));
    else if (!after.isNull())
        refuse(QCoreApplication::translate("Sync", "內容不正確"));
    return r;
}

}
