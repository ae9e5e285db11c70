// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/entry/CsvCommands.h"

#include "core/csv/CsvExport.h"
#include "core/ledger/LedgerDocument.h"
#include "core/ledger/MonthView.h"
#include "core/reports/YearReport.h"
#include "core/store/LedgerDatabase.h"
#include "gui/widgets/Dialogs.h"
#include "gui/entry/CsvImportDialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace CsvCommands {

namespace {
QString exportCaption()
{
    return QCoreApplication::translate("CsvCommands", "匯出 CSV");
}

// from and to are month table names. An empty path from the file chooser means the user cancelled,
// and nothing is exported.
void exportMonths(const MonthView &view, const QString &from, const QString &to, const QString &suggestedName)
{
    const QString path = askFileToWrite(exportCaption(), QDir::home().filePath(suggestedName + QStringLiteral(".csv")),
        QCoreApplication::translate("CsvCommands", "CSV 檔案 (*.csv)"), QStringLiteral("csv"));
    if (path.isEmpty())
        return;
    QStringList skipped;
    // Tables that were left out are collected in skipped, and their note is added on its own line
    // only when there is one.
    const int count = CsvExport::toFile(view.document().connectionName(), path, from, to, &skipped);
    const QString note = LedgerDatabase::skippedTablesMessage(skipped);
    showMessage(QCoreApplication::translate("CsvCommands", "已匯出 %1 筆資料到 %2。")
                    .arg(count)
                    .arg(QDir::toNativeSeparators(path))
        + (note.isEmpty() ? QString() : u'\n' + note));
}
}

void exportMonth(const MonthView &view)
{
    // The same table at both ends exports one month.
    const QString month = view.monthTable();
    exportMonths(view, month, month, QCoreApplication::translate("CsvCommands", "記帳簿-%1").arg(month));
}

void exportYear(const MonthView &view)
{
    // The year of the month shown is offered as the answer.
    const QString year
        = Dialogs::instance()
              .inputBox(exportCaption(), QCoreApplication::translate("CsvCommands", "要匯出哪一年的帳？（西元年）"),
                  view.monthTable().left(4))
              .trimmed();
    // A cancelled or empty answer fails this check like an unknown year does, and only a message
    // is shown.
    if (!YearReport::years(view.monthTables()).contains(year)) {
        showMessage(QCoreApplication::translate("CsvCommands", "帳簿中沒有「%1」年的帳。").arg(year));
        return;
    }
    // January to December of that year, as yyyy01 to yyyy12.
    exportMonths(view, year + QStringLiteral("01"), year + QStringLiteral("12"),
        QCoreApplication::translate("CsvCommands", "記帳簿-%1").arg(year));
}

void exportAll(const MonthView &view)
{
    // Unlike the month and year exports, no month bounds are passed.
    exportMonths(view, QString(), QString(), QCoreApplication::translate("CsvCommands", "記帳簿-全部"));
}

void importCsv(MonthView &view, QWidget *owner)
{
    // Modal; the dialog does the import itself against the document.
    CsvImportDialog dialog(view.document(), owner);
    dialog.exec();
}

}
