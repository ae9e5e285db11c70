/*
 * Runs a handler and shows any exception it throws as an error dialog. An unknown kind shows an
 * empty message.
 */
#include "platform/Guard.h"

#include "platform/Dialogs.h"
#include "platform/Exception.h"

#include <QString>

void runGuarded(const std::function<void()> &handler)
{
    try {
        handler();
    } catch (const Exception &e) {
        Dialogs::instance().showError(e.message());
    } catch (const std::exception &e) {
        Dialogs::instance().showError(QString::fromUtf8(e.what()));
    } catch (...) {
        Dialogs::instance().showError(QString());
    }
}
