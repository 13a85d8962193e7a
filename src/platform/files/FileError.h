#pragma once

#include <QString>

class QFileDevice;

namespace files {

// What went wrong with a file, said in Spanish for the user's messages (the
// toolkit's own texts are in English and often just "Unknown error").
QString DescribeError(const QFileDevice& file);

}  // namespace files
