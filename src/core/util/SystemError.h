// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// What an errno value means, in the user's language: the system's own text is
// English and would follow a Chinese sentence.
QString systemErrorText(int error);
