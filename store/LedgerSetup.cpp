/*
 * Opens the ledger's database at start-up, either from a name the user types on a first run or
 * from the name the caller passes on later runs. Both paths show the name in the view, open the
 * database over the stored connection name and make sure the month table exists. Each then records
 * that table under the key MajorTable in the ini section named after the database. The IniFile and
 * SetupView are held by reference and must outlive this object.
 */
#include "store/LedgerSetup.h"

#include "platform/DataDir.h"
#include "platform/Dialogs.h"
#include "platform/Exception.h"
#include "platform/IniFile.h"
#include "store/LedgerDatabase.h"
#include "store/ListFiles.h"

#include <QDir>
#include <QFile>

namespace {
const QString kMajorTable = QStringLiteral("MajorTable");
const QString kNotice = QStringLiteral("提示");
}

LedgerSetup::LedgerSetup(IniFile &ini, SetupView &view, QString connection)
    : m_ini(ini), m_view(view), m_connection(std::move(connection))
{
}

// Suggests "Default" and repeats the prompt until LedgerDatabase::nameError returns an empty
// string; each rejected name is explained in a warning box before the next prompt.
QString LedgerSetup::askDatabaseName()
{
    // The first thing a new user sees, so it also says where the ledger will be kept.
    const QString prompt = QStringLiteral("請輸入資料庫名稱\n（帳簿與設定檔存放在 %1）")
                               .arg(QDir::toNativeSeparators(QDir(dataDir()).absolutePath()));
    // The name becomes a file name: ask again until it can be one.
    for (;;) {
        const QString name
            = Dialogs::instance().inputBox(QStringLiteral("新增資料庫"), prompt, QStringLiteral("Default"));
        const QString error = LedgerDatabase::nameError(name);
        if (error.isEmpty())
            return name;
        Dialogs::instance().messageBox(error, kNotice, Dialogs::Ok, Dialogs::Warning);
    }
}

// If the file already exists and the user cancels, fresh stays false: the old database is opened
// as it is, the caption is left alone and only missing list files are written. Choosing OK deletes
// the old file first, and a failed delete throws FileCreateError.
QString LedgerSetup::firstRun(const QString &monthTable)
{
    const QString name = askDatabaseName();
    m_view.showDatabaseName(name);
    const QString path = LedgerDatabase::filePath(name);

    bool fresh = true;
    if (QFile::exists(path)) {
        const auto answer = Dialogs::instance().messageBox(QStringLiteral("資料庫已存在，請問要覆蓋嗎?"), kNotice,
                                                           Dialogs::OkCancel, Dialogs::Warning);
        fresh = answer == Dialogs::IdOk;
        if (fresh && !LedgerDatabase::remove(path))
            throw FileCreateError(QStringLiteral("無法刪除舊的資料庫檔案 %1").arg(path));
    }
    LedgerDatabase::open(m_connection, path, fresh);
    if (fresh)
        m_view.setCaption(name + QStringLiteral("的資料庫"));

    // A kept database keeps the lists its entries were made with.
    ListFiles::writeDefaults(fresh ? ListFiles::DefaultsMode::ReplaceAll : ListFiles::DefaultsMode::OnlyMissing);
    LedgerDatabase::ensureMonthTable(m_connection, monthTable, LedgerDatabase::kFirstSummaryWidth);
    m_ini.writeString(name, kMajorTable, monthTable);
    return name;
}

// A name from the settings file is not asked again: an invalid one throws with the name and the
// reason. The month table is only ensured, and the ini rewritten, when the recorded MajorTable
// differs from monthTable.
QString LedgerSetup::laterRun(const QString &databaseName, const QString &monthTable)
{
    m_view.showDatabaseName(databaseName);
    const QString error = LedgerDatabase::nameError(databaseName);
    if (!error.isEmpty())
        throw Exception(QStringLiteral("設定檔中的資料庫名稱「%1」無效：%2").arg(databaseName, error));
    LedgerDatabase::open(m_connection, LedgerDatabase::filePath(databaseName), false);
    if (m_ini.readString(databaseName, kMajorTable, QString()) != monthTable) {
        LedgerDatabase::ensureMonthTable(m_connection, monthTable, LedgerDatabase::kLaterSummaryWidth);
        m_ini.writeString(databaseName, kMajorTable, monthTable);
    }
    return databaseName;
}
