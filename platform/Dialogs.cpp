/*
 * Reaches dialogs through one installed implementation and builds message and integer helpers on
 * it.
 */
#include "platform/Dialogs.h"

#include "platform/Exception.h"

#include <QCoreApplication>

namespace {
Dialogs *g_dialogs = nullptr;
}

Dialogs &Dialogs::instance()
{
    // install must have run first, or every dialog call throws.
    if (!g_dialogs)
        throw Exception(QStringLiteral("沒有可用的對話方塊"));
    return *g_dialogs;
}

void Dialogs::install(Dialogs *d)
{
    g_dialogs = d;
}

void ShowMessage(const QString &text)
{
    Dialogs::instance().messageBox(text, QCoreApplication::applicationName(), Dialogs::Ok, Dialogs::NoIcon);
}

namespace {
// Accepts one optional sign followed by at least one ASCII digit. "", "+" and " 12" are rejected.
bool isPlainInteger(const QString &t)
{
    const qsizetype start = (!t.isEmpty() && (t[0] == u'-' || t[0] == u'+')) ? 1 : 0;
    if (start == t.size())
        return false;
    for (qsizetype i = start; i < t.size(); ++i)
        if (t[i] < u'0' || t[i] > u'9')
            return false;
    return true;
}
}

int StrToInt(const QString &text)
{
    bool ok = false;
    // toInt also fails on overflow, so "99999999999" throws like non-digits do.
    const int value = isPlainInteger(text) ? text.toInt(&ok) : 0;
    if (!ok)
        throw EConvertError(QStringLiteral("「%1」不是有效的整數").arg(text));
    return value;
}
