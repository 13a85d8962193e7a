#pragma once
// Back ends that paint: a printer installed in the system and PDF files.

#include "platform/print/Printer.h"

#include <functional>

namespace print {

// A printer of the system, by device name.
std::unique_ptr<Backend> MakeSystemPrinter(const QString& deviceName);
// PDF output. With a path, every document goes to that file; with an empty
// path, each document goes to a new file in PdfFolder(). When `open` is set
// a completed file is opened with its associated program; with `alTerminar`
// each completed file is handed to it instead.
std::unique_ptr<Backend> MakePdfWriter(const QString& path, bool open, const QString& deviceName,
                                       std::function<void(const QString&)> alTerminar = {});

}  // namespace print
