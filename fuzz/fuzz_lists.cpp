// SPDX-License-Identifier: GPL-3.0-or-later
// A category list file as any editor may have left it: read by the settings
// dialog's lists, merged with an edit and saved back.
#include "FuzzSupport.h"

#include "core/categories/CategoryLists.h"
#include "core/store/ListFiles.h"
#include "core/util/Exception.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = Fuzz::bytes(data, size);
    for (const QString &name : { ListFiles::NameIn, ListFiles::NameOut, ListFiles::MethIn, ListFiles::MethOut })
        Fuzz::writeFile(name, bytes);
    QStringList items;
    try {
        items = ListFiles::load(ListFiles::NameOut);
    } catch (const Exception &) {
        return 0;
    }
    for (const QString &item : items) {
        CategoryLists::isSingleLine(item);
        CategoryLists::fitsColumn(CategoryLists::ExpenseNames, item);
    }
    CategoryLists lists;
    try {
        lists.load();
    } catch (const Exception &) {
        return 0;
    }
    FUZZ_CHECK(lists.items(CategoryLists::ExpenseNames) == items, items.join(u'|'));
    // What the lists hold is written so that it reads back the same.
    if (std::all_of(items.cbegin(), items.cend(), CategoryLists::isSingleLine)) {
        lists.add(CategoryLists::ExpenseNames, QStringLiteral("新項目"));
        try {
            lists.save();
        } catch (const Exception &) {
            return 0;
        }
        CategoryLists again;
        again.load();
        FUZZ_CHECK(again.items(CategoryLists::ExpenseNames) == lists.items(CategoryLists::ExpenseNames),
            again.items(CategoryLists::ExpenseNames).join(u'|'));
    }
    CategoryLists::merged(items, items.mid(1), items.mid(0, items.size() / 2));
    return 0;
}
