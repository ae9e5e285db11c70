// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/store/LedgerSetup.h"

#include "core/store/Backups.h"
#include "core/store/DatabaseLock.h"
#include "core/store/LedgerDatabase.h"
#include "core/store/LedgerFile.h"
#include "core/store/LeftoverLog.h"
#include "core/store/ListFiles.h"
#include "core/util/DataDir.h"
#include "core/util/Exception.h"
#include "core/util/IniFile.h"
#include "core/util/UserText.h"
#include "core/util/WriteTransaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {
const QString kMajorTable = QStringLiteral("MajorTable");
QString notice()
{
    return QCoreApplication::translate("LedgerSetup", "提示");
}
}

LedgerSetup::LedgerSetup(IniFile &ini, SetupView &view, LedgerFile &file)
    : m_ini(ini), m_view(view), m_file(file)
{
}

QString LedgerSetup::askDatabaseName()
{
    // The first thing a new user sees, so it also says where the ledger will be kept.
    const QString prompt = QCoreApplication::translate("LedgerSetup", "請輸入資料庫名稱\n（帳簿與設定檔存放在 %1）")
                               .arg(QDir::toNativeSeparators(QDir(dataDir()).absolutePath()));
    // The name becomes a file name: ask again until it can be one.
    for (;;) {
        const QString name
            = m_view.askText(QCoreApplication::translate("LedgerSetup", "新增資料庫"), prompt, QStringLiteral("Default"));
        const QString error = LedgerDatabase::nameError(name);
        if (error.isEmpty())
            return name;
        m_view.tell(error, notice(), SetupView::Notice::Warning);
    }
}

void LedgerSetup::openDatabase(const QString &path)
{
    try {
        m_file.open(path, false);
    } catch (const DatabaseError &e) {
        // A log from another copy of the file can leave it unreadable: say where the files as they were went.
        if (m_file.leftoverLogCopy().isEmpty())
            throw;
        throw DatabaseError(
            e.message() + QStringLiteral("\n\n") + LeftoverLog::notice(path, m_file.leftoverLogCopy()), e.code());
    }
    if (!m_file.leftoverLogCopy().isEmpty())
        m_view.tell(LeftoverLog::notice(path, m_file.leftoverLogCopy()), notice(), SetupView::Notice::Warning);
}

QString LedgerSetup::start(const QString &monthTable)
{
    if (!m_ini.exists())
        return firstRun(monthTable);
    const QStringList sections = m_ini.sections();
    // What a crash on some file systems leaves (an empty file, NUL bytes) must
    // not pass for a first run, whose overwrite would follow.
    if (sections.isEmpty())
        throw Exception(QCoreApplication::translate("LedgerSetup",
            "設定檔 %1 已損壞（空白或無法辨識），讀不出資料庫名稱。為免蓋掉您的資料，本程式沒有建立或變更任何檔案。"
            "請從備份取回這個設定檔，或確定不再需要時把它移走，再重新啟動本程式。")
                            .arg(m_ini.path()));
    return laterRun(sections.first(), monthTable);
}

QString LedgerSetup::firstRun(const QString &monthTable)
{
    const QString name = askDatabaseName();
    m_view.showDatabaseName(name);
    const QString path = LedgerDatabase::filePath(name);

    bool fresh = true;
    if (QFileInfo::exists(path)) {
        fresh = m_view.confirm(
            QCoreApplication::translate("LedgerSetup",
                "資料庫已存在，請問要覆蓋嗎?\r\n原來的資料庫會移到 %1 保存，需要時可用「檔案」選單的「還原備份」取回。")
                .arg(QDir::toNativeSeparators(Backups::folder(path))),
            notice());
        if (fresh) {
            // Never the files another running copy has open.
            const auto lock = DatabaseLock::tryLock(path, DatabaseLock::Exclusive);
            if (lock) {
                Backups::setAside(path, Backups::Kind::Replaced);
            } else {
                m_view.tell(QCoreApplication::translate("LedgerSetup",
                                "另一個執行中的個人記帳簿正在使用資料庫 %1，所以沒有覆蓋它；本程式會開啟這個資料庫。")
                                .arg(name),
                    notice(), SetupView::Notice::Warning);
                fresh = false;
            }
        }
    }
    if (fresh) {
        setAsideStrayLogs(path);
        LedgerFile::create(path, monthTable, LedgerDatabase::kFirstSummaryWidth);
    }
    openDatabase(path);
    if (fresh)
        m_view.setCaption(name + QStringLiteral("的資料庫"));

    // A kept database keeps the lists its entries were made with.
    ListFiles::writeDefaults(fresh ? ListFiles::DefaultsMode::ReplaceAll : ListFiles::DefaultsMode::OnlyMissing);
    ensureMonthTable(monthTable, LedgerDatabase::kFirstSummaryWidth);
    m_ini.writeString(name, kMajorTable, monthTable);
    return name;
}

void LedgerSetup::setAsideStrayLogs(const QString &path)
{
    if (Backups::strayLogs(path).isEmpty())
        return;
    const auto lock = DatabaseLock::tryLock(path, DatabaseLock::Exclusive);
    if (!lock)
        throw Exception(QCoreApplication::translate(
            "LedgerSetup", "另一個執行中的個人記帳簿正在使用資料庫 %1 的位置，所以沒有建立新的資料庫。請稍後再試。")
                            .arg(QDir::toNativeSeparators(path)));
    const QStringList strays = Backups::strayLogs(path);
    const QStringList moved = Backups::setAsideStrayLogs(path);
    if (moved.isEmpty())
        return;
    QStringList shown;
    for (const QString &file : strays)
        shown << QDir::toNativeSeparators(file);
    // Said before the new database is made: the user learns where the old changes went.
    m_view.tell(
        QCoreApplication::translate("LedgerSetup",
            "資料庫 %1 不在，但旁邊留有它的記錄檔：\n%2\n\n沒有資料庫檔案，記錄檔裡的資料無法讀出；"
            "為免新的資料庫把它們當成自己的資料，已把它們移到 %3。")
            .arg(QDir::toNativeSeparators(path), shown.join(u'\n'), QDir::toNativeSeparators(Backups::folder(path))),
        notice(), SetupView::Notice::Warning);
}

void LedgerSetup::ensureMonthTable(const QString &monthTable, int summaryWidth)
{
    WriteTransaction transaction(m_file.connection());
    LedgerDatabase::ensureMonthTable(transaction, monthTable, summaryWidth);
    transaction.commit();
}

QString LedgerSetup::laterRun(const QString &databaseName, const QString &monthTable)
{
    m_view.showDatabaseName(databaseName);
    const QString error = LedgerDatabase::nameError(databaseName);
    if (!error.isEmpty())
        throw Exception(QCoreApplication::translate("LedgerSetup", "設定檔中的資料庫名稱%1無效：%2")
                            .arg(quoteInput(databaseName), error));
    const QString path = LedgerDatabase::filePath(databaseName);
    if (const QString kept = Backups::finishInterruptedRestore(path); !kept.isEmpty())
        m_view.tell(QCoreApplication::translate("LedgerSetup",
                        "上次還原備份時程式在中途結束了；現在已完成還原。還原前的資料庫另存為 %1。")
                        .arg(QDir::toNativeSeparators(kept)),
            notice(), SetupView::Notice::Information);
    openDatabase(path);
    const bool recorded = m_ini.readString(databaseName, kMajorTable, QString()) == monthTable;
    // A recorded month whose table was deleted outside the program is made
    // again; a database without any table is no ledger that lost a month, and
    // is kept as it was found.
    if (!recorded || !LedgerDatabase::tableList(m_file.connection()).isEmpty())
        ensureMonthTable(monthTable, LedgerDatabase::kLaterSummaryWidth);
    if (!recorded)
        m_ini.writeString(databaseName, kMajorTable, monthTable);
    return databaseName;
}
