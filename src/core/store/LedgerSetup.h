// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class IniFile;
class LedgerFile;

// What the set-up shows on the main window while it runs, and the questions
// it asks the user there: the core asks nothing itself.
class SetupView {
public:
    enum class Notice { Information, Warning };

    virtual ~SetupView() = default;
    virtual void showDatabaseName(const QString &name) = 0;
    virtual void setCaption(const QString &caption) = 0;
    // The text typed; the suggested text when the user cancels.
    virtual QString askText(const QString &caption, const QString &prompt, const QString &suggested) = 0;
    // true for OK, false for Cancel.
    virtual bool confirm(const QString &text, const QString &title) = 0;
    virtual void tell(const QString &text, const QString &title, Notice notice) = 0;
};

// Brings up the ledger at start: the first run creates the database, the list
// files and the first month table; a later run opens the database and makes
// sure the current month's table exists. Both record it as "MajorTable".
class LedgerSetup {
public:
    // The database is opened on file, its one owner.
    LedgerSetup(IniFile &ini, SetupView &view, LedgerFile &file);

    // A first run when there is no settings file, else a later run with its
    // first database. A settings file that names no database is damaged: it is
    // reported and kept, and nothing is created.
    QString start(const QString &monthTable);
    // Each returns the database name.
    QString firstRun(const QString &monthTable);
    QString laterRun(const QString &databaseName, const QString &monthTable);

private:
    QString askDatabaseName();
    void ensureMonthTable(const QString &monthTable, int summaryWidth);
    // Logs left at the path of a database that is not there go into the
    // backups folder before a new database is made there, and the user is told.
    void setAsideStrayLogs(const QString &path);
    // Opens the database on the file; a copy kept of a leftover log is told.
    void openDatabase(const QString &path);

    IniFile &m_ini;
    SetupView &m_view;
    LedgerFile &m_file;
};
