// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/sync/SyncSetup.h"

#include "core/ledger/ChangeLog.h"
#include "core/ledger/EntryRecord.h"
#include "core/ledger/RecordValues.h"
#include "core/recurring/Schedule.h"
#include "core/util/Exception.h"
#include "core/util/PrivateFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSysInfo>

namespace SyncSetup {

namespace {
QString tr(const char *text)
{
    return QCoreApplication::translate("SyncSetup", text);
}

// Containment goes by whole path components: /a/b lies within /a, but /ab does not.
bool within(const QString &inner, const QString &outer)
{
    return inner == outer || inner.startsWith(outer + QLatin1Char('/'));
}

// A computer with no name, or with no readable computer.json, is shown by the first eight
// characters of its ID.
QString names(const SyncBook::Outcome &outcome, const QString &folder)
{
    QMap<QString, QString> name;
    for (const SyncFolder::Computer &c : SyncFolder::computers(folder))
        name.insert(c.id, c.name.isEmpty() ? c.id.left(8) : c.name);
    QStringList parts;
    for (auto it = outcome.received.begin(); it != outcome.received.end(); ++it)
        parts << tr("%1 %2 筆").arg(name.value(it.key(), it.key().left(8))).arg(it.value());
    return parts.join(tr("，"));
}
}

SyncFolder::Place placeFor(
    const QString &dataDir, const QString &folder, const QString &computerName, const SyncFolder::Place &current)
{
    const QString shown = QDir::toNativeSeparators(folder);
    // The folder is made first, because canonicalFilePath() is empty for a path that does not
    // exist.
    if (!makePrivatePath(folder))
        throw Exception(tr("無法建立或使用同步資料夾 %1。").arg(shown));
    const QString sync = QFileInfo(folder).canonicalFilePath();
    const QString data = QFileInfo(dataDir).canonicalFilePath();
    if (sync.isEmpty() || !QFileInfo(sync).isDir() || !QFileInfo(sync).isWritable())
        throw Exception(tr("同步資料夾 %1 不是可以寫入的資料夾。").arg(shown));
    // Both directions are refused, and on canonical paths, so links or ".." cannot hide an
    // overlap.
    if (within(sync, data) || within(data, sync))
        throw Exception(
            tr("同步資料夾 %1 不可以是帳簿的資料夾，也不可以在它裡面或包含它：帳簿的資料庫從不放進同步資料夾，"
               "同步程式才不會同時改寫它。請另選一個資料夾。")
                .arg(shown));
    SyncFolder::Place place;
    place.folder = sync;
    place.computerName = computerName.trimmed().left(100);
    if (place.computerName.isEmpty())
        place.computerName = current.computerName.isEmpty() ? QSysInfo::machineHostName() : current.computerName;
    // The ID is kept only when the current place is set and already uses this canonical folder;
    // any other folder gets a new ID.
    place.computerId = current.isSet() && current.folder == sync ? current.computerId : SyncRecord::newComputerId();
    return place;
}

QString statusText(const SyncBook::Outcome &outcome, const QString &folder, const QTime &at)
{
    const QString time = QLocale().toString(at, QLocale::ShortFormat);
    if (outcome.received.isEmpty())
        return tr("已同步，沒有新的變更，%1").arg(time);
    return tr("已同步：%1，%2").arg(names(outcome, folder), time);
}

QString describe(const QString &kind, const QString &identity, const QString &values)
{
    // Empty values mean a deleted row.
    if (values.isEmpty())
        return tr("（已刪除）");
    // Values that fail to parse give the exception's message; a kind none of the branches handle
    // returns the raw values.
    try {
        if (kind == ChangeLog::kEntry)
            return EntryRecord::describe(RecordValues::entryFrom(values));
        if (kind == ChangeLog::kBudget) {
            const Budgets::Setting s = RecordValues::budgetFrom(identity, values);
            const QString month = Schedule::monthName(s.fromMonth);
            // monthName()'s text is split after its fourth character. A budget with no amount
            // shows the not-set text.
            return tr("預算 %1，%2/%3 起：%4")
                .arg(s.wholeMonth ? tr("整月") : s.item, month.left(4), month.mid(4),
                    s.amount ? QString::number(*s.amount) : tr("不設"));
        }
        if (kind == ChangeLog::kRule)
            return Rules::label(*RecordValues::ruleFrom(values));
    } catch (const Exception &e) {
        return e.message();
    }
    return values;
}

bool longUnheard(const SyncFolder::Computer &computer, const QDateTime &now)
{
    // An invalid heard time counts as long unheard, as does more than 60 days.
    return !computer.heard.isValid() || computer.heard.daysTo(now) > 60;
}

QString summary(const SyncBook::Outcome &outcome, const QString &folder)
{
    int received = 0;
    // Sums the per-computer counts for the total received.
    for (const int n : outcome.received)
        received += n;
    QString text = tr("已同步：送出 %1 筆，收到 %2 筆").arg(outcome.sent).arg(received);
    if (!outcome.received.isEmpty())
        text += tr("（%1）").arg(names(outcome, folder));
    if (outcome.conflicts)
        text += tr("；%1 筆衝突，可在「同步衝突…」中查看").arg(outcome.conflicts);
    return text + tr("。");
}

}
