// SPDX-License-Identifier: GPL-3.0-or-later
#include "Fixture.h"

#include "core/store/LedgerDatabase.h"
#include "core/store/LedgerFile.h"
#include "core/store/ListFiles.h"
#include "core/util/Clock.h"
#include "core/util/DataDir.h"
#include "core/util/IniFile.h"
#include "core/util/SqlQuery.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

// Points the program's data directory at the fresh temporary folder m_dir, which already exists
// because members are built before the body runs. It also fixes the program's date, so every test
// starts from the same empty data and the same day.
DataFixture::DataFixture(QDate date)
{
    setDataDir(m_dir.path());
    // The user's configuration (remembered import columns) stays inside the fixture too.
    m_configHome = qgetenv("XDG_CONFIG_HOME");
    // The saved value lets the destructor put the variable back. QFile::encodeName turns the path
    // into the local 8-bit form that an environment variable holds.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.path() + QStringLiteral("/config")));
    ::setToday(date);
}

// Undoes the constructor's three settings. qgetenv gives an empty array both when the variable was
// unset and when it was set empty, so either case ends with the variable unset.
DataFixture::~DataFixture()
{
    // Cleared in the body, while m_dir still exists; the folder itself is removed only afterwards,
    // by m_dir's destructor.
    setDataDir(QString());
    if (m_configHome.isEmpty())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", m_configHome);
    ::setToday(QDate());
}

// The trailing slash lets path() simply append a name, e.g. "/tmp/abc" gives "/tmp/abc/", and
// path("Default.db") gives "/tmp/abc/Default.db".
QString DataFixture::dir() const
{
    return m_dir.path() + u'/';
}

QString DataFixture::path(const QString &name) const
{
    return dir() + name;
}

// m_outside is a second temporary folder, so a file here is never inside dir().
QString DataFixture::outsidePath(const QString &name) const
{
    return m_outside.path() + u'/' + name;
}

// The global qualifier is needed because this member's own name would otherwise hide the free
// function.
void DataFixture::setToday(QDate date)
{
    ::setToday(date);
}

namespace {
// Each call opens the ledger file afresh under the connection name "fixture", so it sees what is
// on disk now, and passes that connection's name to f. The connection lasts only as long as file,
// which ends when f returns.
template <class F> void withDatabase(const QString &path, F f)
{
    LedgerFile file(QStringLiteral("fixture"));
    file.open(path, true);
    f(file.connection());
}
}

// Each month table is created in a transaction of its own through writeDirectly. Then majorTable
// is stored under the ledger's name as section in the settings file, and only the missing default
// list files are written.
void DataFixture::makeLedger(const QString &name, const QStringList &tables, const QString &majorTable)
{
    withDatabase(LedgerDatabase::filePath(name), [&](const QString &c) {
        for (const QString &t : tables)
            writeDirectly(c, [&](WriteTransaction &tx) {
                return LedgerDatabase::ensureMonthTable(tx, t, LedgerDatabase::kLaterSummaryWidth);
            });
    });
    IniFile(settingsPath()).writeString(name, QStringLiteral("MajorTable"), majorTable);
    // A ledger's first run leaves the category lists beside it.
    ListFiles::writeDefaults(ListFiles::DefaultsMode::OnlyMissing);
}

void DataFixture::addEntry(const QString &table, const QString &date, const QString &type, const QString &name,
    const QString &method, int amount, int quantity, const QString &summary, const QString &databaseName)
{
    withDatabase(LedgerDatabase::filePath(databaseName), [&](const QString &c) {
        // The table name is spliced into the SQL text, so it is quoted, while the values are
        // bound. 總計 is computed here, e.g. amount 120 and quantity 3 store 360.
        execStatement(c,
            QStringLiteral("INSERT INTO %1 (帳目名稱, 日期, 帳目類型, 結帳方式, 金額, 數量, 總計, 摘要) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
                .arg(LedgerDatabase::quoted(table)),
            { name, date, type, method, amount, quantity, amount * quantity, summary });
    });
}

// Reads the opened result by row and column index, e.g. a row (1, "lunch") becomes "1|lunch". A
// NULL cell converts to an empty string.
QStringList DataFixture::rows(const QString &sql, const QString &databaseName) const
{
    QStringList out;
    withDatabase(LedgerDatabase::filePath(databaseName), [&](const QString &c) {
        SqlQuery q;
        q.setConnectionName(c);
        q.setSql(sql);
        q.open();
        for (int r = 0; r < q.rowCount(); ++r) {
            QStringList cells;
            for (int f = 0; f < q.fieldNames().size(); ++f)
                cells << q.value(r, f).toString();
            out << cells.join(u'|');
        }
    });
    return out;
}

// QFile::copy does not overwrite, and an empty array comes back if the copy fails. done
// short-circuits, so the statements stop at the first failure and no log is read. This covers
// opening, the switch to WAL, and each statement in turn.
QByteArray DataFixture::logOfAnotherCopy(const QStringList &statements, const QString &databaseName)
{
    const QString elsewhere = path(QStringLiteral("elsewhere.db"));
    if (!QFile::copy(LedgerDatabase::filePath(databaseName), elsewhere))
        return {};
    const QString connection = QStringLiteral("elsewhere");
    QByteArray log;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(elsewhere);
        bool done = db.open();
        QSqlQuery q(db);
        for (const QString &statement : QStringList { QStringLiteral("PRAGMA journal_mode = WAL") } + statements)
            done = done && q.exec(statement);
        // Releases the last statement's result before the log file is read and the database
        // closed.
        q.finish();
        // Closed, the copy would take its log in and remove it.
        QFile file(elsewhere + QStringLiteral("-wal"));
        if (done && file.open(QIODevice::ReadOnly))
            log = file.readAll();
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    QFile::remove(elsewhere);
    return log;
}

QByteArray DataFixture::readFile(const QString &name) const
{
    QFile f(QDir::isAbsolutePath(name) ? name : path(name));
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

void DataFixture::writeFile(const QString &name, const QByteArray &bytes) const
{
    QFile f(QDir::isAbsolutePath(name) ? name : path(name));
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
}

SmallFilesystem::SmallFilesystem(qint64 bytes)
{
    const QByteArray options = "size=" + QByteArray::number(bytes);
    if (::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", 0, options.constData()) == 0)
        m_mounted = true;
    else
        m_why = QStringLiteral("cannot mount a small tmpfs (%1); a real full disk needs root")
                    .arg(qt_error_string(errno));
}

SmallFilesystem::~SmallFilesystem()
{
    if (m_mounted)
        ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
}

QString SmallFilesystem::path() const
{
    return m_dir.path() + u'/';
}

// Appends 512-byte blocks until write returns 0 or -1, which on a full tmpfs ends the loop.
void SmallFilesystem::fill()
{
    const int fd
        = ::open(QFile::encodeName(path() + QStringLiteral("filler")).constData(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    const QByteArray block(512, 'x');
    while (::write(fd, block.constData(), block.size()) > 0) { }
    ::close(fd);
}

// SIGXFSZ is ignored first because passing RLIMIT_FSIZE otherwise kills the process; ignored, the
// write fails with EFBIG instead. Only the soft limit changes and its old value is kept.
FileSizeLimit::FileSizeLimit(quint64 bytes)
{
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit {};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    m_soft = limit.rlim_cur;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

// Rereads the limits so the hard limit stays as it is now, and puts back only the saved soft
// limit.
FileSizeLimit::~FileSizeLimit()
{
    rlimit limit {};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = m_soft;
    ::setrlimit(RLIMIT_FSIZE, &limit);
}
