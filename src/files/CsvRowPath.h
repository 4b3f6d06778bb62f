#pragma once

#include "File.h"

namespace File {

// Sample rows as this program writes them take a quick path; anything else, and every fault,
// the general one. The general path alone must read every file the same, which is what tests
// hold the two to.
enum class RowPath { QuickFirst, GeneralOnly };

// CsvDataParse with the way through the sample rows chosen.
bool CsvDataParse(const QByteArray& bytes, const QString& fileName, CsvData& out, RowPath rowPath,
                  QString* why = nullptr);

} // namespace File
