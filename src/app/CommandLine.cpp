// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>

namespace {
// "yyyy-mm" as a month-table name, or an empty text when it is no month.
QString monthTable(const QString &text)
{
    // Four digits, a dash and one or two digits; compiled once since it is static.
    static const QRegularExpression form(QStringLiteral("^(\\d{4})-(\\d{1,2})$"));
    const auto m = form.match(text);
    // A month outside 1 to 12, or no match, gives an empty text: "2025-13" and "2025-001" both do.
    const int month = m.hasMatch() ? m.captured(2).toInt() : 0;
    if (month < 1 || month > 12)
        return {};
    // The month is zero-padded, so "2025-1" gives "202501"; names of equal length then compare as
    // text in month order, which the --from after --to check relies on.
    return m.captured(1) + QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0'));
}
}

// Checks run in a fixed order: parse errors, stray arguments, help, version, an empty --data-dir,
// the option combinations, then --sync, --sync-folder and --export-csv. The first that applies
// decides the result; with none of the last three, the action keeps its default.
CommandLine parseCommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QCoreApplication::translate("CommandLine", "個人記帳簿：按月記錄每天的收入與支出。"));
    const QCommandLineOption help({ QStringLiteral("h"), QStringLiteral("help") },
        QCoreApplication::translate("CommandLine", "顯示這段說明後結束。"));
    const QCommandLineOption version({ QStringLiteral("v"), QStringLiteral("version") },
        QCoreApplication::translate("CommandLine", "顯示版本後結束。"));
    const QCommandLineOption dataDir(QStringLiteral("data-dir"),
        QCoreApplication::translate("CommandLine", "帳簿與設定檔所在的資料夾。"), QStringLiteral("DIR"));
    const QCommandLineOption newInstance(QStringLiteral("new-instance"),
        QCoreApplication::translate("CommandLine", "即使這個資料夾已有視窗開著，也再開一個視窗。"));
    const QCommandLineOption exportCsv(QStringLiteral("export-csv"),
        QCoreApplication::translate("CommandLine", "把帳目匯出成 CSV 檔案 FILE 後結束，不開視窗。"),
        QStringLiteral("FILE"));
    const QCommandLineOption from(QStringLiteral("from"),
        QCoreApplication::translate("CommandLine", "與 --export-csv 一起用：從這個月份起（例如 2025-01）。"),
        QStringLiteral("yyyy-mm"));
    const QCommandLineOption to(QStringLiteral("to"),
        QCoreApplication::translate("CommandLine", "與 --export-csv 一起用：到這個月份為止（例如 2025-12）。"),
        QStringLiteral("yyyy-mm"));
    const QCommandLineOption syncFolder(QStringLiteral("sync-folder"),
        QCoreApplication::translate("CommandLine",
            "讓帳簿經由同步資料夾 DIR（由 Syncthing 等同步程式在各電腦間同步）與其他電腦保持一致，同步一次後結束。"),
        QStringLiteral("DIR"));
    const QCommandLineOption computerName(QStringLiteral("computer-name"),
        QCoreApplication::translate("CommandLine", "與 --sync-folder 一起用：這台電腦的名稱（例如 客廳電腦）。"),
        QStringLiteral("NAME"));
    const QCommandLineOption sync(
        QStringLiteral("sync"), QCoreApplication::translate("CommandLine", "與同步資料夾同步一次後結束，不開視窗。"));
    parser.addOption(help);
    parser.addOption(version);
    parser.addOption(dataDir);
    parser.addOption(newInstance);
    parser.addOption(exportCsv);
    parser.addOption(from);
    parser.addOption(to);
    parser.addOption(syncFolder);
    parser.addOption(computerName);
    parser.addOption(sync);

    CommandLine result;
    // An unknown option, or an option missing its value, fails here with the parser's own text.
    if (!parser.parse(arguments)) {
        result.action = CommandLine::Action::Error;
        result.text = parser.errorText();
        return result;
    }
    if (!parser.positionalArguments().isEmpty()) {
        result.action = CommandLine::Action::Error;
        result.text = QCoreApplication::translate("CommandLine", "無法理解的參數：%1")
                          .arg(parser.positionalArguments().join(u' '));
        return result;
    }
    // Help is checked before version and every combination rule, so it wins over any other option.
    if (parser.isSet(help)) {
        result.action = CommandLine::Action::Help;
        // Parsed before the application object exists, so the parser cannot name the program itself.
        result.text = parser.helpText().replace(QStringLiteral("<executable_name>"),
            arguments.isEmpty() ? QString() : QFileInfo(arguments.first()).fileName());
        return result;
    }
    if (parser.isSet(version)) {
        result.action = CommandLine::Action::Version;
        result.text = QStringLiteral("%1 %2\n").arg(
            QCoreApplication::applicationName(), QCoreApplication::applicationVersion());
        return result;
    }
    // Filled before the action checks, so both come along with every later result, including sync
    // and export.
    result.dataDir = parser.value(dataDir);
    result.newInstance = parser.isSet(newInstance);
    // An absent option and one given as empty both leave the value empty; only the second is an
    // error.
    if (parser.isSet(dataDir) && result.dataDir.isEmpty()) {
        result.action = CommandLine::Action::Error;
        result.text = QCoreApplication::translate("CommandLine", "--data-dir 需要一個資料夾。");
        return result;
    }
    // Marks the result as an error and returns a copy of it.
    const auto error = [&result](const QString &text) {
        result.action = CommandLine::Action::Error;
        result.text = text;
        return result;
    };
    if (!parser.isSet(exportCsv) && (parser.isSet(from) || parser.isSet(to)))
        return error(QCoreApplication::translate("CommandLine", "--from 與 --to 只能和 --export-csv 一起使用。"));
    if (parser.isSet(computerName) && !parser.isSet(syncFolder))
        return error(QCoreApplication::translate("CommandLine", "--computer-name 只能和 --sync-folder 一起使用。"));
    // At most one of the three may be given; counting them as ints gives 2 or 3 when more are.
    if (int(parser.isSet(exportCsv)) + int(parser.isSet(syncFolder)) + int(parser.isSet(sync)) > 1)
        return error(
            QCoreApplication::translate("CommandLine", "--export-csv、--sync-folder 與 --sync 一次只能用一個。"));
    // --sync takes no value and needs no other option.
    if (parser.isSet(sync)) {
        result.action = CommandLine::Action::Sync;
        return result;
    }
    if (parser.isSet(syncFolder)) {
        result.syncFolder = parser.value(syncFolder);
        // The name is trimmed and may be empty; only the folder must have a value.
        result.computerName = parser.value(computerName).trimmed();
        if (result.syncFolder.isEmpty())
            return error(QCoreApplication::translate("CommandLine", "--sync-folder 需要一個資料夾。"));
        result.action = CommandLine::Action::SetUpSync;
        return result;
    }
    // None of the three: a plain start carrying only dataDir and newInstance.
    if (!parser.isSet(exportCsv))
        return result;
    result.exportPath = parser.value(exportCsv);
    if (result.exportPath.isEmpty())
        return error(QCoreApplication::translate("CommandLine", "--export-csv 需要一個檔案名稱。"));
    // Both months go through one loop; the error names the option by its first name and quotes the
    // value as typed.
    for (const auto &[option, month] : { std::pair { &from, &result.fromMonth }, std::pair { &to, &result.toMonth } }) {
        if (!parser.isSet(*option))
            continue;
        *month = monthTable(parser.value(*option));
        if (month->isEmpty())
            return error(
                QCoreApplication::translate("CommandLine", "--%1 的月份「%2」不是 yyyy-mm 的格式（例如 2025-01）。")
                    .arg(option->names().first(), parser.value(*option)));
    }
    // Equal months pass; "--from 2025-12 --to 2025-01" fails since "202512" > "202501".
    if (!result.fromMonth.isEmpty() && !result.toMonth.isEmpty() && result.fromMonth > result.toMonth)
        return error(QCoreApplication::translate("CommandLine", "--from 的月份在 --to 之後。"));
    result.action = CommandLine::Action::ExportCsv;
    return result;
}
