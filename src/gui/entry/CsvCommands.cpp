#include "gui/entry/CsvCommands.h"

#include "gui/entry/CsvImportDialog.h"
#include "core/ledger/Ledger.h"
#include "core/util/Dialogs.h"
#include "core/reports/YearReport.h"
#include "core/csv/CsvExport.h"
#include "core/store/LedgerDatabase.h"

#include <QDir>
#include <QFileInfo>

namespace CsvCommands {

namespace {
const QString kCaption = QStringLiteral("匯出 CSV");

void exportMonths(const Ledger &ledger, const QString &from, const QString &to, const QString &suggestedName)
{
    const QString path = askFileToWrite(kCaption, QDir::home().filePath(suggestedName + QStringLiteral(".csv")),
        QStringLiteral("CSV 檔案 (*.csv)"), QStringLiteral("csv"));
    if (path.isEmpty())
        return;
    QStringList skipped;
    const int count = CsvExport::toFile(ledger.connectionName(), path, from, to, &skipped);
    const QString note = LedgerDatabase::skippedTablesMessage(skipped);
    showMessage(QStringLiteral("已匯出 %1 筆資料到 %2。").arg(count).arg(QDir::toNativeSeparators(path))
        + (note.isEmpty() ? QString() : u'\n' + note));
}
}

void exportMonth(const Ledger &ledger)
{
    const QString month = ledger.monthTable();
    exportMonths(ledger, month, month, QStringLiteral("記帳簿-%1").arg(month));
}

void exportYear(const Ledger &ledger)
{
    const QString year
        = Dialogs::instance()
              .inputBox(kCaption, QStringLiteral("要匯出哪一年的帳？（西元年）"), ledger.monthTable().left(4))
              .trimmed();
    if (!YearReport::years(ledger.monthTables()).contains(year)) {
        showMessage(QStringLiteral("帳簿中沒有「%1」年的帳。").arg(year));
        return;
    }
    exportMonths(
        ledger, year + QStringLiteral("01"), year + QStringLiteral("12"), QStringLiteral("記帳簿-%1").arg(year));
}

void exportAll(const Ledger &ledger)
{
    exportMonths(ledger, QString(), QString(), QStringLiteral("記帳簿-全部"));
}

void importCsv(Ledger &ledger, QWidget *owner)
{
    CsvImportDialog dialog(ledger, owner);
    dialog.exec();
}

}
