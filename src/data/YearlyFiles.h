#pragma once
// The yearly databases of the data folder, as the schema steps walk them:
// a range of years, visited in order, touching only the files that exist.

#include <QList>
#include <QString>

namespace yearly {

// "2024.mdb": the year in four digits followed by ".mdb".
QString FileName(int year);

struct File {
    int year;
    QString path;   // full path in the data folder
};

// The yearly databases whose year lies from `first` to `last`, in walk
// order: ascending when first <= last, descending otherwise. The data folder
// is listed once, so a walk over two thousand years costs one lookup; file
// names are matched without regard to case.
QList<File> Existing(int first, int last);

// Every yearly database of the data folder, oldest year first.
QList<File> All();

}  // namespace yearly
