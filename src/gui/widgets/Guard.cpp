// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/widgets/Guard.h"

#include "gui/widgets/Dialogs.h"
#include "core/util/Exception.h"

#include <QString>

void runGuarded(const std::function<void()> &handler)
{
    try {
        // Exception is caught before std::exception so its own message is shown; anything else
        // shows an empty message.
        handler();
    } catch (const Exception &e) {
        Dialogs::instance().showError(e.message());
    } catch (const std::exception &e) {
        Dialogs::instance().showError(QString::fromUtf8(e.what()));
    } catch (...) {
        Dialogs::instance().showError(QString());
    }
}
