// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/main/About.h"

#include "core/util/DataDir.h"
#include "gui/widgets/Dialogs.h"

#include <QCoreApplication>
#include <QDir>

// Builds the About text from the version macro and the data folder, made absolute and written with
// native separators. showAbout shows that text in an information box with a single OK button.
QString aboutText()
{
    return QCoreApplication::translate("About",
        "個人記帳簿 %1\n"
        "按月記錄每天的收入與支出。\n\n"
        "本程式是自由軟體，依 GNU 通用公共授權條款第 3 版或（由你選擇）任何更新的版本"
        "（GPL-3.0-or-later）發布；不提供任何擔保。\n\n"
        "資料夾：%2")
        .arg(QStringLiteral(LEDGER_VERSION), QDir::toNativeSeparators(QDir(dataDir()).absolutePath()));
}

void showAbout()
{
    Dialogs::instance().messageBox(
        aboutText(), QCoreApplication::translate("About", "關於個人記帳簿"), Dialogs::Ok, Dialogs::Information);
}
