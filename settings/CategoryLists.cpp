#include "settings/CategoryLists.h"

#include "store/LedgerDatabase.h"
#include "store/ListFiles.h"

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
    return list == ExpenseNames || list == IncomeNames ? LedgerDatabase::kNameWidth : LedgerDatabase::kMethodWidth;
}

bool CategoryLists::fitsColumn(List list, const QString &text)
{
    return text.toUcs4().size() <= columnWidth(list);
}

bool CategoryLists::isSingleLine(const QString &text)
{
    return !text.contains(u'\r') && !text.contains(u'\n') && !text.contains(QChar(0));
}

void CategoryLists::load()
{
    for (int i = 0; i < kCount; ++i)
        m_items[i] = ListFiles::load(fileOf(List(i)));
}

void CategoryLists::save() const
{
    for (int i = 0; i < kCount; ++i)
        ListFiles::save(fileOf(List(i)), m_items[i]);
}

void CategoryLists::add(List list, const QString &text)
{
    m_items[list].append(text);
}

void CategoryLists::remove(List list, int row)
{
    if (row >= 0 && row < m_items[list].size())
        m_items[list].removeAt(row);
}
