// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/widgets/Dialogs.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>

namespace {
// Before any dialogs are installed, or after they are gone: boxes go to the log
// and are answered with their defaults or Cancel, so nothing is overwritten unasked.
class LogDialogs : public Dialogs {
public:
    QString inputBox(const QString &caption, const QString &, const QString &defaultText) override
    {
        qWarning("%s", qPrintable(caption));
        return defaultText;
    }
    Result messageBox(const QString &text, const QString &, Buttons, Icon) override
    {
        qWarning("%s", qPrintable(text));
        return IdCancel;
    }
    int chooseItem(const QString &caption, const QString &, const QStringList &) override
    {
        qWarning("%s", qPrintable(caption));
        return -1;
    }
    void showError(const QString &message) override { qWarning("%s", qPrintable(message)); }
};

Dialogs *g_dialogs = nullptr;
}

Dialogs &Dialogs::instance()
{
    static LogDialogs fallback;
    return g_dialogs ? *g_dialogs : fallback;
}

void Dialogs::install(Dialogs *d)
{
    g_dialogs = d;
}

QString Dialogs::fileName(FileMode, const QString &caption, const QString &, const QString &)
{
    return inputBox(caption, QCoreApplication::translate("Dialogs", "檔案路徑："), QString()).trimmed();
}

void showMessage(const QString &text)
{
    Dialogs::instance().messageBox(text, QCoreApplication::applicationName(), Dialogs::Ok, Dialogs::NoIcon);
}

QString askFileToWrite(const QString &caption, const QString &suggested, const QString &filter, const QString &suffix)
{
    QString path = Dialogs::instance().fileName(Dialogs::SaveFile, caption, suggested, filter);
    if (path.isEmpty())
        return path;
    if (QFileInfo(path).suffix().isEmpty())
        path += u'.' + suffix;
    // Asked here, after the suffix, not by the chooser: the name it saw may not be this one.
    if (QFileInfo::exists(path) || QFileInfo(path).isSymLink()) {
        const auto answer
            = Dialogs::instance().messageBox(QCoreApplication::translate("Dialogs", "檔案 %1 已經存在，要取代它嗎？")
                                                 .arg(QDir::toNativeSeparators(path)),
                caption, Dialogs::OkCancel, Dialogs::Warning);
        if (answer != Dialogs::IdOk)
            return QString();
    }
    return path;
}
