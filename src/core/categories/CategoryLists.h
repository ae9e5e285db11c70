// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <array>

// The four category lists as the settings dialog edits them, apart from any
// widget: loaded from and saved to the list files in a fixed order.
class CategoryLists {
public:
    // In load and save order; the dialog shows them in its four lists in this order.
    enum List { ExpenseNames, IncomeNames, ExpenseMethods, IncomeMethods };
    static constexpr int kCount = 4;

    static QString fileOf(List list);
    // Longest text an entry's column can hold for an item of this list.
    static int columnWidth(List list);
    // Whether an item of this list can be stored in an entry; counted as the
    // database counts, in characters, not UTF-16 units.
    static bool fitsColumn(List list, const QString &text);

    // A list file holds one item per line, so an item cannot hold a line break
    // (or a NUL, which ends the text when the file is read).
    static bool isSingleLine(const QString &text);

    const QStringList &items(List list) const { return m_items[list]; }

    // Why the text cannot join the list, in a sentence for the user; empty
    // when it can: one line, storable in an entry, not in the list already.
    QString refusal(List list, const QString &text) const;

    // Replaces each list by its file in order; throws at the first file that
    // cannot be read, leaving that list and the ones after it as they were.
    void load();
    // Reads the files again and merges what changed in them since they were
    // read into the lists, edits not saved yet included. A file that is gone
    // leaves its list as it is; one that cannot be read throws, the lists
    // after it as they were.
    void refresh();
    // Writes each list to its file in order; throws at the first file that
    // cannot be written, so the files after it keep their contents. A file
    // that exists but was not read is left alone, and when its list holds
    // items nothing is written at all. A file another copy of the program
    // changed since it was read is merged with it (see merged()); returns the
    // lists that were.
    QList<List> save();

    // The list as edited here (ours) with what another copy changed in the
    // file since it was read (base → theirs): the items it added follow ours,
    // the ones it removed go, and a change both sides made counts once.
    static QStringList merged(const QStringList &base, const QStringList &ours, const QStringList &theirs);

    // Appends the text as it stands; refusal() says whether it should be.
    void add(List list, const QString &text);
    // Removes the item at row; a row outside the list changes nothing.
    void remove(List list, int row);

private:
    bool keepsFile(List list) const;

    std::array<QStringList, kCount> m_items;
    // Each list as its file held it when last read or written.
    std::array<QStringList, kCount> m_read;
    // Read from (or written to) its file, so saving it loses nothing.
    std::array<bool, kCount> m_loaded {};
};
