/*
 * Turns the raw argument list into one CommandLine result. A parse failure or any positional
 * argument gives Error with a message. Help, then version, come before running and carry their
 * output text. Otherwise the data folder is copied, and a folder option given with an empty value
 * is also an Error.
 */
#include "app/CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

CommandLine parseCommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("個人記帳簿：按月記錄每天的收入與支出。"));
    const QCommandLineOption help(
        { QStringLiteral("h"), QStringLiteral("help") }, QStringLiteral("顯示這段說明後結束。"));
    const QCommandLineOption version(
        { QStringLiteral("v"), QStringLiteral("version") }, QStringLiteral("顯示版本後結束。"));
    const QCommandLineOption dataDir(
        QStringLiteral("data-dir"), QStringLiteral("帳簿與設定檔所在的資料夾。"), QStringLiteral("DIR"));
    parser.addOption(help);
    parser.addOption(version);
    parser.addOption(dataDir);

    CommandLine result;
    // parse neither prints nor exits, so unknown options come back here as errorText for the
    // caller to show.
    if (!parser.parse(arguments)) {
        result.action = CommandLine::Action::Error;
        result.text = parser.errorText();
        return result;
    }
    if (!parser.positionalArguments().isEmpty()) {
        result.action = CommandLine::Action::Error;
        result.text = QStringLiteral("無法理解的參數：%1").arg(parser.positionalArguments().join(u' '));
        return result;
    }
    // Help is tested before version, so giving both prints only the help.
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
    result.dataDir = parser.value(dataDir);
    // value is empty both when the option is absent and when it is given empty; isSet tells the
    // two apart.
    if (parser.isSet(dataDir) && result.dataDir.isEmpty()) {
        result.action = CommandLine::Action::Error;
        result.text = QStringLiteral("--data-dir 需要一個資料夾。");
    }
    return result;
}
