/*
 * Holds the four category lists, each read from and saved to its own list file. load() reads every
 * file in turn and marks each one read. save() refuses when a file exists that was never read and
 * its list holds items. Otherwise it writes every list except unread existing files.
 */
#include "settings/CategoryLists.h"

#include "platform/Exception.h"
#include "store/LedgerDatabase.h"
#include "store/ListFiles.h"

#include <QFileInfo>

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
    // Name lists use the name column width, and method lists use the method width.
    return list == ExpenseNames || list == IncomeNames ? LedgerDatabase::kNameWidth : LedgerDatabase::kMethodWidth;
}

bool CategoryLists::fitsColumn(List list, const QString &text)
{
    // Measured with the database's textLength, not QString::size.
    return LedgerDatabase::textLength(text) <= columnWidth(list);
}

bool CategoryLists::isSingleLine(const QString &text)
{
    return !text.contains(u'\r') && !text.contains(u'\n') && !text.contains(QChar(0));
}

void CategoryLists::load()
{
    // Cleared first, so if a read throws midway, that list and the later ones stay unread and
    // keepsFile protects their files.
    for (int i = 0; i < kCount; ++i)
        m_loaded[i] = false;
    for (int i = 0; i < kCount; ++i) {
        m_items[i] = ListFiles::load(fileOf(List(i)));
        m_loaded[i] = true;
    }
}

bool CategoryLists::keepsFile(List list) const
{
    return !m_loaded[list] && QFileInfo::exists(ListFiles::path(fileOf(list)));
}

void CategoryLists::save()
{
    // A file that is there but could not be read is never replaced: its items
    // were never shown, so saving would lose them.
    for (int i = 0; i < kCount; ++i)
        if (keepsFile(List(i)) && !m_items[i].isEmpty())
            throw Exception(
                QStringLiteral("清單檔 %1 沒有讀入，為免蓋掉它的內容，所有清單都沒有儲存。請先修正或移走這個檔案。")
                    .arg(ListFiles::path(fileOf(List(i)))));
    for (int i = 0; i < kCount; ++i) {
        // An unread existing file whose list is empty is skipped without an error.
        if (keepsFile(List(i)))
            continue;
        ListFiles::save(fileOf(List(i)), m_items[i]);
        m_loaded[i] = true;
    }
}

void CategoryLists::add(List list, const QString &text)
{
    m_items[list].append(text);
}

void CategoryLists::remove(List list, int row)
{
    // A row out of range is ignored.
    if (row >= 0 && row < m_items[list].size())
        m_items[list].removeAt(row);
}
