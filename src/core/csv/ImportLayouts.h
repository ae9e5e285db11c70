// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/csv/CsvImport.h"

#include <QStringList>
#include <optional>

// The column choice of the last import of each file layout, known by its
// first line, kept in the user's configuration folder.
namespace ImportLayouts {

QString path();
// The choice last made for files whose first line is firstLine; nothing for
// a layout not seen before or a record that no longer fits.
std::optional<CsvImport::Options> recall(const QStringList &firstLine);
// Throws FileCreateError when the file cannot be written.
void remember(const QStringList &firstLine, const CsvImport::Options &options);

}
