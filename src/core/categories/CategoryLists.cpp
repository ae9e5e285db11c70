// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/categories/CategoryLists.h"

#include "core/store/LedgerDatabase.h"
#include "core/store/ListFiles.h"
#include "core/util/Exception.h"
#include "core/util/ShownText.h"
#include "core/util/UserText.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>

// A value outside the four lists gives an empty file name.
QString CategoryLists::fileOf(List list)
{
    switch (list) {
    case ExpenseNames:
        return ListFiles::NameOut;
    case IncomeNames:
        return ListFiles::NameIn;
    case ExpenseMethods:
        return ListFiles::MethOut;
    case IncomeMethods:
        return ListFiles::MethIn;
    }
    return {};
}

int CategoryLists::columnWidth(List list)
{
    // The two name lists use the name column's width, and the two method lists the method
    // column's.
    return list == ExpenseNames || list == IncomeNames ? LedgerDatabase::kNameWidth : LedgerDatabase::kMethodWidth;
}

bool CategoryLists::fitsColumn(List list, const QString &text)
{
    return LedgerDatabase::textLength(text) <= columnWidth(list);
}

bool CategoryLists::isSingleLine(const QString &text)
{
    return !text.contains(u'\r') && !text.contains(u'\n') && !text.contains(QChar(0));
}

// Checks run in order: line breaks, then width, then duplicates. Only the first failure is
// reported. An empty text is never refused as a duplicate.
QString CategoryLists::refusal(List list, const QString &text) const
{
    if (!isSingleLine(text))
        return QCoreApplication::translate("CategoryLists", "項目不可包含換行字元，未加入清單。");
    if (!fitsColumn(list, text)) {
        // An item that no entry could store would only fail each time it is chosen.
        const bool name = list == ExpenseNames || list == IncomeNames;
        // One arg() call, so a typed "%1" stays text.
        return QCoreApplication::translate(
            "CategoryLists", "%1最多 %2 個字，%3有 %4 個字，記帳時無法存入，沒有加入清單。")
            .arg(shownText(name ? QStringLiteral("帳目名稱") : QStringLiteral("結帳方式")),
                QString::number(columnWidth(list)), quoteInput(text),
                QString::number(LedgerDatabase::textLength(text)));
    }
    // Twice in a list is one item shown twice: the user meant another name or none.
    if (!text.isEmpty() && m_items[list].contains(text))
        return QCoreApplication::translate("CategoryLists", "%1已在清單中，沒有再加入。").arg(quoteInput(text));
    return {};
}

void CategoryLists::load()
{
    // All flags are cleared first. If a file throws midway, that list and the later ones count as
    // unread, so save() will not overwrite their files.
    for (int i = 0; i < kCount; ++i)
        m_loaded[i] = false;
    for (int i = 0; i < kCount; ++i) {
        m_items[i] = m_read[i] = ListFiles::load(fileOf(List(i)));
        m_loaded[i] = true;
    }
}

void CategoryLists::refresh()
{
    for (int i = 0; i < kCount; ++i) {
        const QString file = fileOf(List(i));
        if (!QFileInfo::exists(ListFiles::path(file)))
            continue;
        const QStringList theirs = ListFiles::load(file);
        // A list never read takes the file as it stands. A read list merges its edits with the
        // file's changes, using m_read as the common base.
        m_items[i] = m_loaded[i] ? merged(m_read[i], m_items[i], theirs) : theirs;
        m_read[i] = theirs;
        m_loaded[i] = true;
    }
}

bool CategoryLists::keepsFile(List list) const
{
    // True for a file that exists but whose contents never reached the list.
    return !m_loaded[list] && QFileInfo::exists(ListFiles::path(fileOf(list)));
}

QList<CategoryLists::List> CategoryLists::save()
{
    // A file that is there but could not be read is never replaced: its items
    // were never shown, so saving would lose them.
    for (int i = 0; i < kCount; ++i)
        if (keepsFile(List(i)) && !m_items[i].isEmpty())
            throw Exception(QCoreApplication::translate(
                "CategoryLists", "清單檔 %1 沒有讀入，為免蓋掉它的內容，所有清單都沒有儲存。請先修正或移走這個檔案。")
                                .arg(ListFiles::path(fileOf(List(i)))));
    QList<List> mergedLists;
    for (int i = 0; i < kCount; ++i) {
        // An unread file whose list is empty is skipped and keeps its contents.
        if (keepsFile(List(i)))
            continue;
        const QString file = fileOf(List(i));
        const bool onDisk = QFileInfo::exists(ListFiles::path(file));
        const QStringList theirs = onDisk ? ListFiles::load(file) : QStringList();
        // Merging happens only when the file changed since it was last read. A file deleted since
        // then is simply written again from the list.
        if (m_loaded[i] && onDisk && theirs != m_read[i]) {
            m_items[i] = merged(m_read[i], m_items[i], theirs);
            mergedLists << List(i);
        }
        ListFiles::save(file, m_items[i]);
        // After writing, m_read equals what is on disk, so the next merge starts from it.
        m_read[i] = m_items[i];
        m_loaded[i] = true;
    }
    return mergedLists;
}

// Items are counted per occurrence, so duplicates merge by number. Example: base [a, b], ours [a,
// b, c], theirs [b, d]. They removed one a and added one d, so the result is [b, c, d].
QStringList CategoryLists::merged(const QStringList &base, const QStringList &ours, const QStringList &theirs)
{
    QHash<QString, int> inBase, inOurs, inTheirs;
    for (const QString &item : base)
        ++inBase[item];
    for (const QString &item : ours)
        ++inOurs[item];
    for (const QString &item : theirs)
        ++inTheirs[item];
    // How many of an item the other side removed, and added, beyond what this side did too.
    auto removedByThem = [&](const QString &item) {
        // The inner max takes off what we removed too. With one a in base and none in ours or
        // theirs, this gives 1 − 0 − 1 = 0, so the a goes only once.
        return qMax(0, inBase[item] - inTheirs[item] - qMax(0, inBase[item] - inOurs[item]));
    };
    auto addedByThem = [&](const QString &item) {
        return qMax(0, inTheirs[item] - inBase[item] - qMax(0, inOurs[item] - inBase[item]));
    };
    QHash<QString, int> toDrop, toAdd;
    for (const QString &item : base)
        toDrop[item] = removedByThem(item);
    for (const QString &item : theirs)
        toAdd[item] = addedByThem(item);
    QStringList result;
    // Our order is kept. Their additions follow at the end, in the file's order.
    for (const QString &item : ours) {
        if (toDrop.value(item) > 0) {
            --toDrop[item];
            continue;
        }
        result << item;
    }
    for (const QString &item : theirs) {
        if (toAdd.value(item) > 0) {
            --toAdd[item];
            result << item;
        }
    }
    return result;
}

void CategoryLists::add(List list, const QString &text)
{
    // No checks are made here; callers use refusal() first.
    m_items[list].append(text);
}

void CategoryLists::remove(List list, int row)
{
    if (row >= 0 && row < m_items[list].size())
        m_items[list].removeAt(row);
}
